// The query screen frame through a small screen defined for the test: start
// values and "&Limpar", the checks in order, the query flow (conversion,
// colours, totals, capacity, failures), literals, print run and export.
#include "queries/FrameTestScreen.h"

#include "db/Database.h"
#include "db/Schema.h"
#include "platform/PrintJob.h"
#include "services/ModConverte.h"
#include "services/ModFormata.h"
#include "services/ModSistemaPrint.h"
#include "services/ProgramSettings.h"
#include "support/MessageRecorder.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

// Dates are relative to the day of the run, so a row stays overdue or not yet due whenever the
// tests run. The default hour, noon, keeps a row off both edges of its day; a test that needs an
// edge passes the hour itself, as day(0, 0) does for midnight today.
QDateTime day(int offset, int hour = 12)
{
    return QDateTime(QDate::currentDate().addDays(offset), QTime(hour, 0));
}

// The statement with every quoted literal taken out ('' inside a literal is a quote).
QString withoutLiterals(const QString& sql)
{
    // One pass with a single flag. `A = 'x''; DROP' AND B` becomes `A =  AND B`: the first quote
    // opens the literal, the doubled one is skipped as a pair, the last one closes it. A backslash
    // has no special meaning here, so `'\'''` is one whole literal.
    QString out;
    bool inside = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        if (sql[i] == u'\'') {
            // The pair is consumed together and the flag stays set. The look-ahead counts only
            // inside a literal, so the opening quote of an empty literal still opens it and the
            // next one closes it.
            if (inside && i + 1 < sql.size() && sql[i + 1] == u'\'') {
                ++i;
                continue;
            }
            inside = !inside;
            continue;
        }
        if (!inside)
            out += sql[i];
    }
    return out;
}

// Searches from the end, so blank lines at the foot of a page do not hide the last printed text.
// Gives an empty string when every line is blank or there are none.
QString lastText(const QStringList& lines)
{
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (!lines[i].trimmed().isEmpty())
            return lines[i].trimmed();
    return {};
}

// Joins the pages in order, so rows can be counted across page breaks.
QStringList allLines(const PrintJob::RecordedPages& pages)
{
    QStringList out;
    for (const QStringList& p : pages)
        out += p;
    return out;
}

} // namespace

// Each test function, and each row of a data-driven one, runs between init() and cleanup() with a
// database of its own. The settings file and the print recorder mode are set once and shared by
// the whole run, so a test that changes a setting affects later ones unless init() undoes it.
class TestFrame : public QObject {
    Q_OBJECT

private:
    // Holds the settings file and deletes it with the test object, so it has to last for the whole
    // run and not just for one test.
    QTemporaryDir m_dir;
    // Made by init() and released by cleanup(). The screens are locals of the tests, so they are
    // gone before the database is.
    std::unique_ptr<TempDatabase> m_db;

private slots:
    void initTestCase()
    {
        // The path comes first: the value set next must land in the temporary file, not in the
        // settings of whoever runs the tests.
        ProgramSettings::setFilePath(m_dir.filePath(QStringLiteral("settings.ini")));
        ProgramSettings::setValue(QStringLiteral("Impressao/Orientacao"), QStringLiteral("paisagem"));
        // Printed pages are kept as lines of text, which the print tests read back through
        // lastRecording().
        PrintJob::setRecorderMode(true);
    }

    // QtTest calls this before every data row too, so no instalment or logged statement carries
    // over from one row to the next.
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        addCurrencies(*m_db);
        // The capacity test sets this key to 2 in the shared file; left there, it would cut the
        // grids of the tests that follow.
        ProgramSettings::remove(QStringLiteral("Consulta/CapacidadeGrade"));
        StatementLog::setEnabled(true);
        // Cleared last, so that counts and searches in the log see only what the test itself runs.
        StatementLog::clear();
    }

    // QtTest calls this after a failed test as well, so the log is switched off and the database
    // released in either case.
    void cleanup()
    {
        StatementLog::setEnabled(false);
        m_db.reset();
    }

    void defaultsAndClear()
    {
        // One row due in the future, so that the query below leaves a grid and a total for clear()
        // to remove.
        addInstalment(*m_db, QStringLiteral("U1"), QStringLiteral("DUP"), QStringLiteral("1"), day(5), 10);
        FrameTestScreen s;
        const ScreenParams& p = s.params();
        QCOMPARE(p.text(QStringLiteral("txtUnidadeInicial")), QString());
        // An open upper bound is filled to the width of its field, 8 characters for the unit and
        // 10 for the document. The digit codes checked further down use nines and zeros instead:
        // width 5 gives 99999 and 00000.
        QCOMPARE(p.text(QStringLiteral("txtUnidadeFinal")), QStringLiteral("ZZZZZZZZ"));
        QCOMPARE(p.text(QStringLiteral("txtDocumentoFinal")), QStringLiteral("ZZZZZZZZZZ"));
        QCOMPARE(p.text(QStringLiteral("txtMoeda")), QStringLiteral("R$"));
        QVERIFY(p.checked(QStringLiteral("chkTipoRec"), 0));
        QVERIFY(!p.checked(QStringLiteral("chkTipoRec"), 1));
        QCOMPARE(p.option(QStringLiteral("optData")), 0);
        QCOMPARE(s.basisCaption(), QStringLiteral("Vencimento"));
        QCOMPARE(OpenRangeDefaults(5, true), QStringLiteral("99999"));
        QCOMPARE(ranges::partnerCode({}).lowerDefault, QStringLiteral("00000"));

        MessageRecorder messages;
        QVERIFY(s.query());
        QCOMPARE(s.model().dataRowCount(), 1);
        // One change of each kind, text, option and check box, so that the comparison with the
        // defaults after clear() covers all three.
        s.params().setText(QStringLiteral("txtUnidadeFinal"), QStringLiteral("A"));
        s.params().setOption(QStringLiteral("optData"), 2);
        s.params().setChecked(QStringLiteral("chkTipoRec"), 1, true);
        s.clear();
        // The whole parameter set is compared, so a field that clear() forgets fails here even if
        // no line names it.
        QCOMPARE(s.params(), DefaultParams(s.definition()));
        QCOMPARE(s.model().rowCount(), 0);
        QCOMPARE(s.totalText(0), QStringLiteral("0,00"));
        QVERIFY(!s.hasRun());
        QCOMPARE(messages.count(), 0);
    }

    // Each row starts from the default panel and changes only what it lists, so the message can
    // come only from those changes.
    void checks_data()
    {
        QTest::addColumn<QStringList>("assignments");   // field=value, or box/option settings
        QTest::addColumn<QString>("message");
        QTest::newRow("unit") << QStringList{"txtUnidadeInicial=B", "txtUnidadeFinal=A"}
                              << "Unidade inicial deve ser menor ou igual a final.";
        // Shows that the entry is trimmed before it is compared. As typed, " b " begins with a
        // blank, which sorts before "A", and the range would pass; as "B" it is refused.
        QTest::newRow("unit normalised") << QStringList{"txtUnidadeInicial= b ", "txtUnidadeFinal=A"}
                                         << "Unidade inicial deve ser menor ou igual a final.";
        // Both the unit range and the date are wrong; getting the unit message fixes the order of
        // the checks.
        QTest::newRow("unit before dates") << QStringList{"txtUnidadeInicial=B", "txtUnidadeFinal=A", "txtInicial=31/02/2024"}
                                           << "Unidade inicial deve ser menor ou igual a final.";
        QTest::newRow("document") << QStringList{"txtDocumentoInicial=NF", "txtDocumentoFinal=DUP"}
                                  << "Documento inicial deve ser menor ou igual a final.";
        // The banks are equal, so the bank alone would pass. Only with the agency in the same key,
        // 9 against 1, is the range inverted.
        QTest::newRow("bank and agency as one key")
            << QStringList{"txtBancoInicial=001", "txtAgênciaInicial=9", "txtBancoFinal=001", "txtAgênciaFinal=1"}
            << "Banco/Agência/Conta inicial deve ser menor ou igual ao final.";
        // Well formed, but February has no 31st: the check has to look at the calendar, not only
        // at the pattern.
        QTest::newRow("date format") << QStringList{"txtInicial=31/02/2024"} << "Data inválida, formato incorreto";
        QTest::newRow("date order") << QStringList{"txtInicial=02/01/2024", "txtFinal=01/01/2024"}
                                    << "Data final deve ser maior ou igual a data inicial";
        QTest::newRow("currency blank") << QStringList{"txtMoeda=  "} << "Moeda inválida, não pode estar em branco";
        QTest::newRow("currency unknown") << QStringList{"txtMoeda=XYZ"} << "Moeda não cadastrada. Verifique e corrija";
        // Box 0 is the only one ticked by default, so clearing it leaves no state chosen.
        QTest::newRow("no state") << QStringList{"chkTipoRec0=0"} << "Pelo menos um tipo de movimento deve ser escolhido";
        QTest::newRow("no bank data") << QStringList{"OptTipoConta=-1"}
                                      << "Pelo menos uma opção de tipo de conta deve ser escolhido";
    }

    void checks()
    {
        QFETCH(QStringList, assignments);
        QFETCH(QString, message);
        FrameTestScreen s;
        // The text is split at the first "=" only and the value is not trimmed, so "txtMoeda=  "
        // really sets two blanks. The name chkTipoRec0 is a shorthand of this table for box 0 of
        // chkTipoRec.
        for (const QString& a : assignments) {
            const QString name = a.section(u'=', 0, 0);
            const QString value = a.section(u'=', 1);
            if (name == QStringLiteral("chkTipoRec0"))
                s.params().setChecked(QStringLiteral("chkTipoRec"), 0, value == QStringLiteral("1"));
            else if (name == QStringLiteral("OptTipoConta"))
                s.params().setOption(name, value.toInt());
            else
                s.params().setText(name, value);
        }
        MessageRecorder messages;
        QVERIFY(!s.query());
        // The whole list is compared: a second message after the first failed check would fail the
        // test too.
        QCOMPARE(messages.texts(), QStringList{message});
        // Only the instalment query is counted, since checking the currency may itself need a
        // statement.
        QCOMPARE(StatementLog::count(QStringLiteral("FROM PARCELAR")), 0);
        QVERIFY(!s.hasRun());
    }

    // Codes stored with leading zeros compare as stored: a digit-only entry is
    // filled with zeros to the width; anything else stays blank-padded.
    void zeroFilledCodes_data()
    {
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("checkedLower");   // RangeLower / RangeUpper
        QTest::addColumn<QString>("checkedUpper");
        QTest::addColumn<bool>("refused");
        // As plain text "500" sorts after "1000" and the range would be refused; filled to five
        // digits, 00500 comes before 01000.
        QTest::newRow("partner, not inverted") << "CódigoEmpresa" << "500" << "1000" << "00500" << "01000" << false;
        QTest::newRow("partner, one code") << "CódigoEmpresa" << "12" << " 12 " << "00012" << "00012" << false;
        // The opposite case: as plain text "20" sorts before "3" and would pass, while 00020
        // against 00003 is inverted.
        QTest::newRow("partner, inverted") << "CódigoEmpresa" << "20" << "3" << "00020" << "00003" << true;
        QTest::newRow("partner, not digits") << "CódigoEmpresa" << "a1" << "a2" << "A1" << "A2" << false;
        // An empty bound stays empty and is not filled up to 00000.
        QTest::newRow("partner, empty lower") << "CódigoEmpresa" << "" << "7" << "" << "00007" << false;
        QTest::newRow("bank") << "Banco" << "1" << "ZZZ" << "001" << "ZZZ" << false;
        QTest::newRow("bank, not inverted") << "Banco" << "99" << "100" << "099" << "100" << false;
        // The unit is not a zero-filled code, so "5" against "10" is compared as text and refused,
        // although 5 is the smaller number.
        QTest::newRow("unit stays blank-padded") << "Unidade" << "5" << "10" << "5" << "10" << true;
    }

    void zeroFilledCodes()
    {
        QFETCH(QString, stem);
        QFETCH(QString, lower);
        QFETCH(QString, upper);
        QFETCH(QString, checkedLower);
        QFETCH(QString, checkedUpper);
        QFETCH(bool, refused);
        // A definition with ranges and nothing else: no date, currency or box is defined whose
        // message could take the place of the range message.
        ScreenDefinition d;
        d.ranges = {ranges::partnerCode(QStringLiteral("partner")), ranges::bank(QStringLiteral("bank")),
                    ranges::unit(QStringLiteral("unit"))};
        ScreenParams p = DefaultParams(d);
        const RangePair* r = d.range(stem);
        QVERIFY(r);
        p.setText(r->lowerField, lower);
        p.setText(r->upperField, upper);
        QCOMPARE(RangeLower(d, p, stem), checkedLower);
        QCOMPARE(RangeUpper(d, p, stem), checkedUpper);
        // CheckParams returns the message of the failed check, or an empty string when the
        // parameters pass.
        QCOMPARE(CheckParams(d, p), refused ? r->message : QString());
        const QString sql = RangeSql(d, p, stem, QStringLiteral("X.Codigo"), Dialect(QStringLiteral("ORACLE")));
        // The SQL must carry the same filled code that was checked, padded to the field width;
        // otherwise the check and the query could disagree about the range. An empty lower bound
        // has no such literal to look for.
        if (!checkedLower.isEmpty())
            QVERIFY2(sql.contains(u'\'' + padCode(checkedLower, r->width) + u'\''), qPrintable(sql));
    }

    // Only 1 takes the singular; 0 is plural, and thousands are grouped with a dot.
    void rowsListedText_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << "0 linhas listadas";
        QTest::newRow("one") << 1 << "1 linha listada";
        QTest::newRow("two") << 2 << "2 linhas listadas";
        QTest::newRow("grouped") << 258018 << "258.018 linhas listadas";
    }

    void rowsListedText()
    {
        QFETCH(int, rows);
        QFETCH(QString, text);
        QCOMPARE(RowsListedText(rows), text);
    }

    void rowsColoursTotalsAndConversion()
    {
        // Four rows: one overdue, one due today at midnight, one in US$ due tomorrow, and one
        // settled whose due date is the earliest of all. Adding the settled row last shows that
        // the grid follows the due date, not the order of insertion.
        addInstalment(*m_db, QStringLiteral("U1"), QStringLiteral("DUP"), QStringLiteral("1"), day(-1), 100);
        addInstalment(*m_db, QStringLiteral("U1"), QStringLiteral("DUP"), QStringLiteral("2"), day(0, 0), 10);
        addInstalment(*m_db, QStringLiteral("U1"), QStringLiteral("DUP"), QStringLiteral("3"), day(1), 20, QStringLiteral("US$"));
        addInstalment(*m_db, QStringLiteral("U1"), QStringLiteral("DUP"), QStringLiteral("4"), day(-3), 7,
                      QStringLiteral("R$"), day(-2));
        FrameTestScreen s;
        MessageRecorder messages;
        QVERIFY(s.query());
        QCOMPARE(messages.count(), 0);
        // The reference is used again after the second query, so the screen has to refill the same
        // model, not replace it.
        const GridModel& m = s.model();
        QCOMPARE(m.dataRowCount(), 3);   // open only
        QCOMPARE(m.rowColor(0), QColor(255, 128, 128));
        QCOMPARE(m.rowColor(1), QColor(192, 255, 192));   // due today: not overdue
        QCOMPARE(m.rowColor(2), QColor(192, 255, 192));
        QCOMPARE(m.cellText(2, 3), QStringLiteral("100,00"));   // 20 US$ at 5
        QCOMPARE(m.hiddenValue(2, QStringLiteral("Moeda")).toString().trimmed(), QStringLiteral("US$"));
        QCOMPARE(m.cellText(0, 2), FormatDate(day(-1).date()));
        // 100 + 10 + 20 US$ at 5 = 210: the total adds converted amounts, not those in the row's
        // own currency.
        QCOMPARE(s.totals().value(0), 210.0);
        QCOMPARE(s.totalText(0), QStringLiteral("210,00"));

        // Both states: the settled row comes in, uncoloured.
        s.params().setChecked(QStringLiteral("chkTipoRec"), 1, true);
        QVERIFY(s.query());
        // The settled row is due three days ago, so it now comes first and row 0 is no longer the
        // overdue one. Its 7 brings the total to 217.
        QCOMPARE(m.dataRowCount(), 4);
        QVERIFY(!m.rowColor(0).isValid());
        QCOMPARE(s.totals().value(0), 217.0);
    }

    void missingRateReportedOnceAndKeptOutOfTotals()
    {
        // One row in the screen's currency and two in EUR, which has no rate here: two failed
        // conversions must give one message.
        addInstalment(*m_db, QStringLiteral("U1"), QStringLiteral("DUP"), QStringLiteral("1"), day(1), 10);
        addInstalment(*m_db, QStringLiteral("U1"), QStringLiteral("DUP"), QStringLiteral("2"), day(2), 30, QStringLiteral("EUR"));
        addInstalment(*m_db, QStringLiteral("U1"), QStringLiteral("DUP"), QStringLiteral("3"), day(3), 40, QStringLiteral("EUR"));
        FrameTestScreen s;
        MessageRecorder messages;
        QVERIFY(s.query());
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Erro na conversão de Moeda: EUR para R$")});
        QCOMPARE(s.model().dataRowCount(), 3);
        // The cell is left empty, not zero, so the row is listed without a false amount, and the
        // total holds only the 10 that needed no conversion.
        QVERIFY(s.model().cellIsEmpty(1, 3));
        QCOMPARE(s.totals().value(0), 10.0);
        // A new run reports again, once.
        messages.clear();
        // What has been reported is remembered for one run only; if it lasted longer, the second
        // query would hide the missing rate.
        QVERIFY(s.query());
        QCOMPARE(messages.count(), 1);
    }

    void periodBounds_data()
    {
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("printed");
        // The counts follow from the four due times in periodBounds(): 31/01 alone takes its first
        // and last second, 2 rows; from 31/01 adds 01/02 at midnight, 3; until 30/01 leaves only
        // 30/01 at 23:59:59, 1.
        QTest::newRow("whole day") << "31/01/2024" << "31/01/2024" << 2 << "VENCIMENTO DE: 31/01/2024 ATÉ 31/01/2024";
        QTest::newRow("from") << "31/01/2024" << "" << 3 << "VENCIMENTO A PARTIR DE: 31/01/2024";
        QTest::newRow("until") << "" << "30/01/2024" << 1 << "VENCIMENTO ATÉ: 30/01/2024";
        QTest::newRow("open") << "" << "" << 4 << "VENCIMENTO: TODOS OS REGISTROS";
    }

    void periodBounds()
    {
        QFETCH(QString, lower);
        QFETCH(QString, upper);
        QFETCH(int, rows);
        QFETCH(QString, printed);
        const QDate jan31(2024, 1, 31);
        // The due times sit one second apart on either side of both midnights, so a bound that is
        // off by a second, or that drops the time of day, changes a count.
        addInstalment(*m_db, QStringLiteral("U1"), QStringLiteral("DUP"), QStringLiteral("1"), QDateTime(jan31.addDays(-1), QTime(23, 59, 59)), 1);
        addInstalment(*m_db, QStringLiteral("U1"), QStringLiteral("DUP"), QStringLiteral("2"), QDateTime(jan31, QTime(0, 0)), 1);
        addInstalment(*m_db, QStringLiteral("U1"), QStringLiteral("DUP"), QStringLiteral("3"), QDateTime(jan31, QTime(23, 59, 59)), 1);
        addInstalment(*m_db, QStringLiteral("U1"), QStringLiteral("DUP"), QStringLiteral("4"), QDateTime(jan31.addDays(1), QTime(0, 0)), 1);
        FrameTestScreen s;
        s.params().setText(QStringLiteral("txtInicial"), lower);
        s.params().setText(QStringLiteral("txtFinal"), upper);
        MessageRecorder messages;
        QVERIFY(s.query());
        QCOMPARE(s.model().dataRowCount(), rows);
        const QString sql = StatementLog::statements().filter(QStringLiteral("FROM PARCELAR")).value(0);
        // A typed lower date becomes its day at 00:00:00; an empty one must leave no bound in the
        // SQL.
        QCOMPARE(sql.contains(SqlDateTime(QStringLiteral("31012024000000"))), !lower.isEmpty());
        // A typed upper date becomes the last second of its day: 30/01/2024 gives 30012024235959.
        // When it is empty, the end of 31/01 is looked for and must be absent.
        QCOMPARE(sql.contains(SqlDateTime(upper.isEmpty() ? QStringLiteral("31012024235959")
                                                          : QString(upper).remove(u'/') + QStringLiteral("235959"))),
                 !upper.isEmpty());
        QCOMPARE(s.parameterLines(s.captured()).value(0), printed);
    }

    void capacityStopsFillingWithItsMessage()
    {
        for (int i = 1; i <= 3; ++i)
            addInstalment(*m_db, QStringLiteral("U1"), QStringLiteral("DUP"), QString::number(i), day(i), 1);
        // Room for two of the three rows.
        ProgramSettings::setValue(QStringLiteral("Consulta/CapacidadeGrade"), 2);
        FrameTestScreen s;
        MessageRecorder messages;
        // Reaching the capacity is not a failure: the query returns true, keeps the rows that
        // fitted and reports the cut through truncated() and one message. The total covers only
        // the two rows listed.
        QVERIFY(s.query());
        QVERIFY(s.truncated());
        QCOMPARE(s.model().dataRowCount(), 2);
        QCOMPARE(messages.count(), 1);
        QVERIFY(messages.lastText().contains(
            QStringLiteral("Informação selecionada excede a capacidade da consulta, delimite a seleção através dos parâmetros")));
        QCOMPARE(s.totals().value(0), 2.0);
    }

    void failingStatementEnablesButtonsAndClearsResult()
    {
        addInstalment(*m_db, QStringLiteral("U1"), QStringLiteral("DUP"), QStringLiteral("1"), day(1), 5);
        QWidget window;
        auto* button = new QPushButton(QStringLiteral("&Consultar"), &window);
        button->setObjectName(QStringLiteral("cmdConsultar"));
        // Declared after the window, so the screen is destroyed first and never holds a pointer to
        // a dead window.
        FrameTestScreen s;
        s.setWindow(&window);
        MessageRecorder messages;
        // A good run comes first, so that the failing one has rows and a run state to clear.
        QVERIFY(s.query());
        QVERIFY(s.buttonsWereDisabled);
        QVERIFY(button->isEnabled());

        s.sqlOverride = QStringLiteral("SELECT Nada FROM TabelaInexistente");
        // Reset because the first run has already set it; otherwise the check after the failure
        // would prove nothing.
        s.buttonsWereDisabled = false;
        QVERIFY(!s.query());
        QVERIFY(s.buttonsWereDisabled);
        QVERIFY(button->isEnabled());
        QCOMPARE(messages.count(), 1);
        QVERIFY(messages.lastText().contains(QStringLiteral("Error #")));
        QCOMPARE(s.model().rowCount(), 0);
        QVERIFY(!s.hasRun());

        // A statement without an alias the reader needs fails the same way.
        s.sqlOverride = QStringLiteral("SELECT CodigoUnidade AS Unidade FROM PARCELAR");
        // This SQL is valid and the table has a row, so the failure comes from reading the result;
        // the message must name the alias that was not found.
        QVERIFY(!s.query());
        QVERIFY(button->isEnabled());
        QVERIFY(messages.lastText().contains(QStringLiteral("Documento")));
    }

    void typedTextReachesSqlOnlyAsLiterals_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* k : {"ORACLE", "SQLSERVER", "SYBASESRV", "SYBASEANY"})
            QTest::newRow(k) << QString::fromLatin1(k);
    }

    void typedTextReachesSqlOnlyAsLiterals()
    {
        QFETCH(QString, kind);
        FrameTestScreen s;
        // Each payload starts with or contains a quote, so any field that went into the SQL
        // without doubling it would let the rest of its text out of the literal.
        s.params().setText(QStringLiteral("txtUnidadeInicial"), QStringLiteral("';--/*\\"));
        s.params().setText(QStringLiteral("txtUnidadeFinal"), QStringLiteral("Z' OR 1=1"));
        s.params().setText(QStringLiteral("txtDocumentoInicial"), QStringLiteral("X'; DROP--"));
        s.params().setText(QStringLiteral("txtBancoInicial"), QStringLiteral("\\'"));
        // The context is built by hand with the kind under test, so the text for all four servers
        // can be checked without connecting to them.
        const QueryContext context{s.definition(), s.params(), Dialect(kind), QDateTime::currentDateTime(),
                                   QStringLiteral("R$")};
        const QString outside = withoutLiterals(s.statementFor(context));
        // Every marker occurs in one of the payloads. The screen's own SQL must contain none of
        // them either, or this check could not tell the two apart.
        for (const char* marker : {";", "--", "/*", "DROP", "OR 1=1", "\\"})
            QVERIFY2(!outside.contains(QLatin1String(marker)), qPrintable(outside));

        // The lower bounds are emptied, but the upper unit keeps its quote and "OR 1=1", so the
        // engine still has to accept an escaped value.
        if (kind == QStringLiteral("ORACLE")) {   // and the embedded engine runs it as it stands
            MessageRecorder messages;
            s.params().setText(QStringLiteral("txtUnidadeInicial"), {});
            s.params().setText(QStringLiteral("txtDocumentoInicial"), {});
            s.params().setText(QStringLiteral("txtBancoInicial"), {});
            QVERIFY(s.query());
            QCOMPARE(messages.count(), 0);
            QCOMPARE(m_db->count(QStringLiteral("PARCELAR")), 0);
        }
    }

    void printUsesCapturedParameters()
    {
        // The unit range a1 to m takes the first two rows and leaves Z1 out; all three fall within
        // the period.
        addInstalment(*m_db, QStringLiteral("A1"), QStringLiteral("DUP"), QStringLiteral("1"), QDateTime(QDate(2024, 3, 5), QTime(9, 0)), 1234.5);
        addInstalment(*m_db, QStringLiteral("B1"), QStringLiteral("NF"), QStringLiteral("2"), QDateTime(QDate(2024, 3, 6), QTime(9, 0)), 10);
        addInstalment(*m_db, QStringLiteral("Z1"), QStringLiteral("NF"), QStringLiteral("3"), QDateTime(QDate(2024, 3, 7), QTime(9, 0)), 99);
        FrameTestScreen s;
        s.params().setText(QStringLiteral("txtUnidadeInicial"), QStringLiteral("a1"));
        s.params().setText(QStringLiteral("txtUnidadeFinal"), QStringLiteral("m"));
        s.params().setText(QStringLiteral("txtInicial"), QStringLiteral("01/03/2024"));
        s.params().setText(QStringLiteral("txtFinal"), QStringLiteral("31/03/2024"));
        MessageRecorder messages;
        QVERIFY(s.query());
        QCOMPARE(s.model().dataRowCount(), 2);
        // The user changes the panel (even to something invalid) before printing.
        s.params().setText(QStringLiteral("txtUnidadeInicial"), QStringLiteral("Z"));
        s.params().setText(QStringLiteral("txtUnidadeFinal"), QStringLiteral("A"));
        s.params().setText(QStringLiteral("txtInicial"), {});
        s.params().setText(QStringLiteral("txtMoeda"), QStringLiteral("US$"));
        // Printing works from the parameters captured by the query. The panel now holds an
        // inverted range, yet no check runs again and no message appears.
        QVERIFY(s.print());
        QCOMPARE(messages.count(), 0);

        const PrintJob::RecordedPages pages = PrintJob::lastRecording();
        QCOMPARE(pages.size(), 1);
        const QStringList& page = pages.front();
        QVERIFY(page.value(0).startsWith(QStringLiteral("EMPRESA DE TESTE LTDA")));
        QVERIFY(page.value(0).trimmed().endsWith(QStringLiteral("PÁGINA : 1")));
        QVERIFY(page.value(1).startsWith(QStringLiteral("RELAÇÃO DE TESTE")));
        QVERIFY(page.value(1).contains(QStringLiteral("DATA : ")));
        const QString all = page.join(u'\n');
        QVERIFY(all.contains(QStringLiteral("VENCIMENTO DE: 01/03/2024 ATÉ 31/03/2024")));
        // The bounds are printed as the query used them, trimmed to upper case: "a1" and "m" were
        // typed.
        QVERIFY(all.contains(QStringLiteral("UNIDADE   DE: A1 ATÉ M")));
        QVERIFY(all.contains(QStringLiteral("MOEDA : R$")));
        QVERIFY(all.contains(QStringLiteral("BANCO    DE:  ATÉ ZZZ")));
        QVERIFY(!all.contains(QStringLiteral("Z1")));
        QVERIFY(all.contains(QStringLiteral("A1        DUP")));
        const QString total = page.filter(QStringLiteral("T O T A L   G E R A L")).value(0);
        QVERIFY(total.startsWith(QStringLiteral("T O T A L   G E R A L")));
        // 1234.50 + 10.00, right-aligned in the ten characters from position 50; the eight of
        // "1.244,50" leave two blanks in front.
        QCOMPARE(total.mid(50, 10), QStringLiteral("  1.244,50"));
    }

    void printBreaksPagesAndStops()
    {
        // Enough rows of 1 to need more than one page; the count of rows and the total both have
        // to come to 150, so a row lost or repeated at a page break shows up.
        for (int i = 1; i <= 150; ++i)
            addInstalment(*m_db, QStringLiteral("U1"), QStringLiteral("DUP"), QString::number(i), day(i), 1);
        FrameTestScreen s;
        MessageRecorder messages;
        QVERIFY(s.query());
        QVERIFY(s.print());
        PrintJob::RecordedPages pages = PrintJob::lastRecording();
        QVERIFY(pages.size() > 1);
        for (const QStringList& p : pages)
            QVERIFY(p.value(1).startsWith(QStringLiteral("RELAÇÃO DE TESTE")));
        QCOMPARE(lastText(pages.last()).left(21), QStringLiteral("T O T A L   G E R A L"));
        QCOMPARE(allLines(pages).filter(QStringLiteral("U1        DUP")).size(), 150);
        QVERIFY(lastText(pages.last()).endsWith(QStringLiteral("150,00")));

        // The user stops after the third row.
        s.onPrintRow = [](int row) { if (row == 3) RequestPrintStop(); };
        // A stopped run returns false, but its pages remain in the recording and end with the
        // interruption line.
        QVERIFY(!s.print());
        const QStringList lines = allLines(PrintJob::lastRecording());
        QCOMPARE(lastText(lines), QStringLiteral("RELATÓRIO FOI INTERROMPIDO PELO USUÁRIO ANTES DO TÉRMINO NORMAL"));
        // The stop asked for at row 3 takes effect with four rows on the pages, and the total is
        // left out because it would cover only part of the grid.
        QCOMPARE(lines.filter(QStringLiteral("U1        DUP")).size(), 4);
        QVERIFY(lines.filter(QStringLiteral("T O T A L")).isEmpty());
        // A stop must also end the running state, or the screen would still count as printing.
        QVERIFY(!PrintRunning());
    }

    void exportHandsOverTheGrid()
    {
        FrameTestScreen s;
        MessageRecorder messages;
        // With no query run the grid is empty, and the export is refused with a message before any
        // exporter is needed.
        QVERIFY(!s.exportGrid());
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Dados insuficientes para gerar arquivo")});

        addInstalment(*m_db, QStringLiteral("U1"), QStringLiteral("DUP"), QStringLiteral("1"), day(1), 5);
        QVERIFY(s.query());
        // Starts at -1, so an exporter that was never called cannot be mistaken for one that
        // received an empty grid.
        int rows = -1;
        QString form;
        setGridExporter([&](const GridExportRequest& r) { rows = r.model->dataRowCount(); form = r.formName; });
        QVERIFY(s.exportGrid());
        // The exporter is held outside the screen and refers to locals of this test, so it has to
        // be removed before they go out of scope.
        setGridExporter({});
        QCOMPARE(rows, 1);
        QCOMPARE(form, QStringLiteral("frmTstFrame"));
    }
};

// The generated main creates the application object that the QWidget test needs, then runs the
// private slots. The class is declared in a .cpp file, so its moc file is included after it.
QTEST_MAIN(TestFrame)
#include "tst_frame.moc"
