/*
 * Builds ready-made declarations for ledger screens from a side or a field name: date choices, a
 * colour rule and its legend. Nothing here runs a query or paints; each function returns a fresh
 * value that depends only on its argument and on fixed texts and colours.
 */
#include "queries/LedgerKit.h"

#include "platform/Grid.h"

namespace fin {

QList<DateBasis> StandardDateBases(const LedgerSide& side)
{
    // The trailing dot lets each basis append a bare column name, giving "table.Vencimento".
    // Chegada alone is read from the document table, so a query offering that basis must join it.
    const QString inst = side.instalmentTable + u'.';
    const bool rec = side.isReceivable();
    const QString settle = rec ? QStringLiteral("Recebimento") : QStringLiteral("Pagamento");
    // The settlement column is called Recebimento on both sides; only the caption, hint and
    // printed name switch to Pagamento. The orderings are column positions, so moving a query's
    // selected columns changes its sort.
    return {
        {QStringLiteral("Vencimento"), inst + QStringLiteral("Vencimento"),
         QStringLiteral("Informação será selecionada pela data de Vencimento"), QStringLiteral("VENCIMENTO"),
         QStringLiteral(" 10,1,2,4,5,6,7,8 ASC ")},
        {QStringLiteral("Emissão"), inst + QStringLiteral("Emissao"),
         QStringLiteral("Informação será selecionada pela data de Emissão"), QStringLiteral("EMISSÃO"),
         QStringLiteral(" 9,1,2,4,5,6,7,8 ASC ")},
        {settle, inst + QStringLiteral("Recebimento"),
         QStringLiteral("Informação será selecionada pela data de ") + settle,
         rec ? QStringLiteral("RECEBIDO") : QStringLiteral("PAGAMENTO"), QStringLiteral(" 11,1,2,4,5,6,7,8 ASC ")},
        {QStringLiteral("Programado"), inst + QStringLiteral("Programada"),
         QStringLiteral("Informação será selecionada pela data Programada de ") + settle, QStringLiteral("PROGRAMADA"),
         QStringLiteral(" 9,1,2,4,5,6,7,8 ASC ")},
        {QStringLiteral("Chegada"), side.documentTable + QStringLiteral(".Chegada"),
         rec ? QStringLiteral("Informação será selecionada pela data de Chegada no Cliente")
             : QStringLiteral("Informação será selecionada pela data de Chegada"),
         QStringLiteral("CHEGADA"), QStringLiteral(" 9,1,2,4,5,6,7,8 ASC ")},
    };
}

ColorRule OpenByDue(const QString& settlementField)
{
    return {ColorRule::Kind::ByDate, settlementField, rowcolor::Overdue, rowcolor::NotDue};
}

QList<std::pair<QColor, QString>> OverdueLegend()
{
    // Uses the same two colour constants as OpenByDue, so change both together.
    return {{rowcolor::Overdue, QStringLiteral("Parcelas Vencidas")}, {rowcolor::NotDue, QStringLiteral("Parcelas a Vencer")}};
}

} // namespace fin
