// A picture alone on a page: where it goes, how it is scaled, and the pages
// around it.
#include "platform/PrintJob.h"

#include <QImage>
#include <QRectF>
#include <QTest>

using namespace fin;

namespace {

// A job on a 1000 x 500 page with 10 x 20 character cells that keeps the
// rectangle of each picture it is given.
class FrameJob final : public PrintJob {
public:
    FrameJob() : PrintJob(Destination::Recorder, PageOrientation::Landscape) { setActive(true); }
    QList<QRectF> frames;
    QList<int> framePages;

protected:
    Cell cellSize() const override { return {10, 20}; }
    double pageWidth() const override { return 1000; }
    double pageHeight() const override { return 500; }
    void applyFont() override {}
    void drawText(double, double, int, int, const QString&) override {}
    void drawPicture(const QImage&, double x, double y, double w, double h, int, int) override
    {
        frames << QRectF(x, y, w, h);
        framePages << pageNumber();
    }
    bool startPage() override { return true; }
    bool finish() override { return true; }
    void discard() override {}
};

QImage picture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return image;
}

} // namespace

class TestPicturePage : public QObject {
    Q_OBJECT

private slots:
    // Scaled up or down into the whole page, aspect kept, centred both ways.
    void scaledIntoThePage_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRectF>("frame");
        QTest::newRow("wider than the page") << QSize(400, 100) << QRectF(0, 125, 1000, 250);
        QTest::newRow("taller than the page") << QSize(100, 400) << QRectF(437.5, 0, 125, 500);
        QTest::newRow("the page's shape, large") << QSize(4000, 2000) << QRectF(0, 0, 1000, 500);
        QTest::newRow("one pixel high") << QSize(1600, 1) << QRectF(0, 249.6875, 1000, 0.625);
    }

    void scaledIntoThePage()
    {
        QFETCH(QSize, size);
        QFETCH(QRectF, frame);
        FrameJob job;
        job.printImage(picture(size.width(), size.height()));
        QCOMPARE(job.frames, QList<QRectF>({frame}));
        QCOMPARE(job.pageNumber(), 1);
    }

    // A page that holds anything (even a column moved on) is left for a new
    // one; whatever comes after the picture starts another page.
    void pagesAround()
    {
        FrameJob job;
        job.tab(3);
        job.printImage(picture(200, 100));
        QCOMPARE(job.framePages, QList<int>({2}));
        QCOMPARE(job.frames.first().topLeft(), QPointF(0, 0));
        job.printImage(picture(200, 100));
        QCOMPARE(job.framePages, QList<int>({2, 3}));
        job.printLine("depois");
        QCOMPARE(job.pageNumber(), 4);

        // A null picture prints nothing and starts no page.
        job.printImage(QImage());
        QCOMPARE(job.pageNumber(), 4);
        QCOMPARE(job.frames.size(), 2);
    }

    void recorded()
    {
        auto job = PrintJob::createRecorder(PageOrientation::Landscape);
        job->printLine("CABEÇALHO");
        job->printImage(picture(1600, 1000));
        job->printLine("depois");
        QVERIFY(job->end());
        QCOMPARE(PrintJob::lastRecording(),
                 PrintJob::RecordedPages({{"CABEÇALHO"}, {"[IMAGEM 1600x1000]"}, {"depois"}}));

        // An ended job takes no picture.
        job->printImage(picture(10, 10));
        QCOMPARE(PrintJob::lastRecording().size(), 3);
    }
};

QTEST_MAIN(TestPicturePage)
#include "tst_picturepage.moc"
