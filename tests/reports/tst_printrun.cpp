// The print run of query and report screens as the user meets it: Esc stops
// any screen's run (the interruption line, no grand total, buttons back), the
// status line shows the page and then where the document went, and a PDF is
// named after the printed title.
#include "queries/FrameTestScreen.h"
#include "reports/ReportScreen.h"
#include "queries/positions/frmConRecPos.h"

#include "platform/PrintJob.h"
#include "services/ModCMDFoc.h"
#include "services/ModFormata.h"
#include "services/ModSistemaPrint.h"
#include "services/ProgramSettings.h"
#include "support/MessageRecorder.h"
#include "queries/tst_positions_fixture.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

const QString kStopped = QStringLiteral("RELATÓRIO FOI INTERROMPIDO PELO USUÁRIO ANTES DO TÉRMINO NORMAL");
const QString kGrandTotal = QStringLiteral("T O T A L   G E R A L");

QStringList printedLines()
{
    QStringList out;
    for (const QStringList& page : PrintJob::lastRecording())
        for (const QString& line : page)
            if (!line.trimmed().isEmpty())
                out << line.trimmed();
    return out;
}

void pressEsc(QWidget* window)
{
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
}

// A window with the buttons and the status line a screen's view has.
struct ScreenWindow {
    QWidget widget;
    QPushButton* print = new QPushButton(QStringLiteral("&Imprimir"), &widget);
    QLabel* status = new QLabel(&widget);

    ScreenWindow()
    {
        print->setObjectName(QStringLiteral("cmdImprimir"));
        status->setObjectName(QString::fromUtf8(kHintLineName));
    }
};

// A report of every receivable instalment, one line each, with one total;
// stoppable unless told otherwise (the definition's default).
ScreenDefinition reportDefinition(bool stoppable)
{
    ScreenDefinition d;
    d.formName = QStringLiteral("frmTstRelatorio");
    d.title = QStringLiteral("Teste de Relatório");
    d.reportTitle = QStringLiteral("PARCELAS A RECEBER/PAGAR");
    d.totals = {TotalDef{QStringLiteral("txtTotalB"), QStringLiteral("Bruto"), 59}};
    if (!stoppable)
        d.printStoppable = false;
    return d;
}

class ReportTestScreen : public ReportScreen {
public:
    explicit ReportTestScreen(bool stoppable = true) : ReportScreen(reportDefinition(stoppable)) {}

    std::function<void(int)> onRecord;   // called before each printed record

protected:
    QString statement(const QueryContext&) const override
    {
        return QStringLiteral("SELECT Numero AS Numero, Valor AS Valor FROM PARCELAR ORDER BY Vencimento");
    }

    void prepareRecords(const Recordset& rs, const QueryContext&) override
    {
        m_number = RowFill::field(rs, QStringLiteral("Numero"));
        m_value = RowFill::field(rs, QStringLiteral("Valor"));
        m_count = 0;
    }

    void printRecord(const Recordset& rs, PrintContext& context) override
    {
        if (onRecord)
            onRecord(m_count);
        ++m_count;
        const double value = rs.number(m_value);
        context.line(PrintLine(QStringLiteral("PARCELA ") + rs.text(m_number).trimmed())
                         .right(59, FormatNumber(value, QStringLiteral("###,###,##0.00"))));
        addTotal(0, convert(value, QStringLiteral("R$")));
    }

private:
    int m_number = -1, m_value = -1, m_count = 0;
};

} // namespace

class TestPrintRun : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_interval = 0;

private slots:
    void initTestCase()
    {
        ProgramSettings::setFilePath(m_dir.filePath(QStringLiteral("settings.ini")));
        ProgramSettings::setValue(QStringLiteral("Impressao/Orientacao"), QStringLiteral("paisagem"));
        // Every line looks at the window's events, so that a key pressed
        // between two lines is read before the next one.
        m_interval = SetPrintPollInterval(0);
    }

    void init()
    {
        ProgramSettings::setValue(QStringLiteral("Impressao/Destino"), QStringLiteral("registro"));
    }

    void cleanupTestCase() { SetPrintPollInterval(m_interval); }

    // Esc pressed while the sixth record prints: that record is the last one,
    // the interruption line follows and no grand total. A screen declared as
    // not stoppable prints to the end. Either way the buttons come back.
    void escStopsAReport_data()
    {
        QTest::addColumn<bool>("stoppable");
        QTest::newRow("by default") << true;
        QTest::newRow("declared not stoppable") << false;
    }
    void escStopsAReport()
    {
        QFETCH(bool, stoppable);
        TempDatabase db;
        addCurrencies(db);
        for (int i = 1; i <= 30; ++i)
            addInstalment(db, QStringLiteral("U1"), QStringLiteral("DUP"), QString::number(i),
                          QDateTime(QDate(2024, 1, 1).addDays(i), QTime(9, 0)), 1);
        ScreenWindow window;
        ReportTestScreen s(stoppable);
        s.setWindow(&window.widget);
        bool disabled = false;
        QString status;
        s.onRecord = [&](int record) {
            if (record != 5)
                return;
            disabled = !window.print->isEnabled();
            status = window.status->text();
            pressEsc(&window.widget);
        };
        MessageRecorder messages;
        QCOMPARE(s.print(), !stoppable);
        QCOMPARE(messages.count(), 0);
        QVERIFY(disabled);
        QCOMPARE(status, QStringLiteral("Imprimindo página 1"));

        const QStringList lines = printedLines();
        QVERIFY(lines.filter(QStringLiteral("PARCELA ")).size() == (stoppable ? 6 : 30));
        QCOMPARE(lines.filter(kStopped).size(), stoppable ? 1 : 0);
        QCOMPARE(lines.filter(kGrandTotal).size(), stoppable ? 0 : 1);
        QVERIFY(lines.last().startsWith(stoppable ? kStopped : kGrandTotal));
        QVERIFY(!PrintRunning());
        QVERIFY(window.print->isEnabled());
        QCOMPARE(window.status->text(), QStringLiteral("Relatório impresso: 1 página"));
    }

    // The receivables position, as opened from the menu, with Esc pressed
    // once its print run has started: the run ends at once with the
    // interruption line; its window could not be closed meanwhile.
    void escStopsAPositionWindow()
    {
        TempDatabase db;
        fillPositionsLedger(db);
        QMainWindow main;
        auto* area = new QMdiArea;
        main.setCentralWidget(area);
        auto* w = new frmConRecPos;
        QMdiSubWindow* sub = area->addSubWindow(w);
        sub->show();
        main.show();
        MessageRecorder messages;
        w->findChild<QPushButton*>(QStringLiteral("cmdConsultar"))->click();
        auto* grid = w->findChild<Grid*>(QStringLiteral("grdconsulta"));
        QVERIFY(grid->gridModel()->dataRowCount() >= 2);

        auto* print = w->findChild<QPushButton*>(QStringLiteral("cmdImprimir"));
        bool closed = true;
        QString status;
        QTimer::singleShot(0, w, [&] {
            closed = sub->close();
            status = StatusText(w);
            pressEsc(w);
        });
        print->click();
        QCOMPARE(messages.count(), 0);
        QVERIFY(!closed);
        QCOMPARE(status, QStringLiteral("Imprimindo página 1"));

        const QStringList lines = printedLines();
        QCOMPARE(lines.last(), kStopped);
        QVERIFY(lines.filter(kGrandTotal).isEmpty());
        QVERIFY(lines.filter(QStringLiteral("DUP")).size() < grid->gridModel()->dataRowCount());
        QVERIFY(!PrintRunning());
        QVERIFY(print->isEnabled());
        QVERIFY(sub->close());
    }

    // The PDF takes the printed title (made a file name) and the time; a second
    // run within the same second does not overwrite the first. The status line
    // says where it went.
    void pdfNamedAfterTheTitle()
    {
        TempDatabase db;
        addCurrencies(db);
        addInstalment(db, QStringLiteral("U1"), QStringLiteral("DUP"), QStringLiteral("1"),
                      QDateTime(QDate(2024, 1, 2), QTime(9, 0)), 1);
        const QString folder = m_dir.filePath(QStringLiteral("pdf"));
        ProgramSettings::setValue(QStringLiteral("Impressao/Destino"), QStringLiteral("pdf"));
        ProgramSettings::setValue(QStringLiteral("Impressao/PastaPdf"), folder);
        ScreenWindow window;
        ReportTestScreen s;
        s.setWindow(&window.widget);
        MessageRecorder messages;
        QStringList paths;
        for (int run = 0; run < 2; ++run) {
            QVERIFY(s.print());
            paths << PrintJob::lastOutputPath();
            QCOMPARE(window.status->text(), QStringLiteral("Arquivo PDF gravado em ") + paths.last());
        }
        QCOMPARE(messages.count(), 0);
        QVERIFY(paths[0] != paths[1]);
        const QRegularExpression name(QStringLiteral(
            R"(^PARCELAS A RECEBER_PAGAR \d{4}-\d\d-\d\d \d{6}( \(2\))?\.pdf$)"));
        for (const QString& path : paths) {
            QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(folder).absoluteFilePath());
            QVERIFY2(name.match(QFileInfo(path).fileName()).hasMatch(), qPrintable(path));
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(f.read(4) == "%PDF");
        }
    }
};

QTEST_MAIN(TestPrintRun)
#include "tst_printrun.moc"
