#pragma once
// Control breaks over rows read in order, without a display: the levels of a
// listing (outermost first), the sums of each open level, and the events a
// printout or a grid turns into lines or rows.
//
// Fed one row at a time with one key per declared level, the engine compares
// the keys with the previous row's. When the key of a level changes, every
// open level from the deepest up to the changed one closes (deepest first,
// also those whose own key repeats), then the changed level and those inside
// it open with the new keys. finish() closes what is still open and gives the
// grand total.
//
//   LevelBreaks breaks({{"Unidade", true}, {"Empresa", false}}, 1, [&](const BreakEvent& e) { ... });
//   for each row: breaks.row({unit, partner}, {amount});
//   breaks.finish();
//
// Amounts come already converted: an amount with no value enters no sum.
// Each open level also keeps a running balance: its opening balance (opening())
// plus the amounts of its rows so far.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace fin {

struct BreakLevel {
    QString name;                  // "Unidade": names the level on its subtotal line
    bool totalled = false;         // gets a subtotal when it closes
    bool printOnly = false;        // shown on paper only: a grid fed by the engine ignores the level
    bool printWhenChanged = true;  // its value shows on the first detail after it changes only
};

struct BreakEvent {
    enum class Kind { Open, Detail, Close, GrandTotal };
    Kind kind = Kind::Detail;
    int level = -1;            // Open, Close: the declared index of the level
    QString key;               // Open, Close: the level's key
    QString label;             // Open, Close: its printed text (the key when none was given)
    bool totalled = false;     // Close: the level gets a subtotal
    QList<double> sums;        // Close, GrandTotal: the amounts of its rows
    QList<double> balance;     // Open: its opening balance; Close, GrandTotal: opening balance plus those amounts
    int rows = 0;              // Close, GrandTotal: the rows it held
    int row = -1;              // Detail: the caller's row number
    QList<bool> shown;         // Detail: per declared level, whether its value shows on this row
};

class LevelBreaks {
public:
    // Print keeps every level; Grid leaves out the print-only ones (their keys
    // are still passed, and ignored).
    enum class Medium { Print, Grid };
    using Sink = std::function<void(const BreakEvent&)>;

    LevelBreaks(QList<BreakLevel> levels, int amountColumns, Sink sink, Medium medium = Medium::Print);

    const QList<BreakLevel>& levels() const { return m_levels; }
    // True when the level takes part in the breaks (not a print-only level of a grid).
    bool isActive(int level) const;

    // Summary only: no Detail events; the breaks and sums are the same.
    void setSummaryOnly(bool on) { m_summaryOnly = on; }
    bool summaryOnly() const { return m_summaryOnly; }
    // Whether a key given an opening balance but no rows is listed (opened and
    // closed with its balance) or left out. Left out by default.
    void setListKeysWithoutRows(bool on) { m_listEmptyKeys = on; }

    // One row: a key per declared level (outermost first), its amounts, and
    // optionally the printed texts of its keys.
    void row(const QStringList& keys, const QList<std::optional<double>>& amounts, int rowNumber = -1,
             const QStringList& labels = {});
    // The opening balance of a key: `keys` name the levels from the outermost
    // down to the one the balance belongs to. It starts the running balance of
    // that level and of those around it when the key's first row comes.
    void opening(const QStringList& keys, const QList<double>& amounts, const QStringList& labels = {});
    // After the last row: closes every open level, deepest first, then GrandTotal.
    void finish();
    // The next detail shows every level's value (a new page).
    void repeatValues() { m_repeat = true; }

    bool isOpen(int level) const;
    QString key(int level) const;
    QString label(int level) const;
    // The running figures of an open level; during a Detail event they include the row.
    QList<double> sums(int level) const;
    QList<double> balance(int level) const;
    QList<double> grandSums() const { return m_grand.sums; }
    QList<double> grandBalance() const { return m_grand.balance; }

private:
    struct Acc {
        QList<double> sums;
        QList<double> balance;
        int rows = 0;
    };
    struct State {
        bool open = false;
        bool changed = false;      // opened since the last detail
        QString key;
        QString label;
        Acc acc;
    };
    struct Pending {
        QStringList keys;
        QStringList labels;
        QList<double> amounts;
    };

    Acc emptyAcc() const;
    // Zero figures in the lists the accumulator has (no new lists when they are its own).
    void resetAcc(Acc& acc) const;
    // Closes and opens levels so that the active ones up to `depth` (a count of
    // active levels) carry the keys.
    // An opening balance given goes to the levels it belongs to as they open.
    void breakTo(const QStringList& keys, const QStringList& labels, int depth, const Pending* opening = nullptr);
    void closeFrom(int activePosition);
    void addOpening(const Pending& opening, int depth);
    void flushPending();
    int depthOf(const QStringList& keys) const;

    QList<BreakLevel> m_levels;
    QList<int> m_active;           // declared indexes of the levels taking part, outermost first
    QList<State> m_state;          // per declared level
    int m_amounts;
    Sink m_sink;
    Acc m_grand;
    std::optional<Pending> m_pending;
    bool m_summaryOnly = false;
    bool m_listEmptyKeys = false;
    bool m_repeat = false;
    QList<double> m_values;        // the current row's amounts
    QList<bool> m_shown;           // the current detail's shown flags
    BreakEvent m_closing;          // the Close event, kept from close to close
};

} // namespace fin
