/*
 * Places fixed-width text and pictures on pages by line and column, and delivers the pages to a
 * printer, a PDF file or lists of text lines. PrintJob keeps the cursor, page number, font choice
 * and error, turns cells into device units and calls the virtual operations of PainterJob or
 * RecorderJob, which measure and draw. A backend opens its first page in its constructor and
 * becomes active as the last step there; an inactive job draws nothing, and end() or abort()
 * closes a job for good. The hooks are process-wide: create() consults them before the settings,
 * and jobs leave their recording or PDF path in them.
 */
#include "platform/PrintJob.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cmath>

namespace fin {

namespace {

struct Hooks {
    PrintJob::Factory factory;
    bool recorderMode = false;
    // Shared with the recorder job that fills it, so the pages can be read while the job runs and
    // after it is destroyed.
    std::shared_ptr<PrintJob::RecordedPages> lastRecording;
    QString lastOutputPath;
};

Hooks& hooks()
{
    static Hooks h;
    return h;
}

// Both backends measure and draw with this font. The style hint and fixed pitch steer Qt's font
// matching when neither family is installed, because the layout counts on equal character widths.
QFont printFont(double pointSize, bool bold)
{
    QFont f;
    f.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")});
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

QPageLayout::Orientation layoutOrientation(PageOrientation o)
{
    return o == PageOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// Used by both backends so that their printable areas agree: portrait A4, 210 x 297 mm, leaves 190
// x 277 mm.
const QMarginsF kMargins(PrintJob::PageMarginMm, PrintJob::PageMarginMm, PrintJob::PageMarginMm,
                         PrintJob::PageMarginMm);

// ---- system printer and PDF file: QPrinter and QPainter -----------------
class PainterJob final : public PrintJob {
public:
    PainterJob(Destination destination, PageOrientation orientation, const QString& documentName,
               const QString& pdfPath)
        : PrintJob(destination, orientation), m_printer(QPrinter::HighResolution)
    {
        if (destination == Destination::Pdf) {
            const QFileInfo info(pdfPath);
            if (!QDir().mkpath(info.absolutePath())) {
                fail(QStringLiteral("Não foi possível criar a pasta %1").arg(info.absolutePath()));
                return;
            }
            m_printer.setOutputFormat(QPrinter::PdfFormat);
            m_printer.setOutputFileName(info.absoluteFilePath());
            m_printer.setPageSize(QPageSize(QPageSize::A4));
            // Stored before begin(), since the message for a failed start reads outputPath().
            setOutputPath(info.absoluteFilePath());
        } else {
            const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
            if (printer.isNull()) {
                fail(QStringLiteral("Não há impressora padrão configurada nesta estação"));
                return;
            }
            m_printer.setPrinterName(printer.printerName());
        }
        m_printer.setDocName(documentName);
        // Orientation and margins must be set before begin(), which opens the first page with
        // them; later pages come from startPage().
        m_printer.setPageOrientation(layoutOrientation(orientation));
        m_printer.setPageMargins(kMargins, QPageLayout::Millimeter);
        if (!m_painter.begin(&m_printer)) {
            fail(destination == Destination::Pdf
                     ? QStringLiteral("Não foi possível gravar o arquivo %1").arg(outputPath())
                     : QStringLiteral("A impressora %1 não está pronta").arg(m_printer.printerName()));
            return;
        }
        // Read after the layout is final, in device pixels, the unit the painter draws in.
        // applyFont() needs the started painter, so it follows begin().
        m_area = m_printer.pageRect(QPrinter::DevicePixel).size();
        applyFont();
        // Each failure above returns before this point, leaving the job inactive with its error
        // set, so the destructor's abort() has nothing to discard.
        setActive(true);
    }

    // A job dropped without end() is discarded. The call has to be made here and not in the base
    // destructor, where discard() would no longer reach this class.
    ~PainterJob() override { abort(); }

protected:
    Cell cellSize() const override { return m_cell; }
    double pageWidth() const override { return m_area.width(); }
    double pageHeight() const override { return m_area.height(); }

    void applyFont() override
    {
        const QFont font = printFont(fontSize(), fontBold());
        m_painter.setFont(font);
        // Measured against the printer, not the screen, so that the cell is in the same units as
        // m_area.
        const QFontMetricsF fm(font, &m_printer);
        m_cell = {fm.horizontalAdvance(QLatin1Char('W')), fm.height()};
        m_ascent = fm.ascent();
        setFontFamily(QFontInfo(font).family());
    }

    void drawText(double x, double y, int, int, const QString& text) override
    {
        // QPainter takes the baseline at this point, while y is the top of the cell; the ascent
        // moves from one to the other.
        m_painter.drawText(QPointF(x, y + m_ascent), text);
    }

    void drawPicture(const QImage& image, double x, double y, double w, double h, int, int) override
    {
        m_painter.drawImage(QRectF(x, y, w, h), image);
    }

    bool startPage() override { return m_printer.newPage(); }

    bool finish() override
    {
        // The painter is ended first because that completes the output; only then does the printer
        // state tell whether the whole document went through.
        const bool ended = m_painter.end();
        if (!ended || m_printer.printerState() == QPrinter::Error) {
            fail(destination() == Destination::Pdf
                     ? QStringLiteral("Não foi possível gravar o arquivo %1").arg(outputPath())
                     : QStringLiteral("Erro ao enviar o relatório à impressora %1").arg(m_printer.printerName()));
            return false;
        }
        return true;
    }

    void discard() override
    {
        // The run is aborted before the painter ends, so that ending it does not complete a
        // document meant to be dropped. The PDF is removed last, when the painter no longer writes
        // to it.
        m_printer.abort();
        if (m_painter.isActive())
            m_painter.end();
        if (destination() == Destination::Pdf)
            QFile::remove(outputPath());
    }

private:
    QPrinter m_printer;
    QPainter m_painter;
    QSizeF m_area;
    Cell m_cell;
    double m_ascent = 0;
};

// ---- recorder: pages as lines of text -----------------------------------
// The page of a PDF job: A4 at the printer resolution, with the print font's
// metrics measured at that resolution (without a GUI application, the
// nominal metrics of Liberation Mono: advance 0.6 em, height 1.1328 em).
class RecorderJob final : public PrintJob {
public:
    static constexpr int Resolution = 1200;

    explicit RecorderJob(PageOrientation orientation)
        : PrintJob(Destination::Recorder, orientation), m_pages(std::make_shared<RecordedPages>())
    {
        const QPageLayout layout(QPageSize(QPageSize::A4), layoutOrientation(orientation), kMargins,
                                 QPageLayout::Millimeter);
        m_area = layout.paintRectPixels(Resolution).size();
        // The first page exists from the start, as on the painter backend; drawText() relies on it
        // when it takes last().
        m_pages->append(QStringList());
        hooks().lastRecording = m_pages;
        applyFont();
        setActive(true);
    }

    ~RecorderJob() override { abort(); }

protected:
    Cell cellSize() const override { return m_cell; }
    double pageWidth() const override { return m_area.width(); }
    double pageHeight() const override { return m_area.height(); }

    void applyFont() override
    {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QImage device(1, 1, QImage::Format_RGB32);
            // Qt sizes a point font by the resolution of the device, so a one-pixel image set to
            // 1200 dpi (47244 dots per metre) is enough to get metrics at that scale.
            device.setDotsPerMeterX(qRound(Resolution / 0.0254));
            device.setDotsPerMeterY(qRound(Resolution / 0.0254));
            const QFont font = printFont(fontSize(), fontBold());
            const QFontMetricsF fm(font, &device);
            m_cell = {fm.horizontalAdvance(QLatin1Char('W')), fm.height()};
            setFontFamily(QFontInfo(font).family());
        } else {
            // At 8 points the em is 8 * 1200 / 72 = 133.3 units and the cell 80 x 151, which gives
            // 112 columns and 86 lines on portrait A4.
            const double em = fontSize() * Resolution / 72.0;
            m_cell = {0.6 * em, 1.1328125 * em};
        }
    }

    void drawText(double, double, int line, int column, const QString& text) override
    {
        QStringList& lines = m_pages->last();
        // Lines skipped by the cursor are filled in as empty strings, so an index in the list is
        // the line number on the page.
        while (lines.size() <= line)
            lines.append(QString());
        QString& l = lines[line];
        if (l.size() < column)
            l += QString(column - l.size(), QLatin1Char(' '));
        // Overwrites in place instead of inserting: "XY" at column 2 of "abcdef" gives "abXYef".
        // Text running past the end lengthens the line.
        l.replace(column, text.size(), text);
    }

    void drawPicture(const QImage& image, double, double, double, double, int line, int column) override
    {
        drawText(0, 0, line, column,
                 QStringLiteral("[IMAGEM %1x%2]").arg(image.width()).arg(image.height()));
    }

    bool startPage() override
    {
        m_pages->append(QStringList());
        return true;
    }

    bool finish() override { return true; }
    void discard() override {}     // the pages stay readable for the tests

private:
    std::shared_ptr<RecordedPages> m_pages;
    QSize m_area;
    Cell m_cell;
};

} // namespace

// ---- creating a job ---------------------------------------------------------

std::unique_ptr<PrintJob> PrintJob::create(const QString& reportName, PageOrientation orientation,
                                           const PrintSettings& settings)
{
    // An override factory wins over recorder mode, and both win over the settings. The factory
    // gets no settings.
    if (hooks().factory)
        return hooks().factory(reportName, orientation);
    if (hooks().recorderMode)
        return createRecorder(orientation);
    switch (destinationFor(settings)) {
    case Destination::Printer:
        return createPrinter(reportName, orientation);
    case Destination::Pdf:
        return createPdf(pdfFilePath(reportName, settings), orientation);
    case Destination::Recorder:
        break;
    }
    return createRecorder(orientation);
}

std::unique_ptr<PrintJob> PrintJob::createPrinter(const QString& documentName, PageOrientation orientation)
{
    return std::make_unique<PainterJob>(Destination::Printer, orientation, documentName, QString());
}

std::unique_ptr<PrintJob> PrintJob::createPdf(const QString& filePath, PageOrientation orientation)
{
    return std::make_unique<PainterJob>(Destination::Pdf, orientation, QFileInfo(filePath).completeBaseName(),
                                        filePath);
}

std::unique_ptr<PrintJob> PrintJob::createRecorder(PageOrientation orientation)
{
    return std::make_unique<RecorderJob>(orientation);
}

PrintJob::Destination PrintJob::destinationFor(const PrintSettings& settings)
{
    const QString d = settings.destination.trimmed().toLower();
    if (d == QLatin1String("impressora"))
        return Destination::Printer;
    if (d == QLatin1String("pdf"))
        return Destination::Pdf;
    if (d == QLatin1String("registro"))
        return Destination::Recorder;
    // Reached by an empty or unknown value alike, so a misspelt setting does not stop printing.
    return hasDefaultPrinter() ? Destination::Printer : Destination::Pdf;
}

bool PrintJob::hasDefaultPrinter()
{
    return !QPrinterInfo::defaultPrinter().isNull();
}

QString PrintJob::pdfFolder(const PrintSettings& settings)
{
    if (!settings.pdfFolder.trimmed().isEmpty())
        return QDir::cleanPath(settings.pdfFolder.trimmed());
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return docs.isEmpty() ? QDir::homePath() : docs;
}

QString PrintJob::pdfFilePath(const QString& reportName, const PrintSettings& settings, const QDateTime& when)
{
    static const QRegularExpression unsafe(QStringLiteral(R"([\\/:*?"<>|\x00-\x1f\x7f])"));
    static const QRegularExpression blanks(QStringLiteral(R"(\s+)"));
    constexpr qsizetype MaxNameLength = 120;
    QString name = reportName;
    // Replaced before blanks are joined, so a tab or line break becomes "_" and not a space.
    // "Saldo/Dia" gives "Saldo_Dia".
    name.replace(unsafe, QStringLiteral("_"));
    // The second trim removes a blank that the cut at 120 characters may leave at the end.
    name = name.replace(blanks, QStringLiteral(" ")).trimmed().left(MaxNameLength).trimmed();
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name.prepend(QStringLiteral("relatorio"));
    const QDateTime time = when.isValid() ? when : QDateTime::currentDateTime();
    const QString stem = name + QLatin1Char(' ') + time.toString(QStringLiteral("yyyy-MM-dd hhmmss"));
    const QDir folder(pdfFolder(settings));
    // One run prints at a time, so the first free name stays free until the job opens it.
    QString path = folder.filePath(stem + QStringLiteral(".pdf"));
    // Numbering starts at 2 because the plain name counts as the first.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder.filePath(stem + QStringLiteral(" (%1).pdf").arg(n));
    return path;
}

PageOrientation PrintJob::printerOrientation(const PrintSettings& settings)
{
    const QString o = settings.orientation.trimmed().toLower();
    if (o == QLatin1String("paisagem"))
        return PageOrientation::Landscape;
    if (o == QLatin1String("retrato"))
        return PageOrientation::Portrait;
    // Only without a recognised setting is the default printer asked; with no printer the answer
    // is portrait.
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull() && QPrinter(info).pageLayout().orientation() == QPageLayout::Landscape)
        return PageOrientation::Landscape;
    return PageOrientation::Portrait;
}

// ---- test hooks ---------------------------------------------------------------

PrintJob::Factory PrintJob::setFactoryOverride(Factory factory)
{
    return std::exchange(hooks().factory, std::move(factory));
}

void PrintJob::setRecorderMode(bool on) { hooks().recorderMode = on; }

PrintJob::RecordedPages PrintJob::lastRecording()
{
    // Returns a copy, so pages printed later do not change what the caller holds.
    return hooks().lastRecording ? *hooks().lastRecording : RecordedPages();
}

QString PrintJob::lastOutputPath() { return hooks().lastOutputPath; }

// ---- the job ------------------------------------------------------------------

PrintJob::PrintJob(Destination destination, PageOrientation orientation)
    : m_destination(destination), m_orientation(orientation)
{
}

PrintJob::~PrintJob() = default;

void PrintJob::fail(const QString& error)
{
    // Also ends the active state, so later drawing calls do nothing and abort() no longer reaches
    // discard().
    m_error = error;
    m_active = false;
}

// A size of zero or less is ignored and the old font stays. On an inactive job the values are
// stored but no metrics are taken.
void PrintJob::setFont(double pointSize, bool bold)
{
    if (pointSize <= 0)
        return;
    m_fontSize = pointSize;
    m_bold = bold;
    // Cleared because the line height is about to change; a stale count would break pages at the
    // wrong line.
    m_linesPerPage = 0;
    if (m_active)
        applyFont();
}

int PrintJob::linesPerPage() const
{
    // Asked for on every line: worked out once per font (the page does not change).
    if (m_linesPerPage > 0)
        return m_linesPerPage;
    const Cell c = cellSize();
    // At least one line, even for a font taller than the page or a cell not yet measured. Only an
    // active job keeps the result, so a fallback value is not cached.
    const int lines = c.height > 0 ? std::max(1, int(std::floor(pageHeight() / c.height))) : 1;
    if (m_active)
        m_linesPerPage = lines;
    return lines;
}

int PrintJob::columnsPerLine() const
{
    const Cell c = cellSize();
    return c.width > 0 ? std::max(1, int(std::floor(pageWidth() / c.width))) : 1;
}

void PrintJob::ensureRoomOnPage()
{
    if (m_line < linesPerPage())
        return;
    // newPage() resets the column, but text placed with tab() or printAt() must keep its column on
    // the new page.
    const int column = m_column;
    newPage();
    m_column = column;
}

void PrintJob::print(const QString& text)
{
    if (!m_active)
        return;
    ensureRoomOnPage();
    // Tested again because the page turn may have failed. Empty text is checked only after it, so
    // an empty line past the end still opens a page.
    if (!m_active || text.isEmpty())
        return;
    const Cell c = cellSize();
    drawText(m_column * c.width, m_line * c.height, m_line, m_column, text);
    m_column += int(text.size());
}

void PrintJob::printAt(int column, const QString& text)
{
    tab(column);
    print(text);
}

void PrintJob::printRight(const QString& text, int endColumn)
{
    // The end column is exclusive: eight characters ending at 80 start at 72 and fill columns 72
    // to 79. Text longer than the space starts at column 0.
    const int end = endColumn < 0 ? columnsPerLine() : endColumn;
    printAt(std::max(0, end - int(text.size())), text);
}

void PrintJob::printLine(const QString& text)
{
    print(text);
    newLine();
}

void PrintJob::tab(int column) { m_column = std::max(0, column); }

void PrintJob::newLine(int count)
{
    // A negative count is taken as zero, so the cursor cannot move up; setLine() is the way back.
    m_line += std::max(0, count);
    m_column = 0;
}

void PrintJob::setLine(int line)
{
    m_line = std::max(0, line);
    m_column = 0;
}

void PrintJob::newPage()
{
    if (!m_active)
        return;
    if (!startPage()) {
        fail(QStringLiteral("Não foi possível iniciar a página %1").arg(m_page + 1));
        return;
    }
    ++m_page;
    m_line = 0;
    m_column = 0;
}

void PrintJob::placeImage(const QImage& image, double maxW, double maxH, bool centre, int lines,
                          bool centreDown)
{
    if (!m_active || image.isNull() || maxW <= 0 || maxH <= 0)
        return;
    // The smaller ratio keeps the whole picture inside the box and may enlarge it: 400 x 200 in
    // 800 x 1000 gets scale 2, so 800 x 400, and centring down adds 300 above.
    const double scale = std::min(maxW / image.width(), maxH / image.height());
    const double w = image.width() * scale;
    const double h = image.height() * scale;
    const Cell c = cellSize();
    const double x = m_column * c.width + (centre ? (maxW - w) / 2 : 0);
    const double y = m_line * c.height + (centreDown ? (maxH - h) / 2 : 0);
    drawPicture(image, x, y, w, h, m_line, m_column);
    // A given line count is reserved in full even if the picture is lower; otherwise the height is
    // rounded up to whole lines so that following text does not touch it.
    m_line += lines > 0 ? lines : int(std::ceil(h / c.height));
    m_column = 0;
}

void PrintJob::drawImage(const QImage& image)
{
    // Less than a quarter of the page left: the picture gets a page of its own.
    if (m_line > 0 && linesLeft() < linesPerPage() / 4)
        newPage();
    m_column = 0;
    placeImage(image, pageWidth(), linesLeft() * cellSize().height, true, 0);
}

void PrintJob::drawImage(const QImage& image, int lines, int columns)
{
    // Clamped to one page, so that after at most one page turn the picture has room.
    lines = std::clamp(lines, 1, linesPerPage());
    if (lines > linesLeft())
        newPage();
    // Worked out after the possible page turn, which sets the column back to 0 and so widens the
    // space to the margin.
    const int width = columns > 0 ? columns : columnsPerLine() - m_column;
    placeImage(image, width * cellSize().width, lines * cellSize().height, false, lines);
}

void PrintJob::printImage(const QImage& image)
{
    if (!m_active || image.isNull())
        return;
    if (m_line > 0 || m_column > 0)
        newPage();
    m_column = 0;
    // Reserving all lines puts the cursor past the last one, so the next text or picture opens a
    // new page.
    placeImage(image, pageWidth(), pageHeight(), true, linesPerPage(), true);
}

bool PrintJob::end()
{
    if (!m_active) {
        // An earlier error is kept; the general message is for a job already ended or aborted
        // without one.
        if (m_error.isEmpty())
            m_error = QStringLiteral("O relatório já foi encerrado");
        return false;
    }
    const bool ok = finish();
    m_active = false;
    if (ok && m_destination == Destination::Pdf)
        hooks().lastOutputPath = m_outputPath;
    return ok;
}

void PrintJob::abort()
{
    if (!m_active)
        return;
    discard();
    m_active = false;
}

} // namespace fin
