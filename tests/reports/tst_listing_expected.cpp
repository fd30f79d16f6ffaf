// The listing report's printed pages against their expected files: orders,
// subtotals, "Só resumo", lists with a period and partner names, a converted
// amount, over a small fixture with the clock fixed for the page header.
#include "reports/ListingTestScreen.h"

#include "platform/PrintJob.h"
#include "support/ExpectedFile.h"
#include "support/MessageRecorder.h"

#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

// One printed variant. `name` labels the data row and also names the expected file, so renaming a
// case means renaming its .pages file. `setup` fills the screen's fields just before printing.
struct ListingCase {
    QString name;
    ListingLayout::Ordering ordering;
    bool partnerNames;
    std::function<void(ScreenParams&)> setup;
};

// Built on the first call and kept for the whole run, so the references handed out stay valid.
const QList<ListingCase>& cases()
{
    static const QList<ListingCase> list{
        {QStringLiteral("unit-partner-date-all-totals"), ListingLayout::Ordering::Options, false,
         [](ScreenParams& p) {
             // The order option with the three subtotal levels switched on.
             p.setOption("optOrdem", 0);
             for (int i = 0; i < 3; ++i)
                 p.setChecked("chkTotal", i, true);
         }},
        {QStringLiteral("partner-first-summary"), ListingLayout::Ordering::Options, false,
         [](ScreenParams& p) {
             // Two subtotal levels together with chkResumo, so the summary form is printed with
             // totals to show.
             p.setOption("optOrdem", 2);
             p.setChecked("chkTotal", 0, true);
             p.setChecked("chkTotal", 1, true);
             p.setChecked("chkResumo", 0, true);
         }},
        {QStringLiteral("lists-date-partner-period-names"), ListingLayout::Ordering::Lists, true,
         [](ScreenParams& p) {
             p.setOption("Combo1", 2);
             p.setOption("Combo2", 1);
             // -1 leaves the third list without a choice: the order comes from two lists.
             p.setOption("Combo3", -1);
             p.setChecked("chkTotal", 0, true);
             // Cuts the fixture from below: titles 1 and 2, due on the 5th, drop out, while 3, 4
             // and 5 (6th, 6th and 7th) remain.
             p.setText("txtInicial", "06/03/2024");
         }},
    };
    return list;
}

} // namespace

// Prints one small fixture once per entry of cases() and compares the recorded pages with that
// entry's expected file. The fixed clock keeps the page header the same from run to run.
class TestListingExpected : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FixedOutputRun> m_run;
    std::unique_ptr<TempDatabase> m_db;

private slots:
    void initTestCase() { m_run = std::make_unique<FixedOutputRun>(QDateTime(QDate(2024, 3, 15), QTime(9, 5, 0))); }
    void cleanupTestCase() { m_run.reset(); }

    // Two units, two partners, three due days; one amount of 2 US$ (10,00 at the rate 5).
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        addCurrencies(*m_db);
        for (const auto& [code, name] : {std::pair{"00001", "CLIENTE UM"}, std::pair{"00002", "CLIENTE DOIS"}})
            m_db->insert(QStringLiteral("SUPAEMPR"),
                         {{"AEMPR_TIPO", "C"}, {"AEMPR_CODIGO", code}, {"AEMPR_NOME_ABREV", name}});
        // Both partners appear in both units, so changing the order regroups the rows. By unit the
        // amounts are 35,50 (10 + 20,50 + 5) and 17,00 (7 + 10); by partner 40,50 and 12,00;
        // together 52,50.
        addListed(*m_db, "U1", "00001", "1", QDate(2024, 3, 5), 10);
        addListed(*m_db, "U1", "00001", "2", QDate(2024, 3, 5), 20.5);
        addListed(*m_db, "U1", "00002", "3", QDate(2024, 3, 6), 5);
        addListed(*m_db, "U2", "00002", "4", QDate(2024, 3, 6), 7);
        addListed(*m_db, "U2", "00001", "5", QDate(2024, 3, 7), 2, QStringLiteral("US$"));
    }

    void cleanup()
    {
        m_db.reset();
    }

    // A row carries just an index into cases(). The expected file is found by name, so reordering
    // the list is harmless.
    void printedPages_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < cases().size(); ++i)
            QTest::newRow(qPrintable(cases()[i].name)) << i;
    }

    void printedPages()
    {
        QFETCH(int, index);
        const ListingCase& c = cases().at(index);
        ListingTestScreen s(listingTestLayout(c.ordering));
        // The flag and the fields must be set before printReport(), which reads them.
        s.partnerNames = c.partnerNames;
        c.setup(s.params());
        PrintJob::setRecorderMode(true);
        MessageRecorder messages;
        const bool printed = s.printReport();
        // Switched off ahead of the checks, since a failing one returns at once and would leave
        // the mode on for the next row.
        PrintJob::setRecorderMode(false);
        // No message at all is accepted here. This comes before the check of the result so that a
        // refused print shows its message text and not just a false.
        QCOMPARE(messages.texts(), QStringList());
        QVERIFY(printed);
        FIN_COMPARE_EXPECTED(QStringLiteral("listing"), c.name + QStringLiteral(".pages"),
                             PagesText(PrintJob::lastRecording()));
    }
};

QTEST_MAIN(TestListingExpected)
#include "tst_listing_expected.moc"
