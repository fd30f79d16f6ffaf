// Focus and hint line, button states, busy pointer, rescaling, keystroke
// hand-back, help documents and path texts shared by every window.
#include "platform/Grid.h"
#include "platform/MaskedEdit.h"
#include "services/ModCMDFoc.h"
#include "services/ModHelp.h"
#include "services/ModKey.h"
#include "services/ModRemonta.h"
#include "services/ProgramSettings.h"
#include "services/SessionParams.h"
#include "support/LaunchRecorder.h"
#include "support/MessageRecorder.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <stdexcept>

using namespace fin;

namespace {

// The name becomes both the caption and the object name; the button calls under test tell buttons
// apart by the latter. The window owns the button.
QPushButton* button(QWidget* window, const QString& name)
{
    auto* b = new QPushButton(name, window);
    b->setObjectName(name);
    return b;
}

// Creates an empty file together with its missing folders. A QVERIFY that fails here marks the
// test as failed but returns only from this helper, so the caller goes on.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

} // namespace

// The settings file, the session parameters and the application's override pointer outlive a
// single test, and no init() resets them here. Tests therefore set what they depend on at their
// start.
class TestScreenKit : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // Runs once, before the first test, so settings written by one test are still there for the
    // next.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        ProgramSettings::setFilePath(m_dir.filePath("settings.ini"));
    }

    void focusMarksHintsAndSelects_data()
    {
        QTest::addColumn<bool>("withHintLine");
        QTest::addColumn<bool>("masked");
        QTest::newRow("hint line, text field") << true << false;
        QTest::newRow("no hint line, text field") << false << false;
        QTest::newRow("hint line, masked date") << true << true;
    }
    void focusMarksHintsAndSelects()
    {
        QFETCH(bool, withHintLine);
        QFETCH(bool, masked);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QLabel* hint = nullptr;
        if (withHintLine) {
            hint = new QLabel(&window);
            hint->setObjectName(kHintLineName);
            layout->addWidget(hint);
        }
        // MaskedEdit is used through QLineEdit, so one test body covers both kinds of field.
        QLineEdit* field = masked ? new MaskedEdit(kDateMask, &window) : new QLineEdit(&window);
        field->setText(masked ? "05032024" : "00123");
        layout->addWidget(field);
        layout->addWidget(new QLineEdit(&window));
        window.show();
        // A field gets the keyboard focus only in an active window, and ControlGotFocus() is told
        // the window, not the field: it has to find the focused one.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        // Clears what setting the focus may have selected, so the selection checked below comes
        // from ControlGotFocus().
        field->deselect();
        const QColor normal = field->palette().color(QPalette::Text);

        ControlGotFocus("Informe o Código da Unidade Inicial. F2 - Consulta Unidades.", &window);
        // Compared with the displayed text, because a masked field shows the separators of its
        // mask besides the digits that were set.
        QCOMPARE(field->selectedText(), field->displayText());
        QCOMPARE(field->selectionStart(), 0);
        // The mark is the text colour taking the palette's highlight colour.
        QCOMPARE(field->palette().color(QPalette::Text), field->palette().color(QPalette::Highlight));
        if (hint)
            QCOMPARE(hint->text(), "Informe o Código da Unidade Inicial. F2 - Consulta Unidades.");

        // The focus moves on without a lost-focus call: the first field gets its colour back.
        auto* other = window.findChildren<QLineEdit*>().last();
        other->setFocus();
        ControlGotFocus("outro", &window);
        QCOMPARE(field->palette().color(QPalette::Text), normal);
        QCOMPARE(other->palette().color(QPalette::Text), other->palette().color(QPalette::Highlight));

        ControlLostFocus(&window);
        QCOMPARE(other->palette().color(QPalette::Text), normal);
        // The palette must be given back, not just set to the old colour: with this attribute off
        // the field follows its parent's palette again.
        QVERIFY(!field->testAttribute(Qt::WA_SetPalette));
        QVERIFY(!other->testAttribute(Qt::WA_SetPalette));
        if (hint)
            QCOMPARE(hint->text(), QString());
    }

    // A focused grid keeps its palette and its headings theirs: the rows keep
    // the colours the model gives them and the text stays readable on them.
    void focusLeavesGridColoursAlone()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* hint = new QLabel(&window);
        hint->setObjectName(kHintLineName);
        layout->addWidget(hint);
        auto* grid = new Grid(&window);
        layout->addWidget(grid);
        GridModel* model = grid->gridModel();
        model->setColumns({GridColumn{"Empresa"}, GridColumn{"Valor"}});
        // Two rows, the first overdue and the second not due; the checks on rows 0 and 1 below
        // depend on this order.
        for (const QColor& colour : {rowcolor::Overdue, rowcolor::NotDue}) {
            QVERIFY(model->beginRow());
            model->setText(0, "CLIENTE");
            model->setText(1, "10,00");
            model->setRowColor(colour);
            model->endRow();
        }
        // Called before the cells are read back, so that both rows have reached the model.
        model->flush();
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const QPalette before = grid->palette();
        const QPalette headingBefore = grid->horizontalHeader()->palette();
        grid->setFocus();
        ControlGotFocus("grade", &window);
        QCOMPARE(hint->text(), "grade");
        QVERIFY(!grid->testAttribute(Qt::WA_SetPalette));
        QCOMPARE(grid->palette().color(QPalette::Text), before.color(QPalette::Text));
        // Text in the highlight colour is the mark of a focused text field, and must not appear on
        // a grid.
        QVERIFY(grid->palette().color(QPalette::Text) != grid->palette().color(QPalette::Highlight));
        QCOMPARE(grid->horizontalHeader()->palette().color(QPalette::ButtonText),
                 headingBefore.color(QPalette::ButtonText));
        QCOMPARE(model->data(model->index(0, 0), Qt::BackgroundRole).value<QColor>(), rowcolor::Overdue);
        QCOMPARE(model->data(model->index(1, 1), Qt::BackgroundRole).value<QColor>(), rowcolor::NotDue);
        ControlLostFocus(&window);
        QVERIFY(!grid->testAttribute(Qt::WA_SetPalette));
    }

    void buttonStates_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("consultarAfter");
        QTest::addColumn<bool>("fimAfter");
        QTest::newRow("N: both off") << "N" << false << false;
        // "S" switches off cmdConsultar but leaves cmdFim on, so the user can still leave the
        // window; "N" switches off both.
        QTest::newRow("S: leave group kept") << "S" << false << true;
    }
    void buttonStates()
    {
        QFETCH(QString, mode);
        QFETCH(bool, consultarAfter);
        QFETCH(bool, fimAfter);
        QWidget window;
        QPushButton* consultar = button(&window, "cmdConsultar");
        QPushButton* fim = button(&window, "cmdFim");
        QPushButton* other = button(&window, "cmdOutro");
        DisableButtons(mode, &window);
        QCOMPARE(consultar->isEnabled(), consultarAfter);
        QCOMPARE(fim->isEnabled(), fimAfter);
        // A button outside the known names keeps its state in both modes.
        QVERIFY(other->isEnabled());
        EnableButtons(&window);
        QVERIFY(consultar->isEnabled());
        QVERIFY(fim->isEnabled());
        DisableButtons("N", nullptr);   // no window: nothing to do
    }

    void busyOperationRestoresOnEveryExit()
    {
        QWidget window;
        QPushButton* consultar = button(&window, "cmdConsultar");
        QPushButton* imprimir = button(&window, "cmdImprimir");
        QPushButton* limpar = button(&window, "cmdLimpar");
        imprimir->setEnabled(false);   // off before the run: stays off
        // The exception destroys the BusyOperation before the handler is entered, so the checks
        // after the block see what its destructor restored.
        try {
            BusyOperation busy(&window);
            QVERIFY(!consultar->isEnabled());
            QVERIFY(!limpar->isEnabled());
            QVERIFY(QGuiApplication::overrideCursor());
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
            throw std::runtime_error("falha no meio da consulta");
        } catch (const std::runtime_error&) {
        }
        QVERIFY(consultar->isEnabled());
        QVERIFY(limpar->isEnabled());
        // Each button returns to the state it had before. Enabling them all at the end would
        // wrongly turn this one on.
        QVERIFY(!imprimir->isEnabled());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void operationsNest()
    {
        BeginOperation(nullptr);
        BeginOperation(nullptr);
        // Two operations were begun and one is ended, so one is still open and the wait pointer
        // stays until the second end.
        EndOperation(nullptr);
        QVERIFY(QGuiApplication::overrideCursor());
        EndOperation(nullptr);
        QVERIFY(!QGuiApplication::overrideCursor());
        QGuiApplication::setOverrideCursor(Qt::CrossCursor);   // someone else's pointer
        EndOperation(nullptr);                                 // unmatched: leaves it
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
        // The cross pointer belongs to this test, which has to take it away itself.
        QGuiApplication::restoreOverrideCursor();
    }

    void rescaleKeepsDesignGeometry()
    {
        // Starts from default session parameters; the same call at the end keeps "S" from reaching
        // later tests.
        resetSession();
        QWidget window;
        window.setGeometry(0, 0, 800, 600);
        auto* frame = new QFrame(&window);
        frame->setGeometry(10, 10, 400, 300);
        auto* edit = new QLineEdit(frame);
        edit->setGeometry(100, 50, 200, 40);
        QFont f = edit->font();
        f.setPointSizeF(10);
        edit->setFont(f);
        // This widget has a layout, unlike the frame. Its child is placed by that layout and must
        // not be moved by the rescaling.
        auto* laidOut = new QWidget(&window);
        laidOut->setGeometry(0, 400, 100, 100);
        auto* inner = new QLineEdit(laidOut);
        (new QVBoxLayout(laidOut))->addWidget(inner);

        session().AdjustResolution = "N";
        RescaleForm(&window);
        // With "N" nothing is scaled, and no design values are stored on the widget either.
        QVERIFY(!edit->property(kDesignGeometryProperty).isValid());
        QCOMPARE(edit->geometry(), QRect(100, 50, 200, 40));

        session().AdjustResolution = "S";
        const QSize screen = window.screen()->availableGeometry().size();
        // The design is measured against 1024 x 768. On an available area of 2048 x 1536 both
        // factors are 2, and the field at 100, 50 with size 200 x 40 moves to 200, 100 with size
        // 400 x 80.
        const double fx = screen.width() / 1024.0, fy = screen.height() / 768.0;
        const QRect expected(qRound(100 * fx), qRound(50 * fy), qRound(200 * fx), qRound(40 * fy));
        RescaleForm(&window);
        // Left, top, width, height and font size as designed, before scaling. Later calls start
        // from this text, which keeps a factor of 2 from becoming 4 on the second call.
        QCOMPARE(edit->property(kDesignGeometryProperty).toString(), "100.00|50.00|200.00|40.00|10.00");
        QCOMPARE(edit->geometry(), expected);
        const double font = edit->font().pointSizeF();
        const QRect innerPlace = inner->geometry();
        RescaleForm(&window);   // again: from the design values, not from the scaled ones
        QCOMPARE(edit->geometry(), expected);
        QCOMPARE(edit->font().pointSizeF(), font);
        // The window follows the same rule: two calls, but 800 x 600 is multiplied once.
        QCOMPARE(window.size(), QSize(qRound(800 * fx), qRound(600 * fy)));
        QCOMPARE(inner->geometry(), innerPlace);   // placed by its layout
        resetSession();
    }

    void keyStrokeConfirmsAndAdvances()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* code = new QLineEdit(&window);
        auto* disabled = new QLineEdit(&window);
        auto* next = new QLineEdit(&window);
        // Stands between the two usable fields, so the focus has to skip it to reach the next one.
        disabled->setEnabled(false);
        layout->addWidget(code);
        layout->addWidget(disabled);
        layout->addWidget(next);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        code->setFocus();
        QSignalSpy returned(code, &QLineEdit::returnPressed);
        QSignalSpy finished(code, &QLineEdit::editingFinished);
        // setText() emits neither returnPressed nor editingFinished, so the signals counted below
        // come from SendKeyStroke().
        code->setText("00042");   // what a picker writes
        SendKeyStroke(code);
        QCOMPARE(returned.count(), 1);
        // QLineEdit emits this on Return and may do so again when it loses the focus, so the exact
        // count is left open.
        QVERIFY(finished.count() >= 1);
        // The focus may move after the call has returned, so the check is repeated until it does
        // or times out.
        QTRY_COMPARE(QApplication::focusWidget(), next);
        SendKeyStroke(nullptr);
    }

    void helpDocuments_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("viewer");   // empty: the default
        QTest::addColumn<int>("kind");         // -1: error box
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("program");
        // The .CHM is listed first and the .DOC still wins: the extension decides, not the order
        // in which the files were made.
        QTest::newRow(".DOC before .CHM") << QStringList{"frmA.CHM", "frmA.DOC"} << "" << int(LaunchRequest::Document)
                                         << "frmA.DOC" << "";
        QTest::newRow(".TXT before .PDF") << QStringList{"frmA.PDF", "frmA.TXT"} << "" << int(LaunchRequest::Document)
                                         << "frmA.TXT" << "";
        // The extension must also be found in lower case, where the file system tells case apart.
        QTest::newRow("lower case") << QStringList{"frmA.pdf"} << "" << int(LaunchRequest::Document) << "frmA.pdf" << "";
        // Compiled help is not opened as a document: a viewer program is started with the file as
        // its argument.
        QTest::newRow("compiled help") << QStringList{"frmA.CHM"} << "" << int(LaunchRequest::Program) << "frmA.CHM"
                                       << "xchm";
        QTest::newRow("viewer from settings") << QStringList{"frmA.CHM"} << "kchmviewer" << int(LaunchRequest::Program)
                                              << "frmA.CHM" << "kchmviewer";
        // The folder holds help for another window, which must not be opened in its place.
        QTest::newRow("none") << QStringList{"frmB.DOC"} << "" << -1 << "" << "";
    }
    void helpDocuments()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, viewer);
        QFETCH(int, kind);
        QFETCH(QString, opened);
        QFETCH(QString, program);
        // A new folder for each row, so that files of an earlier row cannot be found.
        QTemporaryDir folder;
        for (const QString& f : files)
            touch(folder.filePath("HELP/" + f));
        ProgramSettings::setValue("Pastas/Programa", folder.path());
        // A viewer set by an earlier row stays in the settings file, so the default is tested by
        // removing the key.
        if (viewer.isEmpty())
            ProgramSettings::remove("Programas/Ajuda");
        else
            ProgramSettings::setValue("Programas/Ajuda", viewer);

        // Both recorders exist before ShowHelp(), so no real program starts and no box waits for
        // an answer.
        test::LaunchRecorder launches;
        test::MessageRecorder messages;
        ShowHelp("frmA");
        const QString path = QFileInfo(folder.filePath("HELP/" + opened)).absoluteFilePath();
        if (kind < 0) {
            QVERIFY(launches.launches().isEmpty());
            QCOMPARE(messages.count(), 1);
            QVERIFY(messages.lastText().startsWith("Erro na Instalação do Aplicativo"));
            QCOMPARE(messages.requests()[0].icon, MsgIcon::Critical);
            return;
        }
        QCOMPARE(messages.count(), 0);
        QCOMPARE(launches.launches().size(), 1);
        const LaunchRequest& r = launches.launches()[0];
        QCOMPARE(int(r.kind), kind);
        // For a program the file is the single argument; for a document the path itself stands in
        // the program field.
        if (kind == LaunchRequest::Program) {
            QCOMPARE(r.program, program);
            QCOMPARE(r.arguments, QStringList{path});
        } else {
            QCOMPARE(r.program, path);
        }
    }

    void helpThatCannotOpen()
    {
        QTemporaryDir folder;
        touch(folder.filePath("HELP/VovUCon.DOC"));
        ProgramSettings::setValue("Pastas/Programa", folder.path());
        test::LaunchRecorder launches;
        // The document exists but its launch fails. The user must get the same installation error
        // as when no document is found.
        launches.setResult(false);
        test::MessageRecorder messages;
        ShowHelp("VovUCon");
        QCOMPARE(messages.count(), 1);
        QVERIFY(messages.lastText().startsWith("Erro na Instalação do Aplicativo"));
        ProgramSettings::remove("Pastas/Programa");
        // Without the setting, the program folder is the one the executable is in.
        QCOMPARE(ProgramFolder(), QCoreApplication::applicationDirPath());
    }

    void backslashes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        // The literals are escaped for C++ as well: the text has one backslash and the result two.
        QTest::newRow("one") << "C:\\anexos" << "C:\\\\anexos";
        QTest::newRow("none") << "sem barras" << "sem barras";
        // The leading pair of a network path is doubled like the rest and becomes four.
        QTest::newRow("network") << "\\\\srv\\dir" << "\\\\\\\\srv\\\\dir";
    }
    void backslashes()
    {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QCOMPARE(EscapeBackslashes(text), escaped);
        QCOMPARE(CleanPath(escaped), CleanPath(text));   // the escaped form reads back as the path
    }

    void cleanPath_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("path");
        QTest::newRow("doubled") << "C:\\\\relatorios\\\\saida" << "C:\\relatorios\\saida";
        QTest::newRow("single") << "C:\\relatorios" << "C:\\relatorios";
        // The two leading backslashes mark a network path and stay, while the doubled one further
        // on becomes single.
        QTest::newRow("network") << "\\\\servidor\\compartilhado\\\\pasta" << "\\\\servidor\\compartilhado\\pasta";
        // Four leading backslashes are the escaped form of that mark and come down to two, not
        // one.
        QTest::newRow("network escaped") << "\\\\\\\\servidor\\\\pasta" << "\\\\servidor\\pasta";
        // Forward slashes are left alone, and so is the one at the end.
        QTest::newRow("linux") << "/home/financeiro/relatorios/" << "/home/financeiro/relatorios/";
        // Padding after the path is cut off, as in text from a fixed-width column.
        QTest::newRow("blank padded") << "/srv/anexos/nota.pdf      " << "/srv/anexos/nota.pdf";
        QTest::newRow("empty") << "" << "";
    }
    void cleanPath()
    {
        QFETCH(QString, stored);
        QFETCH(QString, path);
        QCOMPARE(CleanPath(stored), path);
    }
};

QTEST_MAIN(TestScreenKit)
#include "tst_screenkit.moc"
