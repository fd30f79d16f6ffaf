// The position windows as the user meets them: opened as a child of the main
// window, fields typed, "&Consultar" pressed, the grid and totals read.
#include "queries/positions/frmConPagPos.h"
#include "queries/positions/frmConRecPos.h"

#include "platform/Grid.h"
#include "support/MessageRecorder.h"
#include "tst_positions_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace fin;
using namespace fin::test;

class TestPositionsView : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<QMainWindow> m_main;

    template <class W>
    W* open()
    {
        auto* area = new QMdiArea;
        m_main->setCentralWidget(area);
        auto* window = new W;
        area->addSubWindow(window)->show();
        m_main->show();
        area->setActiveSubWindow(area->subWindowList().first());
        return window;
    }

    template <class T>
    static T* child(QWidget* window, const QString& name)
    {
        T* w = window->findChild<T*>(name);
        if (!w)
            qFatal("no widget %s", qPrintable(name));
        return w;
    }

private slots:
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        fillPositionsLedger(*m_db);
        m_main = std::make_unique<QMainWindow>();
    }

    void cleanup()
    {
        m_main.reset();
        m_db.reset();
    }

    void receivablesFromTheMenuWindow()
    {
        MessageRecorder messages;
        auto* w = open<frmConRecPos>();
        QVERIFY(w->windowTitle().startsWith(QStringLiteral("Contas a Receber, Posição Geral - ADMIN (TESTE) - ")));
        QCOMPARE(child<QLineEdit>(w, "txtMoeda")->text(), QStringLiteral("REAL"));
        QCOMPARE(child<QLineEdit>(w, "txtTipoEmpresaFinal")->text(), QStringLiteral("C"));
        QVERIFY(child<QRadioButton>(w, "OptTipoConta(0)")->isChecked());

        child<QLineEdit>(w, "txtCódigoEmpresaFinal")->setText(QStringLiteral("00001"));
        child<QCheckBox>(w, "chkTipoRec(1)")->click();
        child<QPushButton>(w, "cmdConsultar")->click();

        Grid* grid = child<Grid>(w, "grdconsulta");
        GridModel* m = grid->gridModel();
        QCOMPARE(messages.count(), 0);
        QCOMPARE(m->rowCount(), 3);
        QCOMPARE(m->headerData(PositionScreen::ColDias, Qt::Horizontal).toString(), QStringLiteral("Adt/Atr"));
        QStringList rows;
        for (int r = 0; r < m->rowCount(); ++r)
            rows << m->cellText(r, PositionScreen::ColNumero) + u'/' + m->cellText(r, PositionScreen::ColParcela) + u' '
                    + m->cellText(r, PositionScreen::ColDias);
        QCOMPARE(rows, QStringList({"1001/03 2", "1001/01 1", "1001/02 -1"}));
        QCOMPARE(m->data(m->index(1, 0), Qt::BackgroundRole).value<QColor>(), rowcolor::Overdue);
        QCOMPARE(child<QLabel>(w, "txtTotalB")->text(), QStringLiteral("350,00"));
        QCOMPARE(child<QLabel>(w, "txtTotalL")->text(), QStringLiteral("349,00"));

        // "&Limpar" puts the panel back and empties the grid.
        child<QPushButton>(w, "cmdLimpar")->click();
        QCOMPARE(m->rowCount(), 0);
        QCOMPARE(child<QLineEdit>(w, "txtCódigoEmpresaFinal")->text(), QStringLiteral("99999"));
        QVERIFY(!child<QCheckBox>(w, "chkTipoRec(1)")->isChecked());
        child<QPushButton>(w, "cmdGeraArq")->click();
        QCOMPARE(messages.lastText(), QStringLiteral("Dados insuficientes para gerar arquivo"));
    }

    void lastBoxStaysTicked_data()
    {
        QTest::addColumn<bool>("payable");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("message");
        QTest::newRow("state") << false << "chkTipoRec(0)" << "Pelo menos um tipo de movimento deve ser escolhido";
        QTest::newRow("authorisation") << true << "chkTipoMatricula(1)" << "Pelo menos um tipo deve ser escolhido";
    }

    void lastBoxStaysTicked()
    {
        QFETCH(bool, payable);
        QFETCH(QString, box);
        QFETCH(QString, message);
        MessageRecorder messages;
        QWidget* w = payable ? static_cast<QWidget*>(open<frmConPagPos>()) : open<frmConRecPos>();
        if (payable)
            child<QCheckBox>(w, "chkTipoMatricula(0)")->click();
        auto* last = child<QCheckBox>(w, box);
        last->click();
        QCOMPARE(messages.texts(), QStringList{message});
        QVERIFY(last->isChecked());
    }
};

QTEST_MAIN(TestPositionsView)
#include "tst_positions_view.moc"
