/*
 * Turns a listing's layout into ordering, totalling and summary inputs, checks them together, and
 * prints the records with subtotals wherever a key changes. A run goes from printReport() through
 * the check to print(), which reaches printBody(); that sets up the breaks, and each record then
 * passes through printRecord() into LevelBreaks, which calls back onBreak() to print lines. The
 * state shared by these steps (chosen levels, current record, print context, error watch) is valid
 * only during the body. An error box shown meanwhile ends the run by exception.
 */
#include "reports/ListingReport.h"

#include "platform/Messages.h"
#include "services/ModFormata.h"

#include <QSet>

namespace fin {

namespace {

// Thrown out of a run that showed an error box: the print job is abandoned on
// the way out (PrintRunGuard) and printReport() ends quietly, the box shown.
struct RunAbandoned {};

const char* const kOrder = "optOrdem";
const char* const kTotals = "chkTotal";
const char* const kSummary = "chkResumo";
const char* const kHistory = "chkHistorico";

QString listName(int i)
{
    // List names count from 1 while indexes count from 0, so list 0 is "Combo1".
    return QStringLiteral("Combo") + QString::number(i + 1);
}

// The six orders of three levels, option by option.
constexpr int kPermutations[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};

// Returns the ordering levels from outermost to innermost; an empty result means no usable order.
// Repeated levels are kept here, and checkListing() refuses them.
QList<int> chosen(const ListingLayout& l, const ScreenParams& p)
{
    QList<int> levels;
    if (l.ordering == ListingLayout::Ordering::Options) {
        const int option = p.option(QString::fromLatin1(kOrder));
        // The permutation table covers exactly three levels and six options, so anything else
        // yields no order. Option 3, for example, gives levels 1, 2, 0.
        if (option < 0 || option > 5 || l.levels.size() != 3)
            return {};
        for (int level : kPermutations[option])
            levels << level;
        return levels;
    }
    for (int i = 0; i < l.levels.size(); ++i) {
        const int level = p.option(listName(i));
        // An empty list is skipped and the later ones move up, so a print position can be lower
        // than the index of its list.
        if (level >= 0 && level < l.levels.size())
            levels << level;
    }
    return levels;
}

// The chkTotal box of a print position: the position itself, or in the lists
// form the list it came from (lists left empty hold no level).
int totalBox(const ListingLayout& l, const ScreenParams& p, int position)
{
    if (l.ordering == ListingLayout::Ordering::Options)
        return position;
    // Counts only lists that hold a level. With lists holding 2, nothing and 0, position 1 is
    // found in the third list, and box 2 is returned.
    int filled = -1;
    for (int i = 0; i < l.levels.size(); ++i) {
        const int level = p.option(listName(i));
        if (level >= 0 && level < l.levels.size() && ++filled == position)
            return i;
    }
    return -1;
}

bool ticked(const ListingLayout& l, const ScreenParams& p, int position)
{
    const int box = totalBox(l, p, position);
    // A position that no list fills has box -1 and counts as not ticked.
    return box >= 0 && p.checked(QString::fromLatin1(kTotals), box);
}

bool summary(const ScreenParams& p)
{
    return p.checked(QString::fromLatin1(kSummary), 0);
}

bool history(const ListingLayout& l, const ScreenParams& p)
{
    // The layout is asked first because the history box is added to the panel only when the layout
    // has one.
    return l.history && p.checked(QString::fromLatin1(kHistory), 0);
}

// Returns the message of the first rule broken, or an empty string when the choices can be
// printed. The rules after the summary test apply to summaries alone; a full listing may total any
// mix of levels.
QString checkListing(const ListingLayout& l, const ScreenParams& p)
{
    const QList<int> levels = chosen(l, p);
    if (levels.isEmpty())
        return listingmsg::NoOrdering;
    // The set drops duplicates, so a smaller size means that some level was chosen twice.
    if (QSet<int>(levels.cbegin(), levels.cend()).size() != levels.size())
        return listingmsg::RepeatedOrdering;
    if (!summary(p))
        return {};
    if (history(l, p))
        return l.summaryOrHistoryMessage;
    bool any = false;
    for (int i = 0; i < levels.size(); ++i)
        any = any || ticked(l, p, i);
    if (!any)
        return l.summaryWithoutTotalMessage;
    // A summary reads from the outermost level in: the ticked levels are the
    // first ones of the order, without a gap.
    for (int i = 1; i < levels.size(); ++i)
        if (ticked(l, p, i) && !ticked(l, p, i - 1))
            return listingmsg::SummaryTotalsOrder;
    return {};
}

ScreenDefinition withListingPanel(ScreenDefinition d, const ListingLayout& l)
{
    // The effective order is written out first so that the check appended below follows it instead
    // of becoming the only entry.
    if (d.checkOrder.isEmpty())
        d.checkOrder = d.effectiveCheckOrder();
    if (l.ordering == ListingLayout::Ordering::Options) {
        OptionGroup order{QString::fromLatin1(kOrder), QStringLiteral("Parâmetros para ordenação"), {}, 0, {}, {}};
        for (const auto& permutation : kPermutations) {
            QStringList names;
            for (int level : permutation)
                names << l.levels.value(level);
            order.captions << names.join(QStringLiteral(", "));
        }
        d.options << order;
    } else {
        for (int i = 0; i < l.levels.size(); ++i)
            d.options << OptionGroup{listName(i), QString::number(i + 1) + u'-', l.levels, i, listingmsg::ListHint, {}};
    }
    d.checks << CheckGroup{QString::fromLatin1(kTotals), QStringLiteral("Opções para totalização"), l.levels, {}, {}, {}};
    d.checks << CheckGroup{QString::fromLatin1(kSummary), QStringLiteral("Opção para Resumo"), {QStringLiteral("Só resumo")},
                           {false}, listingmsg::SummaryHint, {}};
    if (l.history)
        d.checks << CheckGroup{QString::fromLatin1(kHistory), QStringLiteral("Opção sem Resumo"),
                               {QStringLiteral("Imprime Histórico")}, {false}, {}, {}};
    // The layout is captured by copy because the check outlives this call, and the constructor
    // moves its own layout away right afterwards.
    d.checkOrder << CheckStep::customCheck([l](const ScreenParams& p) { return checkListing(l, p); });
    d.printStoppable = true;
    return d;
}

} // namespace

// ---- error boxes during a run --------------------------------------------------------

// Lookups and conversions report their failures in an error box and go on
// with an empty value; a listing must not print on as if nothing happened.
// While a run prints, every box goes through this watch, which notes the
// error boxes and passes the box on (to the handler below it, else the real box).
struct ListingReport::ErrorWatch {
    ErrorWatch() : m_outer(s_current)
    {
        // Set before the handler is installed, since handle() is static and finds its watch
        // through this pointer.
        s_current = this;
        m_previous = setMessageHandler(&ErrorWatch::handle);
    }
    ~ErrorWatch()
    {
        // The handler goes back before the pointer does, so no box can reach handle() through this
        // watch once it is gone.
        setMessageHandler(std::move(m_previous));
        s_current = m_outer;
    }
    ErrorWatch(const ErrorWatch&) = delete;
    ErrorWatch& operator=(const ErrorWatch&) = delete;

    // Stays set once an error box was seen; abandonOnError() reads it between steps, as the
    // handler itself only takes note and lets the box be answered.
    bool failed = false;

private:
    static MsgAnswer handle(const MsgRequest& request)
    {
        ErrorWatch* w = s_current;
        if (request.icon == MsgIcon::Critical)
            w->failed = true;
        if (w->m_previous)
            return w->m_previous(request);
        // No handler below: show the real box with this watch out of the way.
        MsgHandler self = setMessageHandler({});
        const MsgAnswer answer = request.yesNo ? askYesNo(request.text, request.title)
                                               : showMessage(request.text, request.icon, request.title);
        // Put back after the box closes so that later boxes of the same run are noted too.
        setMessageHandler(std::move(self));
        return answer;
    }

    static inline ErrorWatch* s_current = nullptr;
    ErrorWatch* m_outer;
    MsgHandler m_previous;
};

// ---- the report -----------------------------------------------------------------------

ListingReport::ListingReport(ScreenDefinition definition, ListingLayout layout)
    : ReportScreen(withListingPanel(std::move(definition), layout)), m_layout(std::move(layout))
{
}

// Defaulted here, where ErrorWatch is a complete type, so that the member holding the watch can
// delete it.
ListingReport::~ListingReport() = default;

QList<int> ListingReport::chosenLevels(const ScreenParams& params) const
{
    return chosen(m_layout, params);
}

QString ListingReport::levelName(const ScreenParams& params, int level) const
{
    // The date level takes the caption of the chosen date basis; without a basis it keeps the
    // layout's name.
    if (level == m_layout.dateLevel && m_layout.dateFromBasis)
        if (const DateBasis* b = basis(params))
            return b->caption;
    return m_layout.levels.value(level);
}

// Captions follow the table of permutations, so caption i belongs to option i. The lists form, or
// a layout without exactly three levels, gets none.
QStringList ListingReport::orderCaptions(const ScreenParams& params) const
{
    QStringList captions;
    if (m_layout.ordering != ListingLayout::Ordering::Options || m_layout.levels.size() != 3)
        return captions;
    for (const auto& permutation : kPermutations) {
        QStringList names;
        for (int level : permutation)
            names << levelName(params, level);
        captions << names.join(QStringLiteral(", "));
    }
    return captions;
}

QStringList ListingReport::orderHints() const
{
    QStringList hints;
    if (m_layout.ordering != ListingLayout::Ordering::Options || m_layout.levels.size() != 3)
        return hints;
    // Hints use the layout's own level names, so unlike the captions they do not follow the date
    // basis.
    for (const auto& permutation : kPermutations)
        hints << QStringLiteral("Relatório será ordenado por ") + m_layout.levels.value(permutation[0])
                     + QStringLiteral(", ") + m_layout.levels.value(permutation[1]) + QStringLiteral(" e ")
                     + m_layout.levels.value(permutation[2]);
    return hints;
}

// Gives one caption per total box. In the options form box i stands for the i-th level of the
// chosen order; in the lists form it stands for whatever list i holds, and is blank when that list
// is empty.
QStringList ListingReport::totalCaptions(const ScreenParams& params) const
{
    QStringList captions;
    if (m_layout.ordering == ListingLayout::Ordering::Options) {
        for (int level : chosenLevels(params))
            captions << levelName(params, level);
        // Padding keeps one entry per box even when no valid order is chosen.
        while (captions.size() < m_layout.levels.size())
            captions << QString();
        return captions;
    }
    for (int i = 0; i < m_layout.levels.size(); ++i) {
        const int level = params.option(listName(i));
        captions << (level >= 0 && level < m_layout.levels.size() ? levelName(params, level) : QString());
    }
    return captions;
}

QString ListingReport::totalHint(const ScreenParams& params, int box) const
{
    if (m_layout.totalHintsByDepth) {
        static const char* const depth[] = {"primeiro", "segundo", "terceiro", "quarto", "quinto"};
        // The table has words for boxes 0 to 4 only; a box outside it gets no hint.
        if (box < 0 || box > 4)
            return {};
        return QStringLiteral("Relatório será totalizado pelo ") + QLatin1String(depth[box])
            + QStringLiteral(" nível de quebra");
    }
    return listingmsg::TotalHint + totalCaptions(params).value(box);
}

bool ListingReport::totalled(const ScreenParams& params, int position) const
{
    return ticked(m_layout, params, position);
}

bool ListingReport::summaryOnly(const ScreenParams& params) const
{
    return summary(params);
}

bool ListingReport::printsHistory(const ScreenParams& params) const
{
    return history(m_layout, params);
}

// The columns are indexed by ordering level, not by print position: columns A, B, C under option 3
// give "B, C, A". Supply one for every level, since a missing one would leave an empty term in the
// list.
QString ListingReport::orderBy(const ScreenParams& params, const QStringList& columns) const
{
    QStringList ordered;
    for (int level : chosenLevels(params))
        ordered << columns.value(level);
    return ordered.join(QStringLiteral(", "));
}

bool ListingReport::printReport()
{
    // The listing's checks come before the printer orientation question.
    const QString message = check();
    if (!message.isEmpty()) {
        showMessage(message, MsgIcon::Warning);
        return false;
    }
    // The checked values are kept so that print() works from them; printParams() hands them out
    // while the flag is set.
    m_checked = params();
    m_prechecked = true;
    bool printed = false;
    try {
        printed = print();
    } catch (const RunAbandoned&) {
        printed = false;
    }
    m_prechecked = false;
    return printed;
}

const ScreenParams* ListingReport::printParams()
{
    return m_prechecked ? &m_checked : ReportScreen::printParams();
}

QString ListingReport::printTitle(const ScreenParams& params) const
{
    QString title = ReportScreen::printTitle(params);
    if (summaryOnly(params) && !m_layout.summarySuffix.isEmpty()) {
        // A blank is added only where the title has text and does not already end in one.
        if (!title.isEmpty() && !title.endsWith(u' '))
            title += u' ';
        title += m_layout.summarySuffix;
    }
    return title;
}

// Converts an ordering level to its index among the breaks, where the outer levels come first.
// With one outer level and the order 1, 2, 0, level 2 stands at position 1 and so has break index
// 2; a level not chosen gives -1.
int ListingReport::breakLevel(int orderingLevel) const
{
    const int position = m_chosen.indexOf(orderingLevel);
    return position < 0 ? -1 : int(m_layout.outerLevels.size()) + position;
}

QList<bool> ListingReport::shownLevels(const BreakEvent& detail, PrintContext& context, int lines)
{
    // Must come before the page is read, so that a page change it causes already counts for this
    // detail.
    context.keep(lines);
    const int page = context.page();
    const bool newPage = page != m_detailPage;
    m_detailPage = page;
    // Written into a list kept from detail to detail (the caller only shares it).
    m_shown.fill(false, m_layout.levels.size());
    for (int level = 0; level < m_shown.size(); ++level) {
        const int b = breakLevel(level);
        // The result is indexed by ordering level, whereas detail.shown is indexed by break. A new
        // page repeats every chosen level, so that its first line can be read without the page
        // before.
        m_shown[level] = b >= 0 && (newPage || detail.shown.value(b));
    }
    return m_shown;
}

void ListingReport::printLevelOpened(const BreakEvent&, PrintContext&)
{
}

void ListingReport::printSubtotal(const BreakEvent& event, PrintContext& context)
{
    const QList<TotalDef>& totals = definition().totals;
    const QString& name = m_breaks->levels().at(event.level).name;
    // Every subtotal line is composed in the same buffer.
    PrintLine& line = m_subtotalLine.clear();
    // The caption fills columns 0 to 9 and the name starts at 10. A name of 5 characters ends at
    // column 14, and the label starts at 16, leaving one blank between them.
    line.at(0, QStringLiteral("SUB-TOTAL ")).at(10, name).at(11 + int(name.size()), event.label);
    for (int i = 0; i < totals.size(); ++i)
        line.right(totals[i].printEndColumn, FormatNumber(event.sums.value(i), totals[i].mask));
    context.line(line);
}

// Called by LevelBreaks during row(), opening() or finish(), so m_print must be set by then, and
// m_record too for a detail.
void ListingReport::onBreak(const BreakEvent& event)
{
    switch (event.kind) {
    case BreakEvent::Kind::Open:
        printLevelOpened(event, *m_print);
        break;
    case BreakEvent::Kind::Detail:
        printDetail(*m_record, event, *m_print);
        break;
    case BreakEvent::Kind::Close:
        if (event.totalled)
            printSubtotal(event, *m_print);
        break;
    case BreakEvent::Kind::GrandTotal:
        m_grand = event.sums;   // printed by printTotals() after the body
        break;
    }
}

void ListingReport::abandonOnError() const
{
    // Without a watch no body is being printed, and there is nothing to abandon.
    if (m_watch && m_watch->failed)
        throw RunAbandoned{};
}

bool ListingReport::printBody(PrintContext& context)
{
    const ScreenParams& p = context.params();
    // Fixed once for the whole body, because breakLevel() and printRecord() must agree with the
    // levels handed to LevelBreaks below.
    m_chosen = chosenLevels(p);
    QList<BreakLevel> levels = m_layout.outerLevels;
    for (int position = 0; position < m_chosen.size(); ++position)
        levels << BreakLevel{levelName(p, m_chosen[position]), totalled(p, position), false, true};
    m_breaks = std::make_unique<LevelBreaks>(levels, int(definition().totals.size()),
                                             [this](const BreakEvent& e) { onBreak(e); });
    m_breaks->setSummaryOnly(summaryOnly(p));
    m_breaks->setListKeysWithoutRows(m_layout.listKeysWithoutRows);
    // Starts at one zero per total, so the sums have their full length even before a grand total
    // arrives.
    m_grand = QList<double>(definition().totals.size(), 0.0);
    m_print = &context;
    // A page number that matches no real page, so the first detail counts as being on a new page
    // and shows all its levels.
    m_detailPage = -1;

    m_watch = std::make_unique<ErrorWatch>();
    bool finished = false;
    try {
        finished = ReportScreen::printBody(context);
    } catch (...) {
        // Cleanup also runs when the body is abandoned: the former message handler returns, and
        // the pointers to the context and record are dropped before those objects can go away.
        m_watch.reset();
        m_print = nullptr;
        m_record = nullptr;
        throw;
    }
    m_watch.reset();
    m_print = nullptr;
    m_record = nullptr;
    return finished;
}

void ListingReport::printRecord(const Recordset& rs, PrintContext&)
{
    const ListingRow row = readListingRow(rs);
    // Tested before the row reaches the breaks, so a record with failed values neither prints nor
    // enters a sum.
    abandonOnError();   // a lookup or a conversion of the record failed
    m_record = &rs;
    // Lists kept from row to row: the breaks read them and keep none.
    QStringList& keys = m_rowKeys;
    QStringList& labels = m_rowLabels;
    keys.clear();
    keys.append(row.outerKeys);
    labels.clear();
    labels.append(row.outerLabels);
    // An outer key without a label is labelled with the key itself: keys "01", "A" with the single
    // label "Main" give the labels "Main", "A".
    while (labels.size() < keys.size())
        labels << keys.value(labels.size());
    // Row keys arrive by ordering level and are appended in print order, after the outer keys; the
    // order 2, 0, 1 appends key 2, then 0, then 1. This must match the order of the breaks built
    // in printBody().
    for (int level : m_chosen) {
        keys << row.keys.value(level);
        labels << (level < row.labels.size() ? row.labels[level] : row.keys.value(level));
    }
    // An opening row carries balances for the outer levels only, so the ordering keys are left out
    // and a missing amount counts as 0.
    if (row.opening) {
        QList<double> amounts;
        for (const std::optional<double>& a : row.amounts)
            amounts << a.value_or(0.0);
        m_breaks->opening(row.outerKeys, amounts, row.outerLabels);
    } else {
        m_breaks->row(keys, row.amounts, -1, labels);
    }
    abandonOnError();   // a lookup of the printed lines failed
}

void ListingReport::endRecords(PrintContext&)
{
    m_breaks->finish();
    // Checked once more, because lines printed by the closing events can fail in a lookup just
    // like those of a row.
    abandonOnError();
}

} // namespace fin
