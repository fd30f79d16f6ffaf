#pragma once
// Open receivables beside open payables keyed by bank ("Posição Geral Contas a
// Pagar e Receber por Banco", 8.1.4.7: the collection bank of a receivable,
// the paying bank of a payable) or by business partner ("Posição Geral Contas
// a Pagar e Receber por Empresa", 8.1.1.1: the current company's partners,
// open and settled), broken down by date, unit or document type, application
// or category. One design over a key descriptor.
#include "queries/FrameView.h"
#include "queries/overviews/SummaryScreen.h"

namespace fin {

enum class SummaryKey { Bank, Partner };

class KeyedSummary : public SummaryScreen {
public:
    // SSOption: the summary.
    enum Summary { General, ByDate, ByUnitOrDocument, ByApplication, ByCategory, ByApplicationCategory };

    explicit KeyedSummary(SummaryKey key);

    SummaryKey key() const { return m_key; }
    QString statement(const QueryContext& context) const override;
    std::optional<DrillRequest> drillFor(int row, int column) const override;
    QString listStatement(const QueryContext& context, int row, int column) const;
    // Grid columns of the amounts.
    int receivableColumn(const ScreenParams& params) const;

    QString printTitle(const ScreenParams& params) const override;
    QStringList parameterLines(const ScreenParams& params) const override;
    QStringList columnHeadings(const ScreenParams& params) const override;
    int totalPrintEnd(int index) const override;

protected:
    SummaryShape shape(const QueryContext& context) const override;
    void printRow(int row, PrintContext& context) override;

private:
    struct Form;
    Form form(const ScreenParams& params) const;
    QString part(const QueryContext& context, const LedgerSide& side, bool settled) const;
    QStringList conditions(const QueryContext& context, const LedgerRules& rules, bool allocation, bool settled) const;
    QString basisColumn(const LedgerRules& rules, bool allocation, const ScreenParams& params) const;

    SummaryKey m_key;
};

class frmConPosBan : public QueryScreenView {
    Q_OBJECT
public:
    explicit frmConPosBan(QWidget* parent = nullptr);
};

class frmConPosGer : public QueryScreenView {
    Q_OBJECT
public:
    explicit frmConPosGer(QWidget* parent = nullptr);
};

} // namespace fin
