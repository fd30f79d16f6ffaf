// The printed sheets of the three browsers and the EDI listing (with rows and
// empty), through the recording backend, against reviewed pages.
#include "pickers/DialogConventions.h"
#include "pickers/frmConsRegEDI.h"
#include "queries/browsers/LedgerBrowsers.h"
#include "support/ExpectedFile.h"
#include "support/MessageRecorder.h"

#include "db/Clock.h"
#include "queries/tst_browsers_fixture.h"
#include "services/SessionParams.h"

#include <QtTest>

using namespace fin;
using namespace fin::test;

// Prints each ledger browser's sheet and the EDI listing into a recorder and compares the page
// text with stored files. Before each test a fixed clock and a freshly filled temporary database
// are set up and printing is switched to recording. Each data row then names a key and an expected
// file. The test loads that key, prints, and reads the pages back from the last recording, which
// is shared static state of PrintJob. The listing test also compares the viewer's grid.
class TestBrowserPrint : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<FixedOutputRun> m_run;

private slots:
    void init()
    {
        // The clock stands at 15 March 2024 14:30 before anything is loaded or printed, so a date
        // or time on a page can match the stored file on any day.
        m_run = std::make_unique<FixedOutputRun>(QDateTime(QDate(2024, 3, 15), QTime(14, 30)));
        m_db = std::make_unique<TempDatabase>();
        fillBrowsersLedger(*m_db);
        PrintJob::setRecorderMode(true);
    }
    void cleanup()
    {
        // Recording is switched off first, then the database and the fixed run go in the reverse
        // order of their creation.
        PrintJob::setRecorderMode(false);
        m_db.reset();
        m_run.reset();
    }

    void sheets_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("scope");
        QTest::addColumn<QStringList>("key");
        QTest::addColumn<QString>("name");
        const int r = int(LedgerKind::Receivable), p = int(LedgerKind::Payable);
        const int i = int(BrowserScope::Instalment), d = int(BrowserScope::Document);
        // The key's length follows side and scope: five parts for a receivable instalment, seven
        // for a payable one, which adds partner type and code after the unit, and four for a
        // document, which has no instalment.
        QTest::newRow("receivable instalment") << r << i << QStringList{"01", "DUP", "1", "100", "01"} << "compromisso-receber";
        QTest::newRow("payable instalment") << p << i << QStringList{"01", "F", "1", "NF", "1", "200", "01"} << "compromisso-pagar";
        QTest::newRow("receivable document") << r << d << QStringList{"01", "DUP", "1", "101"} << "documento-receber";
    }
    void sheets()
    {
        QFETCH(int, side);
        QFETCH(int, scope);
        QFETCH(QStringList, key);
        QFETCH(QString, name);
        MessageRecorder messages;
        LedgerBrowser b(LedgerSide::of(LedgerKind(side)), BrowserScope(scope), Dialect());
        QWidget window;
        QVERIFY(!b.printSheet(&window));   // nothing loaded, nothing printed
        QVERIFY(b.load(key));
        QVERIFY(b.printSheet(&window));
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u'|')));
        const QString pages = PagesText(PrintJob::lastRecording());
        QVERIFY(!pages.contains(QStringLiteral("T O T A L")));
        FIN_COMPARE_EXPECTED("browsers", name + QStringLiteral(".pages"), pages);
    }

    void ediListing_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QStringList>("key");
        QTest::addColumn<QString>("name");
        QTest::newRow("receivable") << "frmConRecRed" << QStringList{"01", "DUP", "1", "100", "01"} << "edi-receber";
        // Instalment 02 has no EDI rows, yet print() must still return true and give pages.
        QTest::newRow("never sent") << "frmConRecRed" << QStringList{"01", "DUP", "1", "100", "02"} << "edi-vazio";
        QTest::newRow("payable") << "frmConPagRed" << QStringList{"01", "F", "1", "NF", "1", "200", "01"} << "edi-pagar";
    }
    void ediListing()
    {
        QFETCH(QString, caller);
        QFETCH(QStringList, key);
        QFETCH(QString, name);
        MessageRecorder messages;
        const bool payable = caller == u"frmConPagRed";
        LedgerBrowser b(payable ? LedgerSide::payable() : LedgerSide::receivable(), BrowserScope::Instalment, Dialect());
        QVERIFY(b.load(key));
        QWidget window;
        // The viewer's constructor receives only the window, so the object name, caption and
        // statement are set before it is built. The next check proves that the viewer settles on
        // the same side as the caller's name.
        window.setObjectName(caller);
        handover().DialogCaption = QStringLiteral("Consulte os registros EDI");
        handover().DialogSql = b.ediStatement();
        frmConsRegEDI viewer(&window);
        QCOMPARE(viewer.payable(), payable);
        QVERIFY(viewer.print());
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u'|')));
        FIN_COMPARE_EXPECTED("browsers", name + QStringLiteral(".grid"), GridText(*viewer.model()));
        FIN_COMPARE_EXPECTED("browsers", name + QStringLiteral(".pages"), PagesText(PrintJob::lastRecording()));
    }
};

QTEST_MAIN(TestBrowserPrint)
#include "tst_browsers_print.moc"
