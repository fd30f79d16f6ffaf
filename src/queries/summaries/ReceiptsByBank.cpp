/*
 * Builds the summary of settled instalments by bank, document and settlement date, for receivables
 * or payables depending on the LedgerSide. receiptsDefinition describes the parameter form, and
 * the chosen option is turned by keysOf into an ordered list of keys that statement, columnTable
 * and the print methods all read. statement returns sums per key, settlement date and currency;
 * columnTable tells the grid how to convert those rows, group them by the keys and add subtotals.
 * Printing then walks the filled grid rather than querying again, so the parameters given to it
 * must select the same keys as the run that filled the grid.
 */
#include "queries/summaries/ReceiptsByBank.h"

#include "db/CompanyScope.h"
#include "db/Schema.h"
#include "platform/Grid.h"
#include "queries/summaries/SummaryKit.h"
#include "services/ModFormata.h"
#include "services/SessionParams.h"

namespace fin {

using namespace summaries;

namespace {

const QString kOption = QStringLiteral("optResumo");
const QString kAttributes = QStringLiteral("OptAtributo");
// Grid amounts use this mask; kPrintMask, one digit wider, formats the printed grand total.
const QString kMask = QStringLiteral("##,###,##0.00");
const QString kPrintMask = QStringLiteral("###,###,##0.00");
// The first label ends 18 characters in and the others follow in steps of 19, each label flush
// right in its step. amountEnds measures this text, so moving a label here also moves the amounts
// printed under it.
const QString kAmountHeading = QStringLiteral(
    "        VALOR PAGO IMP. RET. NA FONTE          DESCONTOS        ABATIMENTOS         ACRÉSCIMOS              JUROS"
    "             MULTAS");
// Room for two printed key columns of 11 characters each. The key part in columnHeadings must be
// exactly this long, because amountEnds assumes the amount headings start right after it.
constexpr int kKeyWidth = 22;

// One way of summarising: the caption shown on the form and the keys in the order they are sorted
// and subtotalled.
struct Option {
    const char* caption;
    QList<ReceiptKey> keys;
};
// The position in this list is the option's value, so the words in printTitle must stay in the
// same order, and the default 1 (Banco/Data) is repeated in receiptsDefinition, keysOf and
// printTitle. Bank must come first wherever it is used, since printBody looks for it only in the
// first key. Each entry needs a document or a date, as columnHeadings has no heading for a bank
// alone.
const QList<Option> kOptions{{"Banco/Documento/Data", {ReceiptKey::Bank, ReceiptKey::Document, ReceiptKey::Date}},
                             {"Banco/Data", {ReceiptKey::Bank, ReceiptKey::Date}},
                             {"Banco/Documento", {ReceiptKey::Bank, ReceiptKey::Document}},
                             {"Documento/Data", {ReceiptKey::Document, ReceiptKey::Date}},
                             {"Data", {ReceiptKey::Date}},
                             {"Documento", {ReceiptKey::Document}}};

// Where each printed amount ends: under the last letter of its heading.
QList<int> amountEnds()
{
    // Computed once, on the first call, and shared by rows, subtotals and the grand total so that
    // they line up.
    static const QList<int> ends = [] {
        QList<int> e;
        const QString h = QString(kKeyWidth, u' ') + kAmountHeading;
        qsizetype from = 0;
        for (const char* label : {"VALOR PAGO", "IMP. RET. NA FONTE", "DESCONTOS", "ABATIMENTOS", "ACRÉSCIMOS", "JUROS",
                                  "MULTAS"}) {
            // Decoding from UTF-8 makes the É of ACRÉSCIMOS count as one character; counted in
            // bytes, the positions from there on would be off.
            const QString l = QString::fromUtf8(label);
            // Searching resumes behind the previous label, so the labels must be listed in heading
            // order and spelled as in kAmountHeading. VALOR PAGO is found at 22 + 8 = 30 and is 10
            // long, so from becomes 40 and the amount ends at column 39; IMP. RET. NA FONTE is
            // found at 41, is 18 long and ends at 58.
            from = h.indexOf(l, from) + l.size();
            e << int(from) - 1;
        }
        return e;
    }();
    return ends;
}

RangePair pair(const QString& stem, const QString& caption, int width, const QString& message, const QString& lowerHint,
               const QString& upperHint, const QString& printLabel)
{
    return RangePair::standard(stem, caption, width, message, lowerHint, upperHint, printLabel);
}

// Describes the form for both sides, which differ in texts and in the instalment table but not in
// structure. The range stems, check group name and option name set here are the keys by which
// statement and the print methods read the values back, so a rename has to be made in both places.
ScreenDefinition receiptsDefinition(const LedgerSide& side)
{
    const bool rec = side.isReceivable();
    ScreenDefinition d;
    d.formName = rec ? QStringLiteral("frmConRecDcr") : QStringLiteral("frmConPagDcp");
    d.title = rec ? QStringLiteral("Resumo de Recebimentos por Banco") : QStringLiteral("Resumo de Pagamentos por Banco");
    d.reportTitle = rec ? QStringLiteral("RESUMO DE RECEBIMENTOS POR BANCO EM ") : QStringLiteral("RESUMO DE PAGAMENTOS POR BANCO EM ");
    QStringList captions, optionHints;
    for (const Option& o : kOptions) {
        captions << QString::fromUtf8(o.caption);
        optionHints << QStringLiteral("Resumo por ") + QString::fromUtf8(o.caption) + u'.';
    }
    // Option 1, Banco/Data, is preselected, and the group's own hint is therefore the second one.
    OptionGroup summary{kOption, QStringLiteral("Resumo"), captions, 1, optionHints.value(1), {}};
    summary.optionHints = optionHints;
    d.options = {summary};
    // Boxes 0 to 3 are read by index in statement and printTitle, so their order is fixed. One
    // tick among the four is enough: ticking only Ativas is accepted and leaves internal and
    // external accounts unrestricted.
    CheckGroup attributes{kAttributes, QStringLiteral("Conta Corrente"),
                          {QStringLiteral("Ativas"), QStringLiteral("Inativas"), QStringLiteral("Internas"), QStringLiteral("Externas")},
                          {true, true, true, true}, QStringLiteral("Selecione o atributo da Conta."), {},
                          CheckGroup::Pick::AtLeastOne};
    attributes.refusedMessage = QStringLiteral("Pelo menos um atributo deverá ser escolhido");
    d.checks = {attributes};
    PeriodParam period;
    // The settlement date column is called Recebimento in the instalment table on both sides,
    // payables included. It is the same column that statement filters, groups and converts by.
    period.bases = {DateBasis{QStringLiteral("Registro"), side.instalmentTable + QStringLiteral(".Recebimento"), {},
                              QStringLiteral("REGISTRO"), {}}};
    period.frameCaption = QStringLiteral("Registro");
    period.required = true;
    period.lowerHint = QStringLiteral("Data de registro inicial. F2 - Consulta Calendário.");
    period.upperHint = QStringLiteral("Data de registro final. F2 - Consulta Calendário.");
    d.period = period;
    const QString settle = rec ? QStringLiteral("Recebimento") : QStringLiteral("pagamento");
    RangePair company = ranges::groupCompany(QStringLiteral("Código Empresa inicial deve ser menor ou igual a final."));
    company.lowerHint = QStringLiteral("Informe o Código da Empresa Inicial. F2 - Consulta Empresas.");
    company.upperHint = QStringLiteral("Informe o Código da Empresa Final. F2 - Consulta Empresas.");
    company.printLabel = QStringLiteral("EMPRESA DE: ");
    RangePair unit = ranges::unit(QStringLiteral("Unidade inicial deve ser menor ou igual a final."));
    unit.lowerHint = QStringLiteral("Informe o Código da Unidade Inicial. F2 - Consulta Unidades.");
    unit.upperHint = QStringLiteral("Informe o Código da Unidade Final. F2 - Consulta Unidades.");
    unit.printLabel = QStringLiteral("UNIDADE DE: ");
    const RangePair document = pair(
        QStringLiteral("DoctoRecebimento"), rec ? QStringLiteral("Docto. Recebto") : QStringLiteral("Doc.Pagamento"), 10,
        QStringLiteral("Tipo de Documento inicial deve ser menor ou igual ao final."),
        rec ? QStringLiteral("Informe o Documento inicial de Recebimento. F2 - Consulta Documentos.")
            : QStringLiteral("Informe o Documento inicial de pagamento. F2 - Consulta Documentos."),
        rec ? QStringLiteral("Informe o Documento final de Recebimento . F2 - Consulta Documentos.")
            : QStringLiteral("Informe o Documento final de pagamento. F2 - Consulta Documentos."),
        QStringLiteral("DOCUMENTO DE: "));
    const QString numberHint = rec ? QStringLiteral("Informe o Número do Documento") : QStringLiteral("Informe o Número do Documento.");
    const RangePair number = pair(QStringLiteral("NumeroRecebimento"), QStringLiteral("Número"), 10,
                                  QStringLiteral("Número de ") + settle.toLower()
                                      + QStringLiteral(" inicial deve ser menor ou igual ao final."),
                                  numberHint, numberHint, QStringLiteral("NÚMERO   DE: "));
    // Bank, agency and account carry no message of their own because checkOrder tests them
    // together in one composite step with a single message.
    RangePair bank = pair(QStringLiteral("BancoRecebimento"), QStringLiteral("Banco"), 3, {},
                          QStringLiteral("Informe o Número do Banco. F2 - Consulta Bancos."),
                          QStringLiteral("Informe o Número do Banco. F2 - Consulta Bancos."), QStringLiteral("BANCO   DE: "));
    bank.zeroFill = true;
    // The stem is written with ê while the database column AgenciaRecebimento is not. statement
    // asks for the bounds with the accented spelling, so the two must stay identical.
    const RangePair agency = pair(QStringLiteral("AgênciaRecebimento"), QStringLiteral("Agência"), 10, {},
                                  QStringLiteral("Informe o Número da Agência. F2 - Consulta Agências."),
                                  QStringLiteral("Informe o Número da Agência. F2 - Consulta Agências."),
                                  QStringLiteral("AGÊNCIA DE: "));
    const RangePair account = pair(QStringLiteral("ContaRecebimento"), QStringLiteral("Conta"), 12, {},
                                   QStringLiteral("Informe o Número da Conta. F2 - Consulta Contas."),
                                   QStringLiteral("Informe o Número da Conta. F2 - Consulta Contas."),
                                   QStringLiteral("CONTA     DE: "));
    // parameterLines prints the ranges in this order.
    d.ranges = {company, unit, document, number, bank, agency, account};
    d.currency = CurrencyParam{};
    // printTitle already puts the currency code into the report title.
    d.currency->printLabel.clear();
    d.checkOrder = {CheckStep::period(),
                    CheckStep::range(company.stem),
                    CheckStep::range(unit.stem),
                    CheckStep::range(document.stem),
                    CheckStep::range(number.stem),
                    CheckStep::composite({bank.stem, agency.stem, account.stem},
                                         QStringLiteral("Banco/Agência/Conta inicial deve ser menor ou igual a final.")),
                    CheckStep::currency()};
    const QString docCaption = rec ? QStringLiteral("Selecione um Documento (Recebimento)")
                                   : QStringLiteral("Selecione um Documento (Pagamento)");
    // The caption is captured by value because the function outlives this call. Company code and
    // dialect are read from the session when the lookup is opened, not when the form is defined,
    // so the list follows the company current at that moment.
    d.codeLookup = [docCaption](const QString& key, const ScreenParams&) -> std::optional<CodeLookup> {
        // Matching on the beginning of the key accepts whatever follows the stem, which lets one
        // lookup serve both ends of the document range. The comparison is case-sensitive, and
        // other keys get no lookup from here.
        if (!key.startsWith(QStringLiteral("TXTDOCTORECEBIMENTO")))
            return std::nullopt;
        return CodeLookup{docCaption, QStringLiteral("SELECT Codigo AS Codigo, Nome AS Nome FROM DOCUMENTO WHERE CodigoEmp = ")
                                          + session().dialect().sqlText(padCode(session().CompanyCode, 2))
                                          + QStringLiteral(" ORDER BY Codigo")};
    };
    // The positions 0 to 6 are the total indexes that columnTable assigns to its amount columns,
    // and printTotals places the sums under the headings in the same order. A new amount has to be
    // added in all of these places and in kAmountHeading.
    d.totals = {TotalDef{QStringLiteral("txtValorRec"), rec ? QStringLiteral("Valor Rec.") : QStringLiteral("Valor Pag."), 0},
                TotalDef{QStringLiteral("txtImpostos"), QStringLiteral("Imp. Ret. na Fonte"), 0},
                TotalDef{QStringLiteral("txtDesconto"), QStringLiteral("Desconto"), 0},
                TotalDef{QStringLiteral("txtAbatimento"), QStringLiteral("Abatimento"), 0},
                TotalDef{QStringLiteral("txtAcrescimo"), QStringLiteral("Acréscimo"), 0},
                TotalDef{QStringLiteral("txtJuros"), QStringLiteral("Juros"), 0},
                TotalDef{QStringLiteral("txtMulta"), QStringLiteral("Multa"), 0}};
    d.totalsGrid = true;
    d.totalsGridCaption = QStringLiteral("Total Geral");
    d.totalsInGridOnly = true;
    // An empty result still has one row, which the grid model counts as a total row; printBody
    // recognises it by the data row count being zero.
    d.noMovementRow = true;
    d.gridCaption = rec ? QStringLiteral("Recebimentos") : QStringLiteral("Pagamentos");
    d.gridHint = d.gridHintUnsorted = QStringLiteral("Consultando conforme parâmetros solicitados. F2-Copia seleção");
    return d;
}

// Gives the instalment column behind a key. Date leaves the switch and uses the final return,
// which also gives the function a value on every path.
QString keyExpression(const LedgerSide& side, ReceiptKey key)
{
    const QString I = side.instalmentTable;
    switch (key) {
    case ReceiptKey::Bank: return I + QStringLiteral(".BancoRecebimento");
    case ReceiptKey::Document: return I + QStringLiteral(".DoctoRecebimento");
    case ReceiptKey::Date: break;
    }
    return I + QStringLiteral(".Recebimento");
}

} // namespace

// The base class is constructed before m_side, so the definition has to fetch its LedgerSide from
// the kind and cannot use the member.
ReceiptsByBankScreen::ReceiptsByBankScreen(LedgerKind kind)
    : QueryScreen(receiptsDefinition(LedgerSide::of(kind))), m_side(LedgerSide::of(kind))
{
}

// Single source of the keys for the query, the grid and the print. An option that is negative or
// past the end of kOptions falls back to entry 1, Banco/Data, so the result is never empty.
QList<ReceiptKey> ReceiptsByBankScreen::keysOf(const ScreenParams& params)
{
    const int i = params.option(kOption);
    return kOptions.value(i >= 0 && i < kOptions.size() ? i : 1).keys;
}

ColumnTable ReceiptsByBankScreen::columnTable(const QueryContext& c) const
{
    const QList<ReceiptKey> keys = keysOf(c.params);
    const bool rec = m_side.isReceivable();
    using C = ScreenColumn;
    ColumnTable t;
    // Rows arrive in their own currency and are converted at the date in DataConversao. That is
    // why statement keeps currency and settlement date apart even when neither is a key.
    t.currencyField = QStringLiteral("Moeda");
    t.conversion = ConversionDate::RowDate;
    t.conversionField = QStringLiteral("DataConversao");
    // Fields are numbered by position, not by meaning: for Documento/Data xParam1 is the document
    // and xParam2 the date, while for Banco/Data they are bank and date. statement numbers its
    // columns the same way.
    for (int i = 0; i < keys.size(); ++i) {
        const QString field = QStringLiteral("xParam") + QString::number(i + 1);
        switch (keys[i]) {
        case ReceiptKey::Bank: t.add(C::text(field, QStringLiteral("Banco"))); break;
        case ReceiptKey::Document: t.add(C::text(field, QStringLiteral("Documento"))); break;
        case ReceiptKey::Date:
            t.add(C::date(field, rec ? QStringLiteral("Recebimento") : QStringLiteral("Pagamento")));
            break;
        }
        // Grouping by the keys alone brings together the finer rows of the query. With the option
        // Documento, one document settled on two dates comes back as two rows that share xParam1.
        t.groupBy << field;
    }
    const QStringList fields{QStringLiteral("ValorRec"),  QStringLiteral("ValorImpostos"), QStringLiteral("ValorDesc"),
                             QStringLiteral("ValorAbat"), QStringLiteral("ValorAcres"),    QStringLiteral("ValorJur"),
                             QStringLiteral("ValorMul")};
    const QStringList titles{rec ? QStringLiteral("Valor Rec.") : QStringLiteral("Valor Pag."), QStringLiteral("Imp. Ret. na Fonte"),
                             QStringLiteral("Desconto"), QStringLiteral("Abatimento"), QStringLiteral("Acréscimo"),
                             QStringLiteral("Juros"), QStringLiteral("Multa")};
    // The amounts are added after the keys because amountsLine finds them as the last seven
    // columns. The third argument links each column to the entry of the same index in the
    // definition's totals.
    for (int i = 0; i < fields.size(); ++i)
        t.add(C::amount(fields[i], titles[i], i).masked(kMask));
    // A subtotal row when the first key changes, with three keys also the second.
    if (keys.size() >= 2)
        t.levels << SubtotalLevel{QStringLiteral("xParam1"), QStringLiteral("Total em ")};
    if (keys.size() == 3)
        t.levels << SubtotalLevel{QStringLiteral("xParam2"), QStringLiteral("Total em ")};
    return t;
}

// Builds one SELECT over document, instalment and company scope. Its rows are finer than the
// grid's: besides the chosen bank and document they are always split by settlement date and
// currency, as the conversion needs both.
QString ReceiptsByBankScreen::statement(const QueryContext& c) const
{
    const LedgerSide& L = m_side;
    const QString I = L.instalmentTable, D = L.documentTable;
    // Company, unit and permission of the document (receivables) or of the instalment (payables).
    const QString owner = L.isReceivable() ? D : I;
    const LedgerRules rules(L, c.dialect);
    const QList<ReceiptKey> keys = keysOf(c.params);
    QStringList select;
    // Three key columns are always selected, with a blank literal for those not in use, so
    // ValorRec stays the fourth column and the ordinals in ORDER BY keep their meaning. The option
    // Data gives the date as xParam1 and ' ' as xParam2 and xParam3.
    for (int i = 0; i < 3; ++i)
        select << (i < keys.size() ? keyExpression(L, keys[i]) : QStringLiteral("' '")) + QStringLiteral(" AS xParam")
                      + QString::number(i + 1);
    // The side must have at least one tax column; with an empty list the ValorImpostos expression
    // would become sum() without an argument, which is not valid SQL.
    QStringList taxes;
    for (const QString& t : L.taxColumns)
        taxes << I + u'.' + t;
    // The settled amount is worked out from its parts: value plus fine, interest and additions,
    // less discount, taxes and rebates. With 100 of value, 2 of fine, 1 of interest, 5 of
    // discount, 3 of taxes, 4 in ValorOutroD and 6 in ValorOutroC the result is 100 + 2 + 1 - 5 -
    // 3 - 4 + 6 = 97.
    QString net = I + QStringLiteral(".Valor + ") + I + QStringLiteral(".ValorMulta + ") + I + QStringLiteral(".ValorJuros - ") + I
        + QStringLiteral(".ValorDesconto");
    for (const QString& t : taxes)
        net += QStringLiteral(" - ") + t;
    net += QStringLiteral(" - ") + I + QStringLiteral(".ValorOutroD + ") + I + QStringLiteral(".ValorOutroC");
    select << QStringLiteral("sum(") + net + QStringLiteral(") AS ValorRec")
           << QStringLiteral("sum(") + taxes.join(QStringLiteral(" + ")) + QStringLiteral(") AS ValorImpostos")
           << QStringLiteral("sum(") + I + QStringLiteral(".ValorDesconto) AS ValorDesc")
           << QStringLiteral("sum(") + I + QStringLiteral(".ValorOutroD) AS ValorAbat")
           << QStringLiteral("sum(") + I + QStringLiteral(".ValorOutroC) AS ValorAcres")
           << QStringLiteral("sum(") + I + QStringLiteral(".ValorJuros) AS ValorJur")
           << QStringLiteral("sum(") + I + QStringLiteral(".ValorMulta) AS ValorMul")
           << D + QStringLiteral(".MOEDA AS Moeda")
           // Each sum is converted at its own settlement date.
           << I + QStringLiteral(".Recebimento AS DataConversao");

    const bool active = c.params.checked(kAttributes, 0), inactive = c.params.checked(kAttributes, 1);
    const bool internal = c.params.checked(kAttributes, 2), external = c.params.checked(kAttributes, 3);
    // These conditions go inside the EXISTS below and tie CONTA to the instalment by company,
    // bank, agency and account. Being a test and not a join, it cannot multiply instalments and
    // inflate the sums. An instalment without a matching account is left out even with all four
    // boxes ticked.
    QStringList account{QStringLiteral("CODIGOEMP = ") + I + QStringLiteral(".CODIGOEMP"),
                        QStringLiteral("CODIGOBANCO = ") + I + QStringLiteral(".BANCORECEBIMENTO"),
                        QStringLiteral("CODIGOAGENCIA = ") + I + QStringLiteral(".AGENCIARECEBIMENTO"),
                        QStringLiteral("CODIGO = ") + I + QStringLiteral(".CONTARECEBIMENTO")};
    // A pair of boxes restricts only when exactly one of the two is ticked. Both ticked or both
    // empty means no condition, so Ativas with Internas and Externas gives active accounts of
    // either kind.
    if (active != inactive)
        account << (active ? QStringLiteral("CONTA.INATIVA = '0'") : QStringLiteral("CONTA.INATIVA = '1'"));
    if (internal != external)
        account << (internal ? QStringLiteral("CONTA.INTERNA = '1'") : QStringLiteral("CONTA.INTERNA = '0'"));

    const CompanyScope scope(c.dialect, session().UserId, session().CompanyCode, ScopeMode::Group);
    // The FROM list is separated by commas only, so the join between document and instalment has
    // to come from these conditions; without documentJoin every document would be paired with
    // every instalment.
    const QStringList where{
        c.range(QStringLiteral("Empresa"), owner + QStringLiteral(".CodigoEmp")),
        c.range(QStringLiteral("Unidade"), owner + QStringLiteral(".CodigoUnidade")),
        rules.documentValid(),
        scope.condition(owner + QStringLiteral(".CodigoEmp")),
        rules.documentJoin(),
        c.range(QStringLiteral("DoctoRecebimento"), I + QStringLiteral(".DoctoRecebimento")),
        c.range(QStringLiteral("NumeroRecebimento"), I + QStringLiteral(".NumeroRecebimento")),
        c.period(I + QStringLiteral(".Recebimento")),
        rules.settled(),
        rules.notSettledByCancellation(),
        RangeCondition::bank(I + QStringLiteral(".BancoRecebimento"), I + QStringLiteral(".AgenciaRecebimento"),
                             I + QStringLiteral(".ContaRecebimento"),
                             {c.lower(QStringLiteral("BancoRecebimento")), c.lower(QStringLiteral("AgênciaRecebimento")),
                              c.lower(QStringLiteral("ContaRecebimento"))},
                             {c.upper(QStringLiteral("BancoRecebimento")), c.upper(QStringLiteral("AgênciaRecebimento")),
                              c.upper(QStringLiteral("ContaRecebimento"))})
            .sql(c.dialect),
        QStringLiteral("EXISTS (SELECT 1 FROM CONTA WHERE ") + account.join(QStringLiteral(" AND ")) + u')'};

    const bool bank = keys.contains(ReceiptKey::Bank), document = keys.contains(ReceiptKey::Document);
    QStringList group;
    if (bank)
        group << I + QStringLiteral(".BancoRecebimento");
    if (document)
        group << I + QStringLiteral(".DoctoRecebimento");
    // Both columns are selected outside a sum, so they must be grouped by whichever option is
    // chosen. For this reason the date key needs no test of its own, unlike bank and document.
    group << I + QStringLiteral(".Recebimento") << D + QStringLiteral(".MOEDA");
    // The numbers are positions in the SELECT list. Sorting by the keys first keeps equal keys
    // together, which the subtotals and the bank lines in printBody depend on. With three keys,
    // position 4 is ValorRec and orders rows that differ only in currency; with fewer, the last
    // position is a blank literal.
    const QString order = keys.size() == 3   ? QStringLiteral(" ORDER BY  1, 2, 3, 4")
                          : keys.size() == 2 ? QStringLiteral(" ORDER BY  1, 2, 3")
                                             : QStringLiteral(" ORDER BY  1, 2");
    return QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + D + QStringLiteral(", ") + I
        + QStringLiteral(", ") + CompanyScope::fromItem() + QStringLiteral(" WHERE ") + andJoin(where)
        + QStringLiteral(" GROUP BY ") + group.join(QStringLiteral(", ")) + order;
}

QString ReceiptsByBankScreen::printTitle(const ScreenParams& p) const
{
    // Same order as kOptions. Each entry starts with a space because the text before it ends in
    // RESUMO POR.
    static const QStringList words{QStringLiteral(" BANCO/DOCUMENTO/DATA"), QStringLiteral(" BANCO/DATA"),
                                   QStringLiteral(" BANCO/DOCUMENTO"),      QStringLiteral(" DOCUMENTO/DATA"),
                                   QStringLiteral(" DATA"),                 QStringLiteral(" DOCUMENTO")};
    static const QStringList attributes{QStringLiteral("ATIVAS "), QStringLiteral("INATIVAS "), QStringLiteral("INTERNAS "),
                                        QStringLiteral("EXTERNAS")};
    const int option = qBound(0, p.option(kOption) < 0 ? 1 : p.option(kOption), int(words.size()) - 1);
    QString title = definition().reportTitle + p.code(QStringLiteral("txtMoeda")) + QStringLiteral(" RESUMO POR")
        + words[option] + QStringLiteral(" - CONTAS: ");
    // Ticked boxes are listed one after another: Ativas and Externas give "CONTAS: ATIVAS
    // EXTERNAS". The words carry their own trailing space, except the last.
    for (int i = 0; i < attributes.size(); ++i)
        if (p.checked(kAttributes, i))
            title += attributes[i];
    return title;
}

QStringList ReceiptsByBankScreen::parameterLines(const ScreenParams& p) const
{
    const ScreenDefinition& d = definition();
    QStringList lines{QStringLiteral("REGISTRO DE: ") + FormatDate(p.date(QStringLiteral("txtInicial")), QStringLiteral("DD/MM/YYYY"))
                      + QStringLiteral(" ATÉ ") + FormatDate(p.date(QStringLiteral("txtFinal")), QStringLiteral("DD/MM/YYYY"))};
    // Each range gets a line whether or not the user filled it in, with the bounds supplied by
    // RangeLower and RangeUpper.
    for (const RangePair& r : d.ranges)
        lines << r.printLabel + RangeLower(d, p, r.stem) + QStringLiteral(" ATÉ ") + RangeUpper(d, p, r.stem);
    return lines;
}

QStringList ReceiptsByBankScreen::columnHeadings(const ScreenParams& p) const
{
    const QList<ReceiptKey> keys = keysOf(p);
    const bool document = keys.contains(ReceiptKey::Document), date = keys.contains(ReceiptKey::Date);
    // The bank has no column here because printBody prints it on a line of its own. Each variant
    // is padded to the 22 characters of kKeyWidth, and DATA starts at 11 when it follows
    // DOCUMENTO, matching the step used in printBody.
    const QString part = document && date ? QStringLiteral("DOCUMENTO  DATA       ")
                         : document       ? QStringLiteral("DOCUMENTO             ")
                                          : QStringLiteral("DATA                  ");
    return {part + kAmountHeading};
}

// Adds the seven amounts of a grid row to a line that already holds its keys or the word Total, so
// data rows and subtotals share the same columns.
PrintLine ReceiptsByBankScreen::amountsLine(int row, PrintLine line) const
{
    const GridModel& m = model();
    const QList<int> ends = amountEnds();
    // Counting back from the last column makes this independent of the number of keys: Banco/Data
    // has 2 + 7 = 9 columns and starts at 2, three keys give 10 and start at 3. No column may be
    // added after the amounts in columnTable.
    const int first = m.columnCount() - 7;
    for (int i = 0; i < 7 && i < ends.size(); ++i)
        line.right(ends[i], PrintedAmount(m, row, first + i));
    return line;
}

// Prints the grid from top to bottom and returns false as soon as a stop is requested, leaving the
// remaining rows unprinted.
bool ReceiptsByBankScreen::printBody(PrintContext& context)
{
    const ScreenParams& p = context.params();
    const QList<ReceiptKey> keys = keysOf(p);
    const bool byBank = keys.value(0) == ReceiptKey::Bank;
    const GridModel& m = model();
    QString bank;
    bool first = true;
    for (int row = 0; row < m.rowCount(); ++row) {
        if (context.stopRequested())
            return false;
        if (m.isTotalRow(row)) {
            // A subtotal, or the "Sem movimento " row of an empty result.
            context.line(m.dataRowCount() > 0 ? amountsLine(row, PrintLine(QStringLiteral("Total")))
                                               : PrintLine(m.cellText(row, 0)));
            continue;
        }
        // The flag first is needed when the opening row has a blank bank: it would equal the still
        // empty variable and get no bank line. Total rows are passed over before this test, so a
        // document subtotal within a bank does not repeat the line.
        if (byBank && (first || m.cellText(row, 0) != bank)) {
            bank = m.cellText(row, 0);
            // The bank's name in whichever company has it.
            context.line(QStringLiteral("BANCO: ") + bank + QStringLiteral(" - ")
                         + const_cast<DescriptionCache&>(m_banks).bankInfo(bank, QStringLiteral("SEM EMPRESA")));
        }
        first = false;
        PrintLine line;
        int at = 0;
        // With a bank in front, the keys start at the second column. Banco/Documento/Data prints
        // the document at 0 and the date at 11, which fills the 22 characters before the amounts.
        for (int k = byBank ? 1 : 0; k < keys.size(); ++k) {
            line.at(at, m.cellText(row, k));
            at += 11;
        }
        context.line(amountsLine(row, line));
    }
    return true;
}

void ReceiptsByBankScreen::printTotals(PrintContext& context)
{
    PrintLine line(QStringLiteral("TOTAL GERAL"));
    const QList<int> ends = amountEnds();
    // The sums come in the order of the definition's totals, the same as the headings. The extra
    // bounds in the loop leave amounts blank when fewer sums are available.
    const QList<double> sums = totals();
    for (int i = 0; i < 7 && i < ends.size() && i < sums.size(); ++i)
        line.right(ends[i], FormatNumber(sums[i], kPrintMask));
    context.line(line);
}

} // namespace fin
