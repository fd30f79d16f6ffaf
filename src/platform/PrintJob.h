#pragma once
// A print job of fixed-width text pages, driven like a line printer: the
// caller places text by line and column, the job turns positions into the
// page's coordinates with the metrics of a fixed-pitch font (width of "W",
// height of "H"). A job also takes the odd picture (charts, window images).
//
// Backends: the system printer (QPrinter to the default printer), a PDF file
// and a recorder that keeps each page as lines of text, columns laid out with
// spaces, so that tests read page, line and column text.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QImage;

namespace fin {

enum class PageOrientation { Portrait, Landscape };

// What the program settings say about printing (see ReadPrintSettings in
// services/ModSistemaPrint.h for the keys).
struct PrintSettings {
    QString destination;   // "impressora", "pdf", "registro"; empty: automatic
    QString pdfFolder;     // empty: the documents folder
    QString orientation;   // "retrato", "paisagem"; empty: the default printer's
};

class PrintJob {
public:
    enum class Destination { Printer, Pdf, Recorder };

    // The pages a recorder job printed: one list of lines per page.
    using RecordedPages = QList<QStringList>;
    // Replaces the settings' choice of backend (tests); returns the previous one.
    using Factory = std::function<std::unique_ptr<PrintJob>(const QString& reportName,
                                                            PageOrientation orientation)>;

    static constexpr double DefaultFontSize = 8.0;    // points
    static constexpr double PageMarginMm = 10.0;

    virtual ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // ---- creating a job --------------------------------------------------
    // The backend `settings` name (the program settings' "Impressao/..."
    // keys, read by the services layer): "impressora", "pdf" or "registro";
    // empty or unknown: the system printer when the workstation has a default
    // printer, else a PDF file. A PDF goes to pdfFolder() under the name
    // pdfFilePath() gives. The job has its first page open; check isActive() /
    // errorString().
    static std::unique_ptr<PrintJob> create(const QString& reportName, PageOrientation orientation,
                                            const PrintSettings& settings = {});
    static std::unique_ptr<PrintJob> createPrinter(const QString& documentName, PageOrientation orientation);
    static std::unique_ptr<PrintJob> createPdf(const QString& filePath, PageOrientation orientation);
    static std::unique_ptr<PrintJob> createRecorder(PageOrientation orientation);

    static Destination destinationFor(const PrintSettings& settings);
    static bool hasDefaultPrinter();
    // settings.pdfFolder, else the documents folder, else home.
    static QString pdfFolder(const PrintSettings& settings);
    // "<reportName> <yyyy-MM-dd hhmmss>.pdf" in pdfFolder(), the time being
    // `when` (invalid: now). The name is made safe for any file system: slash,
    // backslash, control characters and : * ? " < > | become "_", runs of
    // blanks one blank, a leading "." is preceded by "relatorio" (which also
    // names an empty one), and it is cut to 120 characters; accented letters
    // stay. When that file exists already (another run in the same second)
    // " (2)", " (3)" ... comes before ".pdf", so that no earlier PDF is overwritten.
    static QString pdfFilePath(const QString& reportName, const PrintSettings& settings,
                               const QDateTime& when = {});
    // The orientation the printer is set to: settings.orientation
    // ("retrato" / "paisagem"), else the default printer's, else portrait.
    static PageOrientation printerOrientation(const PrintSettings& settings);

    // ---- test hooks ------------------------------------------------------
    static Factory setFactoryOverride(Factory factory);
    // While on, create() makes recorder jobs whatever the settings say
    // (an override factory comes first).
    static void setRecorderMode(bool on);
    // The pages of the most recent recorder job (kept after the job is gone).
    static RecordedPages lastRecording();
    // The file of the most recent PDF job that ended normally (empty if none).
    static QString lastOutputPath();

    // ---- the job ----------------------------------------------------------
    Destination destination() const { return m_destination; }
    PageOrientation orientation() const { return m_orientation; }
    // True from a successful start until end() or abort().
    bool isActive() const { return m_active; }
    QString errorString() const { return m_error; }
    // The PDF file of this job (empty for other backends).
    QString outputPath() const { return m_outputPath; }

    // "Courier New", falling back to "Liberation Mono" (same metrics).
    // A new size changes the character cell; the cursor keeps its line and
    // column numbers, which always count in the current font's cells.
    void setFont(double pointSize, bool bold = false);
    double fontSize() const { return m_fontSize; }
    bool fontBold() const { return m_bold; }
    QString fontFamily() const { return m_family; }   // the family actually used

    // Text at the cursor; the column advances by the text's length. Text
    // on a line past the page's last line starts a new page first, so that
    // nothing is printed off the paper.
    void print(const QString& text);
    void printAt(int column, const QString& text);
    // Text ending at `endColumn` (the right margin when negative).
    void printRight(const QString& text, int endColumn = -1);
    // print(text) then newLine().
    void printLine(const QString& text = {});
    void tab(int column);
    void newLine(int count = 1);
    void setLine(int line);
    void newPage();

    int currentLine() const { return m_line; }
    int currentColumn() const { return m_column; }
    int pageNumber() const { return m_page; }
    int linesPerPage() const;
    int columnsPerLine() const;
    int linesLeft() const { return linesPerPage() - m_line; }

    // A picture over the printable area below the cursor, scaled to fit with
    // its aspect ratio kept and centred across; the cursor moves below it.
    void drawImage(const QImage& image);
    // A picture at the cursor, `lines` high and `columns` wide (to the right
    // margin when 0), aspect kept; the cursor moves below it.
    void drawImage(const QImage& image, int lines, int columns = 0);
    // A picture alone on a page (a window's or a chart's): a new page first
    // when this one holds anything, the picture scaled into the whole printable
    // area with its aspect kept and centred both ways; what is printed next
    // starts a new page. The recorder writes "[IMAGEM <width>x<height>]".
    void printImage(const QImage& image);

    // Ends the document and sends it to its destination; true on success.
    bool end();
    // Stops the job and discards what it printed (a partial PDF is removed;
    // a recorder keeps its pages for the tests).
    void abort();

protected:
    struct Cell { double width = 0; double height = 0; };

    PrintJob(Destination destination, PageOrientation orientation);
    void fail(const QString& error);
    void setActive(bool active) { m_active = active; }
    void setOutputPath(const QString& path) { m_outputPath = path; }
    void setFontFamily(const QString& family) { m_family = family; }

    // Backend operations; positions in device units.
    virtual Cell cellSize() const = 0;            // character cell of the current font
    virtual double pageWidth() const = 0;         // printable area
    virtual double pageHeight() const = 0;
    virtual void applyFont() = 0;
    virtual void drawText(double x, double y, int line, int column, const QString& text) = 0;
    virtual void drawPicture(const QImage& image, double x, double y, double w, double h,
                             int line, int column) = 0;
    virtual bool startPage() = 0;                 // a page after the first
    virtual bool finish() = 0;
    virtual void discard() = 0;

private:
    void ensureRoomOnPage();
    void placeImage(const QImage& image, double maxW, double maxH, bool centre, int lines,
                    bool centreDown = false);

    Destination m_destination;
    PageOrientation m_orientation;
    bool m_active = false;
    QString m_error;
    QString m_outputPath;
    double m_fontSize = DefaultFontSize;
    bool m_bold = false;
    QString m_family = QStringLiteral("Liberation Mono");
    int m_line = 0;
    int m_column = 0;
    int m_page = 1;
    mutable int m_linesPerPage = 0;   // of the current font; 0: not worked out yet
};

} // namespace fin
