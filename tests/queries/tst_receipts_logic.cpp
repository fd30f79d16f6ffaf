// The receipt and payment windows' logic beyond their expected files: the
// checks in each window's order with their messages, hostile text in every
// field reaching SQL only inside literals (every server kind, and the
// statements the embedded engine ran), the reconciliation without an "AD"
// default account, and failing opening statements.
#include "queries/receipts/DivergenceScreen.h"
#include "queries/receipts/InstrumentScreen.h"
#include "queries/receipts/MovementScreen.h"
#include "queries/receipts/ReconciliationScreen.h"
#include "queries/receipts/SettledScreen.h"

#include "db/Clock.h"
#include "platform/Grid.h"
#include "support/ExpectedFile.h"
#include "support/MessageRecorder.h"
#include "tst_receipts_fixture.h"

#include <QRegularExpression>
#include <QtTest>
#include <functional>

using namespace fin;
using namespace fin::test;

namespace {

using Make = std::function<std::unique_ptr<QueryScreen>()>;
using Statement = std::function<QString(QueryScreen&, const QueryContext&)>;

// Lets one test body run over screens of different classes. A statement call must get a screen
// built by the same entry's make, because it casts to that entry's class without checking.
struct Window {
    QString name;
    Make make;
    Statement statement;
};

// S is named by the caller and A is deduced from the constructor arguments, so a screen with a
// side and one without share this helper.
template <typename S, typename... A>
Window window(const QString& name, const A&... args)
{
    // The arguments are captured by reference, and make may be called at any time during the run,
    // so whatever is passed here has to outlive the list in windows(). Each call builds and loads
    // a separate screen, so text typed into one does not reach the next.
    return {name, [&args...]() -> std::unique_ptr<QueryScreen> {
                auto s = std::make_unique<S>(args...);
                s->load();
                return s;
            },
            [](QueryScreen& s, const QueryContext& c) { return static_cast<S&>(s).statementFor(c); }};
}

const QList<Window>& windows()
{
    // Built on the first call and kept until the program ends, which is what lets windowNamed hand
    // out references into it. A window added here is taken up by hostileTextStaysLiteral without
    // further change.
    static const QList<Window> list{
        window<SettledScreen>("frmConRecDRec", SettledSide::receivable()),
        window<SettledScreen>("frmConPagDPag", SettledSide::payable()),
        window<InstrumentScreen>("frmConPagDPaV", InstrumentSide::payable()),
        window<InstrumentScreen>("frmConRecDReV", InstrumentSide::receivable()),
        window<DivergenceScreen>("frmConRecDiv"),
        window<MovementScreen>("frmConRecPosH", MovementSide::receivable()),
        window<MovementScreen>("frmConPagPosH", MovementSide::payable()),
        window<ReconciliationScreen>("frmConRecPCoc", ReconciliationSide::receivable()),
        window<ReconciliationScreen>("frmConPagPCoc", ReconciliationSide::payable()),
    };
    return list;
}

const Window& windowNamed(const QString& name)
{
    for (const Window& w : windows())
        if (w.name == name)
            return w;
    // qFatal ends the program, so a misspelt name in a data row stops the whole run instead of
    // failing one row.
    qFatal("no window %s", qPrintable(name));
}

void period(ScreenParams& p, const QString& from, const QString& to)
{
    p.setText(QStringLiteral("txtInicial"), from);
    p.setText(QStringLiteral("txtFinal"), to);
}

// The statement with every literal taken out: what the server parses as SQL.
QString outsideLiterals(const QString& sql)
{
    // A literal runs from one quote to the next quote that is not doubled, and a backslash has no
    // special meaning. So 'X''; DROP' shrinks to '' whole, whereas 'X'; DROP leaves ; DROP in
    // view.
    static const QRegularExpression literal(QStringLiteral("'(?:[^']|'')*'"));
    // Works on a copy, because replace changes the string it is called on. Each literal becomes an
    // empty one rather than vanishing, so the text around it does not run together.
    return QString(sql).replace(literal, QStringLiteral("''"));
}

// The first quote would end a literal early if it were not doubled: 'X' closes and the semicolons,
// DROP and the comment markers stand outside it. The C++ escape yields a single backslash before
// the second quote, for a quoting routine that treats backslashes specially.
const QString kHostile = QStringLiteral("X'; DROP TABLE EMPRESA; -- /* \\' OR 1=1");

} // namespace

// The pinned clock lasts for the whole class, while the ledger is rebuilt for each test function
// and each data row. Tests may therefore drop tables or add rows without affecting one another.
class TestReceiptsLogic : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FixedOutputRun> m_run;
    std::unique_ptr<TempDatabase> m_db;

private slots:
    // Matches the Friday the fixture is written around. It is created before the first init(), so
    // the clock is already pinned when the ledger is filled.
    void initTestCase() { m_run = std::make_unique<FixedOutputRun>(QDateTime(QDate(2024, 3, 15), QTime(14, 30))); }
    void cleanupTestCase() { m_run.reset(); }
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        fillReceiptsLedger(*m_db);
    }
    void cleanup()
    {
        // QVERIFY and QCOMPARE leave a test at the first failure, but cleanup() still runs.
        // Switching the log off here covers those early exits and the tests that leave it on when
        // they finish.
        StatementLog::setEnabled(false);
        m_db.reset();
    }

    // The first failing check shows its message and nothing runs.
    void checksInOrder_data()
    {
        // The window column has to hold a name known to windows(). Fields not listed keep the
        // value they have after loading.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("fields");   // field=value pairs typed over the defaults
        QTest::addColumn<QString>("message");
        const QString unitOrder = QStringLiteral("Unidade inicial deve ser menor ou igual a final.");
        QTest::newRow("drec blank date") << "frmConRecDRec" << QStringList{"txtInicial=", "txtFinal=10/03/2024"}
                                         << "Data inválida, não pode estar em branco";
        // 31/02 has the right shape but is not a real day, and it gets the format message rather
        // than one of its own.
        QTest::newRow("drec bad date") << "frmConRecDRec" << QStringList{"txtInicial=31/02/2024", "txtFinal=10/03/2024"}
                                       << "Data inválida, formato incorreto";
        QTest::newRow("drec dates reversed") << "frmConRecDRec" << QStringList{"txtInicial=10/03/2024", "txtFinal=01/03/2024"}
                                             << "Data final deve ser maior ou igual a data inicial";
        // Units and settlement documents are both reversed, yet only the unit message is expected.
        // This is the row that fixes the order of those two checks.
        QTest::newRow("drec unit before document")
            << "frmConRecDRec"
            << QStringList{"txtInicial=01/03/2024", "txtFinal=10/03/2024", "txtUnidadeInicial=Z", "txtUnidadeFinal=A",
                           "txtDoctoRecebimentoInicial=Z", "txtDoctoRecebimentoFinal=A"}
            << unitOrder;
        QTest::newRow("dpag number") << "frmConPagDPag"
                                     << QStringList{"txtInicial=01/03/2024", "txtFinal=10/03/2024",
                                                    "txtNumeroRecebimentoInicial=9", "txtNumeroRecebimentoFinal=1"}
                                     << "Número de recebimento inicial deve ser menor ou igual ao final.";
        // "1" is "001", so "1" to "001" is one bank; the agency then decides.
        QTest::newRow("drec bank key") << "frmConRecDRec"
                                       << QStringList{"txtInicial=01/03/2024", "txtFinal=10/03/2024",
                                                      "txtBancoRecebimentoInicial=1", "txtBancoRecebimentoFinal=001",
                                                      "txtAgênciaRecebimentoInicial=9", "txtAgênciaRecebimentoFinal=1"}
                                       << "Banco/Agência/Conta inicial deve ser menor ou igual a final.";
        QTest::newRow("drec currency blank") << "frmConRecDRec" << QStringList{"txtInicial=01/03/2024", "txtFinal=10/03/2024", "txtMoeda="}
                                             << "Moeda inválida, não pode estar em branco";
        // The fixture registers REAL and USD only, so XYZ is filled in but unknown, which keeps
        // this case apart from the blank one above.
        QTest::newRow("drec currency unknown") << "frmConRecDRec"
                                               << QStringList{"txtInicial=01/03/2024", "txtFinal=10/03/2024", "txtMoeda=XYZ"}
                                               << "Moeda não cadastrada. Verifique e corrija";
        // No dates are typed in this row and the document message is still expected, so the dates
        // left by loading must not be refused first.
        QTest::newRow("dpav document") << "frmConPagDPaV"
                                       << QStringList{"txtDoctoRecebimentoInicial=Z", "txtDoctoRecebimentoFinal=A"}
                                       << "Tipo de Documento inicial deve ser menor ou igual ao final.";
        QTest::newRow("div partner type") << "frmConRecDiv"
                                          << QStringList{"txtInicial=01/03/2024", "txtFinal=10/03/2024", "txtTipoEmpresaInicial=F",
                                                         "txtTipoEmpresaFinal=C"}
                                          << "Tipo de Empresa inicial deve ser menor ou igual ao final.";
        QTest::newRow("div partner code") << "frmConRecDiv"
                                          << QStringList{"txtInicial=01/03/2024", "txtFinal=10/03/2024",
                                                         "txtCódigoEmpresaInicial=9", "txtCódigoEmpresaFinal=1"}
                                          << "Código de Empresa inicial deve ser menor ou igual ao final.";
        QTest::newRow("div document") << "frmConRecDiv"
                                      << QStringList{"txtInicial=01/03/2024", "txtFinal=10/03/2024", "txtDocumentoInicial=Z",
                                                     "txtDocumentoFinal=A"}
                                      << "Código de Documento inicial deve ser menor ou igual ao final.";
        QTest::newRow("posh company") << "frmConRecPosH" << QStringList{"txtEmpresaInicial=02", "txtEmpresaFinal=01"}
                                      << "Empresa inicial deverá ser menor ou igual a Empresa Final";
        QTest::newRow("posh partner code") << "frmConPagPosH"
                                           << QStringList{"txtCódigoEmpresaInicial=5", "txtCódigoEmpresaFinal=4"}
                                           << "Empresa inicial deve ser menor ou igual ao final.";
        QTest::newRow("posh bad date") << "frmConRecPosH" << QStringList{"txtInicial=99/99/2024"}
                                       << "Data inválida, formato incorreto";
        // Only the first date is typed, so it is the untouched txtFinal that is reported as blank.
        QTest::newRow("pcoc blank date") << "frmConRecPCoc" << QStringList{"txtInicial=01/03/2024"}
                                         << "Data inválida, não pode estar em branco";
        QTest::newRow("pcoc account") << "frmConPagPCoc"
                                      << QStringList{"txtInicial=01/03/2024", "txtFinal=10/03/2024", "txtContaInicial=2",
                                                     "txtContaFinal=1"}
                                      << "Conta Contábil inicial maior que a Conta Contábil final";
    }
    void checksInOrder()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, fields);
        QFETCH(QString, message);
        std::unique_ptr<QueryScreen> s = windowNamed(window).make();
        // The text is cut at the first equals sign alone, so a value may contain others, and
        // "txtMoeda=" types an empty value.
        for (const QString& f : fields)
            s->params().setText(f.section(u'=', 0, 0), f.section(u'=', 1));
        MessageRecorder messages;
        // Switched on and cleared after the screen is made and filled, so that only what query()
        // runs is counted.
        StatementLog::setEnabled(true);
        StatementLog::clear();
        QVERIFY(!s->query());
        // Comparing with a list of one also fails when a second message follows, so this proves
        // that checking stops at the first failure.
        QCOMPARE(messages.texts(), QStringList{message});
        // Counts statements on the instalment tables instead of all statements, so a lookup made
        // by a check itself does not fail the test.
        QCOMPARE(StatementLog::count(QStringLiteral("PARCELA")), 0);
    }

    // Every text field of every window takes quotes, backslashes, comment
    // markers and semicolons; they reach SQL only inside literals.
    void hostileTextStaysLiteral()
    {
        const QStringList kinds{"SQLSERVER", "SYBASESRV", "SYBASEANY", "ORACLE"};
        for (const Window& w : windows()) {
            std::unique_ptr<QueryScreen> probe = w.make();
            QStringList fields;
            // Names are read from the screen's own definition, so a range added to a window is
            // covered without touching this test. The probe serves only to supply them.
            for (const RangePair& r : probe->definition().ranges)
                fields << r.lowerField << r.upperField;
            for (const QString& field : fields) {
                // A new screen per field keeps the hostile text in one field at a time, so a
                // failure message names the field responsible.
                std::unique_ptr<QueryScreen> s = w.make();
                period(s->params(), "01/03/2024", "15/03/2024");
                s->params().setText(field, kHostile);
                for (const QString& kind : kinds) {
                    const ScreenParams& p = s->params();
                    // The context is put together by hand so that the statement can be had for
                    // every server kind, even where query() would refuse the input at a range
                    // check. It does not need a server of that kind.
                    const QueryContext c{s->definition(), p, Dialect(kind), clockNow(), p.code(QStringLiteral("txtMoeda"))};
                    const QString outside = outsideLiterals(w.statement(*s, c));
                    // The window's own SQL must be free of these markers too: a closing semicolon
                    // or a comment in a generated statement would fail here even with every value
                    // quoted correctly.
                    for (const char* marker : {"DROP", "--", "/*", ";", "OR 1=1"})
                        QVERIFY2(!outside.contains(QLatin1String(marker)),
                                 qPrintable(w.name + u' ' + field + u' ' + kind + QStringLiteral(": ") + outside));
                }
                // What the embedded engine ran, the checks allowing.
                MessageRecorder messages;
                StatementLog::setEnabled(true);
                StatementLog::clear();
                // The result is ignored, since a range check may well refuse the hostile text.
                // Whatever did run is then inspected, which can be nothing.
                s->query();
                for (const QString& sql : StatementLog::statements())
                    QVERIFY2(!outsideLiterals(sql).contains(QStringLiteral("DROP")), qPrintable(w.name + u' ' + sql));
                StatementLog::setEnabled(false);
            }
        }
        // The tables are all still there.
        QVERIFY(session().db().query(QStringLiteral("SELECT Codigo FROM EMPRESA")).next());
    }

    // Without an "AD" default account the reconciliation says so once, leaves
    // out the advance accounts and still counts every line: the advance lines
    // go under the blank account.
    void reconciliationWithoutAdvanceDefault()
    {
        // The old database is released first. Assigning directly would build the new one while the
        // old still existed, and destroy the old one afterwards.
        m_db.reset();
        m_db = std::make_unique<TempDatabase>();
        fillReceiptsLedger(*m_db, false);
        std::unique_ptr<QueryScreen> s = windowNamed(QStringLiteral("frmConRecPCoc")).make();
        period(s->params(), "01/03/2024", "15/03/2024");
        MessageRecorder messages;
        QVERIFY(s->query());
        // query() has succeeded by this point, so the message is a notice and not a refusal, and
        // it comes once although there is more than one advance line.
        QCOMPARE(messages.texts(), QStringList{ReconciliationScreen::NoAdvanceDefault});
        const GridModel& m = s->model();
        QStringList accounts;
        // Collects the first cell of total rows whose second cell is blank, skipping the TOTAL
        // rows. What remains is one row per account plus the closing balance.
        for (int r = 0; r < m.rowCount(); ++r)
            if (m.isTotalRow(r) && m.cellText(r, 1).isEmpty() && !m.cellText(r, 0).startsWith(QStringLiteral("TOTAL")))
                accounts << m.cellText(r, 0);
        // The blank entry comes first and holds the category 02 lines, such as the 40 of 1001/01.
        // The other is 1120100001 under the account mask, followed by its description.
        QCOMPARE(accounts, QStringList({"", "1.1.2.01.00001 Clientes nacionais", "SALDO FINAL"}));
        // The whole movement of the period, as with the default account: 90 invoiced, 350 paid.
        const int last = m.rowCount() - 1;
        // Invoiced is 40 for 1004 plus 10 USD at 5 for 1002, so 90. Paid is 100 + 200 + 50, the
        // DEP receipts of 1001 within the period. Document 1001 opens at 400 less the 20 received
        // in February, and 380 + 90 - 350 leaves 120.
        QCOMPARE(m.cellText(last, 4) + u' ' + m.cellText(last, 5) + u' ' + m.cellText(last, 6),
                 QStringLiteral("90,00 350,00 120,00"));
    }

    // A failing opening statement stops the run: the grid is empty and the
    // message says why.
    void failedOpeningStopsTheRun_data()
    {
        // Every text contains the empty string, so for a row with a blank message the last check
        // passes on any wording. Such a row still requires a single message and an empty grid.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("message");
        QTest::newRow("frmConRecPCoc") << "frmConRecPCoc" << "Erro obtendo saldo inicial";
        QTest::newRow("frmConRecPosH") << "frmConRecPosH" << "";
    }
    void failedOpeningStopsTheRun()
    {
        QFETCH(QString, window);
        QFETCH(QString, message);
        // The rates table is replaced by one without the expected columns, so it exists but a
        // statement reading a rate from it fails.
        session().db().execute(QStringLiteral("DROP TABLE GRLACOTA"));
        session().db().execute(QStringLiteral("CREATE TABLE GRLACOTA (X INTEGER)"));
        std::unique_ptr<QueryScreen> s = windowNamed(window).make();
        period(s->params(), "01/03/2024", "15/03/2024");
        s->params().setText(QStringLiteral("txtMoeda"), QStringLiteral("REAL"));
        // Dropped only after the screen has been made and filled, so the failure arises inside
        // query() and not while loading.
        session().db().execute(QStringLiteral("DROP TABLE CATEGORIA"));
        session().db().execute(QStringLiteral("DROP TABLE DOCUMENTOR"));
        MessageRecorder messages;
        QVERIFY(!s->query());
        QCOMPARE(s->model().rowCount(), 0);
        // Has to come before first() is called below: on a mismatch QCOMPARE leaves the test, so
        // first() never meets an empty list.
        QCOMPARE(messages.texts().size(), 1);
        QVERIFY2(messages.texts().first().contains(message), qPrintable(messages.texts().first()));
    }

    // Rates are read once per currency, whatever the number of rows and dates.
    void statementsDoNotGrowWithTheRows()
    {
        std::unique_ptr<QueryScreen> s = windowNamed(QStringLiteral("frmConRecDRec")).make();
        period(s->params(), "01/01/2024", "31/03/2024");
        // With USD as the display currency the REAL rows need converting, so rates really are
        // looked up in the runs being counted.
        s->params().setText(QStringLiteral("txtMoeda"), QStringLiteral("USD"));
        s->params().setChecked(QStringLiteral("chkSubTotal"), true);
        MessageRecorder messages;
        StatementLog::setEnabled(true);
        StatementLog::clear();
        QVERIFY(s->query());
        // The count of the first run is the yardstick. The log is cleared again after the inserts,
        // so they cannot be counted with the second run.
        const int few = StatementLog::count();
        // Instalments 10 to 39 do not clash with 01 to 05 of document 1001. The day is 1 + i % 28,
        // so it stays within February: i = 27 gives the 28th and i = 28 starts again at the 1st.
        // That spreads the rows over 28 dates, which would show up a lookup made per date.
        for (int i = 0; i < 30; ++i)
            m_db->insert("PARCELAR", {{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "DUP"}, {"Serie", "1"},
                                      {"Numero", "1001"}, {"Parcela", QString::number(10 + i)}, {"Vencimento", receiptsAt(1)},
                                      {"Recebimento", receiptsAt(1 + i % 28, 2)}, {"DoctoRecebimento", "DEP"}, {"Valor", 1.0}});
        StatementLog::clear();
        QVERIFY(s->query());
        QCOMPARE(StatementLog::count(), few);
        // Guards against an empty success: an unchanged count proves nothing unless the 30 added
        // rows, along with some from the fixture, reached the grid.
        QVERIFY(s->model().dataRowCount() > 30);
    }
};

// Q_OBJECT is used in a .cpp file here, so the moc output is included after the class. The
// included name follows this file's name and has to change with it.
QTEST_MAIN(TestReceiptsLogic)
#include "tst_receipts_logic.moc"
