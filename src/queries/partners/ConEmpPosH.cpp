/*
 * Shows each partner's movement in a period as an account with a running balance. The statement
 * joins four kinds of movement, receivables issued and received, payables arrived and paid, signed
 * so that adding them gives the balance. beforeRows() first sums what happened before the period
 * into m_openings and sets up m_breaks, and prepareRows() finds the fields. For each record
 * beforeRow() then moves the balance on, and readRow() writes the figures it left in the members.
 * Headings and opening balances are total rows in the grid, which printBody() tells apart by their
 * captions.
 */
#include "queries/partners/ConEmpPosH.h"

#include "db/CompanyScope.h"
#include "platform/Grid.h"
#include "queries/partners/PartnerKit.h"
#include "services/ModFormata.h"
#include "services/SessionParams.h"

namespace fin {

using namespace partners;

namespace {

// otherLedger() reads the same option under the literal name, so a new name has to go in both
// places.
const QString kOption = QStringLiteral("OptTipoConta");
const QString kMask = QStringLiteral("##,###,##0.00");

// Heading of the printed movement lines; the values stand under their titles.
const QString kHeading = QStringLiteral(
    "        EM UNIDADE  DOCUMENTO  SÉRIE NÚMERO       DATA                                      A RECEBER/RECEBIDOS"
    "         A PAGAR/PAGOS                 SALDO");
// Position of the title's last character, used to right-align figures under it. UNIDADE starts at
// 11 and has 7 letters, so its end is 17. The first match counts and a missing text gives -1, so a
// title passed here must stand in kHeading exactly as written.
int endOf(const QString& title) { return int(kHeading.indexOf(title) + title.size() - 1); }
int startOf(const QString& title) { return int(kHeading.indexOf(title)); }

// One movement kind of the statement.
struct Kind {
    // Not owned: it holds the address of what LedgerSide::receivable() or payable() returns.
    const LedgerSide* side;
    bool settled;             // received / paid; else issued / arrived
};

// The day a movement belongs to: settlement date, or issue for receivables and arrival for
// payables. Callers use this one expression for selecting, filtering and grouping, which keeps the
// three in agreement.
QString dateColumn(const Kind& k)
{
    const LedgerSide& s = *k.side;
    if (k.settled)
        return s.instalmentTable + QStringLiteral(".Recebimento");
    return s.documentTable + (s.isReceivable() ? QStringLiteral(".Emissao") : QStringLiteral(".Chegada"));
}

// Receivables issued and payables paid raise the balance; the others lower it.
QString sum(const Kind& k)
{
    const QString s = QStringLiteral("SUM(") + k.side->instalmentTable + QStringLiteral(".Valor)");
    // The test is true for exactly two of the four kinds: receivable not settled, and payable
    // settled. An invoice of 500 gives +500 when issued and -500 when received, so it leaves the
    // balance at 0; a bill gives -500 on arrival and +500 when paid.
    return k.side->isReceivable() != k.settled ? s : s + QStringLiteral(" * (-1)");
}

} // namespace

ScreenDefinition ConEmpPosHDefinition()
{
    ScreenDefinition d;
    d.formName = QStringLiteral("frmConEmpPosH");
    d.title = QStringLiteral("Movimento no Contas a Pagar e Receber no Período por Empresa");
    d.reportTitle = QStringLiteral("MOVIMENTO NO CONTAS A PAGAR E REBECER POR EMPRESAS NO PERÍODO EM ");
    d.noMovementRow = true;
    d.gridHint = QStringLiteral("Consultando conforme parâmetros solicitados. F2-Copia seleção");
    d.gridHintUnsorted = d.gridHint;
    d.currency = CurrencyParam{};
    d.currency->printLabel.clear();
    // Unlike a query tied to the session's company, this one takes a range of companies, which
    // common() narrows further with the group scope.
    RangePair company = GroupCompanies(QStringLiteral("Empresa inicial deverá ser menor ou igual a Empresa Final"));
    RangePair unit = ranges::unit(QStringLiteral("Unidade inicial deve ser menor ou igual a final."));
    RangePair type = ranges::partnerType(QStringLiteral("T"),
                                         QStringLiteral("Tipo de Empresa inicial deve ser menor ou igual ao final."));
    type.caption = QStringLiteral("Tipo");
    RangePair code = ranges::partnerCode(QStringLiteral("Empresa inicial deve ser menor ou igual ao final."));
    d.ranges = {company, unit, type, code};
    PeriodParam period;
    period.frameCaption = QStringLiteral("Data Inicial");
    d.period = period;
    // The order of the captions is their meaning in code: otherLedger() and printTitle() test for
    // 0 and 1, while 2, "Todas", sets no extra condition and is the preset.
    d.options = {OptionGroup{kOption, {},
                             {QStringLiteral("Empresas com títulos no Contas a Pagar e Receber no período"),
                              QStringLiteral("Empresas com títulos no Contas a Pagar e Receber "), QStringLiteral("Todas")},
                             2, {}, QStringLiteral("Pelo menos uma opção deverá ser escolhida")}};
    d.checks = {ForecastBox()};
    d.checkOrder = {CheckStep::currency(), CheckStep::range(company.stem), CheckStep::range(unit.stem),
                    CheckStep::range(type.stem), CheckStep::range(code.stem), CheckStep::period(),
                    CheckStep::options(kOption)};
    // The print positions are worked out from kHeading, so respacing the heading moves the totals
    // with it. The running balance has no total, as adding up balances would mean nothing.
    d.totals = {TotalDef{QStringLiteral("txtTotalR"), QStringLiteral("A Receber/Recebido"), endOf(QStringLiteral("A RECEBER/RECEBIDOS")),
                         QStringLiteral("###,###,##0.00")},
                TotalDef{QStringLiteral("txtTotalP"), QStringLiteral("A Pagar/Pago"), endOf(QStringLiteral("A PAGAR/PAGOS")),
                         QStringLiteral("###,###,##0.00")}};

    using C = ScreenColumn;
    ColumnTable& t = d.columns;
    // The statement is written per kind; the table reads its fields by name.
    t.add(C::hiddenText(QStringLiteral("Tipo"), QStringLiteral("Tipo")));
    // These names must equal the AS aliases in statement(). The amounts and the balance are
    // missing here because no single field holds them; columns() appends them and readRow() fills
    // them.
    t.add(C::text(QStringLiteral("CodigoEmp"), QStringLiteral("Emp")));
    t.add(C::text(QStringLiteral("CodigoUnidade"), QStringLiteral("Unidade")));
    t.add(C::text(QStringLiteral("CodigoDocumento"), QStringLiteral("Documento")));
    t.add(C::text(QStringLiteral("Serie"), QStringLiteral("Série")));
    t.add(C::text(QStringLiteral("Numero"), QStringLiteral("Número")));
    t.add(C::date(QStringLiteral("DataVer"), QStringLiteral("Data")));
    t.add(C::hiddenText(QStringLiteral("TipoEmpresa"), QStringLiteral("TipoEmpresa")));
    t.add(C::hiddenText(QStringLiteral("CodigoEmpresa"), QStringLiteral("CodigoEmpresa")));
    t.add(C::hiddenText(QStringLiteral("Moeda"), QStringLiteral("Moeda")));
    return d;
}

ConEmpPosHScreen::ConEmpPosHScreen() : QueryScreen(ConEmpPosHDefinition()) {}
ConEmpPosHScreen::~ConEmpPosHScreen() = default;

QueryContext ConEmpPosHScreen::contextFor(const ScreenParams& params, const Dialect& dialect, const QDateTime& now) const
{
    return QueryContext{definition(), params, dialect, now, params.code(QStringLiteral("txtMoeda"))};
}

namespace {

// What every part of both statements requires of a side's rows.
QStringList common(const QueryContext& c, const ScreenDefinition& def, const LedgerSide& side)
{
    // Both joins belong to this list because the callers name their tables in FROM with commas.
    // Without them an instalment would pair with unrelated documents and be counted many times in
    // the SUMs. Movement and opening balance share these conditions, so that the opening covers
    // the same companies, units and partners as the rows below it.
    const LedgerRules r(side, c.dialect);
    const CompanyScope scope(c.dialect, session().UserId, session().CompanyCode, ScopeMode::Group);
    return {c.range(QStringLiteral("Empresa"), r.doc(QStringLiteral("CodigoEmp"))),
            c.range(QStringLiteral("Unidade"), r.inst(QStringLiteral("CodigoUnidade"))),
            PartnerRange(def, c.params, side.documentTable, c.dialect),
            r.documentJoin(),
            r.partnerJoin(),
            r.documentValid(),
            ForecastExclusion(side.documentTable, c.params),
            scope.condition(r.doc(QStringLiteral("CodigoEmp")))};
}

// The rows of a kind: documents issued / arrived leave out instalments
// cancelled by their own code; settlements are the settled instalments but
// those cancellations.
QString kindRule(const Kind& k, const Dialect& d)
{
    const LedgerRules r(*k.side, d);
    return k.settled ? r.settlement(Settlement::Settled) : r.settlement(Settlement::Both);
}

// Option (1): the partner also has documents on the other ledger; option (0):
// one open at the end of the period or settled in it.
QString otherLedger(const QueryContext& c, const ScreenDefinition& def, const LedgerSide& side)
{
    // For "Todas" the empty string stands for no condition.
    const int option = c.params.option(QStringLiteral("OptTipoConta"));
    if (option != 0 && option != 1)
        return {};
    const LedgerSide& other = side.isReceivable() ? LedgerSide::payable() : LedgerSide::receivable();
    const LedgerRules o(other, c.dialect);
    const CompanyScope scope(c.dialect, session().UserId, session().CompanyCode, ScopeMode::Group);
    // The subquery is tied to the outer row by partner type and code, which refer to the outer
    // side's document table. The unit is read from the document, not the instalment, because with
    // option 1 the instalment table is not in FROM.
    QStringList where{c.range(QStringLiteral("Empresa"), o.doc(QStringLiteral("CodigoEmp"))),
                      c.range(QStringLiteral("Unidade"), o.doc(QStringLiteral("CodigoUnidade"))), o.documentValid(),
                      ForecastExclusion(other.documentTable, c.params),
                      o.doc(QStringLiteral("TipoEmpresa = ")) + side.documentTable + QStringLiteral(".TipoEmpresa"),
                      o.doc(QStringLiteral("CodigoEmpresa = ")) + side.documentTable + QStringLiteral(".CodigoEmpresa"),
                      scope.condition(o.doc(QStringLiteral("CodigoEmp")))};
    QString from = other.documentTable + QStringLiteral(", PERMISSAO");
    // Option 1 looks at no dates, so a document from any time is enough. Option 0 does, and
    // therefore brings in the instalment table together with its join to the document.
    if (option == 0) {
        from = other.documentTable + QStringLiteral(", ") + other.instalmentTable + QStringLiteral(", PERMISSAO");
        const QDate lower = c.params.date(QStringLiteral("txtInicial")), upper = c.params.date(QStringLiteral("txtFinal"));
        // The null lower date leaves the start open. For a period of 1 to 31 March, an open
        // instalment issued on 10 January counts.
        const QString open = andJoin({o.open(), RangeCondition::dates(o.inst(QStringLiteral("Emissao")), QDate(), upper)
                                                     .sql(c.dialect)});
        // The second way to qualify: settled inside the period, cancellations left out. The two
        // alternatives are bracketed as a pair below, otherwise the OR would bypass the partner
        // and company conditions.
        const QString settled = andJoin({RangeCondition::dates(o.inst(QStringLiteral("Recebimento")), lower, upper).sql(c.dialect),
                                         o.settled(), o.notSettledByCancellation()});
        where << o.documentJoin() << QStringLiteral("((") + open + QStringLiteral(") OR (") + settled + QStringLiteral("))");
    }
    // EXISTS only answers yes or no. A join to the other ledger would repeat the outer row for
    // each match and inflate its SUM.
    return QStringLiteral("EXISTS (SELECT * FROM ") + from + QStringLiteral(" WHERE ") + andJoin(where) + u')';
}

} // namespace

QString ConEmpPosHScreen::statement(const QueryContext& c) const
{
    const QDate lower = c.params.date(QStringLiteral("txtInicial")), upper = c.params.date(QStringLiteral("txtFinal"));
    QStringList parts;
    // One SELECT per kind, in a fixed layout, so that UNION ALL can stack them and a document can
    // appear once when issued and again when settled.
    for (const Kind& k : {Kind{&LedgerSide::receivable(), false}, Kind{&LedgerSide::receivable(), true},
                          Kind{&LedgerSide::payable(), false}, Kind{&LedgerSide::payable(), true}}) {
        const LedgerSide& s = *k.side;
        const QString I = s.instalmentTable, D = s.documentTable;
        const QString date = dateColumn(k);
        // Serves both as the source of the SELECT fields and as the GROUP BY, so the two cannot
        // drift apart. The instalment number is not in it: three instalments of 100 issued with
        // one document give one row of 300, while settlements on two different days give two rows.
        const QStringList grouped{D + QStringLiteral(".CodigoEmp"), I + QStringLiteral(".CodigoUnidade"),
                                  D + QStringLiteral(".TipoEmpresa"), D + QStringLiteral(".CodigoEmpresa"),
                                  QStringLiteral("SUPAEMPR.AEMPR_NOME_ABREV"), I + QStringLiteral(".CodigoDocumento"),
                                  I + QStringLiteral(".Serie"), I + QStringLiteral(".Numero"), date,
                                  D + QStringLiteral(".Moeda")};
        QStringList where = common(c, definition(), s);
        where << kindRule(k, c.dialect) << RangeCondition::dates(date, lower, upper).sql(c.dialect)
              << otherLedger(c, definition(), s);
        // The order of the aliases fixes the sort positions below: 4 and 5 are the partner, 10 the
        // date, 13 Ordem. beforeRow() needs a partner's rows together, and Ordem puts a day's
        // documents (1) ahead of its settlements (2). Tipo is '1' for receivables, which
        // beforeRow() tests.
        parts << QStringLiteral("SELECT '") + (s.isReceivable() ? u'1' : u'2') + QStringLiteral("' AS Tipo, ") + grouped[0]
                     + QStringLiteral(" AS CodigoEmp, ") + grouped[1] + QStringLiteral(" AS CodigoUnidade, ") + grouped[2]
                     + QStringLiteral(" AS TipoEmpresa, ") + grouped[3] + QStringLiteral(" AS CodigoEmpresa, ") + grouped[4]
                     + QStringLiteral(" AS Nome, ") + grouped[5] + QStringLiteral(" AS CodigoDocumento, ") + grouped[6]
                     + QStringLiteral(" AS Serie, ") + grouped[7] + QStringLiteral(" AS Numero, ") + date
                     + QStringLiteral(" AS DataVer, ") + grouped[9] + QStringLiteral(" AS Moeda, ") + sum(k)
                     + QStringLiteral(" AS RESULTADO, ") + (k.settled ? QStringLiteral("2") : QStringLiteral("1"))
                     + QStringLiteral(" AS Ordem FROM ") + I + QStringLiteral(", ") + D + QStringLiteral(", SUPAEMPR, PERMISSAO WHERE ")
                     + andJoin(where) + QStringLiteral(" GROUP BY ") + grouped.join(QStringLiteral(", "));
    }
    // Partner, date; a day's documents before its settlements.
    return parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 4, 5, 10, 13");
}

// Sums the same four kinds before the period. The option on the other ledger is not applied, which
// does no harm: openings are looked up by partner, so those of partners not listed are never
// shown.
QString ConEmpPosHScreen::openingStatement(const QueryContext& c) const
{
    const QDate lower = c.params.date(QStringLiteral("txtInicial"));
    // Without a start date nothing lies before the period; beforeRows() then skips the query and
    // the openings are 0.
    if (!lower.isValid())
        return {};
    QStringList parts;
    for (const Kind& k : {Kind{&LedgerSide::receivable(), false}, Kind{&LedgerSide::receivable(), true},
                          Kind{&LedgerSide::payable(), false}, Kind{&LedgerSide::payable(), true}}) {
        const LedgerSide& s = *k.side;
        const QString D = s.documentTable;
        const QString date = dateColumn(k);
        // Strictly before the start date, because movements of that day are already among the rows
        // of statement(). Including it would count them twice.
        QStringList where = common(c, definition(), s);
        where << kindRule(k, c.dialect) << date + QStringLiteral(" < ") + c.dialect.sqlDate(lower);
        // Date and currency stay in the grouping although a partner needs just one figure: amounts
        // are converted at the rate of their own day, so different days or currencies must not be
        // summed beforehand.
        parts << QStringLiteral("SELECT ") + D + QStringLiteral(".TipoEmpresa AS TipoEmpresa, ") + D
                     + QStringLiteral(".CodigoEmpresa AS CodigoEmpresa, ") + date + QStringLiteral(" AS DataVer, ") + D
                     + QStringLiteral(".Moeda AS Moeda, ") + sum(k) + QStringLiteral(" AS RESULTADO FROM ")
                     + s.instalmentTable + QStringLiteral(", ") + D + QStringLiteral(", SUPAEMPR, PERMISSAO WHERE ")
                     + andJoin(where) + QStringLiteral(" GROUP BY ") + D + QStringLiteral(".TipoEmpresa, ") + D
                     + QStringLiteral(".CodigoEmpresa, ") + date + QStringLiteral(", ") + D + QStringLiteral(".Moeda");
    }
    return parts.join(QStringLiteral(" UNION ALL "));
}

QList<GridColumn> ConEmpPosHScreen::columns(const QueryContext& c) const
{
    // The three computed columns go behind those of the definition, in the order that ColReceber,
    // ColPagar and ColSaldo expect.
    QList<GridColumn> cols = QueryScreen::columns(c);
    cols << GridColumn{QStringLiteral("A Receber/Recebido"), Qt::AlignRight, CellKind::Number, kMask}
         << GridColumn{QStringLiteral("A Pagar/Pago"), Qt::AlignRight, CellKind::Number, kMask}
         << GridColumn{QStringLiteral("Saldo"), Qt::AlignRight, CellKind::Number, kMask};
    return cols;
}

void ConEmpPosHScreen::beforeRows(const QueryContext& c, RowFill& fill)
{
    // The sums below are added with +=, so figures left from an earlier run would carry over into
    // this one.
    m_openings.clear();
    const QString sql = openingStatement(c);
    if (!sql.isEmpty()) {
        Recordset rs = session().db().query(sql);
        const int type = RowFill::field(rs, QStringLiteral("TipoEmpresa"));
        const int code = RowFill::field(rs, QStringLiteral("CodigoEmpresa"));
        const int date = RowFill::field(rs, QStringLiteral("DataVer"));
        const int currency = RowFill::field(rs, QStringLiteral("Moeda"));
        const int value = RowFill::field(rs, QStringLiteral("RESULTADO"));
        while (rs.next()) {
            const QDate day = DayOf(rs, date, c.serverDate());
            // A row whose conversion gives no value adds nothing. The key is type and code
            // untrimmed, built just as in beforeRow(); trimming in one place alone would make the
            // lookups miss.
            if (const std::optional<double> v = fill.convertAt(rs.number(value), rs.text(currency).trimmed(), day))
                m_openings[rs.text(type) + rs.text(code)] += *v;
        }
    }
    GridModel& m = fill.model();
    // One level, the partner, with one sum, the balance. The callback keeps a reference to the
    // grid model, which is why afterRows() discards the object once the rows are in.
    m_breaks = std::make_unique<LevelBreaks>(
        QList<BreakLevel>{BreakLevel{QStringLiteral("Empresa"), false}}, 1,
        [this, &m](const BreakEvent& e) {
            // Only the start of a partner writes to the grid; details are written by readRow(),
            // and the end of a partner adds no row.
            if (e.kind != BreakEvent::Kind::Open)
                return;
            m.appendTotalRow(HeadingCaption + e.label);
            // The caption is what printBody() recognises the row by. A partner with no earlier
            // movement is not in m_openings and shows 0.
            const int opening = m.appendTotalRow(OpeningCaption);
            m.setCellNumber(opening, ColSaldo, m_openings.value(e.key));
        },
        LevelBreaks::Medium::Grid);
}

// Field positions are looked up once for the statement, so that beforeRow() can read each record
// by index. It must have run before the first record.
void ConEmpPosHScreen::prepareRows(const Recordset& rs, const QueryContext&)
{
    m_kind = RowFill::field(rs, QStringLiteral("Tipo"));
    m_type = RowFill::field(rs, QStringLiteral("TipoEmpresa"));
    m_code = RowFill::field(rs, QStringLiteral("CodigoEmpresa"));
    m_name = RowFill::field(rs, QStringLiteral("Nome"));
    m_date = RowFill::field(rs, QStringLiteral("DataVer"));
    m_currency = RowFill::field(rs, QStringLiteral("Moeda"));
    m_value = RowFill::field(rs, QStringLiteral("RESULTADO"));
}

// Opening a partner here, ahead of readRow(), puts the heading and opening rows above the
// partner's first movement. The members set here are what readRow() then writes.
void ConEmpPosHScreen::beforeRow(const Recordset& rs, RowFill& fill)
{
    const QString type = rs.text(m_type), code = rs.text(m_code);
    const QString key = type + code;
    const QDate day = DayOf(rs, m_date, fill.serverDate());
    // Rounded to cents before conversion, then converted at the rate of the movement's day. The
    // result may be empty, which readRow() allows for.
    m_amount = fill.convertAt(roundCents(rs.number(m_value)), rs.text(m_currency).trimmed(), day);
    m_receivable = rs.text(m_kind) == u"1";
    // A new partner's opening must be in place before row() adds the first movement, or the
    // balance would start from 0. isOpen() is asked first because there is no key to compare
    // before the first record.
    if (!m_breaks->isOpen(0) || m_breaks->key(0) != key)
        m_breaks->opening({key}, {m_openings.value(key)});
    // Adds the amount to the balance, first raising the Open event if the partner is new. The -1
    // stands in for a grid row, which the callback never reads. The label joins type, code and
    // name, as in "C-123 NAME".
    m_breaks->row({key}, {m_amount}, -1, {type.trimmed() + u'-' + code.trimmed() + u' ' + rs.text(m_name).trimmed()});
}

void ConEmpPosHScreen::readRow(const Recordset&, RowFill& fill)
{
    GridModel& m = fill.model();
    // Without a converted amount the movement's cell stays empty and the totals are untouched, but
    // the row still shows the balance.
    if (m_amount) {
        m.setNumber(m_receivable ? ColReceber : ColPagar, *m_amount);
        fill.add(m_receivable ? 0 : 1, m_amount);
    }
    // The balance already includes this row, as beforeRow() has added it. From an opening of 200,
    // a receivable of 500 shows 700, and a receipt of 300, written as -300 under "A
    // Receber/Recebido", brings it to 400.
    m.setNumber(ColSaldo, m_breaks->balance(0).value(0));
}

void ConEmpPosHScreen::afterRows(const QueryContext&, RowFill&)
{
    // The test covers a run in which beforeRows() did not get as far as creating the object.
    if (m_breaks)
        m_breaks->finish();
    m_breaks.reset();
}

QString ConEmpPosHScreen::printTitle(const ScreenParams& p) const
{
    // "Todas" adds nothing to the title; the two narrower options name their condition.
    QString title = definition().reportTitle + p.code(QStringLiteral("txtMoeda"));
    if (p.option(kOption) == 0)
        title += QStringLiteral(" - COM TÍTULOS NO CONTAS A PAGAR E REBECER NO PERÍODO");
    else if (p.option(kOption) == 1)
        title += QStringLiteral(" - COM TÍTULOS NO CONTAS A PAGAR E REBECER");
    return title;
}

QStringList ConEmpPosHScreen::parameterLines(const ScreenParams& p) const
{
    const ScreenDefinition& d = definition();
    return {PeriodPrintLine(QStringLiteral("DATA"), p.date(QStringLiteral("txtInicial")), p.date(QStringLiteral("txtFinal"))),
            QStringLiteral("EMPRESA: ") + RangeLower(d, p, QStringLiteral("Empresa")) + u'-' + RangeUpper(d, p, QStringLiteral("Empresa")),
            QStringLiteral("UNIDADE: ") + RangeLower(d, p, QStringLiteral("Unidade")) + u'-' + RangeUpper(d, p, QStringLiteral("Unidade")),
            p.checked(kForecast) ? QStringLiteral("POSIÇÃO COM DOCTOS. DE PREVISÃO") : QStringLiteral("POSIÇÃO SEM DOCTOS. DE PREVISÃO")};
}

QStringList ConEmpPosHScreen::columnHeadings(const ScreenParams&) const
{
    // Two lines, because the body also has two kinds: the partner's heading line and, beneath it,
    // the movements laid out by kHeading.
    return {QStringLiteral("EMPRESA"), kHeading};
}

int ConEmpPosHScreen::totalPrintEnd(int index) const
{
    // The same positions as in the definition's totals, so a total stands under its column
    // whichever of the two is asked.
    return index == 0 ? endOf(QStringLiteral("A RECEBER/RECEBIDOS")) : endOf(QStringLiteral("A PAGAR/PAGOS"));
}

// Prints the grid row by row and calculates nothing, so the paper shows the same balances as the
// screen. A stop request ends it at once with false.
bool ConEmpPosHScreen::printBody(PrintContext& context)
{
    const GridModel& m = model();
    const QString mask = QStringLiteral("###,###,##0.00");
    // A cell without a number prints as blank, not as 0.00; a movement fills just one of the two
    // amount columns.
    auto amount = [&](int row, int column) {
        return m.cellIsNumber(row, column) ? FormatNumber(m.cellValue(row, column).toDouble(), mask) : QString();
    };
    for (int row = 0; row < m.rowCount(); ++row) {
        if (context.stopRequested())
            return false;
        const QString first = m.cellText(row, ColEmp);
        if (m.isTotalRow(row)) {
            // The heading is matched by its beginning because the partner's text follows the
            // caption; the opening row has the caption alone and is compared whole.
            if (first.startsWith(HeadingCaption)) {
                // Three lines belong together: the blank one, the partner's heading and the
                // opening balance that follows as the next grid row.
                context.keep(3);
                context.line();
                context.line(first.mid(HeadingCaption.size()));
            } else if (first == OpeningCaption) {
                context.line(PrintLine().at(startOf(QStringLiteral("EM")), QStringLiteral("SALDO ANTERIOR"))
                                 .right(endOf(QStringLiteral("SALDO")), amount(row, ColSaldo)));
            } else {
                // Any other total row has no figures to place, so its text is printed as it
                // stands.
                context.line(first);
            }
            continue;
        }
        // Positions are taken from the titles in kHeading, so the heading and the values move
        // together. The widths must still fit the gaps: a unit takes 8 characters from 11 and ends
        // at 18, ahead of DOCUMENTO at 20.
        context.line(PrintLine()
                         .at(startOf(QStringLiteral("EM")), Fit(first, 2))
                         .at(startOf(QStringLiteral("UNIDADE")), Fit(m.cellText(row, ColUnidade), 8))
                         .at(startOf(QStringLiteral("DOCUMENTO")), Fit(m.cellText(row, ColDocumento), 10))
                         .at(startOf(QStringLiteral("SÉRIE")), Fit(m.cellText(row, ColSerie), 5))
                         .at(startOf(QStringLiteral("NÚMERO")), Fit(m.cellText(row, ColNumero), 8))
                         .right(endOf(QStringLiteral("DATA")), m.cellText(row, ColData))
                         .right(endOf(QStringLiteral("A RECEBER/RECEBIDOS")), amount(row, ColReceber))
                         .right(endOf(QStringLiteral("A PAGAR/PAGOS")), amount(row, ColPagar))
                         .right(endOf(QStringLiteral("SALDO")), amount(row, ColSaldo)));
    }
    return true;
}

} // namespace fin
