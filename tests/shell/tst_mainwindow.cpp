// The main window: menu authorisation, activation, child windows and the
// programs it starts.
#include "platform/ExternalProgram.h"
#include "services/ModSistema.h"
#include "services/ProgramSettings.h"
#include "services/SessionParams.h"
#include "shell/Authorization.h"
#include "shell/MenuTree.h"
#include "shell/mdiMain.h"

#include "support/Fixture.h"
#include "support/LaunchRecorder.h"
#include "support/MessageRecorder.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace fin;
using fin::test::LaunchRecorder;
using fin::test::MessageRecorder;
using fin::test::TempDatabase;

namespace {

// The user signed in by the tests and the default of authorize(). The expected arguments in
// externalPrograms_data() spell the name out, so a change here has to be made there too.
const QString kUser = QStringLiteral("ANA");

// Windows these tests register themselves, whatever the program has built.
const QStringList kTestWindows{"frmConRecPos", "frmConPagPos", "frmConTabCot"};

// Registering a name with an empty factory takes its window away. A test that registers a further
// window must add the name to kTestWindows, or the window stays for the tests after it.
void unregisterTestWindows()
{
    for (const QString& name : kTestWindows)
        registerWindow(name, {});
}

// Grants one function per code by adding a row to AutorizaMatr. The defaults are company 01 and
// the signed-in user; tests pass others to write rows that must not count.
void authorize(TempDatabase& t, const QStringList& codes, const QString& company = QStringLiteral("01"),
               const QString& user = kUser)
{
    for (const QString& code : codes)
        t.insert(QStringLiteral("AutorizaMatr"), {{"CodigoEmp", company}, {"Matricula", user}, {"Funcao", code}});
}

// The numbered items the window shows.
QStringList shownNumberedItems(const mdiMain& w)
{
    // The names come in the order of menuTree(), and the tests compare whole lists, so expected
    // lists have to be written in that order. Items with an empty number, such as mnuSai, are left
    // out.
    QStringList shown;
    for (const MenuItem& item : menuTree())
        if (item.number[0] != '\0' && w.menuAction(QLatin1String(item.name))->isVisible())
            shown << QLatin1String(item.name);
    return shown;
}

// The expected result for a user without restrictions, drawn from the same tree so that it follows
// changes of the menu.
QStringList allNumberedItems()
{
    QStringList all;
    for (const MenuItem& item : menuTree())
        if (item.number[0] != '\0')
            all << QLatin1String(item.name);
    return all;
}

// The widget gets no parent here; whoever asks for it has to place it. The title matters, as
// childWindows() expects it back as the current form's caption.
QWidget* makeWindow(const QString& title)
{
    auto* w = new QWidget;
    w->setWindowTitle(title);
    return w;
}

} // namespace

// Most tests build a temporary database and a main window of their own, then call activate() to
// have the authorisations read and applied. Settings, registered windows and the statement log are
// shared by the whole program, so cleanup() puts them back between tests.
class tst_mainwindow : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // Comes first, so that everything after it reads and writes a settings file in the
        // temporary folder and not the user's own.
        ProgramSettings::setFilePath(m_dir.filePath(QStringLiteral("settings.ini")));
        { mdiMain registersTheProgramsWindows; }
        // Follows the construction of the main window above, so the test names are free again
        // whatever that construction registered.
        unregisterTestWindows();
    }

    void cleanup()
    {
        // Removes what a test has configured. The default rows of externalPrograms() rely on it: a
        // program set by an earlier row would otherwise still apply.
        QFile::remove(ProgramSettings::filePath());
        unregisterTestWindows();
        StatementLog::setEnabled(false);
    }

    // Without rows for the company every item stays; items without a window are
    // disabled with the hint, submenus are usable.
    void userWithoutRowsSeesTheWholeMenu()
    {
        TempDatabase t(kUser);
        authorize(t, {"8131"}, QStringLiteral("02"));            // another company's rows do not count
        // The right company but another user. Neither this row nor the one above may restrict ANA.
        authorize(t, {"8131"}, QStringLiteral("01"), QStringLiteral("OUTRO"));
        MessageRecorder rec;
        mdiMain w;
        w.activate();
        QCOMPARE(rec.texts(), QStringList{});
        QCOMPARE(shownNumberedItems(w), allNumberedItems());
        QVERIFY(!session().HasAuthorizations);
        QAction* pos = w.menuAction(QStringLiteral("mnuRelPagCon"));
        QVERIFY(!pos->isEnabled());
        QCOMPARE(pos->toolTip(), QStringLiteral("Em construção"));
        QCOMPARE(pos->statusTip(), QStringLiteral("Em construção"));
        // Reachability asks for more than being shown: this item is visible but disabled. A
        // submenu and the unnumbered exit count as reachable.
        QVERIFY(!w.isReachable(QStringLiteral("mnuRelPagCon")));
        QVERIFY(w.isReachable(QStringLiteral("mnuConRec")));
        QVERIFY(w.isReachable(QStringLiteral("mnuSai")));
        QVERIFY(!w.menuAction(QStringLiteral("mnuCotacao"))->isEnabled());
        QAction* monthly = w.menuAction(QStringLiteral("mnuConPagAno"));
        QCOMPARE(monthly->property(kHelpContext).toInt(), 81210);
        // The function code is text filled with blanks to eight characters, here "81210" and three
        // blanks, while the help context holds the same number as an integer.
        QCOMPARE(monthly->property(kFunctionCode).toString(), QStringLiteral("81210   "));
        // The menu bar, left to right.
        QStringList bar;
        for (QAction* a : w.menuBar()->actions())
            bar << a->text();
        QCOMPARE(bar, (QStringList{"8.1- &Consulta", "8.2- &Relatório", "C&otação", "C&alculadora", "&EMail",
                                   "&Janela", "&?", "&Voltar", "&Sair"}));
    }

    // A user with rows sees exactly the items he holds, and an item under a
    // withheld submenu stays withheld.
    void userWithRowsSeesExactlyHisItems_data()
    {
        // The codes are the rows the user holds; the other column lists the items that must then
        // be visible, in menu order, with their submenus.
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("one receivable query")
            << QStringList{"81", "813", "8131"} << QStringList{"mnuCon", "mnuConRec", "mnuConRecPos"};
        // Both items are held, but their submenus 813 and 812 are not, so nothing below mnuCon
        // appears.
        QTest::newRow("item under a withheld submenu")
            << QStringList{"81", "8131", "81210"} << QStringList{"mnuCon"};
        // This row and the next guard against comparing codes by their beginning: 8121 is the
        // start of 81210, yet each must grant its own item alone.
        QTest::newRow("8121 is not 81210")
            << QStringList{"81", "812", "8121"} << QStringList{"mnuCon", "mnuConPag", "mnuConPagPos"};
        QTest::newRow("81210 is not 8121")
            << QStringList{"81", "812", "81210"} << QStringList{"mnuCon", "mnuConPag", "mnuConPagAno"};
        // Code 815 is held without 81, so it shows nothing; the items under 82 are not affected by
        // that.
        QTest::newRow("reports only")
            << QStringList{"82", "822", "8228", "815"} << QStringList{"mnuRel", "mnuRelRec", "mnuRelRecRec"};
    }
    void userWithRowsSeesExactlyHisItems()
    {
        QFETCH(QStringList, codes);
        QFETCH(QStringList, shown);
        TempDatabase t(kUser);
        authorize(t, codes);
        // Gives the item a window, so that it is not disabled for lack of one and its reachability
        // depends on the authorisations alone.
        registerWindow(QStringLiteral("frmConRecPos"), [] { return makeWindow(QStringLiteral("Posição")); });
        MessageRecorder rec;
        mdiMain w;
        w.activate();
        QCOMPARE(rec.texts(), QStringList{});
        QCOMPARE(shownNumberedItems(w), shown);
        QVERIFY(session().HasAuthorizations);
        // Unnumbered items are not authorised by code.
        QVERIFY(w.menuAction(QStringLiteral("mnuSai"))->isVisible());
        QVERIFY(w.isReachable(QStringLiteral("mnuJanCas")));
        // A withheld item opens nothing, even when triggered directly.
        const bool reachable = w.isReachable(QStringLiteral("mnuConRecPos"));
        // The item needs its own code and that of its submenu. The top code 81 is left out of the
        // formula because the one row that holds both also holds 81.
        QCOMPARE(reachable, codes.contains(QStringLiteral("813")) && codes.contains(QStringLiteral("8131")));
        w.menuAction(QStringLiteral("mnuConRecPos"))->trigger();
        QCOMPARE(w.mdiArea()->subWindowList().size(), reachable ? 1 : 0);
    }

    // One statement per activation reads the authorisations, and a change of
    // the rows shows at the next activation.
    void oneStatementPerActivation()
    {
        TempDatabase t(kUser);
        MessageRecorder rec;
        mdiMain w;
        // The log is cleared and switched on after the window is built, so statements run by its
        // construction are not counted.
        StatementLog::clear();
        StatementLog::setEnabled(true);
        w.activate();
        QCOMPARE(StatementLog::count(QStringLiteral("AutorizaMatr")), 1);
        // A fixed number on purpose unlike allNumberedItems(): adding or removing a numbered menu
        // item means changing it here.
        QCOMPARE(shownNumberedItems(w).size(), 99);
        authorize(t, {"82", "821", "8211"});
        // Cleared after the new rows are written, because those inserts name the same table and
        // could be counted as reads.
        StatementLog::clear();
        w.activate();
        QCOMPARE(StatementLog::count(QStringLiteral("AutorizaMatr")), 1);
        QCOMPARE(shownNumberedItems(w), (QStringList{"mnuRel", "mnuRelPag", "mnuRelPagPos"}));
        QCOMPARE(rec.texts(), QStringList{});
    }

    // A failed read withholds every numbered item and says so.
    void failedReadWithholdsNumberedItems()
    {
        TempDatabase t(kUser);
        // Without the table the read itself fails. That must not be taken for a user without rows,
        // who would see the whole menu.
        t.db().execute(QStringLiteral("DROP TABLE AutorizaMatr"));
        MessageRecorder rec;
        mdiMain w;
        w.activate();
        QCOMPARE(rec.count(), 1);
        // Compares the text up to the line break; whatever detail follows it is left open.
        QVERIFY(rec.lastText().startsWith(
            QStringLiteral("Parâmetros não cadastrados corretamente, verifique e corrija antes de prosseguir.\n")));
        QCOMPARE(shownNumberedItems(w), QStringList{});
        QVERIFY(w.isReachable(QStringLiteral("mnuSai")));
        QVERIFY(w.isReachable(QStringLiteral("mnuAjudaAjuda")));
    }

    void captionLocaleAndAccountMask()
    {
        TempDatabase t(kUser);
        t.insert(QStringLiteral("PARAMCONTABIL"), {{"CodigoEmp", "01"}, {"MASCARA", "9.9.99.999"}});
        session().CompanyName = QStringLiteral("Empresa Um Ltda");
        // Starts from the C locale, with its decimal point, so that the comma found below can only
        // have been set after this line.
        QLocale::setDefault(QLocale::c());
        MessageRecorder rec;
        mdiMain w;
        w.activate();
        QCOMPARE(w.windowTitle(), programTitle() + QStringLiteral(" - Versão ") + ProgramVersionText()
                                      + QStringLiteral(" - Empresa Um Ltda"));
        // Checks the form of the version and not its value, so a new release does not break the
        // test: " - Versão 1.2 Rev. 3 - " would match.
        QVERIFY(w.windowTitle().contains(QRegularExpression(QStringLiteral(" - Versão \\d+\\.\\d+ Rev\\. \\d+ - "))));
        QCOMPARE(session().AccountMask, QStringLiteral("9.9.99.999"));
        QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
        QCOMPARE(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1.234,50"));
        QCOMPARE(rec.texts(), QStringList{});
    }

    // The notifications show once: not again when the box's closing re-activates
    // the window, not again while they stay the same, again when they change.
    void notificationsShowWithoutLooping()
    {
        TempDatabase t(kUser);
        t.insert(QStringLiteral("NOTIFICACOES"), {{"Matricula", kUser}, {"NOTIFICACAO", "Fechamento amanhã"}});
        t.insert(QStringLiteral("NOTIFICACOES"), {{"Matricula", kUser}, {"NOTIFICACAO", "Conferir borderô"}});
        t.insert(QStringLiteral("NOTIFICACOES"), {{"Matricula", "OUTRO"}, {"NOTIFICACAO", "Não é para ANA"}});
        mdiMain w;
        QStringList boxes;
        // Like a real box, this one takes the activation away while it is open.
        const MsgHandler previous = setMessageHandler([&](const MsgRequest& r) {
            boxes << r.text;
            QEvent deactivate(QEvent::WindowDeactivate);
            QCoreApplication::sendEvent(&w, &deactivate);
            return MsgAnswer::Ok;
        });
        // sendEvent() delivers at once, so everything the activation does, its box included, is
        // finished when this returns.
        const auto reactivate = [&] {
            QEvent activate(QEvent::WindowActivate);
            QCoreApplication::sendEvent(&w, &activate);
        };
        StatementLog::clear();
        StatementLog::setEnabled(true);
        reactivate();
        // The user's notifications are joined into a single box, one to a line, and the other
        // user's text is not among them.
        QCOMPARE(boxes, QStringList{"Fechamento amanhã\nConferir borderô"});
        StatementLog::clear();
        reactivate();                 // the box closed: no new activation
        // The first activation showed a box, which took the activation away. The next one is
        // therefore the return from that box and must not run a single statement.
        QCOMPARE(StatementLog::count(), 0);
        reactivate();                 // a later activation reads again, shows nothing new
        QCOMPARE(StatementLog::count(QStringLiteral("AutorizaMatr")), 1);
        QCOMPARE(boxes.size(), 1);
        t.insert(QStringLiteral("NOTIFICACOES"), {{"Matricula", kUser}, {"NOTIFICACAO", "Nova"}});
        // The activation before this one showed no box, so this one is not taken for a return from
        // a box: it reads the rows and finds the new text.
        reactivate();
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes.last(), QStringLiteral("Fechamento amanhã\nConferir borderô\nNova"));
        setMessageHandler(previous);
    }

    // An error box of the activation does not come back when it closes.
    void activationErrorDoesNotLoop()
    {
        TempDatabase t(kUser);
        t.db().execute(QStringLiteral("DROP TABLE AutorizaMatr"));
        mdiMain w;
        int boxes = 0;
        const MsgHandler previous = setMessageHandler([&](const MsgRequest&) {
            ++boxes;
            QEvent deactivate(QEvent::WindowDeactivate);
            QCoreApplication::sendEvent(&w, &deactivate);
            return MsgAnswer::Ok;
        });
        // The first round fails to read and shows the box; the second is the activation that its
        // closing brings about. The count must stay at one.
        for (int i = 0; i < 2; ++i) {
            QEvent activate(QEvent::WindowActivate);
            QCoreApplication::sendEvent(&w, &activate);
        }
        QCOMPARE(boxes, 1);
        setMessageHandler(previous);
    }

    // A window opens once and comes forward when asked again; the frame records
    // the window the user works in and arranges when ArrangeScreens is "S".
    void childWindows()
    {
        TempDatabase t(kUser);
        registerWindow(QStringLiteral("frmConRecPos"), [] { return makeWindow(QStringLiteral("Posição Receber")); });
        registerWindow(QStringLiteral("frmConPagPos"), [] { return makeWindow(QStringLiteral("Posição Pagar")); });
        MessageRecorder rec;
        mdiMain w;
        w.show();
        w.activate();
        QAction* rec1 = w.menuAction(QStringLiteral("mnuConRecPos"));
        QVERIFY(rec1->isEnabled());
        QCOMPARE(rec1->toolTip(), rec1->text());  // no "Em construção" hint
        rec1->trigger();
        QWidget* first = w.openedWindow(QStringLiteral("frmConRecPos"));
        QVERIFY(first);
        QCOMPARE(handover().CurrentFormName, QStringLiteral("frmConRecPos"));
        QCOMPARE(handover().CurrentFormCaption, QStringLiteral("Posição Receber"));
        // Opening a window arranges the others only when ArrangeScreens is "S".
        QMdiSubWindow* firstFrame = w.mdiArea()->subWindowList().first();
        const QPoint moved(200, 150);
        // A place of the test's own choosing, so that the position tells whether the windows were
        // arranged: unchanged with "N", different with "S".
        firstFrame->move(moved);
        session().ArrangeScreens = QStringLiteral("N");
        w.menuAction(QStringLiteral("mnuConPagPos"))->trigger();
        QCOMPARE(handover().CurrentFormName, QStringLiteral("frmConPagPos"));
        QCOMPARE(w.mdiArea()->subWindowList().size(), 2);
        QCOMPARE(firstFrame->pos(), moved);
        // The second window is closed so that the next trigger really opens it again. Arranging is
        // tied to opening, not to bringing an open window forward.
        w.openedWindow(QStringLiteral("frmConPagPos"))->close();
        // No event loop is running here, so deletions put off until later have to be carried out
        // by hand. The second call then delivers the events still waiting.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents();
        session().ArrangeScreens = QStringLiteral("S");
        w.menuAction(QStringLiteral("mnuConPagPos"))->trigger();
        QVERIFY(firstFrame->pos() != moved);
        QCOMPARE(w.mdiArea()->subWindowList().size(), 2);
        // The window is already open: the number of frames stays at two and the same widget comes
        // back to the front.
        rec1->trigger();
        QCOMPARE(w.mdiArea()->subWindowList().size(), 2);
        QCOMPARE(w.openedWindow(QStringLiteral("frmConRecPos")), first);
        QCOMPARE(w.mdiArea()->activeSubWindow()->widget(), first);
        QCOMPARE(handover().CurrentFormName, QStringLiteral("frmConRecPos"));
        // The window menu lists the open windows.
        QMenu* windows = w.findChild<QMenu*>(QStringLiteral("mnuJanela"));
        // The signal is sent by hand because the menu is never opened on screen, and the list of
        // windows is expected to be up to date when it is about to show.
        emit windows->aboutToShow();
        QStringList listed;
        for (QAction* a : windows->actions())
            if (a->isCheckable())
                listed << a->text();
        QCOMPARE(listed.size(), 2);
        // A window that closes itself leaves the frame; opening it again makes a new one.
        first->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents();
        // From here on `first` points to a deleted widget and must not be used; the window is
        // looked up by its name instead.
        QCOMPARE(w.openedWindow(QStringLiteral("frmConRecPos")), nullptr);
        QCOMPARE(w.mdiArea()->subWindowList().size(), 1);
        rec1->trigger();
        QCOMPARE(w.mdiArea()->subWindowList().size(), 2);
        // "&Sair" closes the children, the frame and the other windows of the run.
        QPointer<QWidget> signIn = new QWidget;
        signIn->setAttribute(Qt::WA_DeleteOnClose);
        w.menuAction(QStringLiteral("mnuSai"))->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w.isVisible());
        QVERIFY(!signIn);
        // The main window lives on the stack, so it is merely hidden after the exit and its child
        // area can still be asked.
        QCOMPARE(w.mdiArea()->subWindowList().size(), 0);
        QCOMPARE(rec.texts(), QStringList{});
    }

    // The calculator and the suite's menu program start from the settings with
    // argument lists; a failed start shows its message.
    void externalPrograms_data()
    {
        // An empty `configured` stands for no setting, and `program` is then the default to be
        // started. `failure` is the message expected when the start does not succeed.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("failure");
        const QString calcFailure = QStringLiteral("Erro na Instalação do Aplicativo");
        const QString menuFailure =
            QStringLiteral("Função não está instalada corretamente, verifique e corrija antes de tentar novamente");
        // What the menu program is given: a fixed word, the user, the company and the connection
        // file. The last three must agree with the session that externalPrograms() sets up.
        const QStringList back{"ChamadaModulo", "ANA", "07", "EMPRESA.INI"};
        QTest::newRow("calculator default") << "mnuCalculadora" << "Programas/Calculadora" << ""
                                            << "gnome-calculator" << QStringList{} << calcFailure;
        QTest::newRow("calculator set") << "mnuCalculadora" << "Programas/Calculadora" << "/opt/calc/bin/calc"
                                        << "/opt/calc/bin/calc" << QStringList{} << calcFailure;
        QTest::newRow("menu default") << "mnuVolta" << "Programas/MenuPrincipal" << ""
                                      << QDir(m_dir.path()).filePath("VOVU") << back << menuFailure;
        QTest::newRow("menu set") << "mnuVolta" << "Programas/MenuPrincipal" << "/opt/suite/menu"
                                  << "/opt/suite/menu" << back << menuFailure;
    }
    void externalPrograms()
    {
        QFETCH(QString, item);
        QFETCH(QString, key);
        QFETCH(QString, configured);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, failure);
        TempDatabase t(kUser, QStringLiteral("07"));
        session().ConnectionFile = QStringLiteral("EMPRESA.INI");
        ProgramSettings::setValue(QStringLiteral("Pastas/Programa"), m_dir.path());
        // Written only when the row has a value, so the default rows run with the key absent and
        // not merely empty.
        if (!configured.isEmpty())
            ProgramSettings::setValue(key, configured);
        MessageRecorder rec;
        mdiMain w;
        w.activate();
        // One main window goes through both outcomes. The launch recorder is new in each round, so
        // one launch is expected each time. The message recorder spans both, so the successful
        // start must leave it empty for the second comparison to hold.
        for (bool ok : {true, false}) {
            LaunchRecorder launches;
            launches.setResult(ok);
            w.menuAction(item)->trigger();
            QCOMPARE(launches.launches().size(), 1);
            const LaunchRequest& r = launches.launches().first();
            QCOMPARE(r.kind, LaunchRequest::Program);
            QCOMPARE(r.program, program);
            QCOMPARE(r.arguments, arguments);
            QCOMPARE(rec.texts(), ok ? QStringList{} : QStringList{failure});
        }
    }

    void helpOpensTheProgramsDocument()
    {
        TempDatabase t(kUser);
        ProgramSettings::setValue(QStringLiteral("Pastas/Programa"), m_dir.path());
        // The folder and an empty file are enough, as the launch is recorded and the content is
        // not looked at.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("HELP")));
        QFile doc(m_dir.filePath(QStringLiteral("HELP/VovUCon.PDF")));
        QVERIFY(doc.open(QIODevice::WriteOnly));
        doc.close();
        MessageRecorder rec;
        LaunchRecorder launches;
        mdiMain w;
        w.activate();
        w.menuAction(QStringLiteral("mnuAjudaAjuda"))->trigger();
        QCOMPARE(launches.launches().size(), 1);
        // The help is handed over as a document to be opened, unlike the calculator and the menu,
        // which are started as programs with arguments.
        QCOMPARE(launches.launches().first().kind, LaunchRequest::Document);
        QCOMPARE(launches.launches().first().program, QFileInfo(doc).absoluteFilePath());
        QCOMPARE(rec.texts(), QStringList{});
    }
};

QTEST_MAIN(tst_mainwindow)
#include "tst_mainwindow.moc"
