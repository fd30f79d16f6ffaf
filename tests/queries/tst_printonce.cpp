// One print run at a time: a print asked for while one runs prints nothing
// and says the screen's words, when it has them; the running one completes.
#include "queries/ExampleScreen.h"
#include "queries/FrameTestScreen.h"

#include "platform/PrintJob.h"
#include "support/ExpectedFile.h"
#include "support/MessageRecorder.h"

#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

// Asks for a second run from its first page header.
class ReentrantScreen : public ExampleScreen {
public:
    // The busy text has to be in the definition before the base class receives it, so a static
    // function prepares it while no member exists yet.
    explicit ReentrantScreen(const QString& busy) : ExampleScreen(withBusy(busy)) {}
    // Counts the page headers printed, not time.
    int seconds = 0;
    // Starts as true, so the test passes only if the nested print() really ran and returned false.
    bool secondPrinted = true;
    void printPageHeader(PrintContext& context) override
    {
        ExampleScreen::printPageHeader(context);
        // The count goes up before print() is called, so a nested run that was accepted would not
        // ask again from its own header and recurse without end.
        if (seconds++ == 0)
            secondPrinted = print();
    }

private:
    static ScreenDefinition withBusy(const QString& busy)
    {
        ScreenDefinition d = exampleDefinition();
        d.printBusyMessage = busy;
        return d;
    }
};

} // namespace

class TestPrintOnce : public QObject {
    Q_OBJECT

private:
    FrameFixture m_fx;

private slots:
    void initTestCase() { m_fx.start(); }
    void init()
    {
        m_fx.fresh();
        // One instalment gives the run something to print, and so a page header from which to ask
        // again.
        addInstalment(m_fx.db(), "U1", "DUP", "1", QDateTime::currentDateTime().addDays(3), 10);
    }
    void cleanup() { m_fx.stop(); }

    void secondRequestRefused_data()
    {
        QTest::addColumn<QString>("busy");
        QTest::newRow("with words") << "Favor esperar finalizar a impressão em execução para requerer outra.";
        QTest::newRow("silent") << "";
    }

    void secondRequestRefused()
    {
        QFETCH(QString, busy);
        const FixedOutputRun settings(QDateTime::currentDateTime());
        MessageRecorder messages;
        ReentrantScreen s(busy);
        s.load();
        QVERIFY(s.query());
        PrintJob::setRecorderMode(true);
        QVERIFY(s.print());
        PrintJob::setRecorderMode(false);
        QVERIFY(!s.secondPrinted);
        QVERIFY(!s.printing());
        // The refusal gives its message once, or none when the screen has no words for it.
        QCOMPARE(messages.texts(), busy.isEmpty() ? QStringList{} : QStringList{busy});
        // The grand total closes the report, so finding it shows that the refused request did not
        // cut the first run short.
        QVERIFY(PagesText(PrintJob::lastRecording()).contains(QStringLiteral("T O T A L   G E R A L")));
    }
};

QTEST_MAIN(TestPrintOnce)
#include "tst_printonce.moc"
