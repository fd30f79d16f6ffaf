// The print job: text laid out by line and column, page breaks, orientation,
// pictures, the PDF backend and the choice of backend.
#include "platform/PrintJob.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace fin;

// Most tests use the recorder, which keeps each page as a list of lines that can be read after
// end(). The last recording, the last output path, recorder mode and the factory override belong
// to PrintJob itself, not to a job, so they outlive the job that a test creates.
class TestPrintJob : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and data row, also after a failure.
    // createBySettings leaves recorder mode on and a factory that refers to its local variables;
    // without this reset, later create() calls would get the wrong backend or run a lambda whose
    // variables are gone.
    void cleanup()
    {
        PrintJob::setRecorderMode(false);
        PrintJob::setFactoryOverride({});
    }

    // Lines and columns count from 0, and text is placed into the line at the current column
    // instead of being appended to it.
    void textAtColumns()
    {
        auto job = PrintJob::createRecorder(PageOrientation::Portrait);
        QVERIFY(job->isActive());
        job->printAt(0, "ABC");
        job->printAt(10, "XYZ");
        // Three characters from column 10 leave the cursor on 13.
        QCOMPARE(job->currentColumn(), 13);
        job->newLine();
        job->print("DEF");
        job->print("GHI");
        // The line holds DEFGHI, so two characters from column 2 replace F and G and give DEzzHI.
        job->tab(2);
        job->print("zz");           // overwrites what the line holds there
        job->newLine(3);            // blank lines stay as empty lines
        // The column given is the one after the text: 99 takes columns 18 and 19. Without a column
        // the text ends at the right edge of the line.
        job->printRight("99", 20);
        job->printRight("FIM");
        QCOMPARE(job->currentLine(), 4);
        QVERIFY(job->end());

        const auto pages = PrintJob::lastRecording();
        QCOMPARE(pages.size(), 1);
        // The filler makes the line exactly full: 18 blanks and 99 take 20 columns, FIM takes 3,
        // and the remaining columns minus 23 are blank.
        const QString last = QString(18, ' ') + "99" + QString(job->columnsPerLine() - 23, ' ') + "FIM";
        QCOMPARE(pages[0], QStringList({"ABC       XYZ", "DEzzHI", "", "", last}));
    }

    // A page break waits for text that needs it. A report that exactly fills its last page
    // therefore gets no empty page after it.
    void pageBreaks()
    {
        auto job = PrintJob::createRecorder(PageOrientation::Portrait);
        const int perPage = job->linesPerPage();
        for (int i = 0; i < perPage; ++i)
            job->printLine(QString::number(i));
        // The last printLine has moved past the bottom line, yet the job is still on page 1 with
        // no lines left.
        QCOMPARE(job->pageNumber(), 1);
        QCOMPARE(job->linesLeft(), 0);
        // The next line does not fit: it starts page 2 on its first line.
        job->printAt(5, "next");
        QCOMPARE(job->pageNumber(), 2);
        QCOMPARE(job->currentLine(), 0);
        job->newPage();
        job->printLine("third");
        QVERIFY(job->end());

        const auto pages = PrintJob::lastRecording();
        QCOMPARE(pages.size(), 3);
        QCOMPARE(pages[0].size(), perPage);
        QCOMPARE(pages[0].last(), QString::number(perPage - 1));
        QCOMPARE(pages[1], QStringList({"     next"}));
        QCOMPARE(pages[2], QStringList({"third"}));
    }

    // Cell counts come from the page and font sizes, so the tests compare them with each other or
    // with a minimum instead of exact numbers.
    void geometry()
    {
        auto portrait = PrintJob::createRecorder(PageOrientation::Portrait);
        auto landscape = PrintJob::createRecorder(PageOrientation::Landscape);
        QCOMPARE(landscape->orientation(), PageOrientation::Landscape);
        QVERIFY(landscape->columnsPerLine() > portrait->columnsPerLine());
        QVERIFY(landscape->linesPerPage() < portrait->linesPerPage());
        // The widest headings of the landscape reports hold 161 characters.
        QVERIFY(landscape->columnsPerLine() >= 161);
        QVERIFY(portrait->columnsPerLine() >= 100);

        // A font twice as large gives half the cells, counted from then on.
        const int columns = portrait->columnsPerLine();
        const int lines = portrait->linesPerPage();
        portrait->setFont(PrintJob::DefaultFontSize * 2, true);
        // Whole cells are counted and the half is an integer division, so rounding may put the two
        // one cell apart.
        QVERIFY(qAbs(portrait->columnsPerLine() - columns / 2) <= 1);
        QVERIFY(qAbs(portrait->linesPerPage() - lines / 2) <= 1);
        QVERIFY(portrait->fontBold());
    }

    // A picture takes up lines like text does: the next line printed goes below it, and the
    // recorder writes one marker with its pixel size on the line where it starts.
    void pictures()
    {
        QImage image(400, 200, QImage::Format_RGB32);
        image.fill(Qt::blue);

        auto job = PrintJob::createRecorder(PageOrientation::Landscape);
        job->printLine("CABEÇALHO");
        job->drawImage(image, 10, 40);
        QCOMPARE(job->currentLine(), 11);
        job->printLine("depois");
        // A full-page picture below what is left of the page fills it.
        job->drawImage(image);
        // Without a height the picture is limited to the lines left, so it neither starts a page
        // nor runs past the bottom.
        QCOMPARE(job->pageNumber(), 1);
        QVERIFY(job->linesLeft() >= 0);
        QVERIFY(job->end());

        const auto pages = PrintJob::lastRecording();
        QCOMPARE(pages.size(), 1);
        QCOMPARE(pages[0][1], QString("[IMAGEM 400x200]"));
        QCOMPARE(pages[0][11], QString("depois"));
        QCOMPARE(pages[0][12], QString("[IMAGEM 400x200]"));

        // Near the bottom, a picture gets a page of its own.
        auto late = PrintJob::createRecorder(PageOrientation::Portrait);
        // Only two lines are left here, too few for either picture below, so each moves to a new
        // page even when it asks for no height.
        late->setLine(late->linesPerPage() - 2);
        late->drawImage(image);
        QCOMPARE(late->pageNumber(), 2);
        late->setLine(late->linesPerPage() - 2);
        late->drawImage(image, 5);
        QCOMPARE(late->pageNumber(), 3);
        QCOMPARE(late->currentLine(), 5);
    }

    // end() succeeds once. Later text is dropped, a second end() returns false with an error text,
    // and the recording keeps what the first one stored.
    void endedJobPrintsNothing()
    {
        auto job = PrintJob::createRecorder(PageOrientation::Portrait);
        job->printLine("um");
        QVERIFY(job->end());
        job->printLine("dois");
        QVERIFY(!job->end());
        QVERIFY(!job->errorString().isEmpty());
        QCOMPARE(PrintJob::lastRecording(), PrintJob::RecordedPages({{"um"}}));
    }

    // The file is read only after end(), which completes it.
    void pdfFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("sub/relatorio.pdf");     // the folder is made
        auto job = PrintJob::createPdf(path, PageOrientation::Landscape);
        QVERIFY2(job->isActive(), qPrintable(job->errorString()));
        QCOMPARE(job->destination(), PrintJob::Destination::Pdf);
        QVERIFY(job->fontFamily() == "Liberation Mono" || job->fontFamily() == "Courier New");

        // The recorder's page is the PDF's page.
        auto recorder = PrintJob::createRecorder(PageOrientation::Landscape);
        // Layout checked with the recorder holds for the PDF only as long as both count the same
        // lines and columns.
        QCOMPARE(job->linesPerPage(), recorder->linesPerPage());
        QCOMPARE(job->columnsPerLine(), recorder->columnsPerLine());

        job->printLine("EMPRESA DEMONSTRAÇÃO                PÁGINA :    1");
        // Starts three columns before the end, so FIM fills the last ones without passing the
        // edge.
        job->printAt(job->columnsPerLine() - 3, "FIM");
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(Qt::red);
        job->newPage();
        job->drawImage(image);
        QVERIFY(job->end());
        QCOMPARE(PrintJob::lastOutputPath(), QFileInfo(path).absoluteFilePath());

        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray content = f.readAll();
        QVERIFY(content.startsWith("%PDF"));
        // Counts page objects by the character after the name; a plain search for /Type /Page
        // would also find the /Type /Pages tree. One text page and one picture page make 2.
        QCOMPARE(content.count("/Type /Page\n") + content.count("/Type /Page "), 2);
    }

    // An aborted job leaves no half-written file behind, and end() reports false afterwards, so a
    // caller cannot take it for a finished one.
    void pdfAbortRemovesFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("parcial.pdf");
        auto job = PrintJob::createPdf(path, PageOrientation::Portrait);
        job->printLine("linha");
        job->abort();
        QVERIFY(!job->isActive());
        QVERIFY(!QFile::exists(path));
        QVERIFY(!job->end());
    }

    void pdfUnwritable()
    {
        QTemporaryDir dir;
        // A plain file stands where the folder would have to be. That fails for every user, while
        // a read-only folder could still be written by an administrator.
        QFile blocker(dir.filePath("arquivo"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        auto job = PrintJob::createPdf(dir.filePath("arquivo/x.pdf"), PageOrientation::Portrait);
        QVERIFY(!job->isActive());
        QVERIFY(!job->errorString().isEmpty());
        job->printLine("nada");       // harmless
        QVERIFY(!job->end());
    }

    void noDefaultPrinter()
    {
        // The outcome depends on the machine, so the test is skipped where a default printer
        // exists.
        if (PrintJob::hasDefaultPrinter())
            QSKIP("this workstation has a default printer");
        auto job = PrintJob::createPrinter("relatorio", PageOrientation::Portrait);
        QVERIFY(!job->isActive());
        QCOMPARE(job->errorString(), QString("Não há impressora padrão configurada nesta estação"));
        QVERIFY(!job->end());
    }

    void destination_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("expected");
        // Worked out at run time, because an empty or unknown setting goes to the default printer
        // if there is one and to PDF otherwise.
        const int automatic = int(PrintJob::hasDefaultPrinter() ? PrintJob::Destination::Printer
                                                                : PrintJob::Destination::Pdf);
        QTest::newRow("impressora") << "impressora" << int(PrintJob::Destination::Printer);
        // Blanks around the setting and its case do not count.
        QTest::newRow("pdf") << " PDF " << int(PrintJob::Destination::Pdf);
        QTest::newRow("registro") << "registro" << int(PrintJob::Destination::Recorder);
        QTest::newRow("empty") << "" << automatic;
        QTest::newRow("unknown") << "fax" << automatic;
    }

    void destination()
    {
        QFETCH(QString, setting);
        QFETCH(int, expected);
        QCOMPARE(int(PrintJob::destinationFor(PrintSettings{setting, {}, {}})), expected);
    }

    // Goes through the ways create() picks a backend, from the weakest to the strongest. The order
    // matters: recorder mode stays on while the factory is tested, which shows that the factory
    // wins.
    void createBySettings()
    {
        QTemporaryDir dir;
        const PrintSettings pdf{"pdf", dir.path(), {}};
        auto job = PrintJob::create("frmConRecPos", PageOrientation::Portrait, pdf);
        QCOMPARE(job->destination(), PrintJob::Destination::Pdf);
        QCOMPARE(QFileInfo(job->outputPath()).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
        // The time is that of the run, so only its shape can be checked: the name, a date and six
        // digits.
        QVERIFY(QRegularExpression(R"(^frmConRecPos \d{4}-\d\d-\d\d \d{6}\.pdf$)")
                    .match(QFileInfo(job->outputPath()).fileName()).hasMatch());
        // A job without any text still ends well and writes its file.
        QVERIFY(job->end());
        QVERIFY(QFile::exists(PrintJob::lastOutputPath()));

        QCOMPARE(PrintJob::create("x", PageOrientation::Portrait, {"registro", {}, {}})->destination(),
                 PrintJob::Destination::Recorder);

        // Recorder mode wins over the settings, an override factory over both.
        PrintJob::setRecorderMode(true);
        QCOMPARE(PrintJob::create("x", PageOrientation::Portrait, pdf)->destination(),
                 PrintJob::Destination::Recorder);
        QString asked;
        // The factory gets the name and orientation of the request but not the settings, and what
        // it returns is used as the job.
        PrintJob::setFactoryOverride([&](const QString& name, PageOrientation o) {
            asked = name;
            return PrintJob::createPdf(dir.filePath("fixo.pdf"), o);
        });
        QCOMPARE(PrintJob::create("rel", PageOrientation::Portrait, {})->destination(), PrintJob::Destination::Pdf);
        QCOMPARE(asked, QString("rel"));
    }

    void pdfFileNames()
    {
        QTemporaryDir dir;
        const PrintSettings s{{}, dir.path(), {}};
        // The slashes and the colon become underscores, so the title cannot lead out of the
        // folder. A name that starts with a dot gets relatorio in front, which gives
        // relatorio.._Posição_ a_b before the time.
        const QString path = PrintJob::pdfFilePath("../Posição: a/b", s);
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
        QVERIFY(QFileInfo(path).fileName().startsWith("relatorio.._Posição_ a_b "));
        // Empty settings still give a folder.
        QVERIFY(!PrintJob::pdfFolder({}).isEmpty());
    }

    // The printed title and the time make the name; what a file name cannot
    // hold is replaced, accents stay.
    void pdfNameFromTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("plain") << "POSIÇÃO DE CONTAS A RECEBER" << "POSIÇÃO DE CONTAS A RECEBER 2026-12-26 163045.pdf";
        // Leading blanks go and double ones shrink to one, but the slash, the tab and the newline
        // each become an underscore: 01/2026, tab, dash turns into 01_2026_-.
        QTest::newRow("slash, blanks, tab, newline")
            << "  CONTAS  A PAGAR 01/2026\t- R$\n" << "CONTAS A PAGAR 01_2026_- R$_ 2026-12-26 163045.pdf";
        // Each forbidden character is replaced by itself, with no merging: the ?, the quote and
        // the < between C and D give three underscores.
        QTest::newRow("marks of other systems") << "A:B*C?\"<D>|\\E" << "A_B_C___D___E 2026-12-26 163045.pdf";
        QTest::newRow("empty") << "" << "relatorio 2026-12-26 163045.pdf";
        QTest::newRow("dots only") << ".." << "relatorio.. 2026-12-26 163045.pdf";
        // The title is cut to 120 characters before the time is added, so the time and the
        // extension are never lost.
        QTest::newRow("long") << QString(300, u'Ç') << QString(120, u'Ç') + " 2026-12-26 163045.pdf";
    }
    void pdfNameFromTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, fileName);
        QTemporaryDir dir;
        // A fixed time is passed in, which lets the whole file name be compared.
        const QDateTime when(QDate(2026, 12, 26), QTime(16, 30, 45));
        const QString path = PrintJob::pdfFilePath(title, {{}, dir.path(), {}}, when);
        QCOMPARE(path, QDir(dir.path()).filePath(fileName));
    }

    // Two runs in the same second: the second file gets a suffix, the first stays.
    void pdfNameCollision()
    {
        QTemporaryDir dir;
        const PrintSettings s{"pdf", dir.path(), {}};
        const QDateTime when(QDate(2026, 12, 26), QTime(16, 30, 45));
        const QString first = PrintJob::pdfFilePath("RELATÓRIO", s, when);
        QCOMPARE(PrintJob::pdfFilePath("RELATÓRIO", s, when), first);   // nothing written yet
        auto job = PrintJob::createPdf(first, PageOrientation::Portrait);
        job->printLine("primeiro");
        QVERIFY(job->end());
        // The path is free until a file exists there. Now that the first job has written one, the
        // same title and second lead to the suffix (2).
        const QString second = PrintJob::pdfFilePath("RELATÓRIO", s, when);
        QCOMPARE(QFileInfo(second).fileName(), QString("RELATÓRIO 2026-12-26 163045 (2).pdf"));
        // Existence alone counts, so an empty file is enough to move the next name on to (3). The
        // temporary QFile closes at the end of this statement.
        QFile(second).open(QIODevice::WriteOnly);
        QCOMPARE(QFileInfo(PrintJob::pdfFilePath("RELATÓRIO", s, when)).fileName(),
                 QString("RELATÓRIO 2026-12-26 163045 (3).pdf"));
        QVERIFY(QFileInfo(first).size() > 0);
    }

    // Case and outer blanks are ignored here as they are for the destination setting.
    void printerOrientation_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("landscape");
        QTest::newRow("paisagem") << "paisagem" << true;
        QTest::newRow("Paisagem") << " Paisagem" << true;
        QTest::newRow("retrato") << "RETRATO" << false;
    }

    void printerOrientation()
    {
        QFETCH(QString, setting);
        QFETCH(bool, landscape);
        QCOMPARE(PrintJob::printerOrientation({{}, {}, setting}) == PageOrientation::Landscape, landscape);
    }
};

// This main creates a QApplication, which the fonts and printers of the backends rely on.
QTEST_MAIN(TestPrintJob)
#include "tst_printjob.moc"
