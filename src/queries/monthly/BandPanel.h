#pragma once
// The band panels: instalments of the current company counted and summed in
// seven bands of whole days: the term granted (issue to due date,
// "Prazos Concedidos") or the delay (due date to today while open, to the
// settlement when settled, "Totais em Atraso"). The grid holds the seven
// bands and "Totais" in fixed rows; a double click on a band's value opens its
// titles; the chart beside it draws the seven values; "&Imprimir" prints the
// window's picture.
#include "queries/FrameView.h"
#include "queries/QueryScreen.h"
#include "queries/monthly/MonthlyKit.h"

namespace fin {

struct BandSide {
    const LedgerSide* ledger = nullptr;
    bool delay = false;
    QString formName;
    QString title;
    QString bandColumn;        // "Prazos de Vencimento" / "Atrasos no Vencimento"
    QString chartTitle;
    QString statusFrame;       // "Situação" / "Tipo de Movimento"
    QString documentHintEnd;   // "" or "."
    QString documentPicker;    // "Selecione um Tipo de Documento" (payables: a trailing blank)
    QString accountHint;
    QString settledTitle;      // delay screens: "^Recebimento" / "^Pagamento"

    static const BandSide& receivableTerms();
    static const BandSide& payableTerms();
    static const BandSide& receivableDelays();
    static const BandSide& payableDelays();
};

class BandScreen : public QueryScreen {
public:
    static constexpr int kBands = 7;
    explicit BandScreen(const BandSide& side);

    const BandSide& side() const { return m_side; }
    // The band of a number of days: 0 .. 6.
    static int bandOf(int days);
    static QString bandCaption(int band, bool delay);
    // The day expression of the run's parameters (term, or delay open / settled).
    QString dayExpression(const ScreenParams& p, const Dialect& d) const;
    // The drill-down of a band's titles, with the last run's parameters.
    QString bandStatement(int band) const;
    std::optional<DrillRequest> drillFor(int row, int column) const override;
    QString checkParams(const ScreenParams& params) const override;

protected:
    QString statement(const QueryContext& context) const override;
    QList<GridColumn> columns(const QueryContext& context) const override;
    void prepareRows(const Recordset& rs, const QueryContext& context) override;
    void readRow(const Recordset& rs, RowFill& fill) override;
    void afterRows(const QueryContext& context, RowFill& fill) override;

private:
    QStringList filters(const ScreenParams& p, const Dialect& d) const;
    QString dateCota(const ScreenParams& p) const;

    BandSide m_side;
    int m_fDays = -1, m_fCount = -1, m_fCurrency = -1, m_fValue = -1, m_fDate = -1;
    QList<double> m_counts;
    QList<double> m_values;
};

class BandView : public QueryScreenView {
    Q_OBJECT
public:
    BandScreen& bands() const { return static_cast<BandScreen&>(queryLogic()); }
    Chart* chart() const { return m_chart; }
    // "&Imprimir": the window as shown, on one page.
    bool printWindow();

protected:
    BandView(const BandSide& side, QWidget* parent);

private:
    Chart* m_chart;
};

class frmConRecPra : public BandView {
    Q_OBJECT
public:
    explicit frmConRecPra(QWidget* parent = nullptr) : BandView(BandSide::receivableTerms(), parent) {}
};
class frmConPagPra : public BandView {
    Q_OBJECT
public:
    explicit frmConPagPra(QWidget* parent = nullptr) : BandView(BandSide::payableTerms(), parent) {}
};
class frmConRecAtr : public BandView {
    Q_OBJECT
public:
    explicit frmConRecAtr(QWidget* parent = nullptr) : BandView(BandSide::receivableDelays(), parent) {}
};
class frmConPagAtr : public BandView {
    Q_OBJECT
public:
    explicit frmConPagAtr(QWidget* parent = nullptr) : BandView(BandSide::payableDelays(), parent) {}
};

} // namespace fin
