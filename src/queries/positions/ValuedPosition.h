#pragma once
// The valued positions: open instalments valued at a date X with their planned
// discount, interest and fine (ValuationAt), payables already in a payment
// instrument at their stored amounts, listed with a totals grid.
//
//   Forecast     frmConRecPos1 / frmConPagPosI: X is a forecast date; the open
//                statement values each row by its part (not yet due, overdue,
//                linked); the basis "Recebimento" / "Pagamento" lists settled
//                instalments with the amounts actually charged instead.
//   Retroactive  frmConRecPRt / frmConPagPRt: X is a past position date; the
//                instalments open at X (LedgerRules::openAt) with their per-day
//                terms, payables split by an instrument printed by X; the net
//                and forecast values are made as the rows are read
//                (ValuationAt::forecast), converted at X.
//
// The twins differ only by their ValuedSide, which also names the position
// side whose rules, bank data and pickers they share.
#include "queries/QueryScreen.h"
#include "queries/positions/PositionSide.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace fin {

class ValuationAt;
struct ValuationAtPart;

enum class ValuedKind { Forecast, Retroactive };

struct ValuedSide {
    ValuedKind kind = ValuedKind::Forecast;
    const PositionSide* position = nullptr;   // rules, bank data, pickers
    QString formName;               // "frmConRecPos1" / "frmConPagPosI"
    QString title;                  // window title
    QString reportTitle;            // printed title (payables: followed by the currency)
    QStringList bankSuffixes;       // printed after the title, by bank data option
    QString portfolioStem;          // "Carteira" (txtCarteiraIni/Fin) / "FormaPagamento"
    QString portfolioTitle;         // grid title: "Carteira" / "F. Pag"
    QString settlingTitle;          // grid title of the settling document: "Doc. Cob." / "Doc. Pag."
    QString settledTitle;           // the date column of settled rows: "Recebimento" / "Pagamento"
    QString settledHeading;         // printed date heading of settled rows
    QString forecastHint;           // hint of txtDataPrev
    QString bankHeading;            // second printed heading line
    QStringList printLabels;        // unit, partner, bank, agency, account, portfolio
    bool currencyLine = true;       // a "MOEDA      : " parameter line (else the currency is in the title)
    QString settlingOption;         // retroactive "Documento de" option: "Recebimento" / "Pagamento"
    QString referenceHeading;       // retroactive third heading line

    bool isRetroactive() const { return kind == ValuedKind::Retroactive; }

    const LedgerSide& ledger() const { return position->ledger(); }
    bool isPayable() const { return position->isPayable(); }

    static const ValuedSide& forecastReceivable();
    static const ValuedSide& forecastPayable();
    static const ValuedSide& retroactiveReceivable();
    static const ValuedSide& retroactivePayable();
};

class ValuedPositionScreen : public QueryScreen {
public:
    // Hidden per-row values.
    static inline const QString HiddenCurrency = QStringLiteral("Moeda");
    static inline const QString HiddenSettled = QStringLiteral("Recebimento");
    static inline const QString HiddenLinked = QStringLiteral("Vinculado");

    static inline const QString ForecastDate = QStringLiteral("txtDataPrev");
    static inline const QString PositionDate = QStringLiteral("txtDataPos");
    static inline const QString SelectionDate = QStringLiteral("txtDataSel");
    static inline const QString DocumentOption = QStringLiteral("OptTipoDocumento");
    static inline const QString CalculationDetails = QStringLiteral("chkResumo");

    explicit ValuedPositionScreen(const ValuedSide& side);
    ~ValuedPositionScreen() override;

    const ValuedSide& side() const { return m_side; }
    // True when the run lists settled instalments (basis "Recebimento" / "Pagamento").
    bool settledBasis(const ScreenParams& params) const;

    QString statementFor(const QueryContext& context) const { return statement(context); }
    // The grid column of a field of the last run's table (-1 when not shown).
    int columnIndex(const QString& field) const { return runTable().shownIndex(field); }
    QueryContext contextFor(const ScreenParams& params, const Dialect& dialect, const QDateTime& serverNow) const;

    // The row's observations, by its instalment key, as the grid's double click shows them.
    QString observationSql(int row) const;
    bool drillDown(int row) override;

    QString printTitle(const ScreenParams& params) const override;
    QStringList parameterLines(const ScreenParams& params) const override;
    QStringList columnHeadings(const ScreenParams& params) const override;
    void printTotals(PrintContext& context) override;

    // The valuation date X of a run's parameters (forecast or position date).
    QDate valuationDate(const ScreenParams& params) const;

protected:
    ColumnTable columnTable(const QueryContext& context) const override;
    QString statement(const QueryContext& context) const override;
    void prepareRows(const Recordset& rs, const QueryContext& context) override;
    void readRow(const Recordset& rs, RowFill& fill) override;
    void printRow(int row, PrintContext& context) override;

private:
    // The retroactive list (ValuedRetro.cpp).
    ColumnTable retroTable(const QueryContext& context, bool linked) const;
    QString retroStatement(const QueryContext& context) const;
    QString retroTitle(const ScreenParams& params) const;
    QStringList retroParameterLines(const ScreenParams& params) const;
    QStringList retroHeadings(const ScreenParams& params) const;
    void retroPrintRow(int row, PrintContext& context);
    void retroPrintTotals(PrintContext& context);
    struct RetroFields {
        int currency = -1, days = -1, linked = -1, interest = -1, discount = -1, fine = -1, net = -1;
        QDate x;
    };
    RetroFields m_retro;

    // The table of one part of the statement (nullptr: the settled statement).
    ColumnTable table(const QueryContext& context, const ValuationAtPart* part) const;
    QStringList commonConditions(const QueryContext& context) const;

    const ValuedSide& m_side;
};

} // namespace fin
