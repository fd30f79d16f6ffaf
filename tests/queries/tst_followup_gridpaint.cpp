// The result grid paints a cell whose text is far longer than the cell, or
// runs past the edge of the view, exactly as the whole text would paint:
// the grid cuts such texts before the style lays them out.
#include "queries/followup/frmConEmpHis.h"

#include "platform/Grid.h"
#include "support/Fixture.h"

#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QtTest>

using namespace fin;
using namespace fin::test;

class TestFollowupGridPaint : public QObject {
    Q_OBJECT

private slots:
    void longTextsPaintAsWhole()
    {
        TempDatabase db;
        db.insert("EMPRESA", {{"Codigo", "01"}, {"Nome", "EMPRESA DE TESTE"}, {"NomeAbrev", "TESTE"}});
        frmConEmpHis view;
        view.resize(900, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        Grid* grid = view.grid();
        GridModel* m = grid->gridModel();
        m->setColumns({{QStringLiteral("Curta")}, {QStringLiteral("Direita"), Qt::AlignRight}, {QStringLiteral("Longa")}});
        QString text;
        for (int i = 0; text.size() < 2000; ++i)
            text += QStringLiteral("palavra%1 ").arg(i);
        for (int r = 0; r < 3; ++r) {
            m->beginRow();
            m->setText(0, text);
            m->setText(1, text.mid(r * 7));
            m->setText(2, QStringLiteral("início ") + text);
            m->endRow();
        }
        m->flush();
        grid->horizontalHeader()->resizeSection(0, 120);
        grid->horizontalHeader()->resizeSection(1, 150);
        grid->horizontalHeader()->resizeSection(2, 5000);   // runs past the view's edge
        grid->setCurrentIndex({});
        QCoreApplication::processEvents();
        const QImage cut = grid->viewport()->grab().toImage();
        QAbstractItemDelegate* own = grid->itemDelegate();
        QStyledItemDelegate plain;
        grid->setItemDelegate(&plain);
        QCoreApplication::processEvents();
        const QImage whole = grid->viewport()->grab().toImage();
        grid->setItemDelegate(own);
        QCOMPARE(cut, whole);
    }

    // The history filter takes 2000 characters, yet the window fits a laptop's
    // screen: the field is sized as the contact and subject filters are.
    void historyFilterKeepsTheWindowNarrow()
    {
        TempDatabase db;
        db.insert("EMPRESA", {{"Codigo", "01"}, {"Nome", "EMPRESA DE TESTE"}, {"NomeAbrev", "TESTE"}});
        frmConEmpHis view;
        auto* history = view.findChild<QLineEdit*>(QStringLiteral("txtHistorico"));
        auto* contact = view.findChild<QLineEdit*>(QStringLiteral("txtContato"));
        QVERIFY(history && contact);
        QCOMPARE(history->maxLength(), 2000);
        QCOMPARE(history->sizeHint().width(), contact->sizeHint().width());
        QVERIFY2(view.minimumSizeHint().width() <= 1280, qPrintable(QString::number(view.minimumSizeHint().width())));
    }
};

QTEST_MAIN(TestFollowupGridPaint)
#include "tst_followup_gridpaint.moc"
