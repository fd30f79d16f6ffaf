/*
 * Lists the payables tied to the signed-in user's roles, and prints them. columnTable describes
 * the columns and their SQL expressions, statement turns that table into a SELECT with its joins
 * and filters, and the row and print methods read the grid back by the same Col indexes. Detail
 * mode runs through all of it: rows then come from the allocation table, are grouped, and print an
 * extra line. The print methods share heading strings, from whose lengths and words many positions
 * are worked out, so headings, rows and totals must change together.
 */
#include "queries/positions/UserPosition.h"

#include "db/CompanyScope.h"
#include "db/Schema.h"
#include "platform/Grid.h"
#include "queries/LedgerKit.h"
#include "queries/positions/PositionParams.h"
#include "services/ModFormata.h"
#include "services/SessionParams.h"

namespace fin {

using namespace position;

namespace {

// The roles in the order of their boxes: the document's user and date columns.
struct Role {
    const char* user;
    const char* date;
    const char* printed;     // the role's word in the printed title
    const char* heading;     // the role date's printed heading
};
// The index serves as the box number in kRoles, as the distance of a basis from RoleRegistered and
// as the order in the title, so entries can't be reordered on their own. The printed words hold
// accented letters and are read with fromUtf8, while the column names are plain ASCII.
constexpr Role kRoleColumns[] = {
    {"MatrCad", "Cadastro", "CADASTRO ", "  CADASTRADO"},
    {"CodigoMatricula", "Autorizacao", "AUTORIZAÇÃO ", "  AUTORIZADO"},
    {"MatrMov", "UltAlteracao", "ULT. ALTERAÇÃO ", "  ALTERADO  "},
    {"MatrEfe", "UltEfetivacao", "ULT. BAIXA ", "  ULT.BAIXA "},
};

// The role whose date a row shows: the basis's, "Cadastro" for a basis that is no role.
int roleOf(int basis)
{
    return basis >= RoleRegistered ? basis - RoleRegistered : 0;
}

// The plain heading is 67 characters, the detail one 61. printRow places the fields before the
// dates at fixed columns (3, 12, 40, 51, 55, 65) that match the words here.
const QString kHeadPlain = QStringLiteral("EM UNIDADE  EMPRESA                     DOCUMENTO  SÉR NÚMERO    PC");
const QString kHeadDetail = QStringLiteral("EM UNIDADE  EMPRESA                     DOCUMENTO  SÉR NÚMERO");
const QString kHeadAmounts = QStringLiteral("  ATRASO       VALOR TÍTULO    VALOR LÍQUIDO");
const QString kHeadReference = QStringLiteral("                   DOCUMENTO DE REFERÊNCIA         HISTÓRICO");
const QString kHeadUsers = QStringLiteral("                   CADASTRO        ULT.ALTERAÇÃO   AUTORIZAÇÃO     ULT.PAGAMENTO");
const QString kHeadObservation = QStringLiteral("                   OBSERVAÇÃO");
const QString kHeadAllocation = QStringLiteral("                   APLICAÇÃO                              CATEGORIA");
constexpr int kIndent = 19;
constexpr int kDatesWidth = 31;   // " EMISSÃO   VENCIMENTO PAGAMENTO"
constexpr int kRoleWidth = 12;    // "  CADASTRADO"

int width(const QString& head, const QString& line)
{
    return int(head.size() + kDatesWidth + kRoleWidth + line.size());
}

QString padded(const QString& line, bool detail)
{
    return line.leftJustified(width(detail ? kHeadDetail : kHeadPlain, kHeadAmounts), u' ');
}

// Where the amounts block of the first line starts.
int amountsAt(bool detail)
{
    // Plain mode gives 67 + 31 + 12 = 110, detail mode 61 + 31 + 12 = 104.
    return int((detail ? kHeadDetail : kHeadPlain).size()) + kDatesWidth + kRoleWidth;
}

} // namespace

UserPositionScreen::UserPositionScreen() : PositionScreen(PositionSide::payableByUser()) {}

// Builds the columns in the order of Col: the grid position of a shown column is its enum value,
// which the key and print code rely on. Hidden columns can stand in between, as they take no grid
// position.
ColumnTable UserPositionScreen::columnTable(const QueryContext& c) const
{
    const LedgerSide& L = side().ledger();
    const bool detail = detailMode(c.params);
    const QString I = L.instalmentTable, D = L.documentTable, A = L.allocationTable;
    // Detail rows take their dates and day counts from the allocation, plain rows from the
    // instalment, and the day rules are built on the same table so that the count fits the dates
    // shown.
    const QString dates = detail ? A : I;
    const LedgerRules dayRules(L, c.dialect, dates);
    const LedgerRules rules(L, c.dialect);
    const Settlement which = settlement(c.params);
    const QString days = which == Settlement::Open      ? dayRules.daysLate()
                         : which == Settlement::Settled ? dayRules.daysSettledLate()
                                                        : dayRules.daysLateOrEarly();
    const int basis = userBasisIndex(c.params);
    const Role& role = kRoleColumns[roleOf(basis)];
    const QString keys = detail ? A : I;
    using C = ScreenColumn;

    ColumnTable t;
    t.currencyField = QStringLiteral("MOEDAVLR");
    auto shown = [&t](int index, const ScreenColumn& column) {
        // The add stands outside Q_ASSERT because the macro does not evaluate its argument in
        // release builds; inside it, the columns would vanish there.
        const int at = t.add(column);
        Q_ASSERT(at == index);
        Q_UNUSED(at);
        Q_UNUSED(index);
    };
    shown(ColEm, C::text(QStringLiteral("CodigoEmp"), QStringLiteral("Em"), D + QStringLiteral(".CodigoEmp")));
    // No expression is given: the value comes from the CodigoEmp field selected just above and is
    // kept with the row under RowCompany. The last three hidden columns, the unit and the two
    // amounts, reuse earlier fields in the same way.
    t.add(C::hiddenText(QStringLiteral("CodigoEmp"), RowCompany));
    shown(ColUnidade, C::text(QStringLiteral("Unidade"), QStringLiteral("Unidade"), D + QStringLiteral(".CodigoUnidade")));
    shown(ColTipo, C::text(QStringLiteral("TipoEmpresa"), QStringLiteral("Tipo"), D + QStringLiteral(".TipoEmpresa")));
    shown(ColEmpresa, C::text(QStringLiteral("CodigoEmpresa"), QStringLiteral("Empresa"), D + QStringLiteral(".CodigoEmpresa")));
    shown(ColNome, C::text(QStringLiteral("Nome"), QStringLiteral("Nome"), QStringLiteral("SUPAEMPR.AEMPR_NOME_ABREV")));
    shown(ColDocumento, C::text(QStringLiteral("CodigoDocumento"), QStringLiteral("Documento"), keys + QStringLiteral(".CodigoDocumento")));
    shown(ColSerie, C::text(QStringLiteral("Serie"), QStringLiteral("Série"), keys + QStringLiteral(".Serie")));
    shown(ColNumero, C::text(QStringLiteral("Numero"), QStringLiteral("Número"), keys + QStringLiteral(".Numero")));
    // This slot changes meaning with the mode: the instalment number in plain rows, the allocation
    // code in detail rows.
    shown(ColParcela, detail ? C::text(QStringLiteral("Parcela"), QStringLiteral("Aplicação"), A + QStringLiteral(".CodigoAplicacao"))
                             : C::text(QStringLiteral("Parcela"), QStringLiteral("Parc."), I + QStringLiteral(".Parcela")));
    // Plain rows are not tied to one allocation, so two blanks fill the column and the later
    // indexes stay put.
    shown(ColCategoria, C::text(QStringLiteral("Categoria"), QStringLiteral("Cat."),
                                detail ? A + QStringLiteral(".CodigoCategoria") : QStringLiteral("'  '")));
    // The planned date takes over the issue column when it is the basis, and it is read from the
    // instalment even in detail mode.
    shown(ColEmissao, C::date(QStringLiteral("Emissao"), basis == Planned ? QStringLiteral("Programada") : QStringLiteral("Emissão"),
                              basis == Planned ? I + QStringLiteral(".Programada") : dates + QStringLiteral(".Emissao")));
    shown(ColVencimento, C::date(QStringLiteral("Vencimento"), QStringLiteral("Vencimento"), dates + QStringLiteral(".Vencimento"))
                             .colored(OpenByDue(QStringLiteral("Recebimento"))));
    shown(ColRecebimento, C::date(QStringLiteral("Recebimento"), QStringLiteral("Pagamento"), dates + QStringLiteral(".Recebimento")));
    // With a role as basis the caption is that role's; with another basis both caption and column
    // fall back to the registration date. A row without the date shows NoMovement.
    shown(ColDataMatr, C::date(QStringLiteral("DataMatr"), definition().period->bases.at(basis >= RoleRegistered ? basis : RoleRegistered).caption,
                               D + u'.' + QLatin1String(role.date))
                           .whenEmpty(NoMovement));
    shown(ColDias, C::integer(QStringLiteral("DIFERENCA"), QStringLiteral("Adt/Atr"), days));
    t.add(C::hiddenText(QStringLiteral("MOEDAVLR"), HiddenCurrency, D + QStringLiteral(".MOEDA")));
    // Amounts 0 and 1 are the slots printTotals reads. In detail mode the gross is a sum over the
    // group that statement builds.
    shown(ColBruto, C::amount(QStringLiteral("RESULTADO"), QStringLiteral("Valor Bruto"), 0,
                              detail ? QStringLiteral("SUM(") + A + QStringLiteral(".Valor)") : u'(' + rules.gross() + u')'));
    shown(ColLiquido, C::amount(QStringLiteral("RESULTADOL"), QStringLiteral("Valor Liq."), 1,
                                detail ? side().detailNet : rules.net()));
    shown(ColDocRef, C::text(QStringLiteral("DocRef"), QStringLiteral("Documento Ref."), D + QStringLiteral(".DocRef")));
    shown(ColNumRef, C::text(QStringLiteral("NumRef"), QStringLiteral("Número Ref."), D + QStringLiteral(".NumRef")));
    t.add(C::hiddenText(QStringLiteral("MatrCad"), HiddenRegistered, D + QStringLiteral(".MatrCad")));
    shown(ColMatrMov, C::text(QStringLiteral("MatrMov"), QStringLiteral("Ult. Alteração"), D + QStringLiteral(".MatrMov")));
    t.add(C::hiddenText(QStringLiteral("CodigoMatricula"), HiddenAuthorised, D + QStringLiteral(".CodigoMatricula")));
    t.add(C::hiddenText(QStringLiteral("MatrEfe"), HiddenPaid, D + QStringLiteral(".MatrEfe")));
    shown(ColHistorico, C::text(QStringLiteral("Historico"), QStringLiteral("Histórico"), D + QStringLiteral(".HISTORICO")));
    t.add(C::hiddenText(QStringLiteral("Unidade"), HiddenUnit));
    t.add(C::hiddenAmount(QStringLiteral("RESULTADO"), HiddenGross));
    t.add(C::hiddenAmount(QStringLiteral("RESULTADOL"), HiddenNet));
    Q_ASSERT(t.gridColumns().size() == ColumnCount);
    return t;
}

QString UserPositionScreen::statement(const QueryContext& c) const
{
    const LedgerSide& L = side().ledger();
    const Dialect& d = c.dialect;
    const ScreenParams& p = c.params;
    const ScreenDefinition& def = definition();
    const bool detail = detailMode(p);
    const QString I = L.instalmentTable, D = L.documentTable, A = L.allocationTable;
    const QString dates = detail ? A : I;
    const LedgerRules rules(L, d);
    const int basis = userBasisIndex(p);
    QString basisColumn = def.period->bases.at(basis).column;
    // In detail mode the due, issue and settlement dates shown are the allocation's, so the filter
    // is moved to that table too; the planned date stays on the instalment, as in columnTable.
    if (detail && (basis == Due || basis == Issue || basis == Settlement_))
        basisColumn.replace(I + u'.', A + u'.');
    const ColumnTable table = columnTable(c);

    auto code = [&](const QString& stem, const QString& column) {
        const RangePair* r = def.range(stem);
        return RangeCondition::code(column, RangeLower(def, p, stem), RangeUpper(def, p, stem), r->width).sql(d);
    };
    const QString allocation = andJoin({code(QStringLiteral("Aplicação"), A + QStringLiteral(".CodigoAplicacao")),
                                        code(QStringLiteral("Categoria"), A + QStringLiteral(".CodigoCategoria"))});
    // At least one ticked role is the user's.
    const QString user = d.sqlText(padCode(session().UserId, 15));
    // Expects at least one ticked box. Ticking the first and third gives (MatrCad = user OR
    // MatrMov = user); the parentheses keep the OR from breaking up the surrounding AND
    // conditions, and a single role needs none.
    QStringList roles;
    for (int i = 0; i < 4; ++i)
        if (p.checked(kRoles, i))
            roles << D + u'.' + QLatin1String(kRoleColumns[i].user) + QStringLiteral(" = ") + user;
    const QString roleCondition = roles.size() == 1 ? roles.front()
                                                    : u'(' + roles.join(QStringLiteral(" OR ")) + u')';

    // CompanyScope supplies a condition here and a FROM item below; the two belong together. It
    // applies on top of the company range typed in, so the range can only narrow what the scope
    // lets through.
    QStringList where;
    where << rules.documentJoin() << rules.partnerJoin();
    if (detail)
        where << rules.allocationJoin();
    where << code(QStringLiteral("Empresa"), D + QStringLiteral(".CodigoEmp"))
          << CompanyScope(d, session().UserId, session().CompanyCode, ScopeMode::Group).condition(D + QStringLiteral(".CodigoEmp"))
          << code(QStringLiteral("Unidade"), D + QStringLiteral(".CodigoUnidade")) << partnerCondition(def, p, D, d)
          << rules.inPosition(settlement(p)) << roleCondition
          << RangeCondition::dates(basisColumn, p.date(QStringLiteral("txtInicial")), p.date(QStringLiteral("txtFinal"))).sql(d);
    // Detail rows are allocations, so the filter applies to them directly. Plain rows are
    // instalments, so it becomes an EXISTS: an instalment with three matching allocations is still
    // listed once, where a join would list it three times. With no allocation filter the subquery
    // is left out.
    if (detail)
        where << allocation;
    else if (!allocation.isEmpty())
        where << QStringLiteral("EXISTS (SELECT 1 FROM ") + A + QStringLiteral(" WHERE ") + rules.allocationJoin()
                     + QStringLiteral(" AND ") + allocation + u')';

    const QStringList tables = detail ? QStringList{D, A, I, QStringLiteral("SUPAEMPR"), CompanyScope::fromItem()}
                                      : QStringList{I, D, QStringLiteral("SUPAEMPR"), CompanyScope::fromItem()};
    QString sql = QStringLiteral("SELECT ") + table.selectList().join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
        + tables.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + andJoin(where);
    if (detail) {
        // Grouped by every column that is not summed, the four role dates and users included.
        QStringList group;
        // Columns without an expression reuse another field and amounts are not grouped, so both
        // are skipped; equal expressions are grouped once.
        for (const ScreenColumn& col : table.columns)
            if (!col.expression.isEmpty() && col.read != ColumnRead::Amount && !group.contains(col.expression)) {
                if (col.field == QLatin1String("DIFERENCA"))
                    group << d.groupByComputed(col.expression, col.field);
                else
                    group << col.expression;
            }
        // The users are already grouped through their columns; of the dates only the chosen role's
        // is, and the check keeps it from being added twice.
        for (const Role& r : kRoleColumns)
            if (!group.contains(D + u'.' + QLatin1String(r.date)))
                group << D + u'.' + QLatin1String(r.date);
        sql += QStringLiteral(" GROUP BY ") + group.join(QStringLiteral(", "));
    }
    return sql + QStringLiteral(" ORDER BY  ") + def.period->bases.at(basis).ordering;
}

InstalmentKey UserPositionScreen::rowKey(int row) const
{
    const GridModel& m = model();
    // The company comes from the row and not from the session, since the list can span several
    // companies.
    return {rowCompany(row), m.cellText(row, ColUnidade), m.cellText(row, ColTipo), m.cellText(row, ColEmpresa),
            m.cellText(row, ColDocumento), m.cellText(row, ColSerie), m.cellText(row, ColNumero),
            m.cellText(row, ColParcela)};
}

QString UserPositionScreen::rowCategory(int row) const
{
    return model().cellText(row, ColCategoria);
}

// ---- printing ---------------------------------------------------------------------------------

QString UserPositionScreen::printTitle(const ScreenParams& p) const
{
    // The ticked words end in a blank and follow one another, so registered and authorised print
    // as "CADASTRO AUTORIZAÇÃO " between the user and the state suffix.
    QString title = side().reportTitle + session().UserId + u' ';
    for (int i = 0; i < 4; ++i)
        if (p.checked(kRoles, i))
            title += QString::fromUtf8(kRoleColumns[i].printed);
    const Settlement which = settlement(p);
    return title + side().stateSuffixes.at(which == Settlement::Open ? 0 : which == Settlement::Settled ? 1 : 2);
}

QStringList UserPositionScreen::parameterLines(const ScreenParams& p) const
{
    const ScreenDefinition& def = definition();
    const DateBasis& basis = def.period->bases.at(userBasisIndex(p));
    return {PeriodPrintLine(basis.printedName, p.date(QStringLiteral("txtInicial")), p.date(QStringLiteral("txtFinal"))),
            RangePrintLine(def, p, QStringLiteral("Unidade")),
            partnerPrintLine(side().printLabels[1], def, p),
            QStringLiteral("MOEDA : ") + p.code(QStringLiteral("txtMoeda")),
            RangePrintLine(def, p, QStringLiteral("Aplicação")),
            RangePrintLine(def, p, QStringLiteral("Categoria"))};
}

QStringList UserPositionScreen::columnHeadings(const ScreenParams& p) const
{
    const bool detail = detailMode(p);
    const int basis = userBasisIndex(p);
    // Both texts are 31 characters, the value of kDatesWidth; another length would push the
    // amounts heading away from the figures.
    const QString dates = basis == Planned ? QStringLiteral("PROGRAMADA VENCIMENTO PAGAMENTO")
                                           : QStringLiteral(" EMISSÃO   VENCIMENTO PAGAMENTO");
    QStringList lines;
    lines << (detail ? kHeadDetail : kHeadPlain) + dates + QString::fromUtf8(kRoleColumns[roleOf(basis)].heading) + kHeadAmounts
          << padded(kHeadReference, detail) << padded(kHeadUsers, detail);
    if (detail)
        lines << padded(kHeadAllocation, detail);
    if (p.checked(kObservations))
        lines << padded(kHeadObservation, detail);
    return lines;
}

void UserPositionScreen::printRow(int row, PrintContext& context)
{
    const GridModel& m = model();
    const ScreenParams& p = context.params();
    const bool detail = detailMode(p);
    const int amounts = amountsAt(detail);
    const int dates = amounts - kDatesWidth - kRoleWidth;
    const QString mask = QStringLiteral("###,###,##0.00");
    auto cell = [&m, row](int column) { return m.cellText(row, column); };
    auto money = [&m, row, &mask](int column) {
        return m.cellIsEmpty(row, column) ? QString() : FormatNumber(m.cellValue(row, column).toDouble(), mask);
    };
    auto hidden = [&m, row](const QString& name) { return chopped(m.hiddenValue(row, name).toString()); };

    PrintLine first;
    first.at(0, Fit(rowCompany(row), 2))
        .at(3, Fit(cell(ColUnidade), 8))
        .at(12, Fit(cell(ColTipo) + u'-' + cell(ColEmpresa) + u' ' + cell(ColNome), 27))
        .at(40, Fit(cell(ColDocumento), 10))
        .at(51, Fit(cell(ColSerie), 3))
        .at(55, Fit(cell(ColNumero), 8));
    // Column 65 exists only in the plain heading; in detail mode the dates have already begun at
    // 61.
    if (!detail)
        first.at(65, Fit(cell(ColParcela), 2));
    first.at(dates, cell(ColEmissao)).at(dates + 11, cell(ColVencimento)).at(dates + 21, cell(ColRecebimento));
    // The role date, or "Sem movimento" where the role has none.
    first.at(dates + kDatesWidth + 2, Fit(chopped(cell(ColDataMatr)), kRoleWidth));
    if (!m.cellIsEmpty(row, ColDias))
        first.right(amounts + 8, FormatNumber(m.cellValue(row, ColDias).toDouble(), QStringLiteral("#,###,###,##0")));
    first.right(amounts + 27, money(ColBruto)).right(amounts + 44, money(ColLiquido));

    // The history column follows its heading, at 51, which leaves 51 - 19 - 1 = 31 characters for
    // the reference.
    const int historyAt = int(kHeadReference.indexOf(QStringLiteral("HISTÓRICO")));
    const QString reference = chopped(cell(ColDocRef) + u' ' + cell(ColNumRef));
    PrintLine second;
    second.at(kIndent, Fit(reference, historyAt - kIndent - 1)).at(historyAt, cell(ColHistorico));
    auto userAt = [](const QString& word) { return int(kHeadUsers.indexOf(word)); };
    PrintLine third;
    third.at(userAt(QStringLiteral("CADASTRO")), Fit(hidden(HiddenRegistered), 15))
        .at(userAt(QStringLiteral("ULT.ALTERAÇÃO")), Fit(cell(ColMatrMov), 15))
        .at(userAt(QStringLiteral("AUTORIZAÇÃO")), Fit(hidden(HiddenAuthorised), 15))
        .at(userAt(QStringLiteral("ULT.PAGAMENTO")), hidden(HiddenPaid));

    // Counts the fixed lines of the row; observations are printed after them and are not included.
    context.keep(detail ? 4 : 3);
    context.line(first);
    context.line(second);
    context.line(third);
    if (detail)
        printAllocation(row, context, kIndent, int(kHeadAllocation.indexOf(QStringLiteral("CATEGORIA"))));
    // The row's own company's observations.
    if (p.checked(kObservations))
        printObservations(row, context, kIndent);
}

void UserPositionScreen::printTotals(PrintContext& context)
{
    // The offsets 27 and 44 are those printRow uses, which puts the totals under the amounts: 137
    // and 154 in plain mode.
    const int amounts = amountsAt(detailMode(context.params()));
    const QString mask = QStringLiteral("###,###,##0.00");
    PrintLine line(framemsg::GrandTotal);
    line.right(amounts + 27, FormatNumber(totals().value(0), mask));
    line.right(amounts + 44, FormatNumber(totals().value(1), mask));
    context.keep(2);
    context.line();
    context.line(line);
}

frmConPagPosM::frmConPagPosM(QWidget* parent) : PositionView(std::make_unique<UserPositionScreen>(), parent) {}

} // namespace fin
