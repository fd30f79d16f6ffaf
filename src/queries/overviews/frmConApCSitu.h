#pragma once
// "Unidade, Aplicação e Categoria em Bancos" (menu 8.1.4.6): what went in and
// out through the bank accounts in a period, per unit, application or
// category: receivable and payable instalments settled with a matching bank
// movement, manual bank entries and the bank transaction tax debits.
#include "queries/FrameView.h"
#include "queries/overviews/SummaryScreen.h"

namespace fin {

class ConApCSitu : public SummaryScreen {
public:
    enum Level { ByUnit, ByApplication, ByCategory };
    enum Column { ColEmpresa, ColUnidade, ColAplicacao, ColCategoria, ColReceita, ColDespesa, ColSaldo };

    ConApCSitu();

    QString statement(const QueryContext& context) const override;
    std::optional<DrillRequest> drillFor(int row, int column) const override;
    QString listStatement(const QueryContext& context, int row, int column) const;

    QString printTitle(const ScreenParams& params) const override;
    QStringList parameterLines(const ScreenParams& params) const override;
    QStringList columnHeadings(const ScreenParams& params) const override;
    int totalPrintEnd(int index) const override;

protected:
    SummaryShape shape(const QueryContext& context) const override;
    void printRow(int row, PrintContext& context) override;

private:
    QString settledPart(const QueryContext& context, const LedgerSide& side, const QString& lineKey, bool list, bool negate) const;
    QString movementPart(const QueryContext& context, int kind, const QString& lineKey, bool list, bool negate) const;
    QString lineKeyFor(int row, bool movement, const LedgerRules* rules) const;
};

class frmConApCSitu : public QueryScreenView {
    Q_OBJECT
public:
    explicit frmConApCSitu(QWidget* parent = nullptr);
};

} // namespace fin
