#pragma once
// "Posição Detalhado Contas a Pagar e Receber" (menu 8.1.1.11): the allocation
// lines of the current company's revenues and expenses (negated), grouped on
// up to four levels the user orders freely among partner, application,
// category and document type, selected by one of seven date bases; a total
// row where a level with "Totalização" changes its code.
#include "queries/ChosenLevels.h"
#include "queries/QueryScreen.h"

namespace fin {

class ConEmpPoDScreen : public QueryScreen {
public:
    // Level captions in the order of the lists' entries.
    enum Level { Partner, Application, Category, Document };
    // Date bases in the order of optData.
    enum Basis { Due, Issue, Settlement_, Planned, Arrival, IssueOrArrival, Accrual };

    ConEmpPoDScreen();

    static const LevelChoices& levelChoices();

    QString statementFor(const QueryContext& context) const { return statement(context); }
    QueryContext contextFor(const ScreenParams& params, const Dialect& dialect, const QDateTime& now) const;

    QString printTitle(const ScreenParams& params) const override;
    QStringList parameterLines(const ScreenParams& params) const override;
    QStringList columnHeadings(const ScreenParams& params) const override;
    int totalPrintEnd(int index) const override;

protected:
    ColumnTable columnTable(const QueryContext& context) const override;
    QString statement(const QueryContext& context) const override;
    bool printBody(PrintContext& context) override;
};

ScreenDefinition ConEmpPoDDefinition();

} // namespace fin
