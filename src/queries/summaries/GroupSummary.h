#pragma once
// The grouped summaries: the instalments (or allocation lines) of a date
// range and a status, summed by one of four groupings, for the current
// company or every company of the group the user may see; a double click
// lists the titles behind a row. The partner / application / category /
// class windows and the bank / portfolio / document windows are one design:
// each grouping is data (its key, name, code tables, range, drill key,
// titles), each window a set of groupings and texts on a LedgerSide.
#include "queries/QueryScreen.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace fin {

// One grouping: how its rows are keyed, named and listed.
struct SummaryGrouping {
    QString option;           // "Devedor": the radio caption
    QString nameTitle;        // the grid's name column ("Empresa")
    QString printWord;        // " DEVEDORES EM "
    QString heading;          // "EMPRESA": the printed heading
    bool allocation = false;  // rows are allocation lines, not instalments
    QString type, code, name; // the SELECT expressions of Tipo, Codigo and Nome
    QStringList tables;       // the code tables of the key and the name
    QStringList joins;        // their joins to the rows
    QStringList groupBy;      // the key and name columns grouped by
    QString drillType;        // what the row's Tipo selects in the drill-down (empty: nothing)
    QString drillCode;        // what the row's Codigo selects
    int typeWidth = 0, codeWidth = 0;
    QString lineColumn;       // allocation lines: the column listed as "Parcela"
    QString ninthTitle;       // the viewer's title of that column
    QString viewerName;       // the viewer's title of the partner's name
    QString rangeLabel;       // "APLICAÇÃO DE: "; empty: no printed range
    QStringList rangeStems;   // the pairs the grouping enables
};

struct GroupSummaryWindow {
    const LedgerSide* side = nullptr;
    QString formName, title;
    QString typeTitle;        // "Tipo" / "Banco": the grid's first column
    QStringList titleHeads;   // printed title by scope: "Empresa", "Grupo"
    QString stateSpace;       // before the status words ("" / " ")
    QList<SummaryGrouping> groupings;
    QList<DateBasis> bases;   // columns name the instalment's; lines use their own
    bool datesRequired = false;
    bool paddedDateLine = false;  // "VENCIMENTO  DE: " a " ATÉ " b
    QString refusedState;     // unticking the last status box
    QString gridHint;
};

// The windows' descriptors.
const GroupSummaryWindow& PartnerSummaryWindow(LedgerKind kind);   // frmConRclCri / frmConPfoCri
const GroupSummaryWindow& BankSummaryWindow(LedgerKind kind);      // frmConRecBcd / frmConPagBcd

class GroupSummaryScreen : public QueryScreen {
public:
    explicit GroupSummaryScreen(const GroupSummaryWindow& window);

    const GroupSummaryWindow& descriptor() const { return m_window; }
    const SummaryGrouping& grouping(const ScreenParams& params) const;
    QString statement(const QueryContext& context) const override;
    // The titles behind a grid row, with the run's own parameters.
    std::optional<DrillRequest> drillFor(int row, int column) const override;
    QString drillStatement(const QueryContext& context, const QString& type, const QString& code) const;

    QString printTitle(const ScreenParams& params) const override;
    QStringList parameterLines(const ScreenParams& params) const override;
    QStringList columnHeadings(const ScreenParams& params) const override;

protected:
    ColumnTable columnTable(const QueryContext& context) const override;
    void printRow(int row, PrintContext& context) override;

private:
    // The conditions a summary and its drill-downs share.
    QStringList shared(const QueryContext& context, const SummaryGrouping& g) const;
    QString dateColumn(const ScreenParams& params, const SummaryGrouping& g) const;

    const GroupSummaryWindow& m_window;
};

} // namespace fin
