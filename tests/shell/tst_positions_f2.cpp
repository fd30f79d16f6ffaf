// F2 on every field of the position screens opens the field's picker, and a
// choice made in the picker comes back into the field.
#include "platform/Grid.h"
#include "services/SessionParams.h"
#include "shell/mdiMain.h"
#include "support/Fixture.h"
#include "support/MessageRecorder.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

// Presses F2 on fields of the receivables and payables position screens and checks which modal
// dialog appears. pressF2 fills this record from a timer callback that runs while the dialog is
// open, and both strings stay empty when no dialog came up. The fixture builds a recorder and a
// main window for each test, and openScreen reaches a screen through the menu. One table-driven
// test covers the fields and their pickers, and two further tests cover a field without a picker
// and a choice returning to its field.
struct Opened {
    QString name;
    QString title;
};

// Presses F2 on a field and reports the modal dialog it opened (closed again
// right away, or after `inside` ran on it).
Opened pressF2(QWidget* field, const std::function<void(QWidget*)>& inside = {})
{
    // Filled by the lambda through a reference, so the timer has to fire before this function
    // returns. The event processing at the end sees to that when no dialog ran a loop of its own.
    Opened opened;
    // Armed before the key press because a dialog run modally keeps keyClick from returning until
    // it closes. The zero timer then fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&opened, inside] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        // Read before `inside` runs, since that callback may make a choice that closes the dialog.
        opened = {dialog->objectName(), dialog->windowTitle().trimmed()};
        if (inside)
            inside(dialog);
        // A choice made by `inside` may already have closed the dialog. One still open must be
        // closed here, or the key press below would go on waiting for it.
        if (dialog->isVisible())
            dialog->close();
    });
    field->setFocus();
    QTest::keyClick(field, Qt::Key_F2);
    // With no dialog there was no nested loop, so the timer fires here, finds no modal widget and
    // leaves `opened` empty.
    QCoreApplication::processEvents();
    return opened;
}

} // namespace

class TestPositionsF2 : public QObject {
    Q_OBJECT

    std::unique_ptr<MessageRecorder> m_messages;   // the demo user's notifications, then the test's
    // Declared after the recorder, so default destruction also takes the window down first, the
    // same order cleanup() uses.
    std::unique_ptr<mdiMain> m_main;

    // The item must name a menu entry that opens a child window, because both lookups are used
    // directly. The screen returned is whichever child is active after the trigger.
    QWidget* openScreen(const QString& item)
    {
        m_main->menuAction(item)->trigger();
        return m_main->mdiArea()->activeSubWindow()->widget();
    }

private slots:
    void init()
    {
        DemoDatabase::openSession();
        Recordset rs = session().db().query(QStringLiteral("SELECT MoedaPadrao, NomeAbrev FROM EMPRESA WHERE Codigo = '01'"));
        QVERIFY(rs.next());
        session().DefaultCurrency = rs.text(QStringLiteral("MoedaPadrao")).trimmed();
        session().CompanyShortName = rs.text(QStringLiteral("NomeAbrev")).trimmed();
        // Created before the main window so that messages raised while it is built and shown are
        // already recorded.
        m_messages = std::make_unique<MessageRecorder>();
        m_main = std::make_unique<mdiMain>();
        m_main->show();
        // Waits for the window to be on screen before a test sends focus and keys to it. The wait
        // gives false on a timeout, which fails init().
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
        m_messages->clear();
    }
    void cleanup()
    {
        // The window goes first, while the recorder and the session it was created under still
        // exist.
        m_main.reset();
        m_messages.reset();
        resetSession();
    }

    void everyFieldOpensItsPicker_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("dialog");   // object name of the picker
        QTest::addColumn<QString>("title");    // its title, when fixed
        const QString rec = QStringLiteral("mnuConRecPos"), pag = QStringLiteral("mnuConPagPos");
        // Each pass adds eight receivables rows and three payables rows, so the two ends of the
        // ranges give 22. The five single fields after the loop bring the table to 27.
        for (const QString& end : {QStringLiteral("Inicial"), QStringLiteral("Final")}) {
            // Row names are built from bytes and field names from QString, so the suffix is kept
            // in both forms. "Inicial" gives the row "rec unit Inicial" and the field
            // "txtUnidadeInicial".
            const QByteArray e = end.toUtf8();
            QTest::newRow("rec unit " + e) << rec << "txtUnidade" + end << "frmGridAll" << "Selecione uma Unidade";
            QTest::newRow("rec partner type " + e) << rec << "txtTipoEmpresa" + end << "frmBuscaCFT" << "";
            QTest::newRow("rec partner code " + e) << rec << QString::fromUtf8("txtCódigoEmpresa") + end << "frmBuscaCFT" << "";
            QTest::newRow("rec application " + e) << rec << QString::fromUtf8("txtAplicação") + end
                                                  << QString::fromUtf8("frmGridAplicação") << "";
            QTest::newRow("rec category " + e) << rec << "txtCategoria" + end << "frmGridCategoria" << "";
            QTest::newRow("rec bank " + e) << rec << "txtBanco" + end << "frmGridAll" << "Selecione um Banco";
            QTest::newRow("rec agency " + e) << rec << QString::fromUtf8("txtAgência") + end << "frmGridAll"
                                             << QString::fromUtf8("Selecione uma Agência");
            QTest::newRow("rec account " + e) << rec << "txtConta" + end << "frmGridAll" << "Selecione uma Conta";
            QTest::newRow("pag unit " + e) << pag << "txtUnidade" + end << "frmGridAll" << "Selecione uma Unidade";
            QTest::newRow("pag partner code " + e) << pag << QString::fromUtf8("txtCódigoEmpresa") + end << "frmBuscaCFT" << "";
            QTest::newRow("pag bank " + e) << pag << "txtBanco" + end << "frmGridAll" << "Selecione um Banco";
        }
        QTest::newRow("rec currency") << rec << "txtMoeda" << "frmGridAll" << "Selecione uma Moeda";
        QTest::newRow("rec portfolio") << rec << "txtCarteiraIni" << "frmGridAll"
                                       << QString::fromUtf8("Selecione uma Carteira de Cobrança de Cobrança");
        QTest::newRow("rec date") << rec << "txtInicial" << "frmCalendar" << "";
        QTest::newRow("pag payment form") << pag << "txtFormadePagFin" << "frmGridAll" << "Selecione uma Forma de Pagamento";
        QTest::newRow("pag date") << pag << "txtFinal" << "frmCalendar" << "";
    }

    void everyFieldOpensItsPicker()
    {
        QFETCH(QString, item);
        QFETCH(QString, field);
        QFETCH(QString, dialog);
        QFETCH(QString, title);
        QWidget* screen = openScreen(item);
        // Looked up as a plain QWidget, so the table can name fields of different widget classes.
        QWidget* w = screen->findChild<QWidget*>(field);
        QVERIFY2(w, qPrintable(field));
        const Opened opened = pressF2(w);
        // A field that opened nothing shows up here as an empty name against the expected one.
        QCOMPARE(opened.name, dialog);
        // An empty title in the table means that only the dialog's object name is checked.
        if (!title.isEmpty())
            QCOMPARE(opened.title, title);
        QVERIFY2(m_messages->texts().isEmpty(), qPrintable(m_messages->texts().join(u'|')));
    }

    // The payables' partner type fields have no picker.
    void payablePartnerTypeHasNone()
    {
        QWidget* screen = openScreen(QStringLiteral("mnuConPagPos"));
        QCOMPARE(pressF2(screen->findChild<QWidget*>(QStringLiteral("txtTipoEmpresaInicial"))).name, QString());
    }

    // A unit chosen with a double click goes into the field F2 was pressed on.
    void choiceComesBack()
    {
        QWidget* screen = openScreen(QStringLiteral("mnuConRecPos"));
        auto* upper = screen->findChild<QLineEdit*>(QStringLiteral("txtUnidadeFinal"));
        QString chosen;
        // The lambda runs while the picker is open, before pressF2 returns. A QVERIFY in it leaves
        // only the lambda, so pressF2 still closes the dialog and the test carries on below.
        pressF2(upper, [&chosen](QWidget* dialog) {
            auto* grid = dialog->findChild<Grid*>(QStringLiteral("grdconsulta"));
            QVERIFY(grid && grid->gridModel()->dataRowCount() > 0);
            // Read before the signal is emitted, because the choice may close the dialog and take
            // its grid along.
            chosen = grid->gridModel()->cellText(0, 0).trimmed();
            // Emits the grid's signal directly instead of simulating mouse events. Row 0 is the
            // row whose first cell was just read.
            emit grid->rowDoubleClicked(0);
        });
        // Without this check, a picker that never opened would leave two empty strings, and the
        // comparison below could pass.
        QVERIFY(!chosen.isEmpty());
        QCOMPARE(upper->text().trimmed(), chosen);
    }
};

QTEST_MAIN(TestPositionsF2)
#include "tst_positions_f2.moc"
