/*
 * Turns the choices on a position panel into one SELECT over the ledger and partner tables, and
 * opens the observations of a result row. The side object supplies table names, titles and
 * switches, so one class serves several lists. shape() settles mode, dates and days for both
 * columnTable(), which gives the SELECT list, and statement(), which adds joins, filters, grouping
 * and order; the two must agree. In detail mode a row stands for an application and category of a
 * document, not for an instalment, and the row key and observations depend on that. prepareRows()
 * must run before readRow().
 */
#include "queries/positions/PositionScreen.h"

#include "db/InstalmentKey.h"
#include "db/Schema.h"
#include "pickers/DialogConventions.h"
#include "platform/Grid.h"
#include "queries/LedgerKit.h"
#include "queries/positions/PositionParams.h"
#include "services/SessionParams.h"

namespace fin {

using namespace position;

// ---- the screen ---------------------------------------------------------------------------

PositionScreen::PositionScreen(const PositionSide& side)
    : QueryScreen(PositionDefinition(side)), m_side(side)
{
}

PositionScreen::~PositionScreen() = default;

bool PositionScreen::detailMode(const ScreenParams& params) const
{
    return params.checked(kDetail);
}

// With neither box ticked the position is the open one, the same as with the first box alone.
Settlement PositionScreen::settlement(const ScreenParams& params) const
{
    const bool open = params.checked(kState, 0);
    const bool settled = params.checked(kState, 1);
    if (open && settled)
        return Settlement::Both;
    return settled ? Settlement::Settled : Settlement::Open;
}

QueryContext PositionScreen::contextFor(const ScreenParams& params, const Dialect& dialect,
                                        const QDateTime& serverNow) const
{
    return QueryContext{definition(), params, dialect, serverNow, params.code(QStringLiteral("txtMoeda"))};
}

// Gathers what the SELECT list and the rest of the statement must share. Both callers derive it
// from the same context, which keeps the days expression in GROUP BY identical to the selected
// one.
PositionScreen::RunShape PositionScreen::shape(const QueryContext& c) const
{
    const LedgerSide& L = m_side.ledger();
    RunShape r;
    r.detail = detailMode(c.params);
    r.I = L.instalmentTable;
    r.D = L.documentTable;
    r.A = L.allocationTable;
    // The row's dates: payables in detail mode read the allocation lines' copies.
    r.dates = r.detail && m_side.detailDatesFromAllocation ? r.A : r.I;
    // The day rules are built on the table that supplies the dates, so the day count agrees with
    // the dates shown in the row.
    const LedgerRules dayRules(L, c.dialect, r.dates);
    r.which = settlement(c.params);
    r.days = r.which == Settlement::Open      ? dayRules.daysLate()
             : r.which == Settlement::Settled ? dayRules.daysSettledLate()
                                              : dayRules.daysLateOrEarly();
    r.basis = basisIndex(c.params);
    // The first date column changes with the basis: Programada from the instalment, Chegada from
    // the document, otherwise Emissao from the table chosen for the dates.
    r.issueColumn = r.basis == Planned   ? r.I + QStringLiteral(".Programada")
                    : r.basis == Arrival ? r.D + QStringLiteral(".Chegada")
                                         : r.dates + QStringLiteral(".Emissao");
    return r;
}

// Tables are listed with commas, so documentJoin, partnerJoin and, in detail mode, allocationJoin
// are what keep the rows from multiplying. Each further filter is one more entry in the same AND
// list.
QString PositionScreen::statement(const QueryContext& c) const
{
    const RunShape r = shape(c);
    const LedgerSide& L = m_side.ledger();
    const Dialect& d = c.dialect;
    const ScreenParams& p = c.params;
    const ScreenDefinition& def = definition();
    const bool detail = r.detail;
    const QString &I = r.I, &D = r.D, &A = r.A, &dates = r.dates, &days = r.days, &issueColumn = r.issueColumn;
    const LedgerRules rules(L, d);
    const Settlement which = r.which;
    const int basis = r.basis;
    const QString basisColumn = basis == Planned || basis == Arrival ? issueColumn
                                : basis == Issue                     ? dates + QStringLiteral(".Emissao")
                                : basis == Due                       ? dates + QStringLiteral(".Vencimento")
                                                                     : dates + QStringLiteral(".Recebimento");
    const QStringList bank = bankColumns(L, bankOption(m_side, p));
    // Detail mode groups by the columns of both bank options, so the selected ones are covered
    // whichever option is on. Rows that differ only in the other option's bank stay separate as a
    // result.
    const QStringList bothBanks = bankColumns(L, 0) + bankColumns(L, 1);

    // The list comes from columnTable so that names and positions match what the grid reads back.
    // The ordering refers to columns by position, so moving one there changes the sort without an
    // error.
    const QStringList select = columnTable(c).selectList();

    const QStringList tables = detail ? QStringList{D, A, I, QStringLiteral("SUPAEMPR")}
                                      : QStringList{I, D, QStringLiteral("SUPAEMPR")};

    auto code = [&](const QString& stem, const QString& column) {
        const RangePair* r = def.range(stem);
        if (!r)   // a pair the screen does not have selects nothing
            return QString();
        return RangeCondition::code(column, RangeLower(def, p, stem), RangeUpper(def, p, stem), r->width).sql(d);
    };
    const QString allocation = andJoin({code(QStringLiteral("Aplicação"), A + QStringLiteral(".CodigoAplicacao")),
                                        code(QStringLiteral("Categoria"), A + QStringLiteral(".CodigoCategoria"))});
    QStringList where;
    where << rules.documentJoin() << rules.partnerJoin();
    if (detail)
        where << rules.allocationJoin();
    where << D + QStringLiteral(".CodigoEmp = ") + d.sqlText(padCode(session().CompanyCode, 2))
          << code(QStringLiteral("Unidade"), D + QStringLiteral(".CodigoUnidade"))
          << (m_side.cnpjGroup ? cnpjGroupCondition(d, p.code(kCnpj))
                               : partnerCondition(def, p, D, d))
          << (m_side.byStatus ? statusCondition(rules, p) : rules.inPosition(which))
          << RangeCondition::dates(basisColumn, p.date(QStringLiteral("txtInicial")), p.date(QStringLiteral("txtFinal")))
                 .sql(d)
          << selectionConditions(c)
          << code(m_side.portfolioStem, I + QStringLiteral(".CodigoCarteira"));
    // An instalment with lines of 60 for application A and 40 for B, asked for A alone, adds 60 to
    // its detail row. In plain mode the EXISTS lets the instalment through once, while a join
    // would repeat it for each matching line.
    if (detail)
        where << allocation;
    else if (!allocation.isEmpty())
        // Only when a range asks for it: an instalment without allocation lines
        // stays in the untouched position.
        where << QStringLiteral("EXISTS (SELECT 1 FROM ") + A + QStringLiteral(" WHERE ") + rules.allocationJoin()
                     + QStringLiteral(" AND ") + allocation + u')';
    // A NULL Autorizacao marks a document still to be authorised. Both boxes or neither add no
    // condition; exactly one does.
    if (m_side.authorisation) {
        const bool toAuthorise = p.checked(kAuthorisation, 0);
        const bool authorised = p.checked(kAuthorisation, 1);
        if (toAuthorise != authorised)
            where << D + (toAuthorise ? QStringLiteral(".Autorizacao IS NULL") : QStringLiteral(".Autorizacao IS NOT NULL"));
    }

    QString sql = QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
        + tables.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + andJoin(where);
    // SUM(Valor) adds the allocation lines whose grouped columns are all equal: lines of 100 and
    // 50 from two instalments with the same dates, bank and portfolio give one row of 150, but
    // different due dates give two rows. A plain column newly selected in detail mode has to be
    // grouped here too, or the database rejects the statement.
    if (detail) {
        QStringList group;
        group << D + QStringLiteral(".TipoEmpresa") << D + QStringLiteral(".CodigoEmpresa")
              << QStringLiteral("SUPAEMPR.AEMPR_NOME_ABREV") << A + QStringLiteral(".CodigoDocumento")
              << A + QStringLiteral(".Serie") << A + QStringLiteral(".Numero") << A + QStringLiteral(".CodigoAplicacao")
              << A + QStringLiteral(".CodigoCategoria") << issueColumn << dates + QStringLiteral(".Vencimento")
              << dates + QStringLiteral(".Recebimento") << d.groupByComputed(days, QStringLiteral("DIFERENCA"))
              << D + QStringLiteral(".MOEDA") << D + QStringLiteral(".DocRef") << D + QStringLiteral(".NumRef")
              << bothBanks << I + QStringLiteral(".CodigoCarteira") << I + QStringLiteral(".DoctoRecebimento")
              << I + QStringLiteral(".NumeroRecebimento") << D + QStringLiteral(".CodigoUnidade")
              << D + QStringLiteral(".HISTORICO");
        sql += QStringLiteral(" GROUP BY ") + group.join(QStringLiteral(", "));
    }
    return sql + QStringLiteral(" ORDER BY  ") + def.period->bases.at(basis).ordering;
}

// What selects the rows beside the common ranges: the bank data range, or the
// document and number bounds of the "Documento de" option padded to the chosen
// columns' widths.
QString PositionScreen::selectionConditions(const QueryContext& c) const
{
    const LedgerSide& L = m_side.ledger();
    const Dialect& d = c.dialect;
    const ScreenParams& p = c.params;
    const ScreenDefinition& def = definition();
    // The lists by document leave out the bank range, while the CNPJ lists apply both. The option
    // picks the columns together with their widths, because the bounds are padded to the width of
    // the column they are compared with.
    if (m_side.byDocument || m_side.cnpjGroup) {
        const DocumentColumns dc = documentColumns(L, documentOption(p));
        return andJoin({RangeCondition::code(dc.document, RangeLower(def, p, QStringLiteral("Documento")),
                                             RangeUpper(def, p, QStringLiteral("Documento")), dc.documentWidth)
                            .sql(d),
                        RangeCondition::code(dc.number, RangeLower(def, p, QStringLiteral("Número")),
                                             RangeUpper(def, p, QStringLiteral("Número")), dc.numberWidth)
                            .sql(d),
                        m_side.cnpjGroup ? bankRange(c) : QString()});
    }
    return bankRange(c);
}

QString PositionScreen::bankRange(const QueryContext& c) const
{
    const LedgerSide& L = m_side.ledger();
    const Dialect& d = c.dialect;
    const ScreenParams& p = c.params;
    const ScreenDefinition& def = definition();
    // The typed bounds stay the same whichever bank data option is on; the option decides which
    // three columns, in the order bank, agency, account, they are held against.
    const QStringList bank = bankColumns(L, bankOption(m_side, p));
    return RangeCondition::bank(bank[0], bank[1], bank[2],
                                {RangeLower(def, p, QStringLiteral("Banco")), RangeLower(def, p, QStringLiteral("Agência")),
                                 RangeLower(def, p, QStringLiteral("Conta"))},
                                {RangeUpper(def, p, QStringLiteral("Banco")), RangeUpper(def, p, QStringLiteral("Agência")),
                                 RangeUpper(def, p, QStringLiteral("Conta"))})
        .sql(d);
}

// The position's columns in the order of its SELECT list (the ordering counts
// the first eleven): the shown ones at the indexes of Col, the row's unit,
// currency and unconverted amounts kept with it.
ColumnTable PositionScreen::columnTable(const QueryContext& c) const
{
    const RunShape r = shape(c);
    const LedgerSide& L = m_side.ledger();
    const ScreenParams& p = c.params;
    const bool detail = r.detail;
    const QString &I = r.I, &D = r.D, &A = r.A, &dates = r.dates, &days = r.days, &issueColumn = r.issueColumn;
    const LedgerRules rules(L, c.dialect);
    const int basis = r.basis;
    // Detail mode takes the document key from the allocation table because GROUP BY names those
    // columns; plain mode has no allocation table in its FROM.
    const QString keys = detail ? A : I;
    const int bankChoice = bankOption(m_side, p);
    const QStringList bank = bankColumns(L, bankChoice);
    using C = ScreenColumn;

    ColumnTable t;
    t.currencyField = QStringLiteral("Moeda");
    // Checks in debug builds that a shown column lands on its Col index, by which printing and
    // drill-down read the cells. The add stays outside Q_ASSERT, whose argument is not evaluated
    // in release builds; inside it the column would be lost there.
    auto shown = [&t](int index, const ScreenColumn& column) {
        const int at = t.add(column);
        Q_ASSERT(at == index);
        Q_UNUSED(at);
        Q_UNUSED(index);
    };
    shown(ColTipo, C::text(QStringLiteral("TipoEmpresa"), QStringLiteral("Tipo"), D + QStringLiteral(".TipoEmpresa")));
    shown(ColEmpresa, C::text(QStringLiteral("CodigoEmpresa"), QStringLiteral("Empresa"), D + QStringLiteral(".CodigoEmpresa")));
    shown(ColNome, C::text(QStringLiteral("Nome"), QStringLiteral("Nome"), QStringLiteral("SUPAEMPR.AEMPR_NOME_ABREV")));
    shown(ColDocumento, C::text(QStringLiteral("CodigoDocumento"), QStringLiteral("Documento"), keys + QStringLiteral(".CodigoDocumento")));
    shown(ColSerie, C::text(QStringLiteral("Serie"), QStringLiteral("Série"), keys + QStringLiteral(".Serie")));
    shown(ColNumero, C::text(QStringLiteral("Numero"), QStringLiteral("Número"), keys + QStringLiteral(".Numero")));
    // One position, two meanings: the application code in detail mode, the instalment number in
    // plain mode. rowKey reads this cell into its instalment field, so its users must know the
    // mode.
    shown(ColParcela, detail ? C::text(QStringLiteral("Parcela"), QStringLiteral("Aplicação"), A + QStringLiteral(".CodigoAplicacao"))
                             : C::text(QStringLiteral("Parcela"), QStringLiteral("Parc."), I + QStringLiteral(".Parcela")));
    // Plain mode selects two blanks, which keeps the later columns at the same positions in both
    // modes.
    shown(ColCategoria, C::text(QStringLiteral("Categoria"), QStringLiteral("Cat."),
                                detail ? A + QStringLiteral(".CodigoCategoria") : QStringLiteral("'  '")));
    shown(ColEmissao, C::date(QStringLiteral("Emissao"),
                              basis == Planned   ? QStringLiteral("Programada")
                              : basis == Arrival ? QStringLiteral("Chegada")
                                                 : QStringLiteral("Emissão"),
                              issueColumn));
    // The colour rule names the settlement date by its alias, so that name has to match the column
    // added next.
    shown(ColVencimento, C::date(QStringLiteral("Vencimento"), QStringLiteral("Vencimento"), dates + QStringLiteral(".Vencimento"))
                             .colored(OpenByDue(QStringLiteral("Recebimento"))));
    shown(ColRecebimento, C::date(QStringLiteral("Recebimento"), m_side.settlementTitle, dates + QStringLiteral(".Recebimento")));
    // The status lists reuse this position for text, so code that reads ColDias as a number must
    // first exclude them, as printRow does.
    if (!m_side.byStatus)
        shown(ColDias, C::integer(QStringLiteral("DIFERENCA"), QStringLiteral("Adt/Atr"), days));
    else if (m_side.isPayable())   // the status text in place of the days (readRow)
        shown(ColDias, C::text(QStringLiteral("Status"), QStringLiteral("Status"), D + QStringLiteral(".Status")));
    else                           // who made the last settlement, here the cancellation
        shown(ColDias, C::text(QStringLiteral("MatrEfe"), QStringLiteral("Matricula"), D + QStringLiteral(".MatrEfe")));
    t.add(C::hiddenText(QStringLiteral("Moeda"), HiddenCurrency, D + QStringLiteral(".MOEDA")));
    // The numbers 0 and 1 passed to the two amounts are the total slots that printTotals reads. In
    // detail mode gross is summed from the allocation lines, while net comes from the side's own
    // expression.
    shown(ColBruto, C::amount(QStringLiteral("RESULTADO"), QStringLiteral("Valor Bruto"), 0,
                              detail ? QStringLiteral("SUM(") + A + QStringLiteral(".Valor)") : u'(' + rules.gross() + u')'));
    shown(ColLiquido, C::amount(QStringLiteral("RESULTADOL"), QStringLiteral("Valor Liq."), 1,
                                detail ? m_side.detailNet : rules.net()));
    shown(ColDocRef, C::joined(QStringLiteral("DocRef"), QStringLiteral("NumRef"), QStringLiteral("Documento Ref."),
                               D + QStringLiteral(".DocRef"), D + QStringLiteral(".NumRef")));
    shown(ColBanco, C::text(m_side.bankAliases[0], m_side.bankTitles.at(bankChoice), bank[0]));
    shown(ColAgencia, C::text(m_side.bankAliases[1], QStringLiteral("Agência"), bank[1]));
    shown(ColConta, C::text(m_side.bankAliases[2], QStringLiteral("Conta"), bank[2]));
    shown(ColCarteira, C::text(QStringLiteral("Carteira"), m_side.portfolioTitle, I + QStringLiteral(".CodigoCarteira")));
    shown(ColDocRec, C::joined(m_side.settlingAliases[0], m_side.settlingAliases[1], m_side.settlingTitle,
                               I + QStringLiteral(".DoctoRecebimento"), I + QStringLiteral(".NumeroRecebimento")));
    t.add(C::hiddenText(QStringLiteral("Unidade"), HiddenUnit, D + QStringLiteral(".CodigoUnidade")));
    shown(ColHistorico, C::text(QStringLiteral("Historico"), QStringLiteral("Histórico"), D + QStringLiteral(".HISTORICO")));
    // These pass no column expression: they read the fields already selected as RESULTADO and
    // RESULTADOL a second time.
    t.add(C::hiddenAmount(QStringLiteral("RESULTADO"), HiddenGross));
    t.add(C::hiddenAmount(QStringLiteral("RESULTADOL"), HiddenNet));
    Q_ASSERT(t.gridColumns().size() == ColumnCount);
    return t;
}

void PositionScreen::prepareRows(const Recordset& rs, const QueryContext&)
{
    // Looks the field up once per result; -1 makes readRow leave the row alone, as for receivables
    // and for lists not by status.
    m_statusField = m_side.byStatus && m_side.isPayable() ? RowFill::field(rs, QStringLiteral("Status")) : -1;
}

// Payables by status show the status's text, "Status Desconhecido" for a code outside the known ones.
void PositionScreen::readRow(const Recordset& rs, RowFill& fill)
{
    if (m_statusField >= 0)
        fill.model().setText(ColDias, payableStatusText(rs.text(m_statusField)));
}

// ---- drill-down --------------------------------------------------------------------------------

// The row's document (and instalment) key as conditions on `table`, values of
// the row padded to their widths; payables add the partner.
InstalmentKey PositionScreen::rowKey(int row) const
{
    // Filled by position, so the order must follow the members of InstalmentKey. In detail mode
    // the last value is an application code, and the key then fits conditions at document scope
    // only.
    const GridModel& m = model();
    return {rowCompany(row), m.hiddenValue(row, HiddenUnit).toString(), m.cellText(row, ColTipo),
            m.cellText(row, ColEmpresa), m.cellText(row, ColDocumento), m.cellText(row, ColSerie),
            m.cellText(row, ColNumero), m.cellText(row, ColParcela)};
}

QString PositionScreen::rowCategory(int row) const
{
    return model().cellText(row, ColCategoria);
}

// Detail rows must ask for document scope, since their instalment value is an application code and
// would be compared with instalment numbers.
QString PositionScreen::rowKeyCondition(int row, const QString& table, bool withInstalment) const
{
    const InstalmentKey key = rowKey(row);
    return InstalmentKeyCondition(m_side.ledger(), table, session().dialect(), key,
                                  withInstalment ? KeyScope::Instalment : KeyScope::Document, {table});
}

QString PositionScreen::observationSql(int row) const
{
    const LedgerSide& L = m_side.ledger();
    const QString O = L.observationTable, A = L.allocationTable;
    // Uses the parameters of the run that filled the grid, since the panel may have been changed
    // after it. Before a first run the row counts as plain.
    const bool detail = hasRun() && detailMode(captured());
    QString sql = QStringLiteral("SELECT ") + O + QStringLiteral(".OBSERVACAO AS OBSERVACAO FROM ") + O
        + QStringLiteral(" WHERE ") + rowKeyCondition(row, O, !detail);
    if (!detail)
        return sql + QStringLiteral(" ORDER BY ") + O + QStringLiteral(".Linha");
    // A detail row stands for every instalment of the document with a line of its application and category.
    const Dialect d = session().dialect();
    // Ties each observation to an allocation line of the same instalment. If only instalments 01
    // and 03 of three have a line of the row's application and category, the observations of 02
    // are left out.
    QStringList same;
    for (const QString& c : L.instalmentKey)
        same << A + u'.' + c + QStringLiteral(" = ") + O + u'.' + c;
    sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM ") + A + QStringLiteral(" WHERE ") + same.join(QStringLiteral(" AND "))
        + QStringLiteral(" AND ") + A + QStringLiteral(".CodigoAplicacao = ")
        + d.sqlText(padCode(rowKey(row).instalment, 15)) + QStringLiteral(" AND ") + A
        + QStringLiteral(".CodigoCategoria = ") + d.sqlText(padCode(rowCategory(row), 2)) + u')';
    // Several instalments can contribute here, so Parcela comes first; by Linha alone their lines
    // would mix.
    return sql + QStringLiteral(" ORDER BY ") + O + QStringLiteral(".Parcela, ") + O + QStringLiteral(".Linha");
}

// Selects the entries of the whole document, whatever the mode. The join on STATUSHCOB leaves out
// entries whose status code has no row there.
QString PositionScreen::followUpSql(int row) const
{
    const Dialect d = session().dialect();
    const QString h = QStringLiteral("HistoricoR.HORA");
    // Puts a colon into the stored hour, 0930 becoming 09:30, with the concatenation operator of
    // the database in use. The single arg() call replaces both %1 marks with the same column.
    const QString hour = d.isOracleByName()
        ? QStringLiteral("SUBSTR(%1, 1, 2) || ':' || SUBSTR(%1, 3, 2)").arg(h)
        : QStringLiteral("SUBSTRING(%1, 1, 2) + ':' + SUBSTRING(%1, 3, 2)").arg(h);
    return QStringLiteral("SELECT HistoricoR.REGISTRO AS REGISTRO, HistoricoR.HORA AS HORA1, ") + hour
        + QStringLiteral(" AS Hora, HistoricoR.CONTATO AS CONTATO, HistoricoR.ASSUNTO AS ASSUNTO, "
                         "HistoricoR.HISTORICO AS HISTORICO, STATUSHCOB.DESCRICAO AS STATUS, STATUSHCOB.ATIVO AS ATIVO, "
                         "HistoricoR.MATRICULA AS MATRICULA, HistoricoR.CONCLUIDO AS CONCLUIDO "
                         "FROM HistoricoR, STATUSHCOB WHERE ")
        + rowKeyCondition(row, QStringLiteral("HistoricoR"), false)
        + QStringLiteral(" AND HistoricoR.STATUS = STATUSHCOB.CODIGO ORDER BY 1, 2");
}

bool PositionScreen::drillDown(int row)
{
    // A total row stands for no single document, so it is refused together with indexes outside
    // the grid.
    if (row < 0 || row >= model().rowCount() || model().isTotalRow(row))
        return false;
    // The status lists open the observations of plain rows only.
    if (m_side.byStatus && hasRun() && detailMode(captured()))
        return false;
    return DrillDown(window(), ObservationViewer, ObservationCaption, observationSql(row));
}

} // namespace fin
