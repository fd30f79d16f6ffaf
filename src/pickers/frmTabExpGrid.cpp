#include "pickers/frmTabExpGrid.h"

#include "pickers/DialogConventions.h"
#include "platform/FileDialogs.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "services/Cp1252.h"
#include "services/ModCMDFoc.h"
#include "services/ModConverte.h"
#include "services/ModFormata.h"
#include "services/ModImpInt.h"
#include "services/ModRemonta.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <atomic>
#include <barrier>
#include <cstring>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

namespace fin {

namespace {

const QString kNoDelimiter = QStringLiteral("Simbolo delimitador deverá ser informado");
const QString kBadDelimiter = QStringLiteral("Simbolo delimitador inválido");
const QString kInvalidPath = QStringLiteral("Diretório ou Arquivo inválido");
const QString kWriteFailed = QStringLiteral("Diretorio selecionado não possui permissão de gravação");
const QString kNoData = QStringLiteral("Dados insuficientes para gerar arquivo");
const QString kReplace = QStringLiteral("O arquivo %1 já existe.\nDeseja substituí-lo?");
const QString kTitle = QStringLiteral("Gera Arquivo da Consulta");
const QString kFileFilter = QStringLiteral(
    "Todos os Arquivos (*);;Arquivos Texto (*.txt);;Arquivos de Troca de Dados (*.csv)");

const QString kHintFile = QStringLiteral(
    "Clique duas vezes informar nome e local do arquivo onde deverá ser gerada a informação.");
const QString kHintDelimiter = QStringLiteral("Informe o simbolo delimitador ser usado.");
const QString kHintGenerate = QStringLiteral("Gera Arquivo da Consulta conforme parâmetro informado");
const QString kHintEnd = QStringLiteral("Terminar a execução do programa");

// A cell as it will stand in the file: composed accents (so that a letter and
// its mark count as one character), accents removed when asked, and every
// character the code page cannot hold already turned into "?", so that the
// quoting and the widths see what is written. Each character is one byte of
// the file.
QString fileText(const QString& text, bool withoutAccents)
{
    QString t = text.normalized(QString::NormalizationForm_C);
    if (withoutAccents)
        t = RemoveAccents(t);
    return decodeCp1252(encodeCp1252(t));
}

// The delimiter is one character of the code page that is neither a quote nor
// a line break (a quote as delimiter would leave the quoting without meaning).
bool usableDelimiter(const QString& delimiter)
{
    if (delimiter.size() != 1)
        return false;
    const QChar d = delimiter.at(0);
    bool representable = false;
    encodeCp1252(delimiter, &representable);
    return representable && d != u'"' && d != u'\r' && d != u'\n';
}

} // namespace

namespace {

// Units of a cell below U+0300 are written through a table: such a text is
// already composed (every combining mark lies above), and each unit stands
// for one byte of the code page. The tables come from the same routines as
// the general path, one character at a time.
constexpr char16_t kTableUnits = 0x300;

struct ByteTables {
    std::array<char, kTableUnits> plain{}, withoutAccents{};
    ByteTables()
    {
        for (char16_t u = 0; u < kTableUnits; ++u) {
            const QString one{QChar(u)};
            plain[u] = encodeCp1252(one).at(0);
            withoutAccents[u] = encodeCp1252(RemoveAccents(one)).at(0);
        }
    }
};

const ByteTables& byteTables()
{
    static const ByteTables tables;
    return tables;
}

// Writes the grid's lines to a device through a buffer of a few hundred
// kilobytes: the file is never held whole in memory.
class ExportWriter {
public:
    ExportWriter(QIODevice& device, const GridExportOptions& options)
        : m_device(device), m_table(options.withoutAccents ? byteTables().withoutAccents : byteTables().plain),
          m_withoutAccents(options.withoutAccents)
    {
        m_out.reserve(kFlushAt + 64 * 1024);
    }

    // The cell's bytes as the file holds them, at the end of `out`; true when
    // one of them is `special` or a quote or a line break.
    bool appendCell(QStringView text, QByteArray& out, char special) const
    {
        const qsizetype start = out.size();
        out.resize(start + text.size());
        char* bytes = out.data() + start;
        bool found = false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t u = text[i].unicode();
            if (u >= kTableUnits) {
                out.resize(start);
                out.append(encodeCp1252(fileText(text.toString(), m_withoutAccents)));
                return std::any_of(out.cbegin() + start, out.cend(), [special](char b) { return isSpecial(b, special); });
            }
            const char b = m_table[u];
            bytes[i] = b;
            found |= isSpecial(b, special);
        }
        return found;
    }
    static bool isSpecial(char b, char special) { return b == special || b == '"' || b == '\r' || b == '\n'; }

    // The bytes of the lines not yet written, appended to in place (a cell
    // costs a copy, not a call into the byte array).
    class Lines {
    public:
        void reserve(qsizetype bytes) { m_bytes.resize(size_t(bytes)); }
        char* room(qsizetype n)
        {
            if (m_size + n > qsizetype(m_bytes.size()))
                m_bytes.resize(std::max(m_bytes.size() * 2, size_t(m_size + n)));
            char* p = m_bytes.data() + m_size;
            m_size += n;
            return p;
        }
        void append(const char* bytes, qsizetype n)
        {
            if (n)
                std::memcpy(room(n), bytes, size_t(n));
        }
        void append(char b) { *room(1) = b; }
        const char* data() const { return m_bytes.data(); }
        qsizetype size() const { return m_size; }
        void clear() { m_size = 0; }

    private:
        std::vector<char> m_bytes;
        qsizetype m_size = 0;
    };

    Lines& line() { return m_out; }
    void endLine()
    {
        m_out.append("\r\n", 2);
        if (m_out.size() >= kFlushAt)
            flush();
    }
    bool flush()
    {
        if (m_ok && m_out.size())
            m_ok = m_device.write(m_out.data(), m_out.size()) == m_out.size();
        m_out.clear();
        return m_ok;
    }
    bool ok() const { return m_ok; }

private:
    static constexpr qsizetype kFlushAt = 256 * 1024;
    QIODevice& m_device;
    const std::array<char, kTableUnits>& m_table;
    bool m_withoutAccents;
    Lines m_out;
    bool m_ok = true;
};

// Fixed width: a line break inside a cell would start a new line, so each one
// ("\r\n", "\r" or "\n") of the bytes from `start` on is written as a blank.
void blankLineBreaks(QByteArray& bytes, qsizetype start)
{
    char* p = bytes.data();
    qsizetype to = start;
    for (qsizetype i = start; i < bytes.size(); ++i) {
        const char b = p[i];
        if (b == '\r' && i + 1 < bytes.size() && p[i + 1] == '\n')
            ++i;
        p[to++] = b == '\r' || b == '\n' ? ' ' : b;
    }
    bytes.truncate(to);
}

// The bytes of one cell as they stand in the file, `length` of them at `data`.
struct Bytes {
    const char* data = nullptr;
    qsizetype length = 0;
};

// How the cells are finished: delimited, a cell holding the delimiter, a
// quote or a line break is quoted; fixed width, its line breaks are blanks.
struct CellRules {
    bool delimited = false;
    char special = '\n';   // the byte that makes a cell special besides quotes and line breaks

    // The raw bytes from `start` on made into the cell's file form.
    void finish(QByteArray& bytes, qsizetype start, QByteArray& scratch) const
    {
        if (!delimited) {
            blankLineBreaks(bytes, start);
            return;
        }
        scratch = bytes.mid(start);
        bytes.truncate(start);
        bytes.append('"');
        for (char b : std::as_const(scratch)) {
            if (b == '"')
                bytes.append('"');
            bytes.append(b);
        }
        bytes.append('"');
    }
};

// The file bytes of one column's cells. A text is encoded once for each entry
// of the column's pool and kept (codes and names repeat down a column); a
// column with a great many distinct texts, where a kept entry would seldom be
// read again, encodes each cell as it comes. Numbers and dates are written as
// ASCII digits straight into a small buffer.
class ColumnBytes {
public:
    // `keptRoom`: the bytes all the columns may still keep, shared among them
    // (the columns are read on several threads at once).
    ColumnBytes(const GridModel& model, int column, const ExportWriter& writer, CellRules rules,
                std::atomic<qsizetype>& keptRoom)
        : m_model(model), m_column(column), m_writer(writer), m_rules(rules), m_keptRoom(keptRoom)
    {
        const quint32 texts = model.poolSize(column) + 1;
        if (texts <= kKeptTexts)
            m_kept.assign(texts, kUnknown);
    }

    // The cell of a stored row; `isNumber` tells whether it holds a number or a date.
    Bytes cell(int storageRow, bool* isNumber = nullptr)
    {
        const GridModel::StoredCell cell = m_model.storedCell(storageRow, m_column);
        if (isNumber)
            *isNumber = cell.kind == GridModel::StoredCell::Number;
        switch (cell.kind) {
        case GridModel::StoredCell::Empty: return {};
        case GridModel::StoredCell::Text: return text(cell.text);
        case GridModel::StoredCell::Number: return number(cell.value, storageRow);
        }
        return {};
    }

    // Asks for the memory of the cells just ahead of the one at `at` among
    // `count` stored rows, which are read in that order.
    void readAhead(const quint32* storageRows, size_t count, size_t at) const
    {
        m_model.readingAhead(m_column, storageRows, count, at);
    }

    // A text not kept by the column (the title), in the scratch bytes.
    Bytes loose(QStringView text)
    {
        m_loose.resize(0);
        encode(text, m_loose, 0);
        return {m_loose.constData(), m_loose.size()};
    }

private:
    static constexpr quint32 kKeptTexts = 65536;
    static constexpr quint64 kUnknown = ~quint64(0);

    void encode(QStringView text, QByteArray& out, qsizetype start)
    {
        if (m_writer.appendCell(text, out, m_rules.special))
            m_rules.finish(out, start, m_scratch);
    }

    Bytes text(quint32 index)
    {
        if (index < m_kept.size()) {
            quint64& kept = m_kept[index];
            if (kept == kUnknown && m_keptRoom.load(std::memory_order_relaxed) > 0) {
                const qsizetype start = m_keptBytes.size();
                encode(m_model.poolText(m_column, index), m_keptBytes, start);
                kept = quint64(start) << 32 | quint64(m_keptBytes.size() - start);
                m_keptRoom.fetch_sub(m_keptBytes.size() - start, std::memory_order_relaxed);
            }
            if (kept != kUnknown)
                return {m_keptBytes.constData() + (kept >> 32), qsizetype(kept & 0xFFFF'FFFFu)};
        }
        return loose(m_model.poolText(m_column, index));
    }

    Bytes number(double value, int storageRow)
    {
        const int length = m_model.numberTextAscii(m_column, value, m_digits);
        if (length < 0)   // beyond the byte path: the shown text, encoded
            return loose(m_model.storedCellTextView(storageRow, m_column, m_shown));
        bool special = false;
        for (int i = 0; i < length; ++i)
            special |= ExportWriter::isSpecial(m_digits[i], m_rules.special);
        if (!special)
            return {m_digits, length};
        m_loose.resize(0);
        m_loose.append(m_digits, length);
        m_rules.finish(m_loose, 0, m_scratch);
        return {m_loose.constData(), m_loose.size()};
    }

    const GridModel& m_model;
    const int m_column;
    const ExportWriter& m_writer;
    CellRules m_rules;
    std::atomic<qsizetype>& m_keptRoom;
    std::vector<quint64> m_kept;   // by pool index: offset << 32 | length in m_keptBytes
    QByteArray m_keptBytes, m_loose, m_scratch;
    QString m_shown;
    char m_digits[NumberMask::kMaxAsciiBytes];
};

// The cell's bytes padded with blanks to `width` by its alignment.
void appendPadded(ExportWriter::Lines& line, Bytes cell, qsizetype width, Qt::Alignment alignment)
{
    const qsizetype gap = std::max<qsizetype>(0, width - cell.length);
    const qsizetype before = alignment & Qt::AlignRight ? gap : alignment & Qt::AlignHCenter ? gap / 2 : 0;
    char* p = line.room(gap + cell.length);
    std::memset(p, ' ', size_t(before));
    if (cell.length)
        std::memcpy(p + before, cell.data, size_t(cell.length));
    std::memset(p + before + cell.length, ' ', size_t(gap - before));
}

// One column's file bytes for a batch of rows, one cell after another. The
// rows of a sorted grid lie scattered over memory: read a row at a time, each
// cell of a line waits on another column's memory; read a column at a time,
// the batch touches one column's cells and texts, and the lines are then put
// together from bytes at hand.
class ColumnSlice {
public:
    // The cells of `storageRows` (`count` of them) read through `column`;
    // `withKinds` also keeps whether each holds a number.
    void fill(ColumnBytes& column, const quint32* storageRows, size_t count, bool withKinds)
    {
        m_used = 0;
        m_ends.resize(count);
        if (withKinds)
            m_numbers.resize(count);
        for (size_t k = 0; k < count; ++k) {
            column.readAhead(storageRows, count, k);
            bool isNumber = false;
            const Bytes cell = column.cell(int(storageRows[k]), withKinds ? &isNumber : nullptr);
            if (m_used + size_t(cell.length) > m_bytes.size())
                m_bytes.resize(std::max(m_bytes.size() * 2, m_used + size_t(cell.length) + 4096));
            if (cell.length)
                std::memcpy(m_bytes.data() + m_used, cell.data, size_t(cell.length));
            m_used += size_t(cell.length);
            m_ends[k] = quint32(m_used);
            if (withKinds)
                m_numbers[k] = isNumber;
        }
    }
    Bytes cell(size_t k) const
    {
        const quint32 begin = k ? m_ends[k - 1] : 0;
        return {m_bytes.data() + begin, qsizetype(m_ends[k] - begin)};
    }
    bool isNumber(size_t k) const { return m_numbers[k]; }

private:
    std::vector<char> m_bytes;
    size_t m_used = 0;
    std::vector<quint32> m_ends;
    std::vector<char> m_numbers;
};

constexpr size_t kSliceRows = 4096;

// A few threads that run a piece of work once for each column, the columns
// shared out as the threads come free, as often as asked; the calling thread
// takes its share. The grid is only read meanwhile: the export holds the
// window until it is written.
class ColumnWorkers {
public:
    ColumnWorkers(size_t columns, size_t cells)
        : m_columns(columns), m_threads(threadsFor(columns, cells)), m_start(std::ptrdiff_t(m_threads)),
          m_end(std::ptrdiff_t(m_threads))
    {
        for (size_t t = 1; t < m_threads; ++t) {
            try {
                m_helpers.emplace_back([this] {
                    for (;;) {
                        m_start.arrive_and_wait();
                        if (m_stop)
                            return;
                        take();
                        m_end.arrive_and_wait();
                    }
                });
            } catch (const std::system_error&) {
                // No more threads to be had: the ones started do the work.
                for (; t < m_threads; ++t) {
                    m_start.arrive_and_drop();
                    m_end.arrive_and_drop();
                }
            }
        }
    }
    ~ColumnWorkers()
    {
        if (m_helpers.empty())
            return;
        m_stop = true;
        m_start.arrive_and_wait();
        for (std::thread& t : m_helpers)
            t.join();
    }
    ColumnWorkers(const ColumnWorkers&) = delete;
    ColumnWorkers& operator=(const ColumnWorkers&) = delete;

    // `work(i)` for every column i, returning when all are done.
    void run(const std::function<void(size_t)>& work)
    {
        m_work = &work;
        m_next.store(0, std::memory_order_relaxed);
        if (m_helpers.empty()) {
            take();
            return;
        }
        m_start.arrive_and_wait();
        take();
        m_end.arrive_and_wait();
    }

private:
    // A small grid is read on the calling thread alone: starting threads would cost more.
    static size_t threadsFor(size_t columns, size_t cells)
    {
        if (cells < 200'000 || columns < 2)
            return 1;
        return std::clamp<size_t>(std::thread::hardware_concurrency(), 1, std::min<size_t>(columns, 8));
    }
    void take()
    {
        for (size_t i; (i = m_next.fetch_add(1, std::memory_order_relaxed)) < m_columns;)
            (*m_work)(i);
    }

    const size_t m_columns;
    const size_t m_threads;
    std::barrier<> m_start, m_end;
    std::vector<std::thread> m_helpers;
    const std::function<void(size_t)>* m_work = nullptr;
    std::atomic<size_t> m_next{0};
    bool m_stop = false;
};

} // namespace

bool WriteGridExport(QIODevice& device, const GridModel& model, const QString& fileName,
                     const GridExportOptions& options, const QList<int>& columns)
{
    // Read by the column threads: a plain vector, which no access copies.
    std::vector<int> cols(columns.cbegin(), columns.cend());
    if (cols.empty())
        for (int c = 0; c < model.columnCount(); ++c)
            cols.push_back(c);
    const qsizetype columnCount = qsizetype(cols.size());

    ExportWriter writer(device, options);
    CellRules rules;
    char delimiter = ' ';
    if (options.delimited) {
        const QChar d = options.delimiter.isEmpty() ? QChar(u';') : options.delimiter.at(0);
        bool representable = false;
        delimiter = encodeCp1252(QString(d), &representable).at(0);
        // A delimiter the code page lacks is written as "?", which no cell is taken for.
        rules = {true, representable ? delimiter : '"'};
    }
    // The encoded texts kept for all the columns stay within a few megabytes:
    // the export is written as a stream, whatever the size of the grid.
    std::atomic<qsizetype> keptRoom = 6 * 1024 * 1024;
    std::vector<ColumnBytes> bytes;
    bytes.reserve(size_t(columnCount));
    for (int c : std::as_const(cols))
        bytes.emplace_back(model, c, writer, rules, keptRoom);
    const int rows = model.rowCount();
    const bool byContent = model.alignsByContent();

    // Fixed width: a first pass measures each column (as wide as its longest
    // file text, title included), reading the rows as they are stored. A cell
    // is aligned by its column, or by its content (a number right, anything
    // else left) when the grid aligns so.
    ColumnWorkers workers(size_t(columnCount), size_t(rows) * size_t(columnCount));
    std::vector<qsizetype> widths(size_t(columnCount), 0);
    if (!options.delimited) {
        workers.run([&](size_t i) {
            ColumnBytes& column = bytes[i];
            qsizetype width = column.loose(model.column(cols[size_t(i)]).title).length;
            for (int storageRow = 0; storageRow < rows; ++storageRow)
                width = std::max(width, column.cell(storageRow).length);
            widths[i] = width;
        });
    }
    const auto alignment = [&](qsizetype i, bool isNumber) -> Qt::Alignment {
        return byContent ? (isNumber ? Qt::AlignRight : Qt::AlignLeft)
                         : model.column(cols[size_t(i)]).alignment & Qt::AlignHorizontal_Mask;
    };

    // The header: a delimited ".CSV" file names its delimiter first.
    if (options.delimited && fileName.toUpper().endsWith(QStringLiteral(".CSV"))) {
        writer.line().append("sep=", 4);
        writer.line().append(delimiter);
        writer.endLine();
    }
    for (qsizetype i = 0; i < columnCount; ++i) {
        const GridColumn& def = model.column(cols[size_t(i)]);
        const Bytes title = bytes[size_t(i)].loose(def.title);
        if (!options.delimited) {
            if (i)
                writer.line().append(' ');
            appendPadded(writer.line(), title, widths[size_t(i)], def.alignment);
        } else {
            if (i)
                writer.line().append(delimiter);
            writer.line().append(title.data, title.length);
        }
    }
    writer.endLine();

    std::vector<ColumnSlice> slices{size_t(columnCount)};
    std::vector<quint32> storageRows(kSliceRows);
    size_t count = 0;
    const std::function<void(size_t)> fill = [&](size_t i) {
        slices[i].fill(bytes[i], storageRows.data(), count, !options.delimited && byContent);
    };
    for (int first = 0; first < rows && writer.ok(); first += int(kSliceRows)) {
        count = std::min(kSliceRows, size_t(rows - first));
        for (size_t k = 0; k < count; ++k)
            storageRows[k] = quint32(model.storageRowOf(first + int(k)));
        workers.run(fill);
        for (size_t k = 0; k < count; ++k) {
            ExportWriter::Lines& out = writer.line();
            for (qsizetype i = 0; i < columnCount; ++i) {
                const ColumnSlice& slice = slices[size_t(i)];
                const Bytes cell = slice.cell(k);
                if (options.delimited) {
                    if (i)
                        out.append(delimiter);
                    out.append(cell.data, cell.length);
                } else {
                    if (i)
                        out.append(' ');
                    appendPadded(out, cell, widths[size_t(i)], alignment(i, byContent && slice.isNumber(k)));
                }
            }
            writer.endLine();
        }
    }
    return writer.ok() && writer.flush();
}

QByteArray GridExportBytes(const GridModel& model, const QString& fileName, const GridExportOptions& options,
                           const QList<int>& columns)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    WriteGridExport(buffer, model, fileName, options, columns);
    return bytes;
}

GridExportResult GridExport(const GridModel& model, const QString& fileName, const GridExportOptions& options,
                            const QList<int>& columns, QWidget* window)
{
    if (options.delimited && options.delimiter.isEmpty()) {
        showMessage(kNoDelimiter, MsgIcon::Warning, {}, window);
        return GridExportResult::NoDelimiter;
    }
    if (options.delimited && !usableDelimiter(options.delimiter)) {
        showMessage(kBadDelimiter, MsgIcon::Warning, {}, window);
        return GridExportResult::BadDelimiter;
    }
    const QString folder = GetPathFolder(fileName);
    const QFileInfo target(fileName);
    if (!IsUsableFolder(folder) || fileName.endsWith(u'/') || target.isDir()) {
        showMessage(kInvalidPath, MsgIcon::Warning, {}, window);
        return GridExportResult::InvalidPath;
    }
    if (options.confirmReplace && target.exists()
        && askYesNo(kReplace.arg(target.absoluteFilePath()), QStringLiteral("ATENÇÃO!"), window) != MsgAnswer::Yes)
        return GridExportResult::Declined;
    // A failure to remember the folder is shown by SaveUserFolder; the export goes on.
    SaveUserFolder(folder, kUserFolderGridExport, session().UserId);

    bool written = false;
    {
        BusyOperation busy(window);
        // Written as a stream into the temporary file; the buffer is flushed and
        // checked before commit(): a short write at close (a full disk) would
        // otherwise still replace the old file.
        QSaveFile file(fileName);
        written = file.open(QIODevice::WriteOnly) && WriteGridExport(file, model, fileName, options, columns)
            && file.flush() && file.commit();
    }
    if (!written) {
        showMessage(kWriteFailed, MsgIcon::Warning, {}, window);
        return GridExportResult::WriteFailed;
    }
    return GridExportResult::Written;
}

QString ProposedExportFile(const QString& formName)
{
    const QString folder = GetUserFolder(kUserFolderGridExport);
    return IsUsableFolder(folder) ? QDir(folder).filePath(formName) : QString();
}

bool ShowGridExport(const GridExportRequest& request)
{
    const GridModel* model = request.model;
    if (!model) {
        QWidget* caller = CallerForm(request.caller);
        const Grid* grid = caller ? caller->findChild<Grid*>(QStringLiteral("grdconsulta")) : nullptr;
        model = grid ? grid->gridModel() : nullptr;
    }
    if (!model || model->dataRowCount() == 0) {
        showMessage(kNoData, MsgIcon::Warning, {}, request.caller);
        return false;
    }
    frmTabExpGrid dialog(request, request.caller);
    dialog.exec();
    return true;
}

void registerGridExport()
{
    setGridExporter([](const GridExportRequest& request) { ShowGridExport(request); });
}

// ---- the dialog -----------------------------------------------------------------------

frmTabExpGrid::frmTabExpGrid(const GridExportRequest& request, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTabExpGrid"));
    QWidget* caller = CallerForm(request.caller);
    const Grid* grid = nullptr;
    if (caller && request.model) {
        for (const Grid* g : caller->findChildren<Grid*>())
            if (g->gridModel() == request.model)
                grid = g;
    } else if (caller) {
        grid = caller->findChild<Grid*>(QStringLiteral("grdconsulta"));
    }
    m_model = request.model ? request.model : (grid ? grid->gridModel() : nullptr);
    m_formName = !request.formName.isEmpty() ? request.formName : (caller ? caller->objectName() : QString());
    m_caller = caller;
    if (grid)
        for (int c = 0; c < m_model->columnCount(); ++c)
            if (!grid->isColumnHidden(c) && grid->columnWidth(c) > 0)
                m_columns.append(c);

    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("txtArqLog"));
    m_noAccents = new QCheckBox(QStringLiteral("Texto sem acentos"), this);
    m_noAccents->setObjectName(QStringLiteral("chkSemAcento"));
    m_delimited = new QCheckBox(QStringLiteral("Campos delimitados"), this);
    m_delimited->setObjectName(QStringLiteral("chkDelimitar"));
    m_delimiter = new QLineEdit(this);
    m_delimiter->setObjectName(QStringLiteral("txtDelimitador"));
    m_delimiter->setMaxLength(1);
    m_delimiter->setMaximumWidth(40);
    m_hint = new QLabel(this);
    m_hint->setObjectName(QString::fromUtf8(kHintLineName));

    auto* generateButton = new QPushButton(QStringLiteral("&Gera Arquivo"), this);
    generateButton->setObjectName(QStringLiteral("cmdIncluir"));
    auto* clear = new QPushButton(QStringLiteral("&Limpar"), this);
    clear->setObjectName(QStringLiteral("cmdLimpar"));
    auto* end = new QPushButton(QStringLiteral("&Fim"), this);
    end->setObjectName(QStringLiteral("cmdFim"));
    generateButton->setAutoDefault(false);
    clear->setAutoDefault(false);
    end->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Nome do Arquivo"), m_file);
    form->addRow(QString(), m_noAccents);
    form->addRow(QString(), m_delimited);
    form->addRow(QStringLiteral("Delimitador"), m_delimiter);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(generateButton);
    buttons->addWidget(clear);
    buttons->addWidget(end);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(m_hint);
    resize(560, sizeHint().height());

    for (QWidget* w : std::initializer_list<QWidget*>{m_file, m_delimiter, generateButton, end})
        w->installEventFilter(this);
    connect(generateButton, &QPushButton::clicked, this, [this] { generate(); });
    connect(clear, &QPushButton::clicked, this, [this] { clearFields(); });
    connect(end, &QPushButton::clicked, this, &QDialog::reject);

    RescaleForm(this);
    QString title = kTitle + QStringLiteral(" - ") + session().UserId + QStringLiteral(" (")
        + session().CompanyName + u')';
    if (const QDateTime now = GetServerDateTime(); now.isValid())
        title += QStringLiteral(" - ") + FormatDate(now, QStringLiteral("DD/MM/YYYY HH:MM:SS"));
    setWindowTitle(title);
    clearFields();
}

GridExportOptions frmTabExpGrid::options() const
{
    return {m_noAccents->isChecked(), m_delimited->isChecked(), m_delimiter->text()};
}

GridExportResult frmTabExpGrid::generate()
{
    if (!m_model)
        return GridExportResult::WriteFailed;
    const QString path = m_file->text();
    GridExportOptions o = options();
    o.confirmReplace = path != m_chosenFile;
    const GridExportResult result = GridExport(*m_model, path, o, m_columns, this);
    if (result == GridExportResult::Written) {
        const int rows = m_model->rowCount();
        const QString status = QStringLiteral("Arquivo ") + QFileInfo(path).absoluteFilePath()
            + QStringLiteral(" gravado: ") + FormatNumber(rows, QStringLiteral("#,##0"))
            + (rows == 1 ? QStringLiteral(" linha") : QStringLiteral(" linhas"));
        ShowStatus(this, status);
        ShowStatus(m_caller, status);
    }
    return result;
}

void frmTabExpGrid::clearFields()
{
    m_file->setText(ProposedExportFile(m_formName));
    m_noAccents->setChecked(false);
    m_delimited->setChecked(false);
    m_delimiter->clear();
}

void frmTabExpGrid::chooseFile()
{
    const QString current = GetPathFolder(m_file->text());
    const QString start = IsUsableFolder(current) ? m_file->text()
                                                  : UserFolderOrProgramFolder(kUserFolderGridExport);
    const QString chosen = FileDialogs::saveFile(this, kTitle, start, kFileFilter);
    if (!chosen.isEmpty()) {
        m_file->setText(chosen);
        m_chosenFile = chosen;
    }
}

bool frmTabExpGrid::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        if (watched == m_file) {
            chooseFile();
            return true;
        }
        break;
    case QEvent::FocusIn: {
        const QString name = watched->objectName();
        const QString hint = name == QLatin1String("txtArqLog")        ? kHintFile
                             : name == QLatin1String("txtDelimitador") ? kHintDelimiter
                             : name == QLatin1String("cmdIncluir")     ? kHintGenerate
                                                                        : kHintEnd;
        ControlGotFocus(hint, this);
        break;
    }
    case QEvent::FocusOut:
        ControlLostFocus(this);
        break;
    case QEvent::KeyPress: {
        // Enter in the name or the delimiter generates the file, as "&Gera Arquivo" does.
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((watched == m_file || watched == m_delimiter)
            && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            generate();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace fin
