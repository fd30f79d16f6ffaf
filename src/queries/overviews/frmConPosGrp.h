#pragma once
// "Posição Geral Receber e Pagar" (menu 8.1.4.5): the receivables of a
// selection beside its payables, from the instalments' allocation lines, by
// group, company or unit, optionally by cost centre, application and category.
#include "queries/FrameView.h"
#include "queries/overviews/SummaryScreen.h"

namespace fin {

class ConPosGrp : public SummaryScreen {
public:
    // Summary levels (SSOption) and details (SSOption1).
    enum Level { Group, Company, Unit, GroupDetailed };
    enum Detail { Application, Category, ApplicationCategory, Centre, CentreApplication, CentreCategory,
                  CentreApplicationCategory, NoDetail };
    // Grid columns.
    enum Column { ColEmpresa, ColUnidade, ColAplicacao, ColCategoria, ColCentro, ColReceber, ColPagar, ColSaldo };

    ConPosGrp();

    QString statement(const QueryContext& context) const override;
    // The titles behind a value cell of a line: the receivable, payable or both lists.
    std::optional<DrillRequest> drillFor(int row, int column) const override;
    QString listStatement(const QueryContext& context, int row, int column) const;

    QString printTitle(const ScreenParams& params) const override;
    QStringList parameterLines(const ScreenParams& params) const override;
    QStringList columnHeadings(const ScreenParams& params) const override;

protected:
    SummaryShape shape(const QueryContext& context) const override;
    void printRow(int row, PrintContext& context) override;

private:
    QString part(const QueryContext& context, const LedgerSide& side) const;
    QStringList conditions(const QueryContext& context, const LedgerRules& alloc, bool centre) const;
};

class frmConPosGrp : public QueryScreenView {
    Q_OBJECT
public:
    explicit frmConPosGrp(QWidget* parent = nullptr);
};

} // namespace fin
