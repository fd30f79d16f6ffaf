/*
 * Loads, totals and prints lists of titles held in a grid, and prepares the statements for their
 * notes and attachments. The alias list of a kind drives loading: each alias gets its form from
 * formOf, and the position in the list is the grid column. ComputeTitleTotals converts the rows to
 * one currency, which TitleListCurrency chooses, and TitleListTotalLines turns the sums into text.
 * For one row, TitleKeyOfRow builds a key, TitleSide finds its ledger, and the handover functions
 * check whether there is anything to show. Columns, rows and totals of one grid must use the same
 * kind.
 */
#include "pickers/TitleList.h"

#include "db/InstalmentKey.h"
#include "db/Schema.h"
#include "pickers/PickerDialog.h"
#include "pickers/ViewerSupport.h"
#include "pickers/frmGridallUnidade.h"
#include "platform/Grid.h"
#include "services/ModFormata.h"
#include "services/ModMoeda.h"
#include "services/ModSistema.h"
#include "services/ModTabelas.h"
#include "services/SessionParams.h"

#include <QWidget>
#include <cmath>

namespace fin {

namespace {

// Days and Amount are both read as numbers but are shown with different masks, and only Amount is
// aligned to the right.
enum class Form { Text, Date, Days, Amount, Hidden };

// The form of each alias of a kind.
Form formOf(const QString& alias)
{
    if (alias == u"Emissao")
        return Form::Date;
    if (alias == u"Diferenca")
        return Form::Days;
    static const QStringList amounts{QStringLiteral("Valor"), QStringLiteral("Abatimento"),
                                     QStringLiteral("Acrescimo"), QStringLiteral("Desconto"),
                                     QStringLiteral("Juros"), QStringLiteral("Multa"),
                                     QStringLiteral("ValorLiquido"), QStringLiteral("ValorCalculado")};
    // An alias missing from the list counts as Text, so a new amount column must be added there,
    // or it is read as trimmed text without the amount mask.
    return amounts.contains(alias) ? Form::Amount : Form::Text;
}

// Gives -1 when the kind has no such alias; ComputeTitleTotals turns that into an amount of 0.
int columnOf(TitleListKind kind, const QString& alias)
{
    return int(TitleListAliases(kind).indexOf(alias));
}

// A deduction or addition of a row valued below zero counts with the value's sign.
double signedLike(double amount, double value)
{
    // With a value of -100, an amount of 5 and one of -5 both give -5. With a value of zero or
    // more the amount keeps its own sign.
    return value < 0 ? -std::abs(amount) : amount;
}

// Type and code only identify a partner together, so one without the other counts as no partner.
bool partnerGiven(const TitleKey& key)
{
    return !key.partnerType.trimmed().isEmpty() && !key.partnerCode.trimmed().isEmpty();
}

// Equalities of a title's document (and instalment) key on `table`, as literals.
QString keyConditions(const QString& table, const TitleKey& key, bool withPartner, bool withInstalment)
{
    // The parts are passed by position, so their order must follow InstalmentKey.
    const InstalmentKey k{key.company, key.unit, key.partnerType, key.partnerCode,
                          key.document, key.series, key.number, key.instalment};
    return InstalmentKeyCondition(table, session().dialect(), k, withPartner,
                                  withInstalment ? KeyScope::Instalment : KeyScope::Document);
}

// Moves to the first record only. A DbError passes through, and both handoverOf and TitleSide
// catch it.
bool hasRow(const QString& sql)
{
    return session().db().query(sql).next();
}

// Has three outcomes: rows found give the statement without a message, no rows give the message
// without a statement, and a failed query gives neither, because ShowError has already reported
// it. Whoever uses the result must allow for both being empty.
NoteHandover handoverOf(const QString& caption, const QString& sql, const QString& emptyMessage)
{
    try {
        if (hasRow(sql))
            return {caption, sql, {}};
        return {caption, {}, emptyMessage};
    } catch (const DbError& e) {
        ShowError(e);
        return {caption, {}, {}};
    }
}

// TitleListTotalLines searches this text for its four words and ends each amount under the last
// letter of its word, so moving a word moves its figures, and respelling one here means respelling
// it there.
const QString kTotalsHeading = QStringLiteral(
    "                         BRUTO        ABATIMENTOS         ACRÉSCIMOS            LÍQUIDO");

} // namespace

// ---- columns and rows ----------------------------------------------------------------

const QStringList& TitleListAliases(TitleListKind kind)
{
    return kind == TitleListKind::Collection ? TitleListCollectionColumns : TitleListColumns;
}

void SetTitleListColumns(GridModel& model, TitleListKind kind)
{
    // The format comes first, since the kinds and alignments below refine its columns. Column c
    // takes its form from alias c, so the layout and the alias list must name the same columns in
    // the same order.
    model.setFormat(kind == TitleListKind::Collection ? TitleListCollectionLayout : TitleListLayout);
    const QStringList& aliases = TitleListAliases(kind);
    for (int c = 0; c < aliases.size(); ++c) {
        switch (formOf(aliases[c])) {
        case Form::Date:
            model.setColumnKind(c, CellKind::Date, QStringLiteral("DD/MM/YYYY"));
            break;
        case Form::Days:
            model.setColumnKind(c, CellKind::Integer, kViewerDaysMask);
            break;
        case Form::Amount:
            model.setColumnKind(c, CellKind::Number, kViewerAmountMask);
            model.setColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
            break;
        default:
            break;
        }
    }
}

int LoadTitleRows(GridModel& model, const QString& sql, TitleListKind kind)
{
    RecordBinding binding;
    for (const QString& alias : TitleListAliases(kind)) {
        switch (formOf(alias)) {
        case Form::Date:
            binding.column(alias, CellRead::Date);
            break;
        case Form::Days:
        case Form::Amount:
            binding.column(alias, CellRead::Number);
            break;
        default:
            binding.column(alias, CellRead::RightTrimmed);
            break;
        }
    }
    // Collection rows also carry stored amounts without a visible column, under their alias as
    // key. ComputeTitleTotals reads hidden values back by key for the sums ending in Vinc.
    if (kind == TitleListKind::Collection)
        for (const QString& alias : TitleListStoredColumns)
            binding.hidden(alias, alias, CellRead::Number);
    return FillGridFromSql(model, sql, std::move(binding), kCapacityPartial);
}

// ---- totals -------------------------------------------------------------------------------

TitleTotals& TitleTotals::operator+=(const TitleTotals& o)
{
    // A new amount in TitleTotals needs a line here too, or it drops out of both the row sums and
    // balance().
    bruto += o.bruto;
    abatimentos += o.abatimentos;
    acrescimos += o.acrescimos;
    desconto += o.desconto;
    juros += o.juros;
    multa += o.multa;
    calculado += o.calculado;
    valorLiquido += o.valorLiquido;
    descontoVinc += o.descontoVinc;
    jurosVinc += o.jurosVinc;
    multaVinc += o.multaVinc;
    return *this;
}

// The second group of a Mixed list holds rows below zero with their sign, so adding the groups
// gives the net: 300 and -100 make 200.
TitleTotals TitleListTotals::balance() const
{
    TitleTotals t = first;
    t += second;
    return t;
}

// Converts each row from its own currency at its Emissao date and adds it to a group. Only a Mixed
// list uses the second group, for rows whose converted value is below zero; the other kinds put
// their counted rows in the first. The deduction, interest and fine sums are filled for Collection
// alone and otherwise keep their initial values.
TitleListTotals ComputeTitleTotals(const GridModel& model, TitleListKind kind, const QString& currency)
{
    TitleListTotals totals;
    // Each row converts at its own date: every rate of a currency is read once.
    RateTable rates;
    const bool collection = kind == TitleListKind::Collection;
    const auto col = [kind](const char* alias) { return columnOf(kind, QString::fromLatin1(alias)); };
    const int cMoeda = col("Moeda"), cEmissao = col("Emissao"), cValor = col("Valor"),
              cAbat = col("Abatimento"), cAcr = col("Acrescimo");
    for (int r = 0; r < model.rowCount(); ++r) {
        // Total rows repeat amounts of other rows and would count twice.
        if (model.isTotalRow(r))
            continue;
        const std::optional<double> factor =
            rates.factor(model.cellText(r, cMoeda).trimmed(), currency, cellDay(model, r, cEmissao));
        // A row without a conversion factor is left out of the totals entirely, rather than added
        // in its own currency.
        if (!factor)
            continue;
        // Rounding happens per row, so the total equals the sum of the rounded figures: three rows
        // of 1.00 at a factor of 0.333 give 0.33 each and 0.99 together. A column the kind lacks
        // counts as 0.
        const auto amount = [&](int column) { return column < 0 ? 0.0 : roundCents(cellNumber(model, r, column) * *factor); };
        const double valor = amount(cValor);
        TitleTotals t;
        t.bruto = valor;
        // Deductions and additions follow the sign of the value, so a row of -200 with a deduction
        // of 10 adds -10 and offsets a positive row in the same way as its value does.
        t.abatimentos = signedLike(amount(cAbat), valor);
        t.acrescimos = signedLike(amount(cAcr), valor);
        if (collection) {
            // Hidden amounts are converted with the same factor but are not rounded per row.
            const auto hidden = [&](const QString& key) { return model.hiddenValue(r, key).toDouble() * *factor; };
            t.desconto = signedLike(amount(col("Desconto")), valor);
            t.juros = signedLike(amount(col("Juros")), valor);
            t.multa = signedLike(amount(col("Multa")), valor);
            // These two keep the sign they were read with, as signedLike serves only the parts
            // that reduce or raise a value.
            t.calculado = amount(col("ValorCalculado"));
            t.valorLiquido = amount(col("ValorLiquido"));
            t.descontoVinc = signedLike(hidden(QStringLiteral("DescontoVinc")), valor);
            t.jurosVinc = signedLike(hidden(QStringLiteral("JurosVinc")), valor);
            t.multaVinc = signedLike(hidden(QStringLiteral("MultaVinc")), valor);
        }
        (kind == TitleListKind::Mixed && valor < 0 ? totals.second : totals.first) += t;
    }
    return totals;
}

// ---- currency --------------------------------------------------------------------------------

TitleCurrencySource TitleCurrencySourceOf(const QWidget* caller, const QString& caption)
{
    // Gathers the caller's data up front, so TitleListCurrency can decide without touching the
    // caller's widgets.
    TitleCurrencySource s{CallerName(caller), CallerFieldText(caller, QStringLiteral("txtMoeda")), {}, caption};
    if (caller) {
        if (auto* units = caller->findChild<Grid*>(QString::fromLatin1(kUnitTotalsGridName))) {
            const int row = units->currentRow();
            // With no current row the unit currency stays empty, and a list that depends on it
            // ends in the default currency.
            if (row >= 0)
                s.unitRowCurrency = units->cellText(row, kUnitTotalsCurrencyColumn).trimmed();
        }
    }
    return s;
}

// Starts from the caller's currency. For kinds other than Collection the first matching branch
// replaces it, even with an empty result, which the last step then turns into the default
// currency. The branch for linked titles asks for the bank of the first row, so the rows must be
// loaded before this call; an empty list skips that branch.
QString TitleListCurrency(TitleListKind kind, const TitleCurrencySource& source, const GridModel& rows)
{
    QString currency = source.callerCurrency;
    if (kind != TitleListKind::Collection) {
        static const QStringList defaultCurrencyCallers{QStringLiteral("frmMovRecAco"), QStringLiteral("frmConRecAbc"),
                                                        QStringLiteral("frmConPagAbc")};
        if (source.callerName == u"frmGridallUnidade")
            currency = source.unitRowCurrency;
        else if (defaultCurrencyCallers.contains(source.callerName))
            currency = session().DefaultCurrency;
        else if (source.caption.startsWith(QStringLiteral("Consulte os Titulos Vinculados")) && rows.dataRowCount() > 0)
            currency = GetBankInfo(rows.cellText(0, columnOf(kind, QStringLiteral("Banco"))),
                                   rows.cellText(0, titlecol::Emp), QStringLiteral("M"));
    }
    // Trimming comes before the test, so a currency made of blanks counts as missing.
    currency = currency.trimmed();
    // Without a currency of its own the list totals in the company's default one.
    return currency.isEmpty() ? session().DefaultCurrency.trimmed() : currency;
}

// ---- observations and attachments ------------------------------------------------------------

TitleKey TitleKeyOfRow(const GridModel& model, int row)
{
    // The titlecol positions serve every kind, so the alias lists must agree on where these
    // columns stand. The texts are trimmed, while the value is read as a number because TitleSide
    // needs its sign.
    const auto text = [&](int c) { return model.cellText(row, c).trimmed(); };
    return TitleKey{text(titlecol::Emp),       text(titlecol::Unidade), text(titlecol::Tipo),
                    text(titlecol::Empresa),   text(titlecol::Documento), text(titlecol::Serie),
                    text(titlecol::Numero),    text(titlecol::Parcela),  cellNumber(model, row, titlecol::Valor)};
}

bool RowIsInstalment(const GridModel& model)
{
    // The count is tested first, so that column() is not asked for a column that does not exist.
    // The title must match exactly, so retitling this column changes the answer.
    return model.columnCount() > titlecol::Parcela && model.column(titlecol::Parcela).title == u"Parc.";
}

// A negative value means Payable without a query. Otherwise the document tables are searched with
// Receivable first, so a key found in both counts as Receivable, as does one found in neither.
LedgerKind TitleSide(const TitleKey& key)
{
    if (key.value < 0)
        return LedgerKind::Payable;
    // An incomplete partner is left out of the search, which then goes by the rest of the document
    // key.
    const bool partner = partnerGiven(key);
    for (const LedgerKind kind : {LedgerKind::Receivable, LedgerKind::Payable}) {
        const QString table = LedgerSide::of(kind).documentTable;
        try {
            if (hasRow(QStringLiteral("SELECT CodigoEmp FROM ") + table + QStringLiteral(" WHERE ")
                       + keyConditions(table, key, partner, false)))
                return kind;
        } catch (const DbError& e) {
            ShowError(e);
            // Stopping here avoids a second query and a second error box; the result falls back to
            // Receivable.
            break;
        }
    }
    return LedgerKind::Receivable;
}

QString ObservationSql(const TitleKey& key, LedgerKind side, bool instalment)
{
    // The partner is part of the key only on the payable side. For a whole document the order
    // starts with Parcela, so the lines of different instalments do not mix.
    const QString table = LedgerSide::of(side).observationTable;
    return QStringLiteral("SELECT OBSERVACAO FROM ") + table + QStringLiteral(" WHERE ")
        + keyConditions(table, key, side == LedgerKind::Payable, instalment)
        + (instalment ? QStringLiteral(" ORDER BY Linha") : QStringLiteral(" ORDER BY Parcela, Linha"));
}

QString AttachmentListSql(const TitleKey& key, LedgerKind side)
{
    // The document name is returned as OBSERVACAO, the same column that ObservationSql gives, so
    // both results can be read alike. The instalment of the key is not used, since the search is
    // by document.
    const QString table = side == LedgerKind::Payable ? QStringLiteral("DOCANEXOP") : QStringLiteral("DOCANEXOR");
    return QStringLiteral("SELECT DOCUMENTO AS OBSERVACAO FROM ") + table + QStringLiteral(" WHERE ")
        + keyConditions(table, key, side == LedgerKind::Payable, false) + QStringLiteral(" ORDER BY Sequencia");
}

NoteHandover ObservationHandover(const TitleKey& key, bool instalment)
{
    // TitleSide may query two tables before the check for rows, so one call can cost three
    // queries.
    return handoverOf(instalment ? QStringLiteral("Consulte a Observação da Parcela")
                                 : QStringLiteral("Consulte a Observação do Documento"),
                      ObservationSql(key, TitleSide(key), instalment),
                      instalment ? QStringLiteral("Parcela selecionada não possui observação")
                                 : QStringLiteral("Documento selecionado não possui observação"));
}

NoteHandover AttachmentHandover(const TitleKey& key)
{
    return handoverOf(QStringLiteral("Consulte os anexos do Documento"), AttachmentListSql(key, TitleSide(key)),
                      QStringLiteral("Documento selecionado não possui anexos"));
}

// ---- statements of callers -----------------------------------------------------------------

QString TitleListSelectList(const LedgerRules& r, const TitleSelect& s)
{
    // An empty expression falls back to the ledger's own column or to 0, so only differing parts
    // need filling in. `emissao` has no fallback and must be given, or " AS Emissao" would stand
    // without an expression.
    const auto orDefault = [](const QString& expr, const QString& fallback) { return expr.isEmpty() ? fallback : expr; };
    // LoadTitleRows binds by alias, so renaming one here means renaming it in the alias list as
    // well. SUPAEMPR is written out literally, so the statement's FROM part must provide a table
    // under that name.
    const QList<std::pair<QString, QString>> items{
        {r.inst(QStringLiteral("CodigoEmp")), QStringLiteral("CodigoEmp")},
        {r.inst(QStringLiteral("CodigoUnidade")), QStringLiteral("CodigoUnidade")},
        {r.doc(QStringLiteral("TipoEmpresa")), QStringLiteral("TipoEmpresa")},
        {r.doc(QStringLiteral("CodigoEmpresa")), QStringLiteral("CodigoEmpresa")},
        {QStringLiteral("SUPAEMPR.AEMPR_NOME_ABREV"), QStringLiteral("Nome")},
        {r.inst(QStringLiteral("CodigoDocumento")), QStringLiteral("CodigoDocumento")},
        {r.inst(QStringLiteral("Serie")), QStringLiteral("Serie")},
        {r.inst(QStringLiteral("Numero")), QStringLiteral("Numero")},
        {r.inst(QStringLiteral("Parcela")), QStringLiteral("Parcela")},
        {s.emissao, QStringLiteral("Emissao")},
        {orDefault(s.diferenca, QStringLiteral("0")), QStringLiteral("Diferenca")},
        {r.doc(QStringLiteral("Moeda")), QStringLiteral("Moeda")},
        {orDefault(s.valor, r.inst(QStringLiteral("Valor"))), QStringLiteral("Valor")},
        {orDefault(s.abatimento, QStringLiteral("0")), QStringLiteral("Abatimento")},
        {orDefault(s.acrescimo, QStringLiteral("0")), QStringLiteral("Acrescimo")},
        {orDefault(s.docRef, r.doc(QStringLiteral("DocRef"))), QStringLiteral("DocRef")},
        {orDefault(s.numRef, r.doc(QStringLiteral("NumRef"))), QStringLiteral("NumRef")},
        {orDefault(s.banco, r.inst(QStringLiteral("BancoRecebimento"))), QStringLiteral("Banco")},
        {orDefault(s.agencia, r.inst(QStringLiteral("AgenciaRecebimento"))), QStringLiteral("Agencia")},
        {orDefault(s.conta, r.inst(QStringLiteral("ContaRecebimento"))), QStringLiteral("Conta")},
        {r.doc(QStringLiteral("Historico")), QStringLiteral("Historico")},
    };
    QStringList parts;
    for (const auto& [expr, alias] : items)
        parts << expr + QStringLiteral(" AS ") + alias;
    return parts.join(QStringLiteral(", "));
}

// ---- printing ------------------------------------------------------------------------------------

namespace {

bool partnerShown(const GridModel& model)
{
    // One title among the three is enough to print the partner; it is left out only when all are
    // blank.
    return !(model.column(titlecol::Tipo).title.trimmed().isEmpty()
             && model.column(titlecol::Empresa).title.trimmed().isEmpty()
             && model.column(titlecol::Nome).title.trimmed().isEmpty());
}

QString partnerPart(const QString& type, const QString& code, const QString& name)
{
    // The widths add up to 4 + 1 + 7 + 1 + 19 = 32, the length of the blank text used when no
    // partner is shown, so the document columns stay in place either way.
    return FitText(type, 4) + u' ' + FitText(code, 7) + u' ' + FitText(name, 19);
}

} // namespace

QString TitleListHeading(const GridModel& model, TitleListKind kind)
{
    const auto title = [&](int c) { return model.column(c).title.toUpper(); };
    // The heading follows the field widths of TitleListPrintRow: these 12 characters cover 2 + 1 +
    // 8 + 1 there. A width changed in one must be changed in the other.
    QString line = QStringLiteral("EM UNIDADE  ");
    line += partnerShown(model) ? partnerPart(title(titlecol::Tipo), title(titlecol::Empresa), title(titlecol::Nome))
                                : QString(32, u' ');
    // Collection has a fixed instalment title over 3 characters; the other kinds print the
    // column's own title over 16.
    if (kind == TitleListKind::Collection)
        return line + QStringLiteral("DOCUMENTO      NÚMERO     PC ") + FitText(title(titlecol::Emissao), 12)
            + QStringLiteral("MOEDA                   VALOR");
    return line + QStringLiteral("DOCUMENTO      NÚMERO     ") + FitText(title(titlecol::Parcela), 16)
        + FitText(title(titlecol::Emissao), 12) + QStringLiteral("MOEDA              VALOR");
}

QString TitleListPrintRow(const GridModel& model, int row, TitleListKind kind)
{
    const auto text = [&](int c) { return model.cellText(row, c).trimmed(); };
    QString line = FitText(text(titlecol::Emp), 2) + u' ' + FitText(text(titlecol::Unidade), 8) + u' ';
    line += partnerShown(model) ? partnerPart(text(titlecol::Tipo), text(titlecol::Empresa), text(titlecol::Nome))
                                : QString(32, u' ');
    line += FitText(text(titlecol::Documento), 10) + u' ' + FitText(text(titlecol::Serie), 3) + u' '
        + FitText(text(titlecol::Numero), 8) + QStringLiteral("   ");
    const bool collection = kind == TitleListKind::Collection;
    // The instalment takes 2 characters for Collection and 15 otherwise, and the value 24 or 19,
    // which makes lines of 114 and 122 characters.
    line += collection ? FitText(text(titlecol::Parcela), 2) + u' ' : FitText(text(titlecol::Parcela), 15) + u' ';
    line += FitText(text(titlecol::Emissao), 10) + QStringLiteral("  ") + FitText(text(titlecol::Moeda), 5);
    return line + FitTextRight(amountText(cellNumber(model, row, titlecol::Valor)), collection ? 24 : 19);
}

QStringList TitleListTotalLines(const TitleTotals& totals, const QString& currency)
{
    QString values;
    // The amounts must keep the order of the words below. The net comes from liquido(), not from
    // the valorLiquido sum.
    const double amounts[] = {totals.bruto, totals.abatimentos, totals.acrescimos, totals.liquido()};
    const char16_t* words[] = {u"BRUTO", u"ABATIMENTOS", u"ACRÉSCIMOS", u"LÍQUIDO"};
    for (int i = 0; i < 4; ++i) {
        const QString word = QString::fromUtf16(words[i]);
        // Right-aligns by the end of the word: a word ending at position 30 makes an amount of 8
        // characters start at 22.
        const int end = int(kTotalsHeading.indexOf(word) + word.size());
        const QString text = amountText(amounts[i]);
        place(values, end - int(text.size()), text);
    }
    // The currency is only printed here, so it must be the one ComputeTitleTotals converted to.
    return {QStringLiteral("TOTAL GERAL EM ") + currency, kTotalsHeading, values};
}

} // namespace fin
