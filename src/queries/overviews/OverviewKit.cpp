/*
 * Builds SQL conditions, select lists, print captions and title-list headers from the ledger rules
 * and the ticked boxes; no statement is run here. The conditions refer to tables of the statement
 * they are placed in, so the caller's FROM has to supply those tables. They come back without a
 * leading AND, and a choice that restricts nothing comes back empty. allocationSelect and
 * titleLayout describe the same list by position, so a column moved in one must move in the other.
 */
#include "queries/overviews/OverviewKit.h"

#include "pickers/TitleList.h"
#include "queries/PrintContext.h"
#include "services/SessionParams.h"

namespace fin::overview {

CompanyScope scopeOf(const Dialect& dialect, ScopeMode mode)
{
    return CompanyScope(dialect, session().UserId, session().CompanyCode, mode);
}

// Correlated on company and document code, because a code alone could match another company's
// document. A code with no DOCUMENTO row passes the test.
QString notForecast(const LedgerRules& r)
{
    return QStringLiteral("NOT EXISTS ( SELECT * FROM DOCUMENTO WHERE DOCUMENTO.CODIGOEMP = ") + r.doc(QStringLiteral("CodigoEmp"))
        + QStringLiteral(" AND DOCUMENTO.CODIGO = ") + r.doc(QStringLiteral("CodigoDocumento"))
        + QStringLiteral(" AND DOCUMENTO.TIPO = '6' )");
}

LedgerRules allocationRules(const LedgerSide& side, const Dialect& dialect)
{
    return LedgerRules(side, dialect, side.allocationTable, side.documentTable, side.allocationTable);
}

QString allocationInstalmentJoin(const LedgerSide& side)
{
    // For a key of A and B this gives "inst.A = alloc.A AND inst.B = alloc.B". An empty key gives
    // empty text, which would leave allocationNotCancelled with a dangling AND.
    QStringList key;
    for (const QString& c : side.instalmentKey)
        key << side.instalmentTable + u'.' + c + QStringLiteral(" = ") + side.allocationTable + u'.' + c;
    return key.join(QStringLiteral(" AND "));
}

QString allocationNotCancelled(const LedgerRules& r)
{
    const LedgerSide& side = r.side();
    // An unsettled instalment with a null DoctoRecebimento matches nothing in the subquery, so its
    // allocation lines are kept.
    return QStringLiteral("NOT EXISTS ( SELECT 1 FROM ") + side.instalmentTable + QStringLiteral(" WHERE ")
        + allocationInstalmentJoin(side) + QStringLiteral(" AND ") + side.instalmentTable
        + QStringLiteral(".DoctoRecebimento = ") + r.dialect().sqlText(side.cancelledInstalmentCode) + QStringLiteral(" )");
}

QString statusOn(const ScreenParams& p, const QString& column)
{
    const bool open = p.checked(QStringLiteral("chkTipoRec"), 0);
    const bool settled = p.checked(QStringLiteral("chkTipoRec"), 1);
    if (open && !settled)
        return column + QStringLiteral(" IS NULL");
    if (settled && !open)
        return column + QStringLiteral(" IS NOT NULL");
    // Both boxes or neither: no condition, so the caller must drop its AND as well.
    return {};
}

QString statusSuffix(const ScreenParams& p)
{
    const bool open = p.checked(QStringLiteral("chkTipoRec"), 0);
    const bool settled = p.checked(QStringLiteral("chkTipoRec"), 1);
    if (open && settled)
        return QStringLiteral(" - EM ABERTO E QUITADO");
    return settled ? QStringLiteral(" - QUITADO") : QStringLiteral(" - EM ABERTO");
}

// The condition names CATEGORIA directly, so the statement must have that table in its FROM under
// that name.
QString categoryGroup(const ScreenParams& p)
{
    const bool revenue = p.checked(QStringLiteral("chkTipoCat"), 0);
    const bool expense = p.checked(QStringLiteral("chkTipoCat"), 1);
    if (revenue && !expense)
        return QStringLiteral("CATEGORIA.GRUPO = 'R'");
    if (expense && !revenue)
        return QStringLiteral("CATEGORIA.GRUPO = 'D'");
    return {};
}

QString forecastSuffix(const ScreenParams& p)
{
    return p.checked(QStringLiteral("chkDocPrevisao")) ? QStringLiteral(" - COM PREVISÃO") : QStringLiteral(" - SEM PREVISÃO");
}

QString periodLine(const QString& basisCaption, const ScreenParams& p)
{
    return PeriodPrintLine(basisCaption.toUpper(), p.date(QStringLiteral("txtInicial")), p.date(QStringLiteral("txtFinal")));
}

QString codeAndName(const QString& code, const QString& name)
{
    // A name without a code is dropped: "12" and "Sales" give "12 - Sales", but an empty code
    // gives empty text.
    if (code.isEmpty())
        return {};
    return name.isEmpty() ? code : code + QStringLiteral(" - ") + name;
}

QString unionAll(const QStringList& parts, const QString& orderBy)
{
    // UNION ALL keeps equal rows from different parts, which plain UNION would merge and so lose
    // amounts. The one ORDER BY sorts the whole union and therefore has to use result columns or
    // positions.
    return parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY ") + orderBy;
}

QString allocationSelect(const LedgerRules& a, const AllocationList& l)
{
    // Appended to the value, discount and surcharge alike, so a payable of 150 is listed as -150
    // and a mixed list can be summed directly.
    const QString sign = l.negate ? QStringLiteral(" * (-1)") : QString();
    const QStringList exprs{
        a.doc(QStringLiteral("CodigoEmp")),     a.doc(QStringLiteral("CodigoUnidade")),
        a.doc(QStringLiteral("TipoEmpresa")),   a.doc(QStringLiteral("CodigoEmpresa")),
        QStringLiteral("SUPAEMPR.AEMPR_NOME_ABREV"), a.alloc(QStringLiteral("CodigoDocumento")),
        a.alloc(QStringLiteral("Serie")),       a.alloc(QStringLiteral("Numero")),
        l.parcela,                              l.emissao,
        QStringLiteral("0"),                    a.doc(QStringLiteral("Moeda")),
        a.alloc(QStringLiteral("Valor")) + sign, a.alloc(QStringLiteral("ValorDesconto")) + sign,
        a.alloc(QStringLiteral("ValorAcrescimo")) + sign, a.doc(QStringLiteral("DocRef")),
        a.doc(QStringLiteral("NumRef")),        l.banco,
        l.agencia,                              l.conta,
        a.doc(QStringLiteral("Historico"))};
    QStringList items;
    // Expressions and names pair up by index alone. An expression inserted without its name in
    // TitleListColumns shifts every later alias.
    for (int i = 0; i < exprs.size(); ++i)
        items << exprs[i] + QStringLiteral(" AS ") + TitleListColumns[i];
    return items.join(QStringLiteral(", "));
}

QString titleLayout(const QString& column9, const QString& column10, bool blankPartner, const QString& bankTitles)
{
    // The header is edited as cells split at the bar, so a bar inside a passed title would push
    // all later columns out of place.
    QStringList e = TitleListLayout.split(u'|');
    e[titlecol::Parcela] = u'<' + column9;
    e[titlecol::Emissao] = u'^' + column10;
    e[titlecol::Diferenca] = QStringLiteral(">");
    if (blankPartner)
        e[titlecol::Tipo] = e[titlecol::Empresa] = e[titlecol::Nome] = QStringLiteral("<");
    if (bankTitles.isEmpty()) {
        e[17] = e[18] = e[19] = QStringLiteral("<");
    } else {
        // These titles bring their own leading mark, unlike column 9 and 10, which get it above.
        // With fewer than three, the remaining bank columns keep the standard layout's titles.
        const QStringList b = bankTitles.split(u'|');
        for (int i = 0; i < 3 && i < b.size(); ++i)
            e[17 + i] = b[i];
    }
    return e.join(u'|');
}

} // namespace fin::overview
