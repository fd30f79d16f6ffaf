// The browsers' statements as text under every server kind, and their runs on
// the embedded engine over a small ledger: key checks in order, load, previous
// and next with full, partial and empty keys, what a load shows, and the
// viewers' statements taken from the loaded record.
#include "pickers/frmConsRecInfoF.h"
#include "pickers/frmConsRegNf.h"
#include "pickers/ResultViewer.h"
#include "pickers/ViewerRegistration.h"
#include "queries/browsers/BrowserWindows.h"
#include "queries/browsers/LedgerBrowsers.h"
#include "support/ExpectedFile.h"
#include "support/MessageRecorder.h"

#include "db/Database.h"
#include "queries/tst_browsers_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

// Checks the browsers' SQL in two ways: as text for four server kinds against one stored file, and
// by running it on a small temporary ledger. Each test starts with a fresh database and an empty
// statement log, builds a browser for a side and a scope, loads or steps it by key, and compares
// the record, labels, grids and messages. The log is shared by all tests and also serves to prove
// which statements ran. The session's server kind is shared too, so tests that change it set it
// back to ORACLE.
const QStringList kKinds{QStringLiteral("SQLSERVER"), QStringLiteral("SYBASESRV"), QStringLiteral("SYBASEANY"),
                         QStringLiteral("ORACLE")};

// A statement with its quoted literals taken out.
QString withoutLiterals(const QString& sql)
{
    // A doubled quote counts as part of the literal, so 'O''UM' becomes one question mark and not
    // two. A quote left over after the replacement therefore means that a literal was not closed
    // properly.
    static const QRegularExpression literal(QStringLiteral("'(?:[^']|'')*'"));
    return QString(sql).replace(literal, QStringLiteral("?"));
}

int statementsContaining(const QString& text)
{
    // Counts statements, not occurrences: a statement that holds the text twice still adds one.
    int n = 0;
    for (const QString& s : StatementLog::statements())
        n += s.contains(text, Qt::CaseInsensitive) ? 1 : 0;
    return n;
}

} // namespace

class TestBrowserStatements : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDatabase> m_db;

    // Gives a new browser over single receivable instalments, with no record loaded. Tests that
    // need a previous record must load one first.
    LedgerBrowser receivable(const QString& kind = QStringLiteral("ORACLE"))
    {
        return LedgerBrowser(LedgerSide::receivable(), BrowserScope::Instalment, Dialect(kind));
    }

private slots:
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        fillBrowsersLedger(*m_db);
        // Logging starts after the ledger is filled. The statements that fill it would otherwise
        // stand in the log and trip the check in cleanup() that no test writes.
        StatementLog::setEnabled(true);
        StatementLog::clear();
    }
    // Reads the log before it is switched off. The pattern is anchored at the start of a
    // statement, so a SELECT that merely mentions one of the three words further on passes.
    void cleanup()
    {
        // Nothing a browser or its viewers do writes.
        for (const QString& s : StatementLog::statements())
            QVERIFY2(!QRegularExpression(QStringLiteral("^\\s*(INSERT|UPDATE|DELETE)\\b"), QRegularExpression::CaseInsensitiveOption)
                          .match(s).hasMatch(),
                     qPrintable(s));
        StatementLog::setEnabled(false);
        m_db.reset();
    }

    // Every statement of the three browsers and their viewers, per server kind, in one reviewed file.
    void statementsPerServerKind()
    {
        // Collects the messages raised during the loads, so that a failed load can report them as
        // its reason.
        MessageRecorder messages;
        QString text;
        for (const QString& kind : kKinds) {
            // The session and each browser's Dialect get the same kind, so that statements built
            // from either one agree.
            session().ServerKind = kind;
            text += QStringLiteral("==== ") + kind + u'\n';
            auto add = [&text](const QString& name, const QString& sql) {
                text += QStringLiteral("-- ") + name + u'\n' + StatementLines(sql) + QStringLiteral("\n\n");
            };
            struct Case { LedgerKind side; BrowserScope scope; QStringList key; const char* name; };
            // The first key carries instalment "1" and the second "01", so both the short and the
            // padded form go through the statement builders.
            const QList<Case> cases{
                {LedgerKind::Receivable, BrowserScope::Instalment, {"01", "DUP", "1", "100", "1"}, "receber parcela"},
                {LedgerKind::Payable, BrowserScope::Instalment, {"01", "F", "1", "NF", "1", "200", "01"}, "pagar parcela"},
                {LedgerKind::Receivable, BrowserScope::Document, {"01", "DUP", "1", "100"}, "receber documento"}};
            for (const Case& c : cases) {
                LedgerBrowser b(LedgerSide::of(c.side), c.scope, Dialect(kind));
                const QString n = QString::fromLatin1(c.name);
                // The load and step statements are built from the key passed in, so they can be
                // taken before any record is loaded.
                add(n + QStringLiteral(" carga"), b.loadStatement(c.key));
                add(n + QStringLiteral(" próximo, chave inteira"), b.stepStatement(StepDirection::Next, c.key));
                // Empties the last two parts. An instalment key 01/DUP/1/100/1 keeps 01/DUP/1,
                // while a document key 01/DUP/1/100 keeps only 01/DUP, because its last two parts
                // are series and number.
                QStringList partial = c.key;
                partial.last().clear();
                partial[partial.size() - 2].clear();
                add(n + QStringLiteral(" anterior, chave parcial"), b.stepStatement(StepDirection::Previous, partial));
                // An empty list stands for a key with no part filled in, so the caller need not
                // know how many fields the browser has.
                add(n + QStringLiteral(" anterior, vazia"), b.stepStatement(StepDirection::Previous, {}));
                add(n + QStringLiteral(" próximo, vazia"), b.stepStatement(StepDirection::Next, {}));
                // The statements below take no key. They are built from the loaded record, so this
                // load has to succeed first.
                QVERIFY2(b.load(c.key), qPrintable(messages.texts().join(u'|')));
                add(n + QStringLiteral(" EDI"), b.ediStatement());
                add(n + QStringLiteral(" log"), b.logStatement());
                add(n + QStringLiteral(" totais"), b.totalsStatement(true));
                add(n + QStringLiteral(" comissões"), b.commissionStatement());
                add(n + QStringLiteral(" aplicações"), b.applicationStatement());
                add(n + QStringLiteral(" desconto"), b.discountDateStatement());
                // Associated taxes are asked for on the payable side only, and withheld taxes
                // below only where the browser shows a single instalment.
                if (c.side == LedgerKind::Payable)
                    add(n + QStringLiteral(" impostos associados"), b.associatedTaxStatement());
                if (c.scope == BrowserScope::Instalment)
                    add(n + QStringLiteral(" impostos retidos"), b.withheldTaxStatement());
            }
            const Dialect d(kind);
            // The same key is used twice with a different caller name. The caller alone selects
            // the instalment or the document form of the statement, although the key still carries
            // instalment 01 the second time.
            FiscalKey rk{QStringLiteral("frmConRecRed"), QStringLiteral("01"), {}, {}, QStringLiteral("DUP"), QStringLiteral("1"),
                         QStringLiteral("100"), QStringLiteral("01"), {}};
            add(QStringLiteral("fiscal parcela"), ReceivableInfoSql(QStringLiteral("01"), rk, d));
            rk.callerName = QStringLiteral("frmConRecDrp");
            add(QStringLiteral("fiscal documento"), ReceivableInfoSql(QStringLiteral("01"), rk, d));
            const FiscalKey pk{QStringLiteral("frmConPagRed"), QStringLiteral("01"), QStringLiteral("F"), QStringLiteral("00001"),
                               QStringLiteral("NF"), QStringLiteral("1"), QStringLiteral("200"), {}, {}};
            // The payable information is made of three statements, chosen by role, where the
            // receivable one needs a single statement for each caller.
            for (const char* role : {"info", "envio", "unidade"})
                add(QStringLiteral("fiscal pagar ") + QLatin1String(role), PayableInfoSql(QLatin1String(role), QStringLiteral("01"), pk, d));
            const OriginKey ok{QStringLiteral("frmConRecRed"), QStringLiteral("01"), QStringLiteral("00000042")};
            for (const auto& [kindOf, name] : {std::pair{OriginKind::Invoice, "nota"}, std::pair{OriginKind::Order, "pedido"},
                                               std::pair{OriginKind::Receipt, "recebimento"}}) {
                // An origin gives one header statement and a list of grid statements. The list is
                // walked whole, so a grid added to an origin appears in the expected file without
                // a change here.
                const OriginStatements s = OriginSql(kindOf, QStringLiteral("01"), ok, d);
                add(QStringLiteral("origem ") + QLatin1String(name) + QStringLiteral(" cabeçalho"), s.header);
                for (const OriginGrid& g : s.grids)
                    add(QStringLiteral("origem ") + QLatin1String(name) + u' ' + g.name, g.sql);
            }
        }
        // The session outlives this test, so the kind is put back for those that follow.
        session().ServerKind = QStringLiteral("ORACLE");
        // The text is compared once, after all kinds are done, so a change that affects several
        // kinds shows up in a single difference.
        FIN_COMPARE_EXPECTED("browsers", "statements", text);
    }

    // Previous and next on the embedded engine, from full, partial and empty keys.
    void steps_data()
    {
        QTest::addColumn<QStringList>("from");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("expected");   // the key loaded, joined by "/"; empty: no row
        const int next = int(StepDirection::Next), previous = int(StepDirection::Previous);
        // Going forward, empty parts count low, so an empty key lands on the first record of the
        // ledger.
        QTest::newRow("next from empty: first") << QStringList{} << next << "01/DUP/1/100/01";
        // Units are compared as text, where letters follow digits. MATRIZ therefore comes after 01
        // and 010.
        QTest::newRow("previous from empty: last, a unit of letters") << QStringList{} << previous << "MATRIZ/DUP/1/9/01";
        QTest::newRow("next within a document") << QStringList{"01", "DUP", "1", "100", "01"} << next << "01/DUP/1/100/02";
        // In text order "01" is a prefix of "010" and so comes before it. The step leaves the last
        // document of unit 01 and enters 010 at its blank series.
        QTest::newRow("unit 01 lies before 010") << QStringList{"01", "DUP", "1", "101", "02"} << next << "010/DUP//4/01";
        // The empty series is taken as higher than any real one, so the search starts above series
        // 1 and finds 010/DUP/1/5/01. The number 4 and instalment 01 no longer matter, since the
        // series already decides.
        QTest::newRow("a typed blank series counts high going back") << QStringList{"010", "DUP", "", "4", "01"} << previous << "010/DUP/1/5/01";
        QTest::newRow("a blank series sorts first") << QStringList{"010", "DUP", "1", "5", "01"} << previous << "010/DUP//4/01";
        // The typed 1 has to be padded before the comparison. As plain text "1" is greater than
        // "01" and "02", and the step would skip instalment 02.
        QTest::newRow("typed instalment 1 is 01") << QStringList{"01", "DUP", "1", "100", "1"} << next << "01/DUP/1/100/02";
        // With all parts after the unit counting high, the search starts at the end of unit 01 and
        // gives its last instalment, 101/02.
        QTest::newRow("partial key back: highest of the unit") << QStringList{"01", "", "", "", ""} << previous << "01/DUP/1/101/02";
        QTest::newRow("partial key forward: first of the unit") << QStringList{"010", "", "", "", ""} << next << "010/DUP//4/01";
        // An empty expected key means that step() must return false.
        QTest::newRow("previous from the first") << QStringList{"01", "DUP", "1", "100", "01"} << previous << "";
        QTest::newRow("next from the last") << QStringList{"MATRIZ", "DUP", "1", "9", "01"} << next << "";
    }
    void steps()
    {
        QFETCH(QStringList, from);
        QFETCH(int, direction);
        QFETCH(QString, expected);
        MessageRecorder messages;
        LedgerBrowser b = receivable();
        // This record is neither a starting key nor an expected result in any row. A step that
        // ignored its argument, or one that found a row but did not show it, would therefore be
        // noticed.
        QVERIFY(b.load({"01", "DUP", "1", "101", "01"}));
        const bool found = b.step(StepDirection(direction), from);
        QCOMPARE(found, !expected.isEmpty());
        // No row keeps the record on the screen.
        QCOMPARE(b.record().key.join(u'/'), expected.isEmpty() ? QStringLiteral("01/DUP/1/101/01") : expected);
        // Reaching either end of the ledger is no error: step() returns false and stays silent.
        QVERIFY(messages.texts().isEmpty());
    }

    // Typed empty fields count high going back; the loaded record's own blank
    // series does not, so "&Anterior" from it gives the record before it.
    void previousFromALoadedBlankSeries()
    {
        MessageRecorder messages;
        LedgerBrowser b = receivable();
        QVERIFY(b.load({"010", "DUP", "", "4", "01"}));
        // The parts are the same as in the row of steps_data that types a blank series, but they
        // come from the record. The result is 01/DUP/1/101/02 here and 010/DUP/1/5/01 there, so
        // the browser has to tell a typed key from its loaded one.
        QVERIFY(b.step(StepDirection::Previous, b.record().key));
        QCOMPARE(b.record().key.join(u'/'), QStringLiteral("01/DUP/1/101/02"));
        // The first step returns to the blank series and the second goes on to series 1, so going
        // forward neither repeats nor skips the blank one.
        QVERIFY(b.step(StepDirection::Next, b.record().key));
        QVERIFY(b.step(StepDirection::Next, b.record().key));
        QCOMPARE(b.record().key.join(u'/'), QStringLiteral("010/DUP/1/5/01"));
    }

    // In document scope a step moves by whole documents: from 100 it goes to 101, whatever
    // instalments lie between. The first step also runs with no record loaded.
    void documentSteps()
    {
        MessageRecorder messages;
        LedgerBrowser b(LedgerSide::receivable(), BrowserScope::Document, Dialect());
        QVERIFY(b.step(StepDirection::Next, {"01", "DUP", "1", "100"}));
        QCOMPARE(b.record().key.join(u'/'), QStringLiteral("01/DUP/1/101"));
        QVERIFY(b.step(StepDirection::Previous, {}));
        QCOMPARE(b.record().key.join(u'/'), QStringLiteral("MATRIZ/DUP/1/9"));
        // The document sums its representatives' equal percentages, and keeps two due dates apart.
        GridModel* commissions = b.grid(QStringLiteral("grdconsulta"));
        // Both models are fetched before the load and read after it. A load must refill these
        // models in place, since views and callers may hold the pointers.
        GridModel* applications = b.grid(QStringLiteral("grdConsultaT"));
        QVERIFY(b.load({"01", "DUP", "1", "101"}));
        QCOMPARE(commissions->rowCount(), 1);
        QCOMPARE(commissions->cellText(0, 3), QStringLiteral("3,00"));
        QCOMPARE(applications->rowCount(), 2);
        // The document's two instalments are listed here, in a grid that the instalment tests do
        // not read.
        QCOMPARE(b.grid(QStringLiteral("grdParcela"))->rowCount(), 2);
        // Every instalment settled: received equals the total.
        QCOMPARE(b.shown(QStringLiteral("lblTotalRecebido")), b.shown(QStringLiteral("lblTotalParcelas")));
        QCOMPARE(b.shown(QStringLiteral("lblTotalParcelas")), QStringLiteral("152,00"));
        QCOMPARE(b.shown(QStringLiteral("lblTipoDocOrigem")), QStringLiteral("PEDIDO"));
    }

    // Key checks in order with their messages; a failure runs no load statement.
    void checks_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<QStringList>("key");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("loads");
        const int r = int(LedgerKind::Receivable), p = int(LedgerKind::Payable);
        // The type is unknown and the number empty as well, yet only the unit is reported. The
        // checks stop at the first failure.
        QTest::newRow("unknown unit") << r << QStringList{"99", "XX", "1", "", ""} << "Unidade não cadastrada. Verifique e corrija" << false;
        QTest::newRow("unknown type") << r << QStringList{"01", "NF", "1", "100", "01"} << "Documento não cadastrado. Verifique e corrija" << false;
        // Number and instalment are both empty, and the number is reported because it is checked
        // first.
        QTest::newRow("empty number") << r << QStringList{"01", "DUP", "1", "", ""} << "Número inválido, não pode estar em branco" << false;
        QTest::newRow("empty instalment") << r << QStringList{"01", "DUP", "1", "100", ""}
                                          << "Número de parcela inválida, não pode estar em branco" << false;
        // All parts are well formed and known, so this failure can only be found by running the
        // load statement. Its message is the one for a missing document, not for a failed check.
        QTest::newRow("not found") << r << QStringList{"01", "DUP", "1", "100", "07"}
                                   << "Documento a Receber não cadastrado, verifique e corrija" << false;
        // An empty unit is filled in before the checks, so the load succeeds without a message.
        QTest::newRow("empty unit takes the default") << r << QStringList{"", "DUP", "1", "100", "01"} << "" << true;
        QTest::newRow("payable: type empty") << p << QStringList{"01", "", "1", "NF", "1", "200", "01"}
                                             << "Tipo da Empresa inválido, não pode estar em branco" << false;
        QTest::newRow("payable: type X") << p << QStringList{"01", "X", "1", "NF", "1", "200", "01"}
                                         << "Tipo da Empresa inválido, deve ser C-Cliente, F-Fornecedor, T-Transportadora, R-Representante ou O-Outros" << false;
        QTest::newRow("payable: code empty") << p << QStringList{"01", "F", "", "NF", "1", "200", "01"}
                                             << "Empresa inválida. Empresa não pode ser brancos" << false;
        QTest::newRow("payable: partner unknown") << p << QStringList{"01", "F", "9", "NF", "1", "200", "01"}
                                                  << "Empresa não cadastrada. Verifique e corrija" << false;
        // The one row with a message and a successful load: an inactive partner gives a warning
        // but does not stop the load. Instalment 1 is typed short here too.
        QTest::newRow("payable: inactive warns, loads") << p << QStringList{"01", "F", "2", "NF", "1", "201", "1"}
                                                        << "Atenção, Empresa Inativa." << true;
        QTest::newRow("payable: not found") << p << QStringList{"01", "F", "1", "NF", "1", "200", "02"}
                                            << "Documento a Pagar não cadastrado, verifique e corrija" << false;
        // DUP is a valid type for receivables only. The type check depends on the side, so the
        // same text that passes above is refused here.
        QTest::newRow("payable: document type of the other side") << p << QStringList{"01", "F", "1", "DUP", "1", "200", "01"}
                                                                  << "Documento não cadastrado. Verifique e corrija" << false;
    }
    void checks()
    {
        QFETCH(int, side);
        QFETCH(QStringList, key);
        QFETCH(QString, message);
        QFETCH(bool, loads);
        MessageRecorder messages;
        LedgerBrowser b(LedgerSide::of(LedgerKind(side)), BrowserScope::Instalment, Dialect());
        // On the receivable side a record must be on the screen first, so that the test can see a
        // failed load clear it. The five-part key does not fit the payable side, where the result
        // of this load is ignored.
        QVERIFY(b.load({"01", "DUP", "1", "100", "01"}) || side == int(LedgerKind::Payable));
        // Drops the messages and statements of the preparing load, so the comparisons below see
        // only what the tested key causes.
        messages.clear();
        StatementLog::clear();
        QCOMPARE(b.load(key), loads);
        QCOMPARE(messages.texts().join(u'|'), message);
        QCOMPARE(b.hasRecord(), loads);   // a failed load clears the window
        // The document table followed by a comma marks the load statement's table list, which
        // tells it apart from the lookups that the checks may run.
        const QString loadFrom = LedgerSide::of(LedgerKind(side)).documentTable + QStringLiteral(", ");
        // Sorts the row by its message. "Documento não" covers an unknown type but not "Documento
        // a Receber não cadastrado", which comes from the load itself. The warning about an
        // inactive partner begins with "Atenção" and is not counted as a failure either.
        const bool checksFailed = message.startsWith(u"Unidade") || message.startsWith(u"Documento não") || message.contains(u"inválid")
            || message.startsWith(u"Empresa");
        if (checksFailed)
            QCOMPARE(statementsContaining(loadFrom), 0);
    }

    // What one load shows, and an instalment with nothing attached.
    void loadShows()
    {
        MessageRecorder messages;
        LedgerBrowser b = receivable();
        // Instalment 1 is typed without its zero, and the record's key must hold the stored form
        // 01.
        QVERIFY(b.load({"01", "DUP", "1", "100", "1"}));
        QCOMPARE(b.record().key.join(u'/'), QStringLiteral("01/DUP/1/100/01"));
        QCOMPARE(b.shown(QStringLiteral("lblNomeEmpresa")), QStringLiteral("CLIENTE O'UM LTDA"));
        QCOMPARE(b.shown(QStringLiteral("lblOrigem")), QStringLiteral("Documento Automatico "));
        QCOMPARE(b.shown(QStringLiteral("lblTipoDocOrigem")), QStringLiteral("NOTA"));
        QCOMPARE(b.shown(QStringLiteral("lblDocumentoOrigem")), QStringLiteral("00000042"));
        QCOMPARE(b.shown(QStringLiteral("lblContabilizado")), QStringLiteral("- Não Contabilizado"));
        QCOMPARE(b.shown(QStringLiteral("lblImpostos")), QStringLiteral("1,50"));
        // The amounts fit together: 1,50 of taxes and 98,50 net make 100,00, and 98,50 plus the
        // 51,00 received make the instalment total of 149,50 below.
        QCOMPARE(b.shown(QStringLiteral("lblLiquido")), QStringLiteral("98,50"));
        QCOMPARE(b.shown(QStringLiteral("lblQtdParc")), QStringLiteral("2"));
        QCOMPARE(b.shown(QStringLiteral("lblTotalParcelas")), QStringLiteral("149,50"));
        QCOMPARE(b.shown(QStringLiteral("lblTotalRecebido")), QStringLiteral("51,00"));
        QCOMPARE(b.shown(QStringLiteral("lblImpresorNF")), QStringLiteral("NFS Impressa em 01/03/2024 14:05 por ADMIN"));
        QCOMPARE(b.shown(QStringLiteral("lblDescCarteira")), QStringLiteral("Simples"));
        QCOMPARE(b.shown(QStringLiteral("txtObservações")), QStringLiteral("Primeira linha\nSegunda linha"));
        QCOMPARE(b.grid(QStringLiteral("grdconsulta"))->rowCount(), 2);
        // Row and column count from zero, so this is the second column of the second row. Code and
        // description are joined into one cell.
        QCOMPARE(b.grid(QStringLiteral("grdConsultaT"))->cellText(1, 1), QStringLiteral("02 - Serviços"));
        QVERIFY(b.hasFiscalInfo());

        // Moves to instalment 02, which has nothing attached. Grids and notes have to become empty
        // and not keep what instalment 01 showed.
        QVERIFY(b.step(StepDirection::Next, b.record().key));
        QCOMPARE(b.grid(QStringLiteral("grdconsulta"))->rowCount(), 0);
        QCOMPARE(b.grid(QStringLiteral("grdConsultaT"))->rowCount(), 0);
        QCOMPARE(b.shown(QStringLiteral("txtObservações")), QString());
        QCOMPARE(b.shown(QStringLiteral("lblContabilizado")), QStringLiteral("- Contabilizado"));
        // The fiscal information stays available on this instalment, although its grids are empty.
        QVERIFY(b.hasFiscalInfo());
        QVERIFY(messages.texts().isEmpty());

        // A manual document and a contract event show no origin kind.
        QVERIFY(b.load({"010", "DUP", "1", "5", "01"}));
        QCOMPARE(b.shown(QStringLiteral("lblOrigem")), QStringLiteral("Documento Manual "));
        QCOMPARE(b.originType(), OriginType::Manual);
        QVERIFY(!b.hasFiscalInfo());
        QVERIFY(b.load({"MATRIZ", "DUP", "1", "9", "01"}));
        QCOMPARE(b.shown(QStringLiteral("lblTipoDocOrigem")), QStringLiteral("EVENTO"));

        // Clearing drops the record and empties the labels, so nothing of the last document stays
        // visible.
        b.clear();
        QVERIFY(!b.hasRecord());
        QCOMPARE(b.shown(QStringLiteral("lblNomeEmpresa")), QString());
    }

    // The payable twin: nine taxes, its bar code, its situation line.
    void payableLoad()
    {
        MessageRecorder messages;
        LedgerBrowser b(LedgerSide::payable(), BrowserScope::Instalment, Dialect());
        QVERIFY(b.load({"01", "F", "1", "NF", "1", "200", "1"}));
        // Two parts are completed on the way: partner 1 becomes 00001 and instalment 1 becomes 01.
        // The record holds the stored form, which later steps start from.
        QCOMPARE(b.record().key.join(u'/'), QStringLiteral("01/F/00001/NF/1/200/01"));
        QCOMPARE(b.shown(QStringLiteral("lblImpostos")), QStringLiteral("3,00"));
        // Taxes of 3,00 and a net 297,00 make 300,00.
        QCOMPARE(b.shown(QStringLiteral("lblLiquido")), QStringLiteral("297,00"));
        QCOMPARE(b.shown(QStringLiteral("lblCodigoBarras")), QStringLiteral("23790001"));
        // The kind of origin stays empty on this side although the origin's number is shown, so
        // the two labels must not be filled or hidden together.
        QCOMPARE(b.shown(QStringLiteral("lblTipoDocOrigem")), QString());
        QCOMPARE(b.shown(QStringLiteral("lblDocumentoOrigem")), QStringLiteral("00000300"));
        QCOMPARE(b.shown(QStringLiteral("lblAutorizacao")), QStringLiteral("01/03/2024 16:00"));
        // The statement is run directly, since its result is not shown in a label. It must give
        // exactly one row, the tax document 201.
        Recordset rs = session().db().query(b.associatedTaxStatement());
        QVERIFY(rs.next());
        QCOMPARE(rs.text(QStringLiteral("Numero")).trimmed(), QStringLiteral("201"));
        QCOMPARE(rs.number(QStringLiteral("Valor")), 4.5);
        QVERIFY(!rs.next());
        // Going back, an empty partner counts as "Z" / "99999".
        QVERIFY(b.step(StepDirection::Previous, {"01", "", "", "", "", "", ""}));
        // Only the unit was given, so the search starts above all of its partners and stops at
        // 00002, the highest in unit 01.
        QCOMPARE(b.record().key.join(u'/'), QStringLiteral("01/F/00002/NF/1/201/01"));
        QVERIFY(messages.texts().isEmpty());
    }

    // Viewers take the loaded record's key, not the key fields edited since.
    void viewersTakeTheLoadedKey()
    {
        MessageRecorder messages;
        // The viewers must be registered before the window opens one, as the open calls below rely
        // on it.
        RegisterViewers();
        frmConRecRed view;
        view.show();
        // Sets the key fields only. The record changes when loadTyped() runs, which is the
        // difference this test is about.
        view.setScreenKey({"01", "DUP", "1", "100", "01"});
        QVERIFY(view.loadTyped());
        // The user types another document without loading it.
        view.findChild<QLineEdit*>(QStringLiteral("txtNúmero"))->setText(QStringLiteral("101"));
        QStringList seen;
        QTimer poll;
        // The viewers open as modal windows, so each open call returns only when its viewer
        // closes. The timer fires inside that wait, reads the viewer and closes it.
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, [&seen] {
            auto* v = qobject_cast<ResultViewer*>(QApplication::activeModalWidget());
            // The timer can fire while no viewer is active, before the first one or between two.
            // Such a tick is skipped and the next one tries again.
            if (!v)
                return;
            // One string holds the viewer's name, its statement and two hidden values. The checks
            // below read the name at the start and a key at the end, so the order of these parts
            // matters.
            seen << v->objectName() + u':' + v->loadedSql() + v->hiddenValue(QStringLiteral("xDocumentoOrigem"))
                        + v->hiddenValue(QStringLiteral("xNúmero"));
            // Ends the viewer's modal wait. Without it the open call would never return and the
            // test would hang.
            v->close();
        });
        // Has to run before the first viewer opens, because nothing after a modal call is reached
        // until it ends.
        poll.start();
        view.openEdi();
        QVERIFY(view.openOrigin());
        view.openLog();
        view.openFiscalInfo();
        // One entry for each viewer, in the order of the calls above. The indexes below depend on
        // that order.
        QCOMPARE(seen.size(), 4);
        // The number is padded with blanks to eight characters inside the literal, and it is the
        // loaded 100.
        QVERIFY2(seen[0].startsWith(u"frmConsRegEDI:") && seen[0].contains(QStringLiteral("'100     '")), qPrintable(seen[0]));
        QVERIFY2(seen[1].startsWith(u"frmConsRegNf:") && seen[1].endsWith(QStringLiteral("00000042")), qPrintable(seen[1]));
        QVERIFY2(seen[2].startsWith(u"frmGridLog:") && seen[2].contains(QStringLiteral("'100     '")), qPrintable(seen[2]));
        QVERIFY2(seen[3].startsWith(u"frmConsRecInfoF:") && seen[3].endsWith(QStringLiteral("100")), qPrintable(seen[3]));
        // 101 is in the number field all this time. Finding it in an entry would mean that a
        // viewer read the screen and not the record.
        for (const QString& s : seen)
            QVERIFY2(!s.contains(QStringLiteral("101")), qPrintable(s));
        QVERIFY(messages.texts().isEmpty());

        // The EDI rows: newest first, a remittance without a credit date.
        Recordset rs = session().db().query(view.ledger().ediStatement());
        // Two rows are expected: occurrence 02 first, then the older one, whose credit date must
        // be null and not an empty or zero date.
        QVERIFY(rs.next());
        QCOMPARE(rs.text(QStringLiteral("Ocorrencia")).trimmed(), QStringLiteral("02"));
        QVERIFY(rs.next());
        QVERIFY(rs.isNull(QStringLiteral("DataCredito")));
        QVERIFY(!rs.next());
        // A manual document opens no origin, without a message.
        view.setScreenKey({"010", "DUP", "1", "5", "01"});
        QVERIFY(view.loadTyped());
        QVERIFY(!view.openOrigin());
        QVERIFY(messages.texts().isEmpty());
    }

    // Quotes, backslashes, comment markers and semicolons typed into every key
    // field, and a quote read from the database, reach the statements only as
    // literals under every server kind.
    void typedTextStaysLiteral()
    {
        MessageRecorder messages;
        // One text holds all the dangerous marks: a quote, a backslash, a semicolon and both ways
        // to open a comment.
        const QString nasty = QStringLiteral("a'b\\c;--d/*");
        for (const QString& kind : kKinds) {
            session().ServerKind = kind;
            for (const LedgerKind side : {LedgerKind::Receivable, LedgerKind::Payable}) {
                LedgerBrowser b(LedgerSide::of(side), BrowserScope::Instalment, Dialect(kind));
                QStringList key;
                // The key gets as many parts as the browser has fields, five or seven, so no field
                // is left out on either side.
                for (int i = 0; i < b.keyFields().size(); ++i)
                    key << nasty;
                StatementLog::clear();
                // The results of both calls are ignored, since no such record exists. The load
                // stops at a check, so only the step carries the whole key into a statement that
                // runs.
                b.step(StepDirection::Next, key);   // no checks: the text reaches a statement
                b.load(key);
                QStringList statements = StatementLog::statements();
                // Adds the statements that did not run, so that the load and the step backwards
                // are examined as well.
                statements << b.loadStatement(key) << b.stepStatement(StepDirection::Previous, key);
                for (const QString& s : statements) {
                    const QString bare = withoutLiterals(s);
                    // With the literals gone, one of these marks can only remain if typed text got
                    // out of its quotes or a quote was left open.
                    QVERIFY2(!bare.contains(u';') && !bare.contains(QStringLiteral("--")) && !bare.contains(QStringLiteral("/*"))
                                 && !bare.contains(u'\'') && !bare.contains(u'\\'),
                             qPrintable(kind + QStringLiteral(": ") + s));
                }
                // This kind needs the backslash doubled as well as the quote, so a'b\c must appear
                // as a''b\\c.
                if (kind == u"SYBASEANY")
                    QVERIFY(b.loadStatement(key).contains(QStringLiteral("a''b\\\\c")));
            }
        }
        // Set back to match the ORACLE dialect of the browser created next, and for the tests that
        // follow.
        session().ServerKind = QStringLiteral("ORACLE");
        // A value read from the database (a partner name with a quote) is quoted as well.
        LedgerBrowser b = receivable();
        QVERIFY(b.load({"01", "DUP", "1", "100", "01"}));
        QCOMPARE(b.shown(QStringLiteral("lblNomeEmpresa")), QStringLiteral("CLIENTE O'UM LTDA"));
    }

    void sheetLines()
    {
        // Each value is placed under its heading. The flag aligns to the right: "Valor Total"
        // covers columns 9 to 19, so 1,00 starts at 16 and ends at 19, while ABC starts at column
        // 21 under "Nome".
        QCOMPARE(SheetLine(QStringLiteral("Unidade  Valor Total Nome"),
                           {{QStringLiteral("Unidade"), QStringLiteral("01")},
                            {QStringLiteral("Valor Total"), QStringLiteral("1,00"), true},
                            {QStringLiteral("Nome"), QStringLiteral("ABC")}}),
                 QStringLiteral("01              1,00 ABC"));
        // A repeated word takes its next occurrence.
        QCOMPARE(SheetLine(QStringLiteral("Data Valor Data"), {{QStringLiteral("Data"), QStringLiteral("a")},
                                                             {QStringLiteral("Data"), QStringLiteral("b")}}),
                 QStringLiteral("a          b"));
    }
};

// Supplies main() with the application object that the windows and timers above need. The moc file
// is included after it because the test class is declared in this source and not in a header.
QTEST_MAIN(TestBrowserStatements)
#include "tst_browsers_statements.moc"
