// The position windows as the user meets them: opened as a child of the main
// window, fields typed, "&Consultar" pressed, the grid and totals read.
#include "queries/positions/frmConPagPos.h"
#include "queries/positions/frmConRecPos.h"

#include "platform/Grid.h"
#include "support/MessageRecorder.h"
#include "tst_positions_fixture.h"

#include <QApplication>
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

// Drives the real windows through their widgets, found by object name, and reads the results back
// from the grid model, the labels and the recorded messages. Each test function, and each data
// row, starts with a new ledger and a new main window.
class TestPositionsView : public QObject {
    Q_OBJECT

private:
    // Declared before the main window, so that on destruction the window goes first and the
    // database after it.
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<QMainWindow> m_main;

    // The main window owns the area and through it the opened window, so the pointer returned is
    // for use only and ends with m_main. A second call replaces the central area together with the
    // window in it; a test that needs two windows at once has to build its own area.
    template <class W>
    W* open()
    {
        auto* area = new QMdiArea;
        m_main->setCentralWidget(area);
        auto* window = new W;
        area->addSubWindow(window)->show();
        m_main->show();
        // The area is new, so the first entry is the window just added. Activating it after the
        // main window is shown gives it the focus handling of a window in use.
        area->setActiveSubWindow(area->subWindowList().first());
        return window;
    }

    // Stops the whole run with the missing name, where a null pointer would crash at some later
    // call. QVERIFY is no option here, since it returns without a value.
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

    // The window goes first, while the database its screen works on still exists.
    void cleanup()
    {
        m_main.reset();
        m_db.reset();
    }

    void receivablesFromTheMenuWindow()
    {
        // Set up before the window opens, so that the count of 0 further down covers the opening
        // too.
        MessageRecorder messages;
        auto* w = open<frmConRecPos>();
        QVERIFY(w->windowTitle().startsWith(QStringLiteral("Contas a Receber, Posição Geral - ADMIN (TESTE) - ")));
        QCOMPARE(child<QLineEdit>(w, "txtMoeda")->text(), QStringLiteral("REAL"));
        QCOMPARE(child<QLineEdit>(w, "txtTipoEmpresaFinal")->text(), QStringLiteral("C"));
        QVERIFY(child<QRadioButton>(w, "OptTipoConta(0)")->isChecked());

        // Lowering the upper bound to 00001 leaves out customer 00002 and with it the USD document
        // 1002.
        child<QLineEdit>(w, "txtCódigoEmpresaFinal")->setText(QStringLiteral("00001"));
        // Adds the settled instalments to the open ones; without it 1001/03 would be missing.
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
        // The rows come by due date: 10 days ago, yesterday, tomorrow. Days count from the due
        // date to the receipt, or to today when open: received 8 days ago against due 10 days ago
        // gives 2, yesterday gives 1, tomorrow gives -1.
        QCOMPARE(rows, QStringList({"1001/03 2", "1001/01 1", "1001/02 -1"}));
        // Row 1 is 1001/01, the one that is open and past due.
        QCOMPARE(m->data(m->index(1, 0), Qt::BackgroundRole).value<QColor>(), rowcolor::Overdue);
        // 50, 100 and 200 make 350 gross; the IRRF of 1 on 1001/01 brings the net to 349.
        QCOMPARE(child<QLabel>(w, "txtTotalB")->text(), QStringLiteral("350,00"));
        QCOMPARE(child<QLabel>(w, "txtTotalL")->text(), QStringLiteral("349,00"));

        // "&Limpar" puts the panel back and empties the grid.
        child<QPushButton>(w, "cmdLimpar")->click();
        QCOMPARE(m->rowCount(), 0);
        QCOMPARE(child<QLineEdit>(w, "txtCódigoEmpresaFinal")->text(), QStringLiteral("99999"));
        QVERIFY(!child<QCheckBox>(w, "chkTipoRec(1)")->isChecked());
        // With the grid just emptied there is nothing to export, so the button has to answer with
        // a message.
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
        // The payables start with both authorisation boxes ticked, so one has to go first to make
        // the other the last. The receivables start with the open state alone, and need no such
        // step.
        if (payable)
            child<QCheckBox>(w, "chkTipoMatricula(0)")->click();
        auto* last = child<QCheckBox>(w, box);
        last->click();
        // The whole list is compared, so the first click on the payables must have raised no
        // message.
        QCOMPARE(messages.texts(), QStringList{message});
        QVERIFY(last->isChecked());
    }

    // Both positions open on their first field with its hint, a window opened
    // after another one too; no hint names its lookup twice.
    void opensOnTheFirstFieldAndEachHintOnce_data()
    {
        QTest::addColumn<QStringList>("opened");   // in order; the last one is checked
        QTest::newRow("receivables") << QStringList{"rec"};
        QTest::newRow("payables") << QStringList{"pag"};
        QTest::newRow("payables after receivables") << QStringList{"rec", "pag"};
    }

    void opensOnTheFirstFieldAndEachHintOnce()
    {
        QFETCH(QStringList, opened);
        // open() would replace the area and the first window with it; here both windows have to
        // live side by side in one area.
        auto* area = new QMdiArea;
        m_main->setCentralWidget(area);
        m_main->show();
        PositionView* w = nullptr;
        for (const QString& side : opened) {
            w = side == QLatin1String("pag") ? static_cast<PositionView*>(new frmConPagPos)
                                             : static_cast<PositionView*>(new frmConRecPos);
            QMdiSubWindow* sub = area->addSubWindow(w);
            sub->show();
            area->setActiveSubWindow(sub);
        }
        // Qt gives keyboard focus only within an active window, so the focus checks have to wait
        // for it.
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
        QCoreApplication::processEvents();
        auto* first = child<QLineEdit>(w, "txtUnidadeInicial");
        // Retries for a while, since the focus can arrive some events after the activation.
        QTRY_COMPARE(QApplication::focusWidget(), first);
        const RangePair* unit = w->logic().definition().range(QStringLiteral("Unidade"));
        QCOMPARE(w->hintLine()->text(), unit->lowerHint);

        // Passes over widgets that take no focus, are hidden or have no name, such as the inner
        // parts Qt builds for itself. The rest are focused in turn, because the hint line follows
        // the focus.
        for (QWidget* field : w->findChildren<QWidget*>()) {
            if (field->focusPolicy() == Qt::NoFocus || !field->isVisible() || field->objectName().isEmpty())
                continue;
            field->setFocus();
            QCoreApplication::processEvents();
            const QString hint = w->hintLine()->text();
            QVERIFY2(hint.count(QStringLiteral("F2")) <= 1, qPrintable(field->objectName() + u' ' + hint));
        }
    }

    // Every field is wide enough for its start value and its open bound, every
    // caption for its text and each total for 999.999.999.999,99, in a larger
    // font (the rescaling's) and with the window squeezed.
    void fieldsAndCaptionsHoldTheirValues_data()
    {
        QTest::addColumn<bool>("payable");
        QTest::newRow("receivables") << false;
        QTest::newRow("payables") << true;
    }

    void fieldsAndCaptionsHoldTheirValues()
    {
        QFETCH(bool, payable);
        PositionView* w = payable ? static_cast<PositionView*>(open<frmConPagPos>()) : open<frmConRecPos>();
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
        // Each widget gets its own font 1.5 times as large, 10 points becoming 15, so the widths
        // have to follow the font and cannot rest on fixed pixels.
        for (QWidget* c : w->findChildren<QWidget*>()) {
            QFont f = c->font();
            f.setPointSizeF(f.pointSizeF() * 1.5);
            c->setFont(f);
        }
        // Far smaller than the contents, so what is measured afterwards is what the minimum sizes
        // hold on to.
        qobject_cast<QMdiSubWindow*>(w->parentWidget())->resize(60, 60);
        QCoreApplication::processEvents();
        w->grab();   // lays out and paints every field

        const ScreenDefinition& d = w->logic().definition();
        // The grid's long hint does not widen the window.
        const QSize minimum = w->minimumSize();
        // Also takes the focus away from the line edits, so no text cursor is drawn into the
        // images compared below.
        child<Grid>(w, "grdconsulta")->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(w->hintLine()->text(), hints::Grid);
        QCOMPARE(w->minimumSize(), minimum);

        // A field shows its whole text when putting the cursor at either end
        // scrolls nothing: the field looks the same both ways.
        QStringList cut;
        // The width test catches text broader than the box; the images catch the narrower case
        // where the margins make the field scroll. Misses are collected by name, so one failure
        // reports them together.
        const auto showsWhole = [&](const QString& name, const QString& text) {
            auto* edit = child<QLineEdit>(w, name);
            edit->setText(text);
            const auto look = [edit](int cursor) {
                edit->setCursorPosition(cursor);
                return edit->grab().toImage();
            };
            if (edit->contentsRect().width() < edit->fontMetrics().horizontalAdvance(edit->displayText())
                || look(int(edit->text().size())) != look(0))
                cut << name + u'=' + text;
        };
        // Both fields of a pair are tried with both start values and the open bound, since a user
        // may type either value on either side.
        for (const RangePair& r : d.ranges)
            for (const QString& value : {r.lowerDefault, r.upperDefault, OpenRangeDefaults(r.width)})
                for (const QString& name : {r.lowerField, r.upperField})
                    showsWhole(name, value);
        showsWhole(QStringLiteral("txtMoeda"), QStringLiteral("REAL"));
        showsWhole(QStringLiteral("txtInicial"), QStringLiteral("28/08/2024"));
        showsWhole(QStringLiteral("txtFinal"), QStringLiteral("28/08/2024"));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));

        const QString hintLine = QString::fromUtf8("lblComentário");
        // QVERIFY2 leaves the function on failure, so the list is empty again here and can be
        // reused. The hint line is passed over because its text may be longer than the window.
        for (QLabel* label : w->findChildren<QLabel*>()) {
            if (label->objectName() != hintLine && label->width() < label->fontMetrics().horizontalAdvance(label->text()))
                cut << label->text();
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
        for (const char* name : {"txtTotalB", "txtTotalL"}) {
            QLabel* total = child<QLabel>(w, name);
            // The frame takes its width on both sides, so the text needs that much more than its
            // own length.
            QVERIFY(total->width() >= total->fontMetrics().horizontalAdvance(QStringLiteral("999.999.999.999,99"))
                                          + 2 * total->frameWidth());
        }
    }

    // A partner code typed short shows and selects as stored: "2" to "10" is
    // "00002" to "00010", not an inverted range.
    void shortPartnerCodesThroughTheFields()
    {
        MessageRecorder messages;
        auto* w = open<frmConRecPos>();
        // The codes are padded when a field loses the focus, which needs an active window.
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
        auto* lower = child<QLineEdit>(w, "txtCódigoEmpresaInicial");
        auto* upper = child<QLineEdit>(w, "txtCódigoEmpresaFinal");
        for (const auto& [edit, typed] : {std::pair{lower, "2"}, std::pair{upper, "10"}}) {
            edit->setFocus();
            // Typing then replaces the start value instead of being added to it.
            edit->selectAll();
            QTest::keyClicks(edit, typed);
        }
        // The lower field was left when the upper one took the focus; this leaves the upper one,
        // so that both are padded before the query.
        child<QLineEdit>(w, "txtMoeda")->setFocus();
        QCOMPARE(lower->text(), QStringLiteral("00002"));
        QCOMPARE(upper->text(), QStringLiteral("00010"));
        child<QPushButton>(w, "cmdConsultar")->click();
        QCOMPARE(messages.count(), 0);
        GridModel* m = child<Grid>(w, "grdconsulta")->gridModel();
        // As text "2" sorts after "10", while "00002" sorts before "00010". The range leaves out
        // customer 00001, and only 1002/01 remains.
        QCOMPARE(m->rowCount(), 1);
        QCOMPARE(m->cellText(0, PositionScreen::ColEmpresa), QStringLiteral("00002"));
    }
};

QTEST_MAIN(TestPositionsView)
#include "tst_positions_view.moc"
