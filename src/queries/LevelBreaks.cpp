/*
 * Turns a stream of keyed rows into nested group events by comparing each row's keys with those
 * held in the per-level state. Both row() and flushPending() go through breakTo(), which closes
 * levels with closeFrom() before opening new ones. A row's amounts are added only after that, so a
 * Close event carries the earlier rows alone. An opening balance waits in m_pending until the next
 * row(), opening() or finish() settles it. The sink runs synchronously inside these calls, and
 * finish() comes last.
 */
#include "queries/LevelBreaks.h"

#include <utility>

namespace fin {

namespace {

// The shorter list sets the limit: missing amounts leave their sums untouched and surplus ones are
// ignored.
void addTo(QList<double>& into, const QList<double>& amounts)
{
    for (int i = 0; i < into.size() && i < amounts.size(); ++i)
        into[i] += amounts[i];
}

QString labelOf(const QStringList& keys, const QStringList& labels, int i)
{
    return i < labels.size() ? labels[i] : keys.value(i);
}

} // namespace

LevelBreaks::LevelBreaks(QList<BreakLevel> levels, int amountColumns, Sink sink, Medium medium)
    : m_levels(std::move(levels)), m_state(m_levels.size()), m_amounts(qMax(amountColumns, 0)),
      m_sink(std::move(sink)), m_grand(emptyAcc())
{
    // Positions in m_active are not declared indexes. With three levels and the middle one
    // print-only, a grid gets {0, 2}, so position 1 means level 2; loops over p must translate
    // through m_active.
    for (int i = 0; i < m_levels.size(); ++i)
        if (medium == Medium::Print || !m_levels[i].printOnly)
            m_active << i;
}

LevelBreaks::Acc LevelBreaks::emptyAcc() const
{
    return Acc{QList<double>(m_amounts, 0.0), QList<double>(m_amounts, 0.0), 0};
}

void LevelBreaks::resetAcc(Acc& acc) const
{
    acc.sums.fill(0.0, m_amounts);
    acc.balance.fill(0.0, m_amounts);
    acc.rows = 0;
}

bool LevelBreaks::isActive(int level) const
{
    return m_active.contains(level);
}

bool LevelBreaks::isOpen(int level) const
{
    return level >= 0 && level < m_state.size() && m_state[level].open;
}

QString LevelBreaks::key(int level) const
{
    return isOpen(level) ? m_state[level].key : QString();
}

QString LevelBreaks::label(int level) const
{
    return isOpen(level) ? m_state[level].label : QString();
}

QList<double> LevelBreaks::sums(int level) const
{
    return isOpen(level) ? m_state[level].acc.sums : emptyAcc().sums;
}

QList<double> LevelBreaks::balance(int level) const
{
    return isOpen(level) ? m_state[level].acc.balance : emptyAcc().balance;
}

// Counts the active levels that a possibly shorter key list reaches. With m_active {0, 2}, two
// keys give depth 1 and three keys give 2.
int LevelBreaks::depthOf(const QStringList& keys) const
{
    int depth = 0;
    for (int level : m_active)
        if (level < keys.size())
            ++depth;
    return depth;
}

// The level is marked closed before the sink runs, so a sink handling Close must take the figures
// from the event: sums() and balance() already return zeros for that level.
void LevelBreaks::closeFrom(int position)
{
    for (int p = int(m_active.size()) - 1; p >= position; --p) {
        State& s = m_state[m_active[p]];
        if (!s.open)
            continue;
        // A closed level's key and figures are not read again: they move into
        // the event, which is kept from close to close, and the level takes the
        // event's previous lists, zeroed when it opens again.
        BreakEvent& e = m_closing;
        e.kind = BreakEvent::Kind::Close;
        e.level = m_active[p];
        e.key = std::move(s.key);
        e.label = std::move(s.label);
        e.totalled = m_levels[e.level].totalled;
        std::swap(e.sums, s.acc.sums);
        std::swap(e.balance, s.acc.balance);
        e.rows = s.acc.rows;
        s.open = false;
        s.key.clear();
        s.label.clear();
        s.acc.rows = 0;
        if (m_sink)
            m_sink(e);
    }
}

void LevelBreaks::breakTo(const QStringList& keys, const QStringList& labels, int depth, const Pending* opening)
{
    // Finds the outermost position that is closed or whose key differs. With A/1 open, keys B/1
    // give 0, so both levels reopen although the inner key repeats, while A/2 gives 1 and leaves A
    // running.
    int changed = -1;
    for (int p = 0; p < depth; ++p) {
        const State& s = m_state[m_active[p]];
        if (!s.open || s.key != keys.value(m_active[p])) {
            changed = p;
            break;
        }
    }
    const int openingDepth = opening ? depthOf(opening->keys) : 0;
    if (changed < 0) {
        // No level opens here, so the balance joins the levels already open and no event announces
        // it.
        if (opening)
            addOpening(*opening, openingDepth);
        return;
    }
    // Everything inside the changed level closes, whatever its own key.
    closeFrom(changed);
    // The opening balance reaches the levels that stay open and the grand
    // total now, and each level it belongs to as that level opens, so that
    // the Open event carries it.
    if (opening) {
        // The grand total takes the balance once, outside the level loops. For example, an opening
        // of 100 for A followed by a row A/x of 20 opens A with 100 and x with 0, and leaves A and
        // the grand total at a balance of 120 with sums of 20.
        for (int p = 0; p < qMin(changed, openingDepth); ++p)
            addTo(m_state[m_active[p]].acc.balance, opening->amounts);
        addTo(m_grand.balance, opening->amounts);
    }
    for (int p = changed; p < depth; ++p) {
        const int level = m_active[p];
        State& s = m_state[level];
        s.open = true;
        s.changed = true;
        s.key = keys.value(level);
        s.label = labelOf(keys, labels, level);
        resetAcc(s.acc);
        if (opening && p < openingDepth)
            addTo(s.acc.balance, opening->amounts);
        if (m_sink) {
            BreakEvent e;
            e.kind = BreakEvent::Kind::Open;
            e.level = level;
            e.key = s.key;
            e.label = s.label;
            e.balance = s.acc.balance;
            m_sink(e);
        }
    }
}

void LevelBreaks::addOpening(const Pending& opening, int depth)
{
    for (int p = 0; p < depth; ++p)
        addTo(m_state[m_active[p]].acc.balance, opening.amounts);
    addTo(m_grand.balance, opening.amounts);
}

void LevelBreaks::flushPending()
{
    if (!m_pending)
        return;
    // Copied and cleared first, so the same balance cannot be applied twice. When keys without
    // rows are not listed, it is dropped here and does not reach the grand balance either.
    const Pending pending = *m_pending;
    m_pending.reset();
    if (!m_listEmptyKeys)
        return;
    breakTo(pending.keys, pending.labels, depthOf(pending.keys), &pending);
}

void LevelBreaks::opening(const QStringList& keys, const QList<double>& amounts, const QStringList& labels)
{
    flushPending();
    m_pending = Pending{keys, labels, amounts};
}

void LevelBreaks::row(const QStringList& keys, const QList<std::optional<double>>& amounts, int rowNumber,
                      const QStringList& labels)
{
    std::optional<Pending> opening;
    if (m_pending) {
        // The balance belongs to this row when its keys are a prefix of the row's: {A} matches {A,
        // x}. Otherwise its key had no rows and is settled before this row's breaks.
        if (keys.mid(0, m_pending->keys.size()) == m_pending->keys)
            opening = std::exchange(m_pending, std::nullopt);
        else
            flushPending();
    }
    breakTo(keys, labels, int(m_active.size()), opening ? &*opening : nullptr);

    QList<double>& values = m_values;
    values.fill(0.0, m_amounts);
    for (int i = 0; i < m_amounts && i < amounts.size(); ++i)
        if (amounts[i])
            values[i] = *amounts[i];
    // Every active level is open after breakTo(), so the row counts once in each of them. This
    // must precede the Detail event, whose sink may read the running figures.
    for (int level : m_active) {
        Acc& a = m_state[level].acc;
        addTo(a.sums, values);
        addTo(a.balance, values);
        ++a.rows;
    }
    addTo(m_grand.sums, values);
    addTo(m_grand.balance, values);
    ++m_grand.rows;

    // The flags are written into a list kept from row to row (the event only
    // shares it while the sink runs).
    m_shown.fill(false, m_levels.size());
    for (int level : m_active) {
        State& s = m_state[level];
        m_shown[level] = !m_levels[level].printWhenChanged || s.changed || m_repeat;
        s.changed = false;
    }
    // Cleared before the sink is called, so a repeatValues() made while handling this detail holds
    // for the next row. One made during the Open or Close events above already applies to this
    // row.
    m_repeat = false;
    BreakEvent e;
    e.kind = BreakEvent::Kind::Detail;
    e.row = rowNumber;
    e.shown = m_shown;
    if (!m_summaryOnly && m_sink)
        m_sink(e);
}

void LevelBreaks::finish()
{
    // A balance still waiting has no row to come, so it must be settled before the levels close.
    // The grand figures are not reset and stay readable afterwards.
    flushPending();
    closeFrom(0);
    BreakEvent e;
    e.kind = BreakEvent::Kind::GrandTotal;
    e.sums = m_grand.sums;
    e.balance = m_grand.balance;
    e.rows = m_grand.rows;
    if (m_sink)
        m_sink(e);
}

} // namespace fin
