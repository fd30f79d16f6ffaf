#pragma once
// The result grid of the query screens: a columnar, typed table model and the
// table view that shows it.
//
// Cells are kept compactly by column: a number (amounts, integers, dates and
// date-times as day serials counted from 1899-12-30) or an index into the
// model's string pool, where each text is stored once. A column takes four bytes
// a cell while its values are texts, empty cells and whole numbers (codes, day
// serials, counts), eight once one needs a double; cells live in fixed blocks,
// so a growing grid never copies its columns. The display text is formatted on
// demand from the column's kind and mask with Brazilian separators. A text put
// into a typed column is shown as it stands.
//
// Rows are appended with the row builder (beginRow ... endRow). Appends are
// announced to attached views once per turn of the event loop (or at flush()),
// as one insertion of the rows at the end, so that filling a million rows
// costs little more than reading them.
#include <QAbstractTableModel>
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <QUtf8StringView>
#include <QTableView>
#include <QVariant>

#include <array>
#include <bit>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fin {

enum class CellKind : quint8 { Text, Number, Integer, Date, DateTime };

// Row colours of the result grids (red, green, blue).
namespace rowcolor {
inline const QColor Overdue{255, 128, 128};   // "Parcelas Vencidas"
inline const QColor NotDue{192, 255, 192};    // "Parcelas a Vencer"
inline const QColor Settled{224, 224, 224};
inline const QColor Dda{0, 255, 255};
inline const QColor Grouped{255, 192, 128};
} // namespace rowcolor

struct GridColumn {
    QString title;
    Qt::Alignment alignment = Qt::AlignLeft;
    CellKind kind = CellKind::Text;
    // Number / Integer: "#,###,###,##0.00", "#,###,###,##0", "#########0.00"...
    // (empty: two decimals for Number, none for Integer, Brazilian grouping).
    // Date: "DD/MM/YYYY" (default); DateTime: "DD/MM/YYYY HH:MM" (default), "... HH:MM:SS".
    QString mask;
};

// A grid format string: entries separated by "|", each starting with "<" (left),
// "^" (centre) or ">" (right) followed by the title; "<" alone is a column without
// title; an entry without a marker is a left-aligned title. All columns are Text.
QList<GridColumn> parseGridFormat(const QString& format);

// A number written in a display mask with "," as decimal and "." as thousands
// separator ("0" always written, "#" when significant, "," asks for grouping,
// "." places the decimals; other characters around the digits are copied). Never "-0,00".
QString formatMaskedNumber(double value, const QString& mask);

// A number mask read once, for formatting many values.
struct NumberMask {
    QString prefix, suffix;
    int decimals = 0, minDecimals = 0, minInteger = 0;
    bool grouping = false;
    static NumberMask parse(const QString& mask);
    QString format(double value) const;
    void appendTo(double value, QString& out) const;   // format() at the end of `out`
    // format() as bytes at `out` (room for kMaxAsciiBytes), without a string:
    // the digits come from the double's exact value, rounded half away from
    // zero as format() rounds. The length written, or -1 when the text would
    // not be plain ASCII (a prefix or suffix beyond it) or the value lies
    // beyond the exact range (then use format()).
    static constexpr int kMaxAsciiBytes = 64;
    int writeAscii(double value, char* out) const;
};

// Texts stored once each; index 0 is the empty text. Each grid column has its
// own pool: a column's texts stay together in memory, and a lookup touches only
// the texts of that column.
class StringPool {
public:
    StringPool();
    quint32 intern(QStringView text);
    quint32 intern(QUtf8StringView text);   // the same index as the text decoded
    // Stores the text as a new entry without looking for it (a text stored
    // this way is not found by intern(), which stores it again).
    quint32 append(QUtf8StringView text);
    QStringView view(quint32 index) const;
    QString text(quint32 index) const { return view(index).toString(); }
    quint32 size() const { return quint32(m_offsets.size() - 1); }
    void clear();
    void reserve(qsizetype texts);
    qsizetype memoryBytes() const;
    // Ask the processor for where a text lies, then (once that is read) for its units.
    void prefetchPlace(quint32 index) const;
    void prefetchText(quint32 index) const;

private:
    void grow();
    std::vector<char16_t> m_chars;
    std::vector<quint32> m_offsets;   // text i spans [m_offsets[i], m_offsets[i+1])
    std::vector<quint64> m_slots;     // open addressing: hash << 32 | index + 1 (0 = free)
    // Interns code units: UTF-16, or the bytes of an ASCII text (the same units, one byte each).
    template <class Unit>
    quint32 internUnits(const Unit* units, qsizetype length);
    template <class Unit>
    quint32 appendUnits(const Unit* units, qsizetype length);
};

// The cells of one column by storage row (see above): four bytes a cell until a
// value needs eight, in blocks of kBlock cells.
class CellStore {
public:
    // A cell is a double's bit pattern, or one of two NaN patterns that no
    // stored number takes (NaN numbers are stored as empty cells): a text
    // (pool index in the low 32 bits) or the empty cell.
    static constexpr quint64 kTagMask = 0xFFFF'0000'0000'0000ull;
    static constexpr quint64 kTextTag = 0x7FFA'0000'0000'0000ull;
    static constexpr quint64 kEmpty = 0x7FFB'0000'0000'0000ull;

    quint64 get(size_t row) const
    {
        return m_wide ? m_wideBlocks[row >> kShift][row & kMask] : widen(m_narrowBlocks[row >> kShift][row & kMask]);
    }
    void set(size_t row, quint64 cell)
    {
        quint32 n;
        if (!m_wide && narrows(cell, &n))
            m_narrowBlocks[row >> kShift][row & kMask] = n;
        else
            setWide(row, cell);
    }
    void append(quint64 cell)
    {
        if ((m_size & kMask) == 0)
            grow();
        set(m_size++, cell);
    }
    void resize(size_t rows, quint64 cell);   // new cells take `cell`
    void prefetch(size_t row) const;           // asks the processor for the cell's memory
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    bool isWide() const { return m_wide; }
    void release();
    qsizetype memoryBytes() const;

    static constexpr unsigned kShift = 15;
    static constexpr size_t kBlock = size_t(1) << kShift;
    static constexpr size_t kMask = kBlock - 1;

private:
    // The four-byte form: 0 is empty; below the top bit, a text index + 1; with
    // the top bit, a whole number offset by 2^30.
    static constexpr quint32 kNarrowNumber = 0x8000'0000u;
    static constexpr qint64 kNarrowBias = qint64(1) << 30;
    static bool narrows(quint64 cell, quint32* out)
    {
        if (cell == kEmpty) {
            *out = 0;
            return true;
        }
        if ((cell & kTagMask) == kTextTag) {
            *out = quint32(cell) + 1;
            return quint32(cell) < kNarrowNumber - 1;
        }
        // Whole numbers in range; -0.0 keeps its sign only in the wide form.
        const double v = std::bit_cast<double>(cell);
        const qint64 whole = qint64(v >= -double(kNarrowBias) && v < double(kNarrowBias) ? v : 0);
        if (double(whole) != v || (whole == 0 && cell != 0))
            return false;
        *out = kNarrowNumber | quint32(whole + kNarrowBias);
        return true;
    }
    static quint64 widen(quint32 narrow)
    {
        if (narrow == 0)
            return kEmpty;
        if (!(narrow & kNarrowNumber))
            return kTextTag | (narrow - 1);
        return std::bit_cast<quint64>(double(qint64(narrow & ~kNarrowNumber) - kNarrowBias));
    }
    void setWide(size_t row, quint64 cell);   // widens the column first when needed
    void toWide();
    void grow();
    std::vector<std::unique_ptr<quint32[]>> m_narrowBlocks;
    std::vector<std::unique_ptr<quint64[]>> m_wideBlocks;
    size_t m_size = 0;
    bool m_wide = false;
};

struct GridRange {
    int top = 0, left = 0, bottom = 0, right = 0;   // inclusive
    bool operator==(const GridRange&) const = default;
};

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);

    // ---- columns
    void setColumns(const QList<GridColumn>& columns);   // clears the rows too
    void setFormat(const QString& format) { setColumns(parseGridFormat(format)); }
    int addColumn(const GridColumn& column);            // keeps the rows (new cells empty)
    int addColumn(const QString& title, Qt::Alignment alignment = Qt::AlignLeft,
                  CellKind kind = CellKind::Text, const QString& mask = {});
    void setColumnKind(int column, CellKind kind, const QString& mask = {});
    void setColumnAlignment(int column, Qt::Alignment alignment);
    void setColumnTitle(int column, const QString& title);
    const GridColumn& column(int column) const { return m_columns.at(size_t(column)).def; }
    int columnCount(const QModelIndex& parent = {}) const override;
    // When on, cells that hold a number are aligned right and the others left,
    // whatever the column's alignment.
    void setAlignByContent(bool on);

    // ---- rows
    int rowCount(const QModelIndex& parent = {}) const override;
    void reserve(qsizetype rows);
    void clear();                                       // rows only; columns stay
    // Greatest number of data rows; beginRow() refuses past it (the screen then
    // shows its capacity message). Total rows are always taken.
    void setCapacity(qsizetype rows) { m_capacity = rows; }
    qsizetype capacity() const { return m_capacity; }
    bool isFull() const { return qsizetype(m_order.size()) - m_totalRows >= m_capacity; }

    // Row builder: beginRow appends an empty row (false when full); the setters
    // fill the row being built; endRow closes it.
    bool beginRow();
    void setText(int column, const QString& text);
    // The same cell as setText() with the decoded text, read straight from
    // UTF-8 bytes (a database field): no QString is built for a text the
    // column saw a moment ago.
    void setTextUtf8(int column, QUtf8StringView text);
    void setNumber(int column, double value);           // NaN leaves the cell empty
    void setDate(int column, const QDate& date);
    void setDate(int column, const QDateTime& dateTime);
    void setDateSerial(int column, double serial);
    void setRowColor(const QColor& color);
    void setHidden(int key, const QVariant& value);
    void setHidden(const QString& key, const QVariant& value);
    // setHidden() with a text or a number, without a QVariant.
    void setHiddenUtf8(int key, QUtf8StringView text);
    void setHiddenNumber(int key, double value);
    void setTotal(bool total = true);
    void endRow();
    // A total row ("Total Geral", ...) whose first cell holds the text; kept last by sorting.
    int appendTotalRow(const QString& firstCell);
    // An empty row at the end; its index.
    int appendRow();

    // Cells of any row (row = as shown, after sorting).
    void setCellText(int row, int column, const QString& text);
    void setCellNumber(int row, int column, double value);
    void setCellDate(int row, int column, const QDateTime& dateTime);
    void setRowColor(int row, const QColor& color);     // invalid colour: none
    void setHiddenValue(int row, int key, const QVariant& value);
    void setHiddenValue(int row, const QString& key, const QVariant& value);
    void setTotalRow(int row, bool total);

    QString cellText(int row, int column) const;        // what is shown
    // cellText() without a string for a text cell (read where the model keeps
    // it); a number or a date is written into `buffer`. Valid until the buffer
    // or the model changes.
    QStringView cellTextView(int row, int column, QString& buffer) const;
    // The same by stored row (see storageRowOf()): a reader that needs every
    // cell in no particular order reads them in the order memory holds them.
    QStringView storedCellTextView(int storageRow, int column, QString& buffer) const;
    // The horizontal alignment a cell is shown with.
    Qt::Alignment cellAlignment(int row, int column) const;
    // For a reader of every cell that writes its own bytes (the export): a
    // stored cell without formatting, the column's texts by pool index, and
    // the shown text of a number or date cell as ASCII bytes.
    struct StoredCell {
        enum Kind : quint8 { Empty, Text, Number } kind = Empty;
        quint32 text = 0;             // Text: index in the column's pool
        double value = 0;             // Number
    };
    StoredCell storedCell(int storageRow, int column) const
    {
        const quint64 cell = m_columns[size_t(column)].cells.get(size_t(storageRow));
        if (cell == CellStore::kEmpty)
            return {};
        if ((cell & CellStore::kTagMask) == CellStore::kTextTag)
            return {StoredCell::Text, quint32(cell), 0};
        return {StoredCell::Number, 0, std::bit_cast<double>(cell)};
    }
    QStringView poolText(int column, quint32 index) const { return m_columns[size_t(column)].pool.view(index); }
    quint32 poolSize(int column) const { return m_columns[size_t(column)].pool.size(); }
    // The text storedCellTextView() shows for a number cell of the column, at
    // `out` (room for NumberMask::kMaxAsciiBytes); its length, or -1 when it
    // is not written this way (not plain ASCII, out of the exact range).
    int numberTextAscii(int column, double value, char* out) const;
    bool alignsByContent() const { return m_alignByContent; }
    // Reading rows in their shown order out of a sorted grid waits on memory at
    // nearly every cell. A reader going down one column through stored rows in
    // any order, `count` of them at `storageRows`, calls this before it reads
    // the one at `at`, and the cells and texts just ahead are fetched meanwhile.
    void readingAhead(int column, const quint32* storageRows, size_t count, size_t at) const;
    // Number/Integer: double / qlonglong; Date: QDate; DateTime: QDateTime;
    // text: QString; empty: invalid QVariant.
    QVariant cellValue(int row, int column) const;
    bool cellIsNumber(int row, int column) const;
    bool cellIsEmpty(int row, int column) const;
    QColor rowColor(int row) const;                     // invalid when none
    bool isTotalRow(int row) const;
    int dataRowCount() const;                           // rows that are not totals
    // Hidden per-row values, by position or by name (names get positions in the
    // order first used). Kept with the type first stored for the key: text,
    // number, date or date-time.
    int hiddenKey(const QString& name);
    QVariant hiddenValue(int row, int key) const;
    QVariant hiddenValue(int row, const QString& key) const;

    // Sorts the data rows by the column's typed value (stable; empties first
    // ascending; texts without regard to case); total rows stay last in their
    // order. Announced as a model reset.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    // Where a shown row is stored, which sorting leaves as it is (-1 when out
    // of range), and the row that shows a stored one (-1 when none).
    int storageRowOf(int row) const { return row >= 0 && row < rowCount() ? int(m_order[size_t(row)]) : -1; }
    int rowOfStorage(int storageRow) const;

    // Announces the rows appended since the last announcement to the views now.
    void flush();

    // Estimated bytes held by the model (cells, pool, row data, hidden values).
    qsizetype memoryBytes() const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // The cells of the texts a column was given lately, by their UTF-8 bytes:
    // codes and names repeat from row to row, and a hit costs no pool lookup.
    // Valid while the pool keeps its indexes (until it is cleared).
    //
    // It also decides how the column's texts enter its pool: looked up and
    // stored once while the pool is small enough to stay in the processor's
    // cache; past kLookupLimit distinct texts (document numbers, free texts)
    // each lookup is a trip to main memory that costs more than the copy it
    // saves, and the column stores its texts as they come.
    class RecentTexts {
    public:
        static constexpr size_t kLength = 22;   // longer texts are kept in the long entries
        static constexpr quint32 kLookupLimit = 4096;
        bool find(QUtf8StringView text, size_t slot, quint64* cell) const;
        void keep(QUtf8StringView text, size_t slot, quint64 cell);
        // The same for a text longer than kLength: a name, a subject or a
        // history repeated down the column is compared by its bytes, without
        // being decoded and hashed again.
        bool findLong(QUtf8StringView text, size_t slot, quint64* cell) const;
        void keepLong(QUtf8StringView text, size_t slot, quint64 cell);
        static size_t slotOf(QUtf8StringView text);
        static size_t longSlotOf(QUtf8StringView text);
        void reset()
        {
            m_entries = {};
            m_lastKept = {};
            m_lastKeptLong = {};
            for (LongEntry& e : m_long)
                e.used = false;
        }
        // A pool cell for a text not among the recent ones.
        static quint64 poolCell(QUtf8StringView text, StringPool& pool);

    private:
        struct Entry {
            quint8 length = 0xFF;             // 0xFF: unused
            char bytes[kLength + 1] = {};
            quint64 cell = 0;
        };
        std::array<Entry, 16> m_entries;
        struct LongEntry {
            bool used = false;
            std::string bytes;
            quint64 cell = 0;
        };
        std::array<LongEntry, 16> m_long;
        // Of each pair of places, the one to fill next when both are taken.
        std::array<quint8, 8> m_lastKept{};
        std::array<quint8, 8> m_lastKeptLong{};
    };

    struct DatePart {
        enum Kind : quint8 { Day, Month, Year, Year2, Hour, Minute, Second, Literal } kind;
        QString text;                 // Literal only
    };

    struct Column {
        GridColumn def;
        NumberMask number;            // parsed mask of number kinds
        QString dateFormat;           // Qt form of the mask of date kinds
        CellStore cells;              // by storage row
        std::vector<DatePart> dateParts;   // the mask of date kinds, element by element
        RecentTexts recent;
        StringPool pool;              // the column's texts
    };
    static void prepare(Column& column);

    struct HiddenKey {
        QString name;
        CellKind kind = CellKind::Text;
        bool typed = false;
        CellStore cells;              // allocated when the key is first set
        RecentTexts recent;
        StringPool pool;
    };

    int cols() const { return int(m_columns.size()); }
    quint32 storageRow(int row) const { return m_order[size_t(row)]; }
    bool validCell(int row, int column) const;
    void putCell(quint32 srow, int column, quint64 cell);
    void changed(int row, int firstColumn, int lastColumn);
    void beginBatch();
    static quint64 textCell(const QString& text, StringPool& pool);
    static quint64 textCell(QUtf8StringView text, RecentTexts& recent, StringPool& pool);
    HiddenKey* hiddenSlot(int key, std::optional<CellKind> firstKind);
    QString formatCell(const Column& column, quint64 cell) const;
    // The shown text of a number cell (numbers, dates) at the end of `out`.
    static void appendNumberText(const Column& column, double value, QString& out);
    static void appendDate(const Column& column, double serial, QString& out);
    template <class Put>
    static bool putDate(const Column& column, double serial, Put&& put);
    quint8 paletteIndex(const QColor& color);
    void putHidden(quint32 srow, int key, const QVariant& value);
    QVariant hiddenCellValue(const HiddenKey& key, quint64 cell) const;

    std::vector<Column> m_columns;
    std::vector<HiddenKey> m_hidden;
    std::vector<quint32> m_order;     // shown row -> storage row
    std::vector<quint8> m_color;      // by storage row: palette index, 0 = none
    std::vector<quint8> m_flags;      // by storage row
    QList<QRgb> m_palette;            // index - 1
    qsizetype m_capacity = 5'000'000;
    qsizetype m_totalRows = 0;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_building = false;
    bool m_batch = false;             // rows appended since the last flush, not yet announced
    quint32 m_announced = 0;          // while m_batch: the rows the views know of
    bool m_announcing = false;        // rowCount() gives m_announced (the insertion is being announced)
    int announcedRows() const;
    bool m_alignByContent = false;
};

// The grid view: header row fixed at the top, cells selected by range, no
// editing. A click on a column title sorts by it (ascending, then descending on
// the next click of the same title); the current cell stays on its row, the
// scroll position stays, and the selection is cleared. F2 and Ctrl+C ask for a
// copy of the selection.
class Grid : public QTableView {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);
    GridModel* gridModel() const { return m_model; }

    QString cellText(int row, int column) const { return m_model->cellText(row, column); }
    // The selected cell ranges, top to bottom.
    QList<GridRange> selectedRanges() const;
    void selectRange(const GridRange& range);
    // Shown row of the current cell; -1 when none.
    int currentRow() const;

signals:
    void rowDoubleClicked(int row);
    void copyRequested();
    void headerClicked(int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The table view's width for fitting a column to its contents (the
    // delegate's width of the cells in the rows it samples), measuring with
    // the delegate only the cell whose text is the widest: the others are
    // ruled out by the sum of their characters' advances, then by their
    // shaped widths.
    int sizeHintForColumn(int column) const override;
    // Rows appended below the last visible one (a query still reading) change
    // only the scroll bar: the layout they cause repaints no visible cell.
    void rowsInserted(const QModelIndex& parent, int start, int end) override;

public:
    void doItemsLayout() override;

private:
    // Shaped widths in the view's font for sizeHintForColumn: of single
    // characters, and what shaping two of them together adds (kerning, a
    // ligature); emptied by keepShapesCurrent() when the font has changed.
    void keepShapesCurrent() const;
    qreal shapedWidth(QChar ch) const;
    qreal pairAdjustment(QChar first, QChar second) const;

    GridModel* m_model;
    bool m_appendedBelow = false;   // since the last layout: rows appended out of view
    bool m_changedInView = false;   // since the last layout: anything else
    mutable QFont m_shapedFont;
    mutable QHash<char16_t, qreal> m_charWidths;
    mutable QHash<quint32, qreal> m_pairAdjustments;
};

} // namespace fin
