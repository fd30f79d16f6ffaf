#pragma once
// A listing report: a report screen whose records print in the order the user
// chose, with a subtotal line for each ticked level when its value changes and
// the grand total at the end.
//
// The panel adds to the report's own declarations:
//   optOrdem 0..5     the six orders of three levels (unit, partner, date), or
//   Combo1..ComboN    one option group per position, each offering every level;
//   chkTotal 0..N-1   the levels that get a subtotal, captioned with the level
//                     names in the chosen order;
//   chkResumo         "Só resumo": subtotal and total lines only;
//   chkHistorico      "Imprime Histórico" (reports with a history line).
// Their checks follow the report's own and run before the printer orientation
// question. Fixed outer levels (bank, account, ...) can come before the chosen ones.
//
// A report supplies statement() (ordered with orderBy()), prepareRecords(),
// readListingRow() (the record's keys and converted amounts) and printDetail();
// printSubtotal() and printLevelOpened() when its lines differ from the default.
//
// A failure during the run (the report's statement, a lookup's or a conversion
// without a rate) abandons the print job: the error box is shown and nothing
// reaches the printer or the PDF file.
#include "queries/LevelBreaks.h"
#include "reports/ReportScreen.h"

namespace fin {

namespace listingmsg {
inline const QString NoOrdering = QStringLiteral("Deve ser escolhida uma forma de ordenação");
inline const QString RepeatedOrdering = QStringLiteral("Não deve repetir as formas de ordenação do relatório");
inline const QString SummaryOrHistory = QStringLiteral("Só uma opção deverá ser selecionada, com resumo ou histórico");
inline const QString SummaryWithoutTotal = QStringLiteral("Para resumo, pelo menos uma forma de total de ser escolhida");
inline const QString SummaryTotalsOrder =
    QStringLiteral("Para resumo, a sequência de totais deverá respeitar a ordenação selecionada");
inline const QString SummaryHint = QStringLiteral("Somente os totais selecionados serão impressos");
inline const QString TotalHint = QStringLiteral("Selecione para totalizar por ");
inline const QString ListHint = QStringLiteral("Informe a opção para ordenação");
} // namespace listingmsg

// What a listing report declares beyond its panel.
struct ListingLayout {
    enum class Ordering { Options, Lists };
    Ordering ordering = Ordering::Options;
    // The levels the user orders. Options: exactly three, in the order of
    // option 0; Lists: what each list offers.
    QStringList levels = {QStringLiteral("Unidade"), QStringLiteral("Empresa"), QStringLiteral("Data")};
    int dateLevel = 2;              // the level captioned with the date basis (-1: none)
    bool dateFromBasis = true;      // false: the date level keeps its name ("Data")
    QList<BreakLevel> outerLevels;  // fixed levels before the chosen ones, outermost first
    bool history = false;           // chkHistorico "Imprime Histórico"
    bool totalHintsByDepth = false; // "Relatório será totalizado pelo primeiro nível de quebra" ...
    QString summarySuffix = QStringLiteral("- RESUMIDO");   // after the title with "Só resumo"
    QString summaryOrHistoryMessage = listingmsg::SummaryOrHistory;
    QString summaryWithoutTotalMessage = listingmsg::SummaryWithoutTotal;
    // A key with an opening balance and no rows is listed (else left out).
    bool listKeysWithoutRows = false;
};

// One record as the breaks see it.
struct ListingRow {
    QStringList outerKeys;          // one per outer level
    QStringList outerLabels;        // their printed texts (empty: the keys)
    QStringList keys;               // one per ordering level, in ListingLayout::levels order
    QStringList labels;             // their printed texts (empty: the keys)
    QList<std::optional<double>> amounts;   // converted, one per declared total
    // The record is the opening balance of its outer key, not a detail.
    bool opening = false;
};

class ListingReport : public ReportScreen {
public:
    ListingReport(ScreenDefinition definition, ListingLayout layout);
    ~ListingReport() override;

    const ListingLayout& layout() const { return m_layout; }

    // The ordering levels in print order (indexes into layout().levels); empty
    // when no order is chosen.
    QList<int> chosenLevels(const ScreenParams& params) const;
    // A level's caption: its name, the date level the basis caption.
    QString levelName(const ScreenParams& params, int level) const;
    // The six optOrdem captions ("Unidade, Empresa, Vencimento" ...) and hints.
    QStringList orderCaptions(const ScreenParams& params) const;
    QStringList orderHints() const;
    // The captions of the chkTotal boxes (the level names in the chosen order) and their hints.
    QStringList totalCaptions(const ScreenParams& params) const;
    QString totalHint(const ScreenParams& params, int box) const;
    // Whether the level at a print position is ticked for a subtotal.
    bool totalled(const ScreenParams& params, int position) const;
    bool summaryOnly(const ScreenParams& params) const;
    bool printsHistory(const ScreenParams& params) const;
    // The chosen order as statement columns: `columns` holds one text per
    // ordering level (layout().levels order); joined with ", " in print order.
    QString orderBy(const ScreenParams& params, const QStringList& columns) const;

    // Checks, then the orientation question, then the run.
    bool printReport() override;

    QString printTitle(const ScreenParams& params) const override;
    QList<double> printTotalsValues() const override { return m_grand; }

protected:
    virtual ListingRow readListingRow(const Recordset& rs) = 0;
    // The detail lines of the current record (not called with "Só resumo").
    virtual void printDetail(const Recordset& rs, const BreakEvent& detail, PrintContext& context) = 0;
    // A level's own lines when it takes a new value (none by default).
    virtual void printLevelOpened(const BreakEvent& event, PrintContext& context);
    // The subtotal line of a ticked level: "SUB-TOTAL " + level + " " + value,
    // each amount at its total's column.
    virtual void printSubtotal(const BreakEvent& event, PrintContext& context);

    // The breaks of the run being printed (running sums and balances).
    const LevelBreaks& breaks() const { return *m_breaks; }
    // The break level of an ordering level in this run (-1 when not chosen).
    int breakLevel(int orderingLevel) const;
    // Keeps `lines` on one page and tells, per ordering level, whether its value
    // prints on this detail (it changed, or the detail starts a page).
    QList<bool> shownLevels(const BreakEvent& detail, PrintContext& context, int lines);

    const ScreenParams* printParams() override;
    bool printBody(PrintContext& context) override;
    void printRecord(const Recordset& rs, PrintContext& context) override;
    void endRecords(PrintContext& context) override;

private:
    void onBreak(const BreakEvent& event);
    void abandonOnError() const;

    ListingLayout m_layout;
    std::unique_ptr<LevelBreaks> m_breaks;
    QList<int> m_chosen;
    QList<double> m_grand;
    PrintContext* m_print = nullptr;
    const Recordset* m_record = nullptr;
    int m_detailPage = -1;
    QList<bool> m_shown;
    QStringList m_rowKeys, m_rowLabels;
    PrintLine m_subtotalLine;
    ScreenParams m_checked;
    bool m_prechecked = false;
    struct ErrorWatch;
    std::unique_ptr<ErrorWatch> m_watch;
};

} // namespace fin
