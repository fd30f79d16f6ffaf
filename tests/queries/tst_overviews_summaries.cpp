// The receivable-versus-payable summaries on the small group: lines, totals,
// subtotals, the choices that narrow the selection, and the drill-down lists
// that add up to the value clicked.
#include "queries/tst_overviews_fixture.h"

#include "pickers/TitleList.h"
#include "platform/Grid.h"
#include "queries/overviews/frmConPosGrp.h"
#include "services/ModGrid.h"
#include "support/MessageRecorder.h"

#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

QStringList lines(const GridModel& m, const QList<int>& columns)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r) {
        QStringList cells;
        for (int c : columns)
            cells << m.cellText(r, c);
        out << (m.isTotalRow(r) ? QStringLiteral("= ") : QString()) + cells.join(u'|');
    }
    return out;
}

// The list a drill-down hands over, read as the title list reads it, and its net total.
double listTotal(const QString& sql, TitleListKind kind)
{
    GridModel m;
    SetTitleListColumns(m, kind);
    LoadTitleRows(m, sql, kind);
    m.flush();
    return ComputeTitleTotals(m, kind, QStringLiteral("REAL")).balance().liquido();
}

} // namespace

class TestOverviewsSummaries : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TempDatabase> m_db;

private slots:
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        fillOverviews(*m_db);
    }
    void cleanup()
    {
        m_db.reset();
        setFixedClock({});
    }

    void positionLines_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("detail");
        QTest::addColumn<bool>("settledToo");
        QTest::addColumn<bool>("forecast");
        QTest::addColumn<bool>("subtotal");
        QTest::addColumn<QStringList>("expected");   // Empresa|Unidade|Aplicação|Categoria|Centro|Receber|Pagar|Saldo
        QTest::newRow("group, open") << 0 << 7 << false << false << false
                                     << QStringList{"|||||235,00|-360,00|-125,00"};
        QTest::newRow("group, open and settled, forecast") << 0 << 7 << true << true << false
                                                           << QStringList{"|||||295,00|-440,00|-145,00"};
        QTest::newRow("units by application") << 2 << 0 << false << false << true
                                              << QStringList{"01 - TESTE UM|FILIAL - FILIAL|A2 - OBRA DOIS|||50,00|0,00|50,00",
                                                             "01 - TESTE UM|MATRIZ - MATRIZ|A1 - OBRA UM|||115,00|-300,00|-185,00",
                                                             "01 - TESTE UM|MATRIZ - MATRIZ|A2 - OBRA DOIS|||0,00|-60,00|-60,00",
                                                             "= TOTAL EM 01 - TESTE UM|||||165,00|-360,00|-195,00"};
        // Only A1 in 01/MATRIZ has a cost centre: the other lines drop out.
        QTest::newRow("detailed group by centre") << 3 << 3 << false << false << false
                                                  << QStringList{"01 - TESTE UM||||C1|115,00|-300,00|-185,00"};
    }

    void positionLines()
    {
        QFETCH(int, level);
        QFETCH(int, detail);
        QFETCH(bool, settledToo);
        QFETCH(bool, forecast);
        QFETCH(bool, subtotal);
        QFETCH(QStringList, expected);
        MessageRecorder messages;
        ConPosGrp s;
        s.load();
        s.params().setOption(QStringLiteral("SSOption"), level);
        s.params().setOption(QStringLiteral("SSOption1"), detail);
        s.params().setChecked(QStringLiteral("chkTipoRec"), 1, settledToo);
        s.params().setChecked(QStringLiteral("chkDocPrevisao"), forecast);
        s.params().setChecked(QStringLiteral("chkSubtotal"), subtotal);
        QVERIFY(s.query());
        QCOMPARE(lines(s.model(), {0, 1, 2, 3, 4, 5, 6, 7}), expected);
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u'|')));
        QCOMPARE(s.subtotalsShown(), subtotal && level >= 2);
    }
};

QTEST_MAIN(TestOverviewsSummaries)
#include "tst_overviews_summaries.moc"
