#pragma once
// Export of a result grid to a text file: the dialog "Gera Arquivo da Consulta"
// and its logic, which runs without a display.
//
// The file has one line per grid row, the header row first, each ended by CR LF,
// in Windows-1252 (a character the code page cannot hold is written as "?").
// Delimited: the cells joined by the delimiter; a cell holding the delimiter, a
// quote or a line break is quoted ("..." with inner quotes doubled) so that the
// columns never shift; a name ending in ".CSV" (any case) starts with the line
// "sep=" + delimiter. Fixed width: each column as wide as its longest text
// (title included), cells padded with blanks by their alignment, one blank
// between columns, line breaks inside a cell written as blanks.
// The file is written atomically: a failed write leaves the old file as it was.
#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

class QCheckBox;
class QIODevice;
class QLabel;
class QLineEdit;
class QPushButton;

namespace fin {

class GridModel;
struct GridExportRequest;

struct GridExportOptions {
    bool withoutAccents = false;   // "Texto sem acentos"
    bool delimited = false;        // "Campos delimitados"
    QString delimiter;             // "Delimitador": one character
    bool confirmReplace = false;   // ask before an existing file is replaced
};

// The file's bytes for the grid: `columns` are the model columns written, in
// order (empty: every column). GridExport checks the delimiter first; here a
// delimited export without one uses ";".
QByteArray GridExportBytes(const GridModel& model, const QString& fileName, const GridExportOptions& options,
                           const QList<int>& columns = {});
// The same bytes written to a device as they are made, a block at a time, so
// that a grid of any size costs a small buffer (fixed width reads the grid
// twice: widths first, then the lines). False when a write fails.
bool WriteGridExport(QIODevice& device, const GridModel& model, const QString& fileName,
                     const GridExportOptions& options, const QList<int>& columns = {});

enum class GridExportResult {
    Written,
    NoDelimiter,     // "Simbolo delimitador deverá ser informado"
    BadDelimiter,    // "Simbolo delimitador inválido"
    InvalidPath,     // "Diretório ou Arquivo inválido"
    WriteFailed,     // "Diretorio selecionado não possui permissão de gravação"
    Declined,        // "Não" to replacing an existing file: nothing written
};

// "&Gera Arquivo": checks the options and the path, asks before replacing an
// existing file when options.confirmReplace is set (nothing is written or
// remembered on "Não"), remembers the folder for the session's user (option
// "EXPGRID   "), writes the file atomically and says what went wrong. While it
// writes, the window's standard buttons are disabled and the busy pointer
// shows (when a window is given).
GridExportResult GridExport(const GridModel& model, const QString& fileName, const GridExportOptions& options,
                            const QList<int>& columns = {}, QWidget* window = nullptr);

// The file name proposed at opening: the remembered folder + "/" + the calling
// window's name, when that folder is usable; else empty.
QString ProposedExportFile(const QString& formName);

// Caller side of "&Gera Arq.": "Dados insuficientes para gerar arquivo" when the
// grid holds no data row, else the dialog, modally. False when nothing was shown.
bool ShowGridExport(const GridExportRequest& request);
// Registers ShowGridExport as the export of every query screen.
void registerGridExport();

class frmTabExpGrid : public QDialog {
    Q_OBJECT
public:
    // The grid is the request's model, else the caller's grid "grdconsulta"
    // (caller: the request's, else CallerForm()). Columns hidden (or of no
    // width) in the caller's view of that model are not written.
    explicit frmTabExpGrid(const GridExportRequest& request, QWidget* parent = nullptr);

    QLineEdit* fileField() const { return m_file; }
    QCheckBox* withoutAccentsBox() const { return m_noAccents; }
    QCheckBox* delimitedBox() const { return m_delimited; }
    QLineEdit* delimiterField() const { return m_delimiter; }

    GridExportOptions options() const;
    // "&Gera Arquivo". A typed name of an existing file is confirmed first (the
    // file chooser has asked already for a name it gave). Once written, the
    // dialog's hint line and the calling window's status line say
    // "Arquivo <path> gravado: N linhas" (the grid rows, header not counted).
    // The dialog stays open whatever the outcome.
    GridExportResult generate();
    // "&Limpar": the fields as at opening.
    void clearFields();
    // The file chooser (double-click on the file name): the chosen path replaces
    // the name; a cancelled choice leaves it as it was.
    void chooseFile();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const GridModel* m_model = nullptr;
    QList<int> m_columns;
    QString m_formName;
    QPointer<QWidget> m_caller;
    QString m_chosenFile;          // the last name the file chooser gave
    QLineEdit* m_file;
    QCheckBox* m_noAccents;
    QCheckBox* m_delimited;
    QLineEdit* m_delimiter;
    QLabel* m_hint;
};

} // namespace fin
