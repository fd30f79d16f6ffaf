// The frame of a print run: the orientation question, pages, the end of the
// document, the stop key, failures, one run at a time; the folder and file checks.
#include "services/ModCMDFoc.h"
#include "services/ModSistemaPrint.h"
#include "services/ProgramSettings.h"
#include "support/MessageRecorder.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace fin;
using fin::test::MessageRecorder;

namespace {
// Expected when the printer is set to portrait and the report needs landscape. The test compares
// the whole text, so accents and line breaks must match the box exactly.
const QString kPortraitAsked = "A impressora esta configurada para imprimir no modo retrato.\n"
                               "No entanto é necessário imprimir este relatorio no modo paisagem.\n"
                               "Deseja prosseguir?";
// The opposite case, landscape printer and portrait report. The wording differs in one more place:
// the other orientation is "possível" here, not "necessário".
const QString kLandscapeAsked = "A impressora esta configurada para imprimir no modo paisagem.\n"
                                "No entanto é possível imprimir este relatorio no modo retrato.\n"
                                "Deseja prosseguir?";
}

// A run goes through CheckPrinterOrientation(), then StartPrintPage(), which makes
// CurrentPrintJob() available, then EndPrint(); the printed pages are read back from
// PrintJob::lastRecording(). The run and the settings are shared by the whole process, not held by
// the test object, so init() and cleanup() bring them to a known state around each test.
class TestPrinting : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Qt Test calls this before each test function and again before each data row, so a row may
    // change the settings without affecting the next.
    void init()
    {
        // The path is set first, so that the removal and the writes below reach the temporary file
        // and not the settings in use before.
        ProgramSettings::setFilePath(m_dir.filePath("settings.ini"));
        QFile::remove(ProgramSettings::filePath());
        // With this destination the printed lines can be read back from PrintJob::lastRecording().
        // Tests of the PDF output replace the value.
        ProgramSettings::setValue("Impressao/Destino", "registro");
        ProgramSettings::setValue("Impressao/Orientacao", "retrato");
    }

    void cleanup()
    {
        // A failed QVERIFY returns from the test at once and can leave its run open. Without this
        // call the next test's orientation check would be refused. It must also work when no run
        // is open, the usual case here.
        AbortPrint();
        QVERIFY(!PrintRunning());
    }

    // An empty "asked" column means that no box may appear. The answer column is filled in those
    // rows too, because the recorder is given an answer in each row.
    void orientationCheck_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<bool>("landscapeReport");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("goesOn");
        // The answers travel through the table as int; orientationCheck() casts them back to
        // MsgAnswer.
        const int yes = int(MsgAnswer::Yes), no = int(MsgAnswer::No);
        QTest::newRow("portrait, portrait") << "retrato" << false << yes << QString() << true;
        // "No" is prepared here although nothing is asked: the run must go on because the
        // orientations agree, not because of an answer.
        QTest::newRow("landscape, landscape") << "paisagem" << true << no << QString() << true;
        QTest::newRow("portrait, landscape, yes") << "retrato" << true << yes << kPortraitAsked << true;
        QTest::newRow("portrait, landscape, no") << "retrato" << true << no << kPortraitAsked << false;
        QTest::newRow("landscape, portrait, yes") << "paisagem" << false << yes << kLandscapeAsked << true;
        // The capital P is intended: the setting must be understood whatever its case, so this row
        // behaves like the one above.
        QTest::newRow("landscape, portrait, no") << "Paisagem" << false << no << kLandscapeAsked << false;
    }

    void orientationCheck()
    {
        QFETCH(QString, printer);
        QFETCH(bool, landscapeReport);
        QFETCH(int, answer);
        QFETCH(QString, asked);
        QFETCH(bool, goesOn);
        ProgramSettings::setValue("Impressao/Orientacao", printer);
        const auto needed = landscapeReport ? PageOrientation::Landscape : PageOrientation::Portrait;

        // The recorder has to exist before the check, since it supplies the answer and keeps the
        // title, text and buttons of the box.
        MessageRecorder boxes;
        boxes.answer(MsgAnswer(answer));
        QCOMPARE(CheckPrinterOrientation(needed, "teste"), goesOn);
        if (asked.isEmpty()) {
            QCOMPARE(boxes.count(), 0);
        } else {
            QCOMPARE(boxes.count(), 1);
            QCOMPARE(boxes.requests()[0].text, asked);
            QCOMPARE(boxes.requests()[0].title, QString("ATENÇÃO!"));
            QVERIFY(boxes.requests()[0].yesNo);
        }
        // A passed check does not open the run yet; PrintRunning() turns true with
        // StartPrintPage(). This holds for accepted and declined rows alike.
        QVERIFY(!PrintRunning());
        if (!goesOn)
            return;
        // The run prints in the orientation the report needs.
        QVERIFY(StartPrintPage(nullptr));
        // With the printer on "retrato", a landscape report and the answer "Yes", the job must be
        // landscape: the report's need wins over the printer's setting.
        QCOMPARE(CurrentPrintJob()->orientation(), needed);
        QVERIFY(EndPrint());
    }

    void declinedRunPrintsNothing()
    {
        // A job made outside a run leaves a one-line page as the last recording. Finding
        // "anterior" again below proves that the declined run did not even start an empty
        // document.
        PrintJob::createRecorder(PageOrientation::Portrait)->printLine("anterior");
        MessageRecorder boxes;
        boxes.answer(MsgAnswer::No);
        QVERIFY(!CheckPrinterOrientation(PageOrientation::Landscape));
        QVERIFY(!PrintRunning());
        QVERIFY(CurrentPrintJob() == nullptr);
        QCOMPARE(PrintJob::lastRecording(), PrintJob::RecordedPages({{"anterior"}}));
        // The next run starts afresh.
        QVERIFY(CheckPrinterOrientation(PageOrientation::Portrait));
        // The count is still 1, from the declined question: the second check finds portrait on
        // both sides and shows no box.
        QCOMPARE(boxes.count(), 1);
    }

    void onePageRun()
    {
        QWidget window;
        QVERIFY(CheckPrinterOrientation(PageOrientation::Portrait, "frmTeste"));
        QVERIFY(!PrintRunning());
        // The window given here gets the wait pointer for the length of the run; EndPrint() must
        // give it back its normal one.
        QVERIFY(StartPrintPage(&window));
        QVERIFY(PrintRunning());
        QCOMPARE(window.cursor().shape(), Qt::WaitCursor);
        // The job is fetched after StartPrintPage(), because CurrentPrintJob() is null while no
        // run is open.
        PrintJob* job = CurrentPrintJob();
        QCOMPARE(job->pageNumber(), 1);
        job->printLine("EMPRESA");
        job->printLine("T O T A L   G E R A L");
        QVERIFY(EndPrint());
        QVERIFY(!PrintRunning());
        QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
        // The outer list holds the pages and the inner one the lines of a page, so this is one
        // page with two lines.
        QCOMPARE(PrintJob::lastRecording(), PrintJob::RecordedPages({{"EMPRESA", "T O T A L   G E R A L"}}));
    }

    void pagesOfARun()
    {
        QVERIFY(CheckPrinterOrientation(PageOrientation::Portrait));
        // The first StartPrintPage() opens the document on page 1; the later calls in the same run
        // only move to a new page. Three calls therefore give pages 1, 2 and 3, each with its line
        // counter back at 0.
        for (int page = 1; page <= 3; ++page) {
            QVERIFY(StartPrintPage(nullptr));
            QCOMPARE(CurrentPrintJob()->pageNumber(), page);
            QCOMPARE(CurrentPrintJob()->currentLine(), 0);
            CurrentPrintJob()->printLine(QString("PÁGINA : %1").arg(page));
        }
        QVERIFY(EndPrint());
        const auto pages = PrintJob::lastRecording();
        QCOMPARE(pages.size(), 3);
        QCOMPARE(pages[2], QStringList({"PÁGINA : 3"}));
    }

    // The page header of both layouts: the page and the date at the right
    // margin ("PÁGINA : 1" on the screens, "PÁGINA :2" on the viewers), the
    // blank lines around the parameter lines, the headings as they stand.
    void pageHeaderLayouts()
    {
        // This job is used directly, outside a run, so it needs neither the orientation check nor
        // StartPrintPage(), and it is closed with its own end().
        auto job = PrintJob::createRecorder(PageOrientation::Portrait);
        const int width = job->columnsPerLine();
        // Builds the expected line with the right text ending in the last column. With a width of
        // 80, "PÁGINA : 1" takes 10 characters, so the left text is padded to 70.
        const auto line = [width](const QString& left, const QString& right) {
            return left.leftJustified(width - int(right.size()), u' ') + right;
        };
        // The 30 seconds must not show: the expected header has 14:07.
        const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 30));
        // The last two lists are the parameter lines and the column headings. One blank line goes
        // before the parameters and one after them.
        PrintPageHeader(*job, {"EMPRESA X", "RELAÇÃO", when, {"UNIDADE DE: A ATÉ B"}, {"DOC   VALOR"}});
        job->newPage();
        // Without parameter lines both blank lines stay, so the heading follows two blanks and the
        // page has five lines instead of six.
        PrintPageHeader(*job, {"EMPRESA X", "RELAÇÃO", when, {}, {"DOC   VALOR"}});
        job->newPage();
        // The viewer layout puts one blank line before the headings and one after them, so "linha"
        // is the seventh line. It also drops the space after the colon in the page and date texts.
        PrintPageHeader(*job, {"CONSTITULOS - EMPRESA X", "CONSULTA", when, {}, {"H1", "H2"}, PageHeaderLayout::Viewer});
        job->printLine("linha");
        QVERIFY(job->end());
        const auto pages = PrintJob::lastRecording();
        QCOMPARE(pages.size(), 3);
        QCOMPARE(pages[0], QStringList({line("EMPRESA X", "PÁGINA : 1"), line("RELAÇÃO", "DATA : 05/03/2024 14:07"), "",
                                        "UNIDADE DE: A ATÉ B", "", "DOC   VALOR"}));
        QCOMPARE(pages[1], QStringList({line("EMPRESA X", "PÁGINA : 2"), line("RELAÇÃO", "DATA : 05/03/2024 14:07"), "",
                                        "", "DOC   VALOR"}));
        QCOMPARE(pages[2], QStringList({line("CONSTITULOS - EMPRESA X", "PÁGINA :3"),
                                        line("CONSULTA", "DATA :05/03/2024 14:07"), "", "H1", "H2", "", "linha"}));
    }

    void oneRunAtATime()
    {
        QVERIFY(CheckPrinterOrientation(PageOrientation::Portrait));
        QVERIFY(StartPrintPage(nullptr));
        PrintJob* first = CurrentPrintJob();
        MessageRecorder boxes;
        // The orientation matches, so the refusal comes from the open run alone. The box is a
        // notice about the running print, not the orientation question.
        QVERIFY(!CheckPrinterOrientation(PageOrientation::Portrait));
        QCOMPARE(boxes.texts(), QStringList({"Favor esperar finalizar a impressão em execução para requerer outra."}));
        QCOMPARE(CurrentPrintJob(), first);     // the running run goes on
        QVERIFY(EndPrint());
    }

    void stopKey()
    {
        QWidget window;
        QVERIFY(!PrintStopRequested());             // no run
        QVERIFY(CheckPrinterOrientation(PageOrientation::Portrait));
        QVERIFY(StartPrintPage(&window));
        QVERIFY(!PrintStopRequested());
        // The event queue owns a posted event, so it is not deleted here. Nothing in the test
        // delivers it either: PrintStopRequested() has to let the events through itself to see the
        // key.
        QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
        QVERIFY(!PrintStopRequested());
        QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        QVERIFY(PrintStopRequested());
        // A stop request does not close the run. The printing loop can still write its closing
        // line and has to call EndPrint() as usual.
        CurrentPrintJob()->printLine("RELATÓRIO FOI INTERROMPIDO PELO USUÁRIO ANTES DO TÉRMINO NORMAL");
        QVERIFY(EndPrint());
        QCOMPARE(PrintJob::lastRecording().last().last(),
                 QString("RELATÓRIO FOI INTERROMPIDO PELO USUÁRIO ANTES DO TÉRMINO NORMAL"));

        // The next run starts without the stop; Esc after a run is nobody's.
        QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        // Delivers the Esc while no run is open. Left in the queue, it would reach the next run
        // and stop it at its first look.
        QCoreApplication::processEvents();
        QVERIFY(CheckPrinterOrientation(PageOrientation::Portrait));
        QVERIFY(StartPrintPage(&window));
        QVERIFY(!PrintStopRequested());
        // A stop can also be asked for from code, with no key event, and is reported in the same
        // way.
        RequestPrintStop();
        QVERIFY(PrintStopRequested());
        QVERIFY(EndPrint());
    }

    void guardEndsAnAbandonedRun()
    {
        QWidget window;
        {
            // Declared before the check, so its destructor runs however the block is left. The
            // block has no EndPrint(): the guard alone must close the run and restore the pointer.
            PrintRunGuard guard;
            QVERIFY(CheckPrinterOrientation(PageOrientation::Portrait));
            QVERIFY(StartPrintPage(&window));
            CurrentPrintJob()->printLine("meio");
        }   // an error left the run here
        QVERIFY(!PrintRunning());
        QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
        // A run still open would make this check fail, as in oneRunAtATime().
        QVERIFY(CheckPrinterOrientation(PageOrientation::Portrait));
    }

    void pdfRun()
    {
        ProgramSettings::setValue("Impressao/Destino", "pdf");
        // The test does not create this folder; the run has to do it.
        ProgramSettings::setValue("Impressao/PastaPdf", m_dir.filePath("pdf"));
        QVERIFY(CheckPrinterOrientation(PageOrientation::Portrait, "frmConRecPos"));
        QVERIFY(StartPrintPage(nullptr));
        QCOMPARE(CurrentPrintJob()->destination(), PrintJob::Destination::Pdf);
        CurrentPrintJob()->printLine("T O T A L   G E R A L");
        QVERIFY(EndPrint());
        const QString path = PrintJob::lastOutputPath();
        // The name given to the check starts the file name, followed by a space. What comes after
        // it varies, so the finished path is asked from PrintJob.
        QVERIFY(path.startsWith(m_dir.filePath("pdf/frmConRecPos ")));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A PDF file begins with these four bytes, which shows that EndPrint() left a real
        // document on disk and not just an open job.
        QVERIFY(f.read(4) == "%PDF");
    }

    // The status line follows the run: the page being printed, then where the
    // document went. A run that fails or is abandoned leaves no page text behind.
    void statusLine()
    {
        // With interval 0 each poll looks at the events at once, so no text waits for a timer. The
        // call returns the previous interval, which is put back at the end because it outlives
        // this test.
        const int interval = SetPrintPollInterval(0);
        QWidget window;
        auto* status = new QLabel(&window);
        // The run is given only the window, so the status label is found by this object name.
        status->setObjectName(QString::fromUtf8(kHintLineName));

        QVERIFY(CheckPrinterOrientation(PageOrientation::Portrait, "RELATÓRIO"));
        QVERIFY(StartPrintPage(&window));
        QCOMPARE(status->text(), QString("Imprimindo página 1"));
        PrintJob* job = CurrentPrintJob();
        // The run opens on page 1 and each turn adds one, so 1001 turns end on page 1002. The
        // count goes past 999 to show the thousands point in "1.002".
        for (int page = 1; page <= 1001; ++page) {
            job->printLine("linha");
            job->newPage();
            QVERIFY(!PollPrintRun());
        }
        QCOMPARE(job->pageNumber(), 1002);
        QCOMPARE(status->text(), QString("Imprimindo página 1.002"));
        QVERIFY(EndPrint());
        QCOMPARE(status->text(), QString("Relatório impresso: 1.002 páginas"));

        QVERIFY(CheckPrinterOrientation(PageOrientation::Portrait));
        QVERIFY(StartPrintPage(&window));
        QVERIFY(EndPrint());
        // The page counts although nothing was printed on it, and the text uses the singular.
        QCOMPARE(status->text(), QString("Relatório impresso: 1 página"));

        ProgramSettings::setValue("Impressao/Destino", "pdf");
        ProgramSettings::setValue("Impressao/PastaPdf", m_dir.filePath("pdf"));
        QVERIFY(CheckPrinterOrientation(PageOrientation::Portrait));
        // The name may still be set between the check and the first page. StartPrintPage() opens
        // the file under it, so the later name changes nothing.
        SetPrintReportName("POSIÇÃO DE CONTAS A RECEBER");
        QVERIFY(StartPrintPage(&window));
        SetPrintReportName("tarde demais");      // the file is open already
        QVERIFY(EndPrint());
        const QString path = PrintJob::lastOutputPath();
        QVERIFY2(QFileInfo(path).fileName().startsWith("POSIÇÃO DE CONTAS A RECEBER 20"), qPrintable(path));
        QCOMPARE(status->text(), "Arquivo PDF gravado em " + path);

        ProgramSettings::setValue("Impressao/Destino", "registro");
        {
            // The label still shows the PDF path from the run before. An abandoned run must leave
            // it empty, with neither that path nor the page text.
            PrintRunGuard guard;
            QVERIFY(CheckPrinterOrientation(PageOrientation::Portrait));
            QVERIFY(StartPrintPage(&window));
        }
        QCOMPARE(status->text(), QString());
        SetPrintPollInterval(interval);
    }

    // The loop's poll lets events through only once per interval, but a stop
    // already asked for is seen at every call.
    void pollInterval()
    {
        // Holds only if earlier tests put back the interval they changed, as statusLine() does.
        QCOMPARE(PrintPollInterval(), 100);
        // Far longer than the test takes, so no poll in this run gets to the events.
        const int interval = SetPrintPollInterval(3600 * 1000);
        QWidget window;
        QVERIFY(CheckPrinterOrientation(PageOrientation::Portrait));
        QVERIFY(StartPrintPage(&window));
        QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        QVERIFY(!PollPrintRun());               // the key waits for the next look
        // Sets the request directly, without an event, so the next poll reports it although the
        // interval has not passed.
        RequestPrintStop();
        QVERIFY(PollPrintRun());
        QVERIFY(EndPrint());
        QCoreApplication::processEvents();      // the key reaches nobody after the run

        // Now each poll lets the events through: the first finds nothing, and the second finds the
        // Esc posted just before it.
        SetPrintPollInterval(0);
        QVERIFY(CheckPrinterOrientation(PageOrientation::Portrait));
        QVERIFY(StartPrintPage(&window));
        QVERIFY(!PollPrintRun());
        QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        QVERIFY(PollPrintRun());
        QVERIFY(EndPrint());
        SetPrintPollInterval(interval);
    }

    // While the loop of a window prints, neither it nor a window holding it
    // closes; a message box shown meanwhile keeps its own Esc.
    void runWindowStaysOpen()
    {
        QWidget frame;
        // The run is given this inner widget, which makes the frame the window holding it. Both
        // must refuse to close, while the unrelated window still closes during the run.
        auto* window = new QWidget(&frame);
        QWidget other;
        frame.show();
        other.show();
        QVERIFY(CheckPrinterOrientation(PageOrientation::Portrait));
        QVERIFY(StartPrintPage(window));
        QVERIFY(!window->close());
        QVERIFY(!frame.close());
        QVERIFY(frame.isVisible());
        QVERIFY(other.close());

        QDialog box;
        box.setModal(true);
        // show() returns at once, unlike exec(), so the test can go on to post the key.
        box.show();
        QCoreApplication::postEvent(&box, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        // This call delivers the Esc. QDialog closes on it, and it must not also count as a stop
        // of the run.
        QVERIFY(!PrintStopRequested());
        QVERIFY(!box.isVisible());              // Esc closed the box
        QVERIFY(EndPrint());
        // The refusal ends with the run: the same frame closes now.
        QVERIFY(frame.close());
    }

    void failedStart()
    {
        // A plain file takes the place of a folder. "ocupado/sub" cannot be created below it, so
        // the PDF job cannot open its output.
        QFile blocker(m_dir.filePath("ocupado"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        ProgramSettings::setValue("Impressao/Destino", "pdf");
        ProgramSettings::setValue("Impressao/PastaPdf", m_dir.filePath("ocupado/sub"));
        QWidget window;
        // The check still passes, since the output is opened by StartPrintPage(). That is where
        // the failure shows.
        QVERIFY(CheckPrinterOrientation(PageOrientation::Portrait));
        QVERIFY(!StartPrintPage(&window));
        QVERIFY(!PrintRunning());
        // The failed start must undo its own changes: no open run and no wait pointer left, with
        // the reason kept in LastPrintError().
        QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
        const ErrorInfo error = LastPrintError();
        QVERIFY(!error.description.isEmpty());
        QCOMPARE(error.source, QString("ModSistema"));
        // No run is left half open: the next one starts normally.
        ProgramSettings::setValue("Impressao/Destino", "registro");
        QVERIFY(CheckPrinterOrientation(PageOrientation::Portrait));
        QVERIFY(StartPrintPage(&window));
        QVERIFY(EndPrint());
    }

    void existence_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("directory");
        QTest::addColumn<bool>("file");
        QDir(m_dir.path()).mkpath("anexos");
        QFile f(m_dir.filePath("anexos/logo.bmp"));
        // Opening for writing is enough to create the file; it stays empty, and an empty file
        // counts as existing.
        f.open(QIODevice::WriteOnly);
        f.close();
        QTest::newRow("folder") << m_dir.filePath("anexos") << true << false;
        // A trailing slash does not keep a folder from being found.
        QTest::newRow("folder/") << m_dir.filePath("anexos/") << true << false;
        QTest::newRow("file") << m_dir.filePath("anexos/logo.bmp") << false << true;
        QTest::newRow("missing") << m_dir.filePath("nada/logo.bmp") << false << false;
        QTest::newRow("empty") << QString() << false << false;
        QTest::newRow("blank") << "   " << false << false;
    }

    void existence()
    {
        QFETCH(QString, path);
        QFETCH(bool, directory);
        QFETCH(bool, file);
        // Both functions get the same path: a folder must not pass as a file, nor a file as a
        // folder, and empty or blank text is neither.
        QCOMPARE(DirectoryExists(path), directory);
        QCOMPARE(FileExists(path), file);
    }
};

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
