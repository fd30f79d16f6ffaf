// Hostile text in every text field of the monthly matrix, band and index
// screens, and a partner name with a quote in a drill-down: under every server
// kind each value reaches the statements only inside a literal.
#include "queries/monthly/BandPanel.h"
#include "queries/monthly/IndexPanel.h"
#include "queries/monthly/MonthlyScreen.h"
#include "tst_monthly_fixture.h"

#include <QRegularExpression>
#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

const QString kHostile = QStringLiteral("A'B\\C;--/*");

// The statement without its literals: what is left must hold none of the hostile characters.
QString outsideLiterals(const QString& sql, bool backslashEscapes)
{
    const QRegularExpression literal(backslashEscapes ? QStringLiteral("'(?:[^'\\\\]|''|\\\\\\\\)*'")
                                                      : QStringLiteral("'(?:[^']|'')*'"));
    return QString(sql).remove(literal);
}

void setAllTexts(ScreenParams& p, const ScreenDefinition& d)
{
    for (const RangePair& r : d.ranges) {
        p.setText(r.lowerField, kHostile);
        p.setText(r.upperField, kHostile + QStringLiteral("Z"));
    }
}

} // namespace

class TestMonthlyLiterals : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_db = std::make_unique<MonthlyLedger>();
    }
    void cleanup()
    {
        m_db.reset();
    }

    void hostileTextStaysInLiterals_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* k : {"SQLSERVER", "SYBASESRV", "SYBASEANY", "ORACLE"})
            QTest::newRow(k) << QString::fromLatin1(k);
    }
    void hostileTextStaysInLiterals()
    {
        QFETCH(QString, kind);
        const Dialect d(kind);
        const bool backslashes = d.isAnywhere();
        QStringList statements;
        for (int grouping = 0; grouping < 4; ++grouping) {
            MonthlyScreen s(MonthlySide::payable());
            s.load();
            setAllTexts(s.params(), s.definition());
            s.params().setText(QStringLiteral("txtInicial"), QStringLiteral("15/03/2026"));
            s.params().setOption(QStringLiteral("optTipo"), grouping);
            statements << s.createStatement(QStringLiteral("VKOVF103015"), s.params(), d);
        }
        for (const BandSide* side : {&BandSide::receivableTerms(), &BandSide::payableDelays()}) {
            struct Open : BandScreen {
                using BandScreen::BandScreen;
                using BandScreen::statement;
            } s(*side);
            s.load();
            setAllTexts(s.params(), s.definition());
            statements << s.statement(QueryContext{s.definition(), s.params(), d, monthlyNow(), QStringLiteral("REAL")});
        }
        IndexScreen index(true);
        index.load();
        setAllTexts(index.params(), index.definition());
        for (char which : QByteArray("ABCDEF"))
            statements << index.statementOf(which, index.params(), d);
        for (const QString& sql : statements) {
            // The typed quote is there, doubled (codes are cut to their width).
            QVERIFY2(sql.contains(QStringLiteral("A''")), qPrintable(sql.left(200)));
            const QString rest = outsideLiterals(sql, backslashes);
            for (const QString& bad : {QStringLiteral(";"), QStringLiteral("--"), QStringLiteral("/*"), QStringLiteral("\\")})
                QVERIFY2(!rest.contains(bad), qPrintable(bad + QStringLiteral(" outside a literal: ") + rest.left(300)));
        }
    }

    void quotedNameDrillsIntoItsRow()
    {
        MonthlyScreen s(MonthlySide::receivable());
        s.load();
        s.params().setText(QStringLiteral("txtInicial"), QStringLiteral("15/03/2026"));
        QVERIFY(s.query());
        const QString sql = s.drillStatement(QStringLiteral("O'BRIEN & CIA"), 13);
        QVERIFY(sql.contains(QStringLiteral("SUPAEMPR.AEMPR_NOME_ABREV = 'O''BRIEN & CIA'")));
        Recordset rs = session().db().query(sql);
        int rows = 0;
        while (rs.next())
            ++rows;
        QCOMPARE(rows, 2);
    }

private:
    std::unique_ptr<MonthlyLedger> m_db;
};

QTEST_MAIN(TestMonthlyLiterals)
#include "tst_monthly_literals.moc"
