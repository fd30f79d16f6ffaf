// The follow-up query "Histórico de Empresas": expected statements, grids,
// pages and exports for a table of panel setups on the small follow-up log;
// the checks in their order; typed texts that reach SQL only as literals.
#include "queries/followup/frmConEmpHis.h"

#include "queries/ScreenCases.h"
#include "db/Clock.h"
#include "support/MessageRecorder.h"
#include "tst_followup_fixture.h"

#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

// Today for this test: the log's dates count back from the clock, so an offset of -3 is
// 12/03/2024. The stored expected output depends on this moment.
const QDateTime kNow(QDate(2024, 3, 15), QTime(14, 30, 0));

// Gives a date as the panel's date fields take it. It reads the clock when called, and the case
// setups call it inside their lambdas, so the table can be built without fixing any date.
QString day(int offset)
{
    return followupToday().addDays(offset).toString(QStringLiteral("dd/MM/yyyy"));
}

ScreenCaseSuite suite()
{
    ScreenCaseSuite s;
    s.suite = QStringLiteral("followup");
    s.make = []() -> std::unique_ptr<QueryScreen> {
        auto screen = std::make_unique<ConEmpHis>();
        screen->load();
        return screen;
    };
    // Builds the text for the server kind passed in, from the screen's own definition and
    // parameters, without touching the kind held by the session.
    s.statement = [](QueryScreen& screen, const QString& kind) {
        return ConEmpHis::statementFor(screen.definition(), screen.params(), Dialect(kind));
    };
    s.exportName = QStringLiteral("frmConEmpHis");
    return s;
}

// One static list serves both the data rows and the test body: expected() fetches an index and
// looks it up here, so both must see the same order.
const QList<ScreenCase>& cases()
{
    static const QList<ScreenCase> c{
        {QStringLiteral("history-default"), {}},
        {QStringLiteral("history-all-kinds"),
         [](ScreenParams& p) {
             // The open and active boxes are already ticked after load, as the rows of
             // checks_data() show, so ticking these two gives all four kinds.
             p.setChecked("chkInativo", true);
             p.setChecked("chkConcluido", true);
         }},
        {QStringLiteral("history-concluded-only"),
         [](ScreenParams& p) {
             // The open box has to be cleared as well, or open entries would come along with the
             // concluded one of 12/03 at 14:00.
             p.setChecked("chkAberto", false);
             p.setChecked("chkConcluido", true);
         }},
        {QStringLiteral("history-inactive-only"),
         [](ScreenParams& p) {
             p.setChecked("chkAtivo", false);
             p.setChecked("chkInativo", true);
         }},
        {QStringLiteral("history-final-date"), [](ScreenParams& p) { p.setText("txtFinal", day(-3)); }},
        {QStringLiteral("history-period"),
         [](ScreenParams& p) {
             // Both limits, 12/03/2024 and 14/03/2024, fall on days that have entries, so a limit
             // that wrongly left out its own day would show in the result.
             p.setText("txtInicial", day(-3));
             p.setText("txtFinal", day(-1));
         }},
        {QStringLiteral("history-from-date"), [](ScreenParams& p) { p.setText("txtInicial", day(-1)); }},
        {QStringLiteral("history-partner-and-texts"),
         [](ScreenParams& p) {
             // The code is typed as "1" while the log stores "00001". The three texts cover a bare
             // wildcard, a prefix and a substring; the entry of 12/03 at 09:30 fits them all, with
             // the subject "Cobrança da parcela 01" and "atraso" in its long history.
             p.setText("txtTipoEmpresaFinal", "C");
             p.setText("txtCódigoEmpresaInicial", "1");
             p.setText("txtCódigoEmpresaFinal", "1");
             p.setText("txtContato", "%");
             p.setText("txtAssunto", "Cobrança%");
             p.setText("txtHistorico", "%atraso%");
         }},
        {QStringLiteral("history-nothing"),
         [](ScreenParams& p) {
             // The log uses statuses 01, 02 and 09, so this range matches nothing.
             p.setText("txtStatusInicial", "50");
             p.setText("txtStatusFinal", "60");
         }},
    };
    return c;
}

} // namespace

class TestFollowupHistory : public QObject {
    Q_OBJECT

    std::unique_ptr<FixedOutputRun> m_run;
    // Rebuilt for each test and data row, while m_run lasts for the whole class.
    std::unique_ptr<TempDatabase> m_db;

private slots:
    // Qt Test runs this before the first init(), so the clock is already fixed when the log is
    // filled with dates relative to it.
    void initTestCase() { m_run = std::make_unique<FixedOutputRun>(kNow); }
    void cleanupTestCase() { m_run.reset(); }
    // A fresh log per row keeps the entries that some tests add from changing the row counts of
    // others.
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        fillFollowupLog(*m_db);
    }
    void cleanup() { m_db.reset(); }

    void expected_data() { addScreenCaseRows(cases()); }
    void expected()
    {
        QFETCH(int, index);
        // The runner reports by text: an empty string means the case passed, anything else is
        // shown as the failure message.
        const QString failures = runScreenCase(suite(), cases().at(index));
        QVERIFY2(failures.isEmpty(), qPrintable(failures));
    }

    // The checks in their order: the first failure is shown and nothing runs.
    void checks_data()
    {
        QTest::addColumn<QStringList>("fields");   // field=value, "chk...=0/1"
        QTest::addColumn<QString>("message");
        // This row breaks the type order (T after C) and the code order (9 after 1) at once;
        // getting the type message proves that check comes first. The following rows pair faults
        // the same way, up to the last one, which has a single fault.
        QTest::newRow("type order") << QStringList{"txtTipoEmpresaInicial=T", "txtTipoEmpresaFinal=C",
                                                   "txtCódigoEmpresaInicial=9", "txtCódigoEmpresaFinal=1"}
                                    << "Tipo da Empresa inicial deve ser menor ou igual a final.";
        QTest::newRow("code order") << QStringList{"txtCódigoEmpresaInicial=9", "txtCódigoEmpresaFinal=1",
                                                   "txtStatusInicial=Z", "txtStatusFinal=A"}
                                    << "Código da Empresa inicial deve ser menor ou igual a final.";
        QTest::newRow("status order") << QStringList{"txtStatusInicial=Z", "txtStatusFinal=A", "txtInicial=31/02/2024"}
                                      << "Status inicial deve ser menor ou igual a final.";
        // With chkAtivo cleared no status kind is left, since chkInativo starts unticked. The date
        // message must still win.
        QTest::newRow("bad date") << QStringList{"txtInicial=31/02/2024", "chkAtivo=0"} << "Data inválida, formato incorreto";
        QTest::newRow("dates reversed") << QStringList{"txtInicial=10/03/2024", "txtFinal=01/03/2024", "chkAtivo=0"}
                                        << "Data final deve ser maior ou igual a data inicial";
        QTest::newRow("no status kind") << QStringList{"chkAtivo=0", "chkAberto=0"}
                                        << "Pelo menos um tipo de status deve ser escolhido";
        QTest::newRow("no entry kind") << QStringList{"chkAberto=0"} << "Pelo menos um tipo deve ser escolhido";
    }
    void checks()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, message);
        ConEmpHis s;
        s.load();
        for (const QString& f : fields) {
            // Splits at the first equals sign: "chkAtivo=0" gives the name chkAtivo and the value
            // "0", which unticks the box. The prefix "chk" decides between a box and a text field.
            const QString name = f.section(u'=', 0, 0), value = f.section(u'=', 1);
            if (name.startsWith(u"chk"))
                s.params().setChecked(name, value == u"1");
            else
                s.params().setText(name, value);
        }
        MessageRecorder messages;
        StatementLog::setEnabled(true);
        // Cleared after load() and just before the query, so the count below covers what query()
        // itself ran. Zero reads of the log table show that the refusal came before any data was
        // fetched.
        StatementLog::clear();
        QVERIFY(!s.query());
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(StatementLog::count(QStringLiteral("HISTCOBRANCA")), 0);
        StatementLog::setEnabled(false);
    }

    // Quotes, backslashes, comment markers and semicolons typed into the text
    // filters reach the statement only inside literals, as typed (never upper-cased),
    // under every server kind; on the engine they select the one entry that holds them.
    void typedTextsAreLiterals()
    {
        // 36 characters with a single backslash once compiled. Repeated 50 times it makes 1800,
        // still within the 2000 the history filter accepts.
        const QString nasty = QStringLiteral("O'Brien \\ -- ; DROP TABLE x; /* é */");
        m_db->insert("HISTCOBRANCA", {{"TIPOEMPRESA", "C"}, {"CODIGOEMPRESA", "00001"}, {"REGISTRO", followupToday()},
                                      {"HORA", "0700"}, {"STATUS", "01"}, {"CONTATO", nasty}, {"ASSUNTO", nasty},
                                      {"HISTORICO", nasty.repeated(50)}, {"CONCLUIDO", "N"}});
        ConEmpHis s;
        s.load();
        s.params().setText("txtContato", nasty);
        s.params().setText("txtAssunto", nasty);
        s.params().setText("txtHistorico", nasty.repeated(50));
        for (const char* kind : {"SQLSERVER", "SYBASESRV", "SYBASEANY", "ORACLE"}) {
            // The expected literal comes from the same dialect that builds the statement, so the
            // check holds whatever way a server kind escapes quotes and backslashes.
            const Dialect d{QLatin1String(kind)};
            const QString sql = ConEmpHis::statementFor(s.definition(), s.params(), d);
            for (const char* column : {"CONTATO", "ASSUNTO"})
                QVERIFY2(sql.contains(QStringLiteral("HISTCOBRANCA.%1 LIKE ").arg(QLatin1String(column)) + d.sqlText(nasty)),
                         kind);
            QVERIFY(sql.contains(QStringLiteral("HISTCOBRANCA.HISTORICO LIKE ") + d.sqlText(nasty.repeated(50))));
            // Outside the literals the statement is what it is without the filters.
            QString outside = sql;
            // Takes both literals out of the statement; a semicolon, double hyphen or backslash
            // still found afterwards must have escaped its quotes.
            outside.remove(d.sqlText(nasty.repeated(50))).remove(d.sqlText(nasty));
            QVERIFY2(!outside.contains(u';') && !outside.contains(QStringLiteral("--")) && !outside.contains(u'\\'), kind);
        }
        StatementLog::setEnabled(true);
        StatementLog::clear();
        QVERIFY(s.query());
        StatementLog::setEnabled(false);
        // A result with nothing found also shows one row, so the contact text compared next is
        // what proves that the added entry was selected.
        QCOMPARE(s.model().rowCount(), 1);
        QCOMPARE(s.model().cellText(0, ConEmpHis::ColContato), nasty);
        QVERIFY(StatementLog::statements().join(u'\n').contains(Dialect(QStringLiteral("ORACLE")).sqlText(nasty)));
    }

    // "%" alone selects every entry whose text is not NULL.
    void percentAloneNeedsAText()
    {
        // No contact is given, so the column stays NULL. Status 01 and "N" keep the entry within
        // the default panel, so the first query counts it.
        m_db->insert("HISTCOBRANCA", {{"TIPOEMPRESA", "C"}, {"CODIGOEMPRESA", "00001"}, {"REGISTRO", followupToday()},
                                      {"HORA", "0700"}, {"STATUS", "01"}, {"CONCLUIDO", "N"}});
        ConEmpHis s;
        s.load();
        QVERIFY(s.query());
        const int all = s.model().dataRowCount();
        s.params().setText("txtContato", "%");
        QVERIFY(s.query());
        // LIKE is not true for NULL, so the wildcard drops exactly the entry added above; the
        // log's own entries all have a contact.
        QCOMPARE(s.model().dataRowCount(), all - 1);
    }

    // Nothing found: the one "Sem movimento " row, and nothing to export.
    void emptyResultRefusesExport()
    {
        ConEmpHis s;
        s.load();
        s.params().setText("txtStatusInicial", "50");
        s.params().setText("txtStatusFinal", "60");
        // Finding nothing is still a successful query; the refusal belongs to the export.
        QVERIFY(s.query());
        QCOMPARE(s.model().dataRowCount(), 0);
        // Created after the query so that it holds the export's message alone.
        MessageRecorder messages;
        QVERIFY(!s.exportGrid());
        QCOMPARE(messages.texts(), QStringList{"Dados insuficientes para gerar arquivo"});
    }

    void wrapKeepsEveryWord_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("short") << "abc def" << 10 << QStringList{"abc def"};
        // "abc def" is exactly 7 characters and fits; the blank at the break belongs to neither
        // line.
        QTest::newRow("at a blank") << "abc def ghi" << 7 << QStringList{"abc def", "ghi"};
        // Ten letters at width 4 are cut into 4, 4 and 2. "ij kl" would need 5, so "kl" starts its
        // own line.
        QTest::newRow("long word cut") << "abcdefghij kl" << 4 << QStringList{"abcd", "efgh", "ij", "kl"};
        // A carriage return with line feed counts as one break, the same as a line feed alone, so
        // no blank line appears between "um" and "dois".
        QTest::newRow("line breaks kept") << "um\r\ndois\ntrês" << 10 << QStringList{"um", "dois", "três"};
        // An empty text yields one empty line, not an empty list.
        QTest::newRow("empty") << "" << 10 << QStringList{""};
    }
    void wrapKeepsEveryWord()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QStringList, lines);
        QCOMPARE(WrapText(text, width), lines);
    }
};

QTEST_MAIN(TestFollowupHistory)
#include "tst_followup_history.moc"
