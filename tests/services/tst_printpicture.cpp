// The picture of a window or a chart printed as one page: what is taken, the
// orientation question, the document's name, the PDF file and failures.
#include "platform/Chart.h"
#include "services/ModSistema.h"
#include "services/ModSistemaPrint.h"
#include "services/ProgramSettings.h"
#include "support/MessageRecorder.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace fin;
using fin::test::MessageRecorder;

// PrintPicture() does a whole run in one call, from the orientation check to the end of the
// document. The tests therefore look at what it leaves behind: its result, the boxes, the
// recording or file, and no open run.
class TestPrintPicture : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void init()
    {
        ProgramSettings::setFilePath(m_dir.filePath("settings.ini"));
        QFile::remove(ProgramSettings::filePath());
        ProgramSettings::setValue("Impressao/Destino", "registro");
        // The picture needs a landscape page, so this setting keeps the question away from tests
        // that are not about it.
        ProgramSettings::setValue("Impressao/Orientacao", "paisagem");
    }

    void cleanup()
    {
        // The override in onePage() captures local variables by reference. It is removed here,
        // even after a failed check, so that no later job calls it once those are gone.
        PrintJob::setFactoryOverride({});
        AbortPrint();
        QVERIFY(!PrintRunning());
    }

    // A chart prints its own drawing, whatever its size on the screen; any
    // other window prints as it looks. One landscape page named after the title.
    void onePage_data()
    {
        QTest::addColumn<bool>("chart");
        QTest::addColumn<QString>("recorded");
        QTest::newRow("window") << false << "[IMAGEM 320x200]";
        // Both windows are resized to 320x200. The plain one is recorded at that size, the chart
        // at the size of its own drawing.
        QTest::newRow("chart") << true << "[IMAGEM 1600x1000]";
    }

    void onePage()
    {
        QFETCH(bool, chart);
        QFETCH(QString, recorded);
        std::unique_ptr<QWidget> window;
        if (chart) {
            auto* c = new Chart;
            c->setSeriesCount(1);
            c->setPointCount(2);
            c->setValue(0, 1, 5);
            c->redraw();
            window.reset(c);
        } else {
            window = std::make_unique<QWidget>();
            new QLabel("Valores x Prazos de Vencimento", window.get());
        }
        window->resize(320, 200);

        QString name;
        PageOrientation orientation = PageOrientation::Portrait;
        // The recording holds neither the document's name nor its orientation, so the factory
        // notes them. It still returns a recorder, which keeps lastRecording() usable.
        PrintJob::setFactoryOverride([&](const QString& reportName, PageOrientation o) {
            name = reportName;
            orientation = o;
            return PrintJob::createRecorder(o);
        });
        MessageRecorder boxes;
        QVERIFY(PrintPicture(window.get(), "Valores x Prazos de Vencimento"));
        QCOMPARE(boxes.count(), 0);
        QVERIFY(!PrintRunning());
        QCOMPARE(name, QString("Valores x Prazos de Vencimento"));
        QCOMPARE(orientation, PageOrientation::Landscape);
        QCOMPARE(PrintJob::lastRecording(), PrintJob::RecordedPages({{recorded}}));
    }

    // A printer set to portrait asks first; "No" prints nothing.
    void orientationAsked()
    {
        ProgramSettings::setValue("Impressao/Orientacao", "retrato");
        PrintJob::createRecorder(PageOrientation::Portrait)->printLine("anterior");
        QWidget window;
        window.resize(100, 50);
        MessageRecorder boxes;
        boxes.answer(MsgAnswer::No);
        QVERIFY(!PrintPicture(&window, "Titulos em Aberto por Prazo"));
        QCOMPARE(boxes.count(), 1);
        QVERIFY(boxes.requests()[0].yesNo);
        // The page printed beforehand is still the last recording, so the "No" started no
        // document.
        QCOMPARE(PrintJob::lastRecording(), PrintJob::RecordedPages({{"anterior"}}));

        boxes.answer(MsgAnswer::Yes);
        QVERIFY(PrintPicture(&window, "Titulos em Aberto por Prazo"));
        QCOMPARE(PrintJob::lastRecording(), PrintJob::RecordedPages({{"[IMAGEM 100x50]"}}));

        // A null window gives false without a box: the count stays at 2, one question for "No" and
        // one for "Yes".
        QVERIFY(!PrintPicture(nullptr, "nada"));
        QCOMPARE(boxes.count(), 2);
    }

    void pdfFile()
    {
        ProgramSettings::setValue("Impressao/Destino", "pdf");
        ProgramSettings::setValue("Impressao/PastaPdf", m_dir.filePath("pdf"));
        Chart chart;
        chart.setTitle("% de Participação");
        QVERIFY(PrintPicture(&chart, "ABC por Devedor"));
        const QString path = PrintJob::lastOutputPath();
        QVERIFY2(path.startsWith(m_dir.filePath("pdf/ABC por Devedor ")), qPrintable(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray content = f.readAll();
        QVERIFY(content.startsWith("%PDF"));
        // Counts the page objects in the file. The name may be followed by a line break or a
        // space, hence two searches; the page tree's "/Type /Pages" matches neither because of its
        // "s".
        QCOMPARE(content.count("/Type /Page\n") + content.count("/Type /Page "), 1);
    }

    // A job that cannot start goes to the error box and leaves no run open.
    void failedStart()
    {
        // A plain file stands where a folder is needed, so the PDF folder below it cannot be
        // created.
        QFile blocker(m_dir.filePath("ocupado"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        ProgramSettings::setValue("Impressao/Destino", "pdf");
        ProgramSettings::setValue("Impressao/PastaPdf", m_dir.filePath("ocupado/sub"));
        QWidget window;
        MessageRecorder boxes;
        QVERIFY(!PrintPicture(&window, "Evolução das Empresas no Período (em milhares)"));
        QVERIFY(!PrintRunning());
        QCOMPARE(boxes.count(), 1);
        // PrintPicture() shows the error itself, in one box, with the text built from the same
        // error that LastPrintError() keeps.
        QCOMPARE(boxes.lastText(), ErrorBoxText(LastPrintError()));
        QVERIFY(!LastPrintError().description.isEmpty());
    }
};

QTEST_MAIN(TestPrintPicture)
#include "tst_printpicture.moc"
