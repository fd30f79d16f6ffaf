// Declared columns: one table gives the grid columns, the SELECT list, the
// row reading (joined cells, hidden values, converted amounts into totals,
// the rows' colours by due date or by a flag), the conversion date and the
// default print lines.
#include "queries/ExampleScreen.h"
#include "queries/FrameTestScreen.h"

#include "platform/PrintJob.h"
#include "services/ProgramSettings.h"
#include "support/MessageRecorder.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

QDateTime day(int offset)
{
    return QDateTime(QDate::currentDate().addDays(offset), QTime(12, 0));
}

QDateTime on(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(9, 0));
}

void addRate(TempDatabase& db, const QString& currency, const QString& yyyymmdd, double rate)
{
    db.insert(QStringLiteral("GRLACOTA"), {{QStringLiteral("ACOTA_MOEDA_COTA"), currency},
                                           {QStringLiteral("ACOTA_DATA_COTA"), yyyymmdd},
                                           {QStringLiteral("ACOTA_VALOR_COTA"), rate}});
}

} // namespace

class TestColumns : public QObject {
    Q_OBJECT

private:
    FrameFixture m_fx;

private slots:
    void initTestCase() { m_fx.start(); }

    void init() { m_fx.fresh(); }

    void cleanup() { m_fx.stop(); }

    void tableGivesSelectAndGrid()
    {
        ColumnTable t = exampleDefinition().columns;
        // A hidden value over a shown field selects nothing more.
        t.add(ScreenColumn::hiddenAmount(QStringLiteral("valor"), QStringLiteral("ValorOriginal")));
        QCOMPARE(t.selectList(), QStringList({"PARCELAR.CodigoUnidade AS Unidade", "PARCELAR.CodigoDocumento AS Documento",
                                              "PARCELAR.Numero AS Numero", "PARCELAR.Vencimento AS Vencimento",
                                              "PARCELAR.Recebimento AS Recebimento", "DOCUMENTOR.Moeda AS Moeda",
                                              "PARCELAR.Valor AS Valor"}));
        QStringList titles;
        for (const GridColumn& c : t.gridColumns())
            titles << c.title;
        QCOMPARE(titles, QStringList({"Unidade", "Documento", "Vencimento", "Recebimento", "Valor"}));
        QCOMPARE(t.shownIndex(QStringLiteral("VALOR")), 4);
        QCOMPARE(t.shownIndex(QStringLiteral("Moeda")), -1);
    }

    void rowsReadFromTheTable()
    {
        addInstalment(m_fx.db(), "U1", "DUP", "1001", day(-3), 100);
        addInstalment(m_fx.db(), "U1", "DUP", "1002", day(5), 10, "US$");
        addInstalment(m_fx.db(), "U2", "NF", "7", day(6), 7, "EUR");            // no rate: no amount, no total
        addInstalment(m_fx.db(), "U2", "NF", "8", day(-9), 30, "R$", day(-1)); // settled: no colour
        ExampleScreen s;
        MessageRecorder messages;
        QVERIFY(s.query());
        const GridModel& m = s.model();
        QCOMPARE(m.rowCount(), 4);
        QCOMPARE(m.cellText(0, 0), QStringLiteral("U2"));
        QCOMPARE(m.cellText(0, 1), QStringLiteral("NF 8"));
        QVERIFY(!m.rowColor(0).isValid());
        QCOMPARE(m.cellText(1, 1), QStringLiteral("DUP 1001"));
        QCOMPARE(m.rowColor(1), rowcolor::Overdue);
        QCOMPARE(m.cellText(2, 4), QStringLiteral("50,00"));
        QCOMPARE(m.rowColor(2), rowcolor::NotDue);
        QCOMPARE(m.hiddenValue(2, QStringLiteral("Moeda")).toString(), QStringLiteral("US$"));
        QVERIFY(m.cellIsEmpty(3, 4));
        QCOMPARE(s.totals(), QList<double>({180.0}));
        QCOMPARE(messages.count(), 1);   // the missing rate, once

        // Default print lines: each printed column at its place, amounts ending at theirs.
        QVERIFY(s.print());
        QStringList lines;
        for (const QStringList& page : PrintJob::lastRecording())
            lines += page;
        QVERIFY(lines.contains(QStringLiteral("Unidade   Documento             Vencimento             Valor")));
        const QString row = lines.filter(QStringLiteral("DUP 1002")).value(0);
        QCOMPARE(row, QStringLiteral("U1        DUP 1002              ") + day(5).toString("dd/MM/yyyy")
                          + QStringLiteral("             50,00"));
    }

    // A date column may name the text its NULL shows; the others stay empty.
    void emptyDateText()
    {
        addInstalment(m_fx.db(), "U1", "DUP", "1001", day(-3), 100);
        addInstalment(m_fx.db(), "U1", "DUP", "1002", day(-9), 30, "R$", day(-1));
        ScreenDefinition d = exampleDefinition();
        const int settled = d.columns.shownIndex(QStringLiteral("Recebimento"));
        for (ScreenColumn& c : d.columns.columns)
            if (c.field == QLatin1String("Recebimento"))
                c.whenEmpty(QStringLiteral("Sem movimento "));
        ExampleScreen s(d);
        MessageRecorder messages;
        QVERIFY(s.query());
        const GridModel& m = s.model();
        QCOMPARE(m.rowCount(), 2);
        QCOMPARE(m.cellText(0, settled), day(-1).toString("dd/MM/yyyy"));
        QCOMPARE(m.cellText(1, settled), QStringLiteral("Sem movimento "));
        // The due date has no text of its own: a NULL stays an empty cell.
        ExampleScreen plain;
        QVERIFY(plain.query());
        QVERIFY(plain.model().cellIsEmpty(1, settled));
    }

    // A flag column colours its rows (blank padding aside) over the due-date
    // colour declared before it; a row without the flag keeps that colour.
    void flagColoursTheRow()
    {
        addInstalment(m_fx.db(), "U1", "DUP", "1001", day(-3), 100);
        addInstalment(m_fx.db(), "U1", "DUP", "1002", day(5), 10);
        addInstalment(m_fx.db(), "U2", "NF", "8", day(-9), 30, "R$", day(-1));
        ScreenDefinition d = exampleDefinition();
        d.columns.add(ScreenColumn::hiddenText(QStringLiteral("Agrupado"), QStringLiteral("Agrupado"),
                                               QStringLiteral("CASE WHEN TRIM(PARCELAR.Numero) IN ('1002', '8') THEN 'S  ' "
                                                              "ELSE 'N' END"))
                          .colored(ColorRule::whenFlag(QStringLiteral("S"), rowcolor::Grouped)));
        ExampleScreen s(d);
        MessageRecorder messages;
        QVERIFY(s.query());
        const GridModel& m = s.model();
        QCOMPARE(m.rowCount(), 3);
        QCOMPARE(m.cellText(0, 1), QStringLiteral("NF 8"));
        QCOMPARE(m.rowColor(0), rowcolor::Grouped);   // settled: no due colour, the flag's
        QCOMPARE(m.rowColor(1), rowcolor::Overdue);
        QCOMPARE(m.rowColor(2), rowcolor::Grouped);   // open, not due: the flag wins
        QCOMPARE(m.hiddenValue(2, QStringLiteral("Agrupado")).toString(), QStringLiteral("S"));
        QCOMPARE(messages.count(), 0);
    }

    // A row keeps its company when the table selects it; else it is the session's.
    void rowCarriesItsCompany()
    {
        addInstalment(m_fx.db(), "U1", "DUP", "1001", day(-3), 100);
        ScreenDefinition d = exampleDefinition();
        d.columns.add(ScreenColumn::hiddenText(QStringLiteral("CodigoEmp"), QueryScreen::RowCompany, QStringLiteral("'07'")));
        ExampleScreen s(d);
        ExampleScreen plain;
        MessageRecorder messages;
        QVERIFY(s.query());
        QVERIFY(plain.query());
        QCOMPARE(s.rowCompany(0), QStringLiteral("07"));
        QCOMPARE(plain.rowCompany(0), session().CompanyCode);
    }

    void conversionDate_data()
    {
        QTest::addColumn<int>("conversion");
        QTest::addColumn<QList<double>>("amounts");
        // US$ 5 from 2000, 6 from 31/01/2024, 7 from 05/02/2024; rows due 15/01 and 10/02/2024.
        QTest::newRow("query date") << int(ConversionDate::Query) << QList<double>{70, 70};
        QTest::newRow("row date") << int(ConversionDate::RowDate) << QList<double>{50, 70};
        QTest::newRow("month end") << int(ConversionDate::MonthEnd) << QList<double>{60, 70};
    }

    void conversionDate()
    {
        QFETCH(int, conversion);
        QFETCH(QList<double>, amounts);
        addRate(m_fx.db(), "US$", "20240131", 6);
        addRate(m_fx.db(), "US$", "20240205", 7);
        addInstalment(m_fx.db(), "U1", "DUP", "1", on(2024, 1, 15), 10, "US$");
        addInstalment(m_fx.db(), "U1", "DUP", "2", on(2024, 2, 10), 10, "US$");
        ScreenDefinition d = exampleDefinition();
        d.columns.conversion = ConversionDate(conversion);
        d.columns.conversionField = QStringLiteral("Vencimento");
        ExampleScreen s(d);
        QVERIFY(s.query());
        QList<double> got;
        for (int r = 0; r < s.model().rowCount(); ++r)
            got << s.model().cellValue(r, 4).toDouble();
        QCOMPARE(got, amounts);
        QCOMPARE(s.totals().value(0), amounts[0] + amounts[1]);
    }

    // Rows converted at their own dates read each currency's quotations once,
    // however many dates the rows carry.
    void rowDatesReadTheRatesOnce()
    {
        addRate(m_fx.db(), "US$", "20240131", 6);
        for (int i = 0; i < 30; ++i)
            addInstalment(m_fx.db(), "U1", "DUP", QString::number(3000 + i), on(2024, 1, 1).addDays(i * 3), 10, "US$");
        ScreenDefinition d = exampleDefinition();
        d.columns.conversion = ConversionDate::RowDate;
        d.columns.conversionField = QStringLiteral("Vencimento");
        ExampleScreen s(d);
        StatementLog::setEnabled(true);
        StatementLog::clear();
        QVERIFY(s.query());
        const int rateStatements = StatementLog::count(QStringLiteral("GRLACOTA"));
        StatementLog::setEnabled(false);
        QCOMPARE(s.model().rowCount() >= 30, true);
        QVERIFY2(rateStatements <= 2, qPrintable(QString::number(rateStatements)));
        // Before 31/01 the 2000 rate, from it on the new one.
        QCOMPARE(s.model().cellValue(0, 4).toDouble(), 50.0);
        QCOMPARE(s.model().cellValue(s.model().rowCount() - 1, 4).toDouble(), 60.0);
    }
};

QTEST_MAIN(TestColumns)
#include "tst_columns.moc"
