/*
 * Builds the pieces that summary screens assemble into their panel, their SQL and their printout.
 * ScopeOption and StateChecks define inputs under the keys kScope and kState, and ScopeOf and
 * StateOf read the same keys back, so the box order in one half must match the indexes in the
 * other. The remaining functions produce text: status words, printed amounts, SQL sums and a grid
 * heading format.
 */
#include "queries/summaries/SummaryKit.h"

#include "platform/Grid.h"
#include "services/ModFormata.h"
#include "services/SessionParams.h"

namespace fin::summaries {

OptionGroup ScopeOption()
{
    return OptionGroup{kScope, QStringLiteral("Posição"), {QStringLiteral("Empresa"), QStringLiteral("Grupo")}, 0,
                       QStringLiteral("Só serão mostradas as informações das Empresas as quais tem permissão de acesso"),
                       {}};
}

CompanyScope ScopeOf(const ScreenParams& params, const Dialect& dialect)
{
    // Only option 1 widens the scope to the group; any other value falls back to the single
    // company.
    return CompanyScope(dialect, session().UserId, session().CompanyCode,
                        params.option(kScope) == 1 ? ScopeMode::Group : ScopeMode::Company);
}

CheckGroup StateChecks(const QString& refused)
{
    CheckGroup g{kState, QStringLiteral("Tipo de Documento"), {QStringLiteral("Em Aberto"), QStringLiteral("Quitado")},
                 {true, false}, hints::DocumentState, refused, CheckGroup::Pick::AtLeastOne};
    g.refusedMessage = refused;
    return g;
}

Settlement StateOf(const ScreenParams& params)
{
    const bool open = params.checked(kState, 0);
    const bool settled = params.checked(kState, 1);
    // With neither box ticked the result is Open, the same as with only the first one ticked.
    return open && settled ? Settlement::Both : settled ? Settlement::Settled : Settlement::Open;
}

QString StateWords(const ScreenParams& params, const QString& prefix)
{
    switch (StateOf(params)) {
    case Settlement::Open: return prefix + QStringLiteral("- EM ABERTO");
    case Settlement::Settled: return prefix + QStringLiteral("- QUITADO");
    case Settlement::Both: break;
    }
    return prefix + QStringLiteral("- EM ABERTO E QUITADO");
}

QString PrintedAmount(const GridModel& model, int row, int column)
{
    // An empty cell prints as a blank, so that it is not mistaken for a real 0.00.
    return model.cellIsEmpty(row, column) ? QString()
                                          : FormatNumber(model.cellValue(row, column).toDouble(), QStringLiteral("###,###,##0.00"));
}

QString AbatementOf(const LedgerSide& side, const QString& table)
{
    QStringList parts;
    for (const QString& tax : side.taxColumns)
        parts << table + u'.' + tax;
    // These two terms are added whatever the side's taxes are, so the sum is never empty, even
    // when taxColumns is.
    parts << table + QStringLiteral(".ValorOutroD") << table + QStringLiteral(".ValorDesconto");
    return u'(' + parts.join(QStringLiteral(" + ")) + QStringLiteral(" )");
}

QString AdditionOf(const QString& table)
{
    return QStringLiteral("(%1.ValorOutroC + %1.ValorJuros + %1.ValorMulta)").arg(table);
}

QString TitleFormat(const QString& nameTitle, const QString& ninth, const QString& dateTitle, bool bankTitles)
{
    // Both bank variants hold three columns, titled or blank, so the history column keeps its
    // position and column indexes work for either.
    return QStringLiteral("<Emp|<Unidade|<Tipo|<Empresa|<") + nameTitle + QStringLiteral("|<Documento|<Série|<Número|<")
        + ninth + QStringLiteral("|^") + dateTitle
        + QStringLiteral("|>|<Moeda|>Valor|>Abatimentos|>Acréscimos|<Docto. Ref|<Número Ref|")
        + (bankTitles ? QStringLiteral("<Bnc|<Agência|<Conta") : QStringLiteral("<|<|<")) + QStringLiteral("|<Histórico");
}

} // namespace fin::summaries
