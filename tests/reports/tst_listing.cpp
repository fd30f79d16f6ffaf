// The listing report frame through a small report over a fixture database,
// printed to the recording backend: level breaks and subtotals by ordering,
// summary only, headers on every page, the stop key, failures that must put
// nothing on paper, the panel's checks and their order, captions and the view.
#include "reports/ListingReport.h"
#include "reports/ReportScreenView.h"
#include "reports/ListingTestScreen.h"

#include "db/Database.h"
#include "platform/PrintJob.h"
#include "services/ModSistemaPrint.h"
#include "services/ProgramSettings.h"
#include "support/MessageRecorder.h"

#include <QAbstractButton>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

const QDate kDay1(2024, 3, 5);
const QDate kDay2(2024, 3, 6);

// A backend that only counts how its jobs ended.
class CountingJob final : public PrintJob {
public:
    // The counts are static because a job made by the factory belongs to the print run and is gone
    // before a test can look at it. They add up over all jobs, so a test sets both to 0 before the
    // run it wants to measure.
    static inline int finished = 0;
    static inline int discarded = 0;

    explicit CountingJob(PageOrientation orientation) : PrintJob(Destination::Recorder, orientation)
    {
        setActive(true);
    }
    // Called in this destructor and not left to the base class, because once this body has ended a
    // virtual call no longer reaches the discard() below and the count would be lost.
    ~CountingJob() override { abort(); }

protected:
    // Fixed sizes stand in for a device, so the report can lay out its pages without a printer.
    // Text and pictures are dropped, since the tests that use this job look at the two counts
    // alone.
    Cell cellSize() const override { return {10, 10}; }
    double pageWidth() const override { return 2000; }
    double pageHeight() const override { return 600; }
    void applyFont() override {}
    void drawText(double, double, int, int, const QString&) override {}
    void drawPicture(const QImage&, double, double, double, double, int, int) override {}
    bool startPage() override { return true; }
    bool finish() override
    {
        ++finished;
        return true;
    }
    void discard() override { ++discarded; }
};

// Every page's lines below its header (the line after "MOEDA : " and its blank), simplified.
QStringList body(const PrintJob::RecordedPages& pages)
{
    // Simplifying each line collapses runs of blanks, so the expected texts check content and
    // order but not column positions. The grand total, printed with wider gaps, is compared as "T
    // O T A L G E R A L".
    QStringList out;
    for (const QStringList& page : pages) {
        qsizetype i = 0;
        // A page without a currency line leaves i at the page size. Adding 2 then goes past the
        // end, so such a page gives no lines at all.
        while (i < page.size() && !page[i].startsWith(QStringLiteral("MOEDA : ")))
            ++i;
        for (i += 2; i < page.size(); ++i)
            if (!page[i].trimmed().isEmpty())
                out << page[i].simplified();
    }
    return out;
}

QStringList allLines(const PrintJob::RecordedPages& pages)
{
    QStringList out;
    for (const QStringList& p : pages)
        out += p;
    return out;
}

// "field=value" texts, "group#box=0|1" check boxes, "optOrdem=n" / "ComboN=n" options.
void assign(ScreenParams& p, const QStringList& assignments)
{
    // The marks are tested in order: first "#" for a box, then the name prefix for an option, else
    // a text. "chkTotal#1=1" becomes setChecked("chkTotal", 1, true), and "Combo2=-1" becomes
    // setOption("Combo2", -1), which the rows use for an empty list.
    for (const QString& a : assignments) {
        const QString name = a.section(u'=', 0, 0);
        // Takes everything after the first "=", so a value may itself hold that sign.
        const QString value = a.section(u'=', 1);
        if (name.contains(u'#'))
            p.setChecked(name.section(u'#', 0, 0), name.section(u'#', 1).toInt(), value == QStringLiteral("1"));
        else if (name.startsWith(QStringLiteral("opt")) || name.startsWith(QStringLiteral("Combo")))
            p.setOption(name, value.toInt());
        else
            p.setText(name, value);
    }
}

QStringList pdfFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
}

} // namespace

class TestListing : public QObject {
    Q_OBJECT

private:
    // The folder lives as long as the test object and is shared by all tests and data rows, while
    // the database is made anew for each of them by init().
    QTemporaryDir m_dir;
    std::unique_ptr<TempDatabase> m_db;

    // Five instalments: a partner repeating across the unit change, two dates,
    // one amount in US$ (1 at the rate 5).
    void addFive()
    {
        // In R$ the amounts are 10 + 20 + 5 for U1 and 7 + 1 * 5 for U2, 47 in all. Partner 00002
        // comes last in U1 and first in U2, which is what lets a test see whether a change of unit
        // also closes the levels inside it.
        addListed(*m_db, QStringLiteral("U1"), QStringLiteral("00001"), QStringLiteral("1"), kDay1, 10);
        addListed(*m_db, QStringLiteral("U1"), QStringLiteral("00001"), QStringLiteral("2"), kDay1, 20);
        addListed(*m_db, QStringLiteral("U1"), QStringLiteral("00002"), QStringLiteral("3"), kDay1, 5);
        addListed(*m_db, QStringLiteral("U2"), QStringLiteral("00002"), QStringLiteral("4"), kDay1, 7);
        addListed(*m_db, QStringLiteral("U2"), QStringLiteral("00002"), QStringLiteral("5"), kDay2, 1, QStringLiteral("US$"));
    }

private slots:
    void initTestCase()
    {
        // Set before the first test, so the settings the tests write go into the temporary folder
        // and not into the file the program normally uses.
        ProgramSettings::setFilePath(m_dir.filePath(QStringLiteral("settings.ini")));
    }

    void init()
    {
        // Orientation and recorder mode are set again for each test because checks() switches to
        // portrait and failureAbandonsTheJob() turns the recorder off.
        ProgramSettings::setValue(QStringLiteral("Impressao/Orientacao"), QStringLiteral("paisagem"));
        PrintJob::setRecorderMode(true);
        m_db = std::make_unique<TempDatabase>();
        addCurrencies(*m_db);
        for (const char* code : {"00001", "00002"})
            m_db->insert(QStringLiteral("SUPAEMPR"), {{QStringLiteral("AEMPR_TIPO"), QStringLiteral("C")},
                                                      {QStringLiteral("AEMPR_CODIGO"), QString::fromLatin1(code)},
                                                      {QStringLiteral("AEMPR_NOME_ABREV"), QStringLiteral("CLIENTE")}});
    }

    void cleanup()
    {
        // Cleanup also runs after a failed check has left a test early, so a counting factory
        // can't carry over into the next test.
        PrintJob::setFactoryOverride({});
        m_db.reset();
    }

    void levelBreaks_data()
    {
        QTest::addColumn<QStringList>("assignments");
        QTest::addColumn<QStringList>("expected");
        // A level equal to that of the line before is left blank, so the second record shows only
        // its number and amount. Once an outer level changes, the inner ones are printed again
        // even if equal, as the date beside C-00002 shows. Subtotals close from the innermost
        // level outwards.
        QTest::newRow("order 0, every level totalled")
            << QStringList{"optOrdem=0", "chkTotal#0=1", "chkTotal#1=1", "chkTotal#2=1"}
            << QStringList{"U1 C-00001 05/03/2024 1 10,00",
                           "2 20,00",
                           "SUB-TOTAL Vencimento 05/03/2024 30,00",
                           "SUB-TOTAL Empresa C-00001 30,00",
                           "C-00002 05/03/2024 3 5,00",
                           // The unit changes: the partner and the date close although they repeat.
                           "SUB-TOTAL Vencimento 05/03/2024 5,00",
                           "SUB-TOTAL Empresa C-00002 5,00",
                           "SUB-TOTAL Unidade U1 35,00",
                           "U2 C-00002 05/03/2024 4 7,00",
                           "SUB-TOTAL Vencimento 05/03/2024 7,00",
                           "06/03/2024 5 5,00",   // 1 US$ converted before it is summed
                           "SUB-TOTAL Vencimento 06/03/2024 5,00",
                           "SUB-TOTAL Empresa C-00002 12,00",
                           "SUB-TOTAL Unidade U2 12,00",
                           "T O T A L G E R A L 47,00"};
        // The detail lines and the untotalled date level vanish, but the sums still come from all
        // records. Partner 00002 has two subtotals, 5 under U1 and 7 + 5 = 12 under U2, because a
        // partner is totalled within its unit.
        QTest::newRow("summary of units and partners")
            << QStringList{"optOrdem=0", "chkTotal#0=1", "chkTotal#1=1", "chkResumo#0=1"}
            << QStringList{"SUB-TOTAL Empresa C-00001 30,00", "SUB-TOTAL Empresa C-00002 5,00",
                           "SUB-TOTAL Unidade U1 35,00", "SUB-TOTAL Empresa C-00002 12,00",
                           "SUB-TOTAL Unidade U2 12,00", "T O T A L G E R A L 47,00"};
        // Order 4 puts the date first, then unit and partner, so box 0 now totals the date: 10 +
        // 20 + 5 + 7 = 42. The columns keep their places. The date stays blank until it changes,
        // while a new unit brings the partner back.
        QTest::newRow("order 4, only the date totalled")
            << QStringList{"optOrdem=4", "chkTotal#0=1"}
            << QStringList{"U1 C-00001 05/03/2024 1 10,00",
                           "2 20,00",
                           "C-00002 3 5,00",
                           "U2 C-00002 4 7,00",
                           "SUB-TOTAL Vencimento 05/03/2024 42,00",
                           "U2 C-00002 06/03/2024 5 5,00",
                           "SUB-TOTAL Vencimento 06/03/2024 5,00",
                           "T O T A L G E R A L 47,00"};
        QTest::newRow("order 4, summary of dates")
            << QStringList{"optOrdem=4", "chkTotal#0=1", "chkResumo#0=1"}
            << QStringList{"SUB-TOTAL Vencimento 05/03/2024 42,00", "SUB-TOTAL Vencimento 06/03/2024 5,00",
                           "T O T A L G E R A L 47,00"};
    }

    void levelBreaks()
    {
        // Each row runs the whole path: the records go into the database, the assignments onto the
        // panel, and printReport() checks, reads and prints. The recorded pages are then compared
        // line by line.
        QFETCH(QStringList, assignments);
        QFETCH(QStringList, expected);
        addFive();
        ListingTestScreen s;
        assign(s.params(), assignments);
        MessageRecorder messages;
        QVERIFY(s.printReport());
        QCOMPARE(messages.texts(), QStringList());
        const PrintJob::RecordedPages pages = PrintJob::lastRecording();
        QCOMPARE(body(pages), expected);
        // The second line of the page is the title. Comparing it with the state of the box tests
        // both directions: the summary word must be there when the box is ticked and absent when
        // it isn't.
        const bool summary = s.params().checked(QStringLiteral("chkResumo"));
        QCOMPARE(pages.value(0).value(1).startsWith(QStringLiteral("LISTAGEM DE TESTE - RESUMIDO ")), summary);
        QVERIFY(pages.value(0).value(1).startsWith(QStringLiteral("LISTAGEM DE TESTE")));
    }

    void everyPageHasItsHeaderAndRepeatsTheLevels()
    {
        // All 150 records share unit, partner and date, so no level changes and only a new page
        // can make the levels show again.
        for (int i = 1; i <= 150; ++i)
            addListed(*m_db, QStringLiteral("U1"), QStringLiteral("00001"), QString::number(100 + i), kDay1, 1);
        ListingTestScreen s;
        s.params().setChecked(QStringLiteral("chkTotal"), 0, true);
        MessageRecorder messages;
        QVERIFY(s.printReport());
        const PrintJob::RecordedPages pages = PrintJob::lastRecording();
        // With a single page the loop below would pass without having tested a page change.
        QVERIFY(pages.size() >= 2);
        for (int p = 0; p < pages.size(); ++p) {
            QVERIFY(pages[p].value(0).startsWith(QStringLiteral("EMPRESA DE TESTE LTDA")));
            // Pages are numbered from 1 while p counts from 0. Trimming removes blanks that may
            // pad the line on the right.
            QVERIFY(pages[p].value(0).trimmed().endsWith(QStringLiteral("PÁGINA : ") + QString::number(p + 1)));
            QVERIFY(pages[p].value(1).startsWith(QStringLiteral("LISTAGEM DE TESTE")));
            // The first detail of a page shows its levels again.
            QVERIFY2(body({pages[p]}).value(0).startsWith(QStringLiteral("U1 C-00001 05/03/2024")),
                     qPrintable(body({pages[p]}).value(0)));
        }
        // One subtotal over all pages, holding the full 150 * 1, proves that a page change neither
        // closes a level nor resets its sum.
        QCOMPARE(body(pages).filter(QStringLiteral("SUB-TOTAL")), QStringList{"SUB-TOTAL Unidade U1 150,00"});
    }

    void stopKeyPrintsTheInterruptionAndNoTotal()
    {
        addFive();
        ListingTestScreen s;
        for (int i = 0; i < 3; ++i)
            s.params().setChecked(QStringLiteral("chkTotal"), i, true);
        // Records are counted from 0, so the stop is asked for at the third one. That record is
        // still printed and the loop ends after it.
        s.onRecord = [](int record) {
            if (record == 2)
                RequestPrintStop();
        };
        MessageRecorder messages;
        // A stopped run returns false although it shows no message. The running flag must be down
        // again, or the program would go on believing that a print is under way.
        QVERIFY(!s.printReport());
        QVERIFY(!PrintRunning());
        const QStringList lines = body(PrintJob::lastRecording());
        QCOMPARE(lines.last(), framemsg::PrintStopped);
        // The detail stands directly before the interruption line, so the levels still open at the
        // stop were not closed with subtotals.
        QCOMPARE(lines.value(lines.size() - 2), QStringLiteral("C-00002 05/03/2024 3 5,00"));   // the last record read
        QVERIFY(allLines(PrintJob::lastRecording()).filter(QStringLiteral("T O T A L")).isEmpty());
        QCOMPARE(messages.count(), 0);

        // The job is ended, not abandoned: what was printed goes out.
        CountingJob::finished = CountingJob::discarded = 0;
        // The screen keeps its onRecord hook, so this second run stops at the same record.
        // Recorder mode is still on, and the counts can rise only if the override is what makes
        // the job.
        PrintJob::setFactoryOverride([](const QString&, PageOrientation o) { return std::make_unique<CountingJob>(o); });
        QVERIFY(!s.printReport());
        QCOMPARE(CountingJob::finished, 1);
        QCOMPARE(CountingJob::discarded, 0);
    }

    void failureAbandonsTheJob_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        QTest::newRow("report statement") << "statement" << "Error #";
        QTest::newRow("lookup half-way") << "lookup" << "Error #";
        QTest::newRow("missing rate half-way") << "rate" << "Erro na conversão de Moeda: EUR para R$";
    }

    void failureAbandonsTheJob()
    {
        // Each row runs its failure twice, to the counting job and to a PDF file, and then removes
        // the cause and prints once more to show that the PDF set-up itself works.
        QFETCH(QString, failure);
        QFETCH(QString, message);
        addFive();
        // Document 6 has the highest unit, partner and date of the fixture, so it comes near the
        // end in ascending order and its missing rate is met when other lines have already been
        // printed.
        if (failure == QStringLiteral("rate"))
            addListed(*m_db, QStringLiteral("U2"), QStringLiteral("00002"), QStringLiteral("6"), kDay2, 1, QStringLiteral("EUR"));
        // The report statement itself doesn't need this table. The run therefore starts normally
        // and fails only when the hook below turns the partner names on.
        if (failure == QStringLiteral("lookup"))
            m_db->db().execute(QStringLiteral("DROP TABLE SUPAEMPR"));
        // The button is found by its object name. It stands in for the panel's print button, which
        // must be usable again after a failed run. The window is declared before the screen and so
        // outlives it.
        QWidget window;
        auto* button = new QPushButton(QStringLiteral("&Imprimir"), &window);
        button->setObjectName(QStringLiteral("cmdImprimir"));
        ListingTestScreen s;
        s.setWindow(&window);
        s.params().setChecked(QStringLiteral("chkTotal"), 0, true);
        if (failure == QStringLiteral("statement"))
            s.sqlOverride = QStringLiteral("SELECT Nada FROM TabelaInexistente");
        if (failure == QStringLiteral("lookup"))   // names looked up from the third record on
            s.onRecord = [&s](int record) { s.partnerNames = record >= 2; };
        // One folder per row, because m_dir is shared and a file from an earlier row would spoil
        // the count of PDF files.
        const QString pdfFolder = m_dir.filePath(QStringLiteral("pdf-") + failure);
        QDir().mkpath(pdfFolder);

        // The check macros return from this lambda and not from the test, so after a failed check
        // here the lines that follow the call still run.
        const auto run = [&] {
            // The lookup hook leaves the names turned on at the end of a run. Without this reset
            // the second run would begin with them on.
            s.partnerNames = false;
            MessageRecorder messages;
            QVERIFY(!s.printReport());
            QCOMPARE(messages.count(), 1);
            QVERIFY2(messages.lastText().contains(message), qPrintable(messages.lastText()));
            QVERIFY(!PrintRunning());
            QVERIFY(button->isEnabled());
        };
        CountingJob::finished = CountingJob::discarded = 0;
        PrintJob::setFactoryOverride([](const QString&, PageOrientation o) { return std::make_unique<CountingJob>(o); });
        run();
        QCOMPARE(CountingJob::finished, 0);
        QCOMPARE(CountingJob::discarded, 1);

        // To a PDF file: no file is left behind.
        PrintJob::setFactoryOverride({});
        // With neither an override nor the recorder in the way, the destination is taken from the
        // two settings written next.
        PrintJob::setRecorderMode(false);
        ProgramSettings::setValue(QStringLiteral("Impressao/Destino"), QStringLiteral("pdf"));
        ProgramSettings::setValue(QStringLiteral("Impressao/PastaPdf"), pdfFolder);
        run();
        QCOMPARE(pdfFiles(pdfFolder), QStringList());
        // The same report without the failure does write its file.
        s.sqlOverride.clear();
        // The dropped table isn't restored for the lookup row. Removing the hook and keeping the
        // names off is enough for the report to print.
        s.onRecord = {};
        s.partnerNames = false;
        // TRIM makes the comparison hold even if the column pads the number with blanks.
        if (failure == QStringLiteral("rate"))
            m_db->db().execute(QStringLiteral("DELETE FROM PARCELAR WHERE TRIM(Numero) = '6'"));
        MessageRecorder messages;
        QVERIFY(s.printReport());
        QCOMPARE(messages.count(), 0);
        QCOMPARE(pdfFiles(pdfFolder).size(), 1);
        // init() doesn't reset these two keys, and the settings file is shared, so they are taken
        // out here to keep later tests from printing to PDF.
        ProgramSettings::remove(QStringLiteral("Impressao/Destino"));
        ProgramSettings::remove(QStringLiteral("Impressao/PastaPdf"));
    }

    void checks_data()
    {
        // An empty message means that the panel must pass its checks. The other rows name the one
        // message that has to appear.
        QTest::addColumn<bool>("lists");
        QTest::addColumn<QStringList>("assignments");
        QTest::addColumn<QString>("message");
        QTest::newRow("no ordering") << false << QStringList{"optOrdem=-1"} << "Deve ser escolhida uma forma de ordenação";
        // Both the ordering and the unit range are wrong here, so the message shows which check
        // comes first.
        QTest::newRow("the report's own checks first")
            << false << QStringList{"optOrdem=-1", "txtUnidadeInicial=B", "txtUnidadeFinal=A"}
            << "Unidade inicial deve ser menor que final";
        // A total is ticked as well, so the rule that a summary needs one can't be what stops the
        // report.
        QTest::newRow("summary with history")
            << false << QStringList{"chkResumo#0=1", "chkHistorico#0=1", "chkTotal#0=1"}
            << "Só uma opção deverá ser selecionada, com resumo ou histórico";
        QTest::newRow("summary without a total") << false << QStringList{"chkResumo#0=1"}
                                                 << "Para resumo, pelo menos uma forma de total de ser escolhida";
        // Ticked boxes must run from the first level without a hole. Boxes 0 and 2 skip level 1,
        // and the next row, with box 1 alone, skips level 0. Boxes 0 and 1 pass further down.
        QTest::newRow("summary with a gap")
            << false << QStringList{"chkResumo#0=1", "chkTotal#0=1", "chkTotal#2=1"}
            << "Para resumo, a sequência de totais deverá respeitar a ordenação selecionada";
        QTest::newRow("summary from an inner level")
            << false << QStringList{"chkResumo#0=1", "chkTotal#1=1"}
            << "Para resumo, a sequência de totais deverá respeitar a ordenação selecionada";
        // Only Combo2 is changed, so the level it repeats is one that another list holds by
        // default.
        QTest::newRow("lists repeat a level") << true << QStringList{"Combo2=0"}
                                              << "Não deve repetir as formas de ordenação do relatório";
        QTest::newRow("lists all empty") << true << QStringList{"Combo1=-1", "Combo2=-1", "Combo3=-1"}
                                         << "Deve ser escolhida uma forma de ordenação";
        QTest::newRow("history without summary passes") << false << QStringList{"chkHistorico#0=1"} << "";
        QTest::newRow("summary of the first two levels passes")
            << false << QStringList{"chkResumo#0=1", "chkTotal#0=1", "chkTotal#1=1"} << "";
        QTest::newRow("lists with an empty one pass") << true << QStringList{"Combo2=-1"} << "";
    }

    void checks()
    {
        QFETCH(bool, lists);
        QFETCH(QStringList, assignments);
        QFETCH(QString, message);
        addFive();
        // The printer is set to portrait: passing the checks leads to the orientation question.
        ProgramSettings::setValue(QStringLiteral("Impressao/Orientacao"), QStringLiteral("retrato"));
        // The same checks serve both ways of choosing the order, option buttons or lists, and the
        // layout given here decides which of them the panel has.
        ListingTestScreen s(listingTestLayout(lists ? ListingLayout::Ordering::Lists : ListingLayout::Ordering::Options));
        assign(s.params(), assignments);
        MessageRecorder messages;
        QCOMPARE(s.printReport(), message.isEmpty());
        if (!message.isEmpty()) {
            QCOMPARE(messages.texts(), QStringList{message});   // and no orientation question before it
            return;
        }
        // The orientation question is the sole message and is of the yes/no kind. printReport()
        // returned true above, so the report goes on after the recorder's answer.
        QCOMPARE(messages.count(), 1);
        QVERIFY(messages.requests().value(0).yesNo);
        QVERIFY(messages.lastText().contains(QStringLiteral("modo retrato")));
    }

    void captionsFollowTheBasisAndTheOrder()
    {
        ListingTestScreen s;
        // A copy, so the options set on p below leave the screen's own panel alone. The captions
        // are worked out from the parameters passed in.
        ScreenParams p = s.params();
        QCOMPARE(s.orderCaptions(p), (QStringList{"Unidade, Empresa, Vencimento", "Unidade, Vencimento, Empresa",
                                                  "Empresa, Unidade, Vencimento", "Empresa, Vencimento, Unidade",
                                                  "Vencimento, Unidade, Empresa", "Vencimento, Empresa, Unidade"}));
        QCOMPARE(s.orderHints().value(3), QStringLiteral("Relatório será ordenado por Empresa, Data e Unidade"));
        // Basis 4 changes just the date word in the captions, from Vencimento to Chegada. Order 5
        // is date, partner, unit, so the total boxes and the ORDER BY columns, given as unit,
        // partner, date, are rearranged to match.
        p.setOption(QStringLiteral("optData"), 4);
        p.setOption(QStringLiteral("optOrdem"), 5);
        QCOMPARE(s.orderCaptions(p).value(0), QStringLiteral("Unidade, Empresa, Chegada"));
        QCOMPARE(s.totalCaptions(p), (QStringList{"Chegada", "Empresa", "Unidade"}));
        QCOMPARE(s.totalHint(p, 1), QStringLiteral("Selecione para totalizar por Empresa"));
        QCOMPARE(s.orderBy(p, {"U", "E", "D"}), QStringLiteral("D, E, U"));

        ListingTestScreen lists(listingTestLayout(ListingLayout::Ordering::Lists));
        ScreenParams q = lists.params();
        // The lists now hold 2, -1, 0. The captions keep an empty place for the unused list, so
        // each box stays beside its own list, while chosenLevels() closes the gap and gives 2, 0.
        q.setOption(QStringLiteral("Combo1"), 2);
        q.setOption(QStringLiteral("Combo2"), -1);
        q.setOption(QStringLiteral("Combo3"), 0);
        QCOMPARE(lists.totalCaptions(q), (QStringList{"Vencimento", "", "Unidade"}));
        QCOMPARE(lists.chosenLevels(q), (QList<int>{2, 0}));
        // The third box belongs to the second level printed.
        q.setChecked(QStringLiteral("chkTotal"), 2, true);
        // Here the index counts printed levels and not boxes: level 1 is the unit, chosen in the
        // third list, so box 2 answers for it. Level 0 belongs to box 0, which isn't ticked.
        QVERIFY(lists.totalled(q, 1));
        QVERIFY(!lists.totalled(q, 0));
    }

    void viewRenamesTheOptionsAndPrintsThroughTheChecks()
    {
        ListingReportView view(std::make_unique<ListingTestScreen>());
        view.show();
        auto* order0 = qobject_cast<QAbstractButton*>(view.field(QStringLiteral("optOrdem(0)")));
        auto* order4 = qobject_cast<QAbstractButton*>(view.field(QStringLiteral("optOrdem(4)")));
        auto* total0 = qobject_cast<QAbstractButton*>(view.field(QStringLiteral("chkTotal(0)")));
        // Checked before use, since a missing field or one that isn't a button would give a null
        // pointer.
        QVERIFY(order0 && order4 && total0);
        QCOMPARE(order0->text(), QStringLiteral("Unidade, Empresa, Vencimento"));
        QCOMPARE(total0->text(), QStringLiteral("Unidade"));
        // The click must rename captions already on show. Emissão replaces the date word in the
        // order captions at once, and after order 4 is chosen it also becomes the caption of the
        // first total box.
        qobject_cast<QAbstractButton*>(view.field(QStringLiteral("optData(1)")))->click();
        QCOMPARE(order0->text(), QStringLiteral("Unidade, Empresa, Emissão"));
        order4->click();
        QCOMPARE(total0->text(), QStringLiteral("Emissão"));

        // A summary is asked for with no total ticked, so the click on the print button must end
        // in that check's message.
        qobject_cast<QAbstractButton*>(view.field(QStringLiteral("chkResumo(0)")))->click();
        MessageRecorder messages;
        view.findChild<QPushButton*>(QStringLiteral("cmdImprimir"))->click();
        QCOMPARE(messages.texts(), QStringList{listingmsg::SummaryWithoutTotal});
    }
};

// The test class is declared in this source file and not in a header, so the moc output has to be
// included after it.
QTEST_MAIN(TestListing)
#include "tst_listing.moc"
