/*
 * Builds the fixed description of each receivables and payables position screen and turns one into
 * the ScreenDefinition that the screen runs on. A variant starts as a copy of the plain receivable
 * or payable side and overrides the fields that differ; the finished sides live in function-local
 * statics and are handed out by reference. PositionDefinition then reads the side's flags and
 * assembles ranges, options, boxes and check order in sequence, so a later block replaces the
 * lists an earlier one set. The helpers in the position namespace read the same options back as
 * clamped indices and turn them into columns, SQL conditions and print lines. Both halves rely on
 * list positions, so box, option and label order must stay in step between them.
 */
#include "queries/positions/PositionSide.h"

#include "pickers/LookupCatalogue.h"
#include "queries/LedgerKit.h"
#include "queries/positions/PositionParams.h"
#include "services/SessionParams.h"
#include "db/Database.h"
#include "db/Schema.h"
#include "queries/RowFill.h"

#include <QRegularExpression>

namespace fin {

namespace position {

// The result is used as an index, so a value outside Due to Arrival falls back to Due instead of
// reaching past the date bases.
int basisIndex(const ScreenParams& p)
{
    const int i = p.option(QStringLiteral("optData"));
    return i >= Due && i <= Arrival ? i : Due;
}

// Same fallback as basisIndex with a wider upper limit: the by-user panel lists eight date bases,
// and clamping at Arrival would turn its later ones into Due.
int userBasisIndex(const ScreenParams& p)
{
    const int i = p.option(QStringLiteral("optData"));
    return i >= Due && i <= RolePaid ? i : Due;
}

// Anything but 0 or 1 gives the side's default. Panels without the bank option group depend on it:
// the payables by status and both by-document sides set bankDefault to 1, which selects the
// settlement's bank columns.
int bankOption(const PositionSide& side, const ScreenParams& p)
{
    const int i = p.option(kBankData);
    return i == 0 || i == 1 ? i : side.bankDefault;
}

// The order is bank, agency, account. Option 0 gives the Cobranca columns and any other value the
// Recebimento ones, so pass a value already clamped by bankOption. Both ledgers share the column
// names; only the table prefix differs, as in PARCELAP.BancoRecebimento.
QStringList bankColumns(const LedgerSide& ledger, int option)
{
    const QString t = ledger.instalmentTable + u'.';
    if (option == 0)
        return {t + QStringLiteral("BancoCobranca"), t + QStringLiteral("AgenciaCobranca"), t + QStringLiteral("ContaCobranca")};
    return {t + QStringLiteral("BancoRecebimento"), t + QStringLiteral("AgenciaRecebimento"),
            t + QStringLiteral("ContaRecebimento")};
}

// 0 is the issue document, 1 the settling document and 2 the reference document. Other values
// count as 0, the choice the panels preselect.
int documentOption(const ScreenParams& p)
{
    const int i = p.option(kDocumentOption);
    return i >= 0 && i <= 2 ? i : 0;
}

// Pairs the document type column with its number column, followed by their widths. Options 0 and 1
// read the instalment table, while the reference pair belongs to the document table, so a
// statement using option 2 needs that table joined. The type widths by option (10 for 0, 10 for 1,
// 20 for 2) repeat variantWidths in documentRange; change them together.
DocumentColumns documentColumns(const LedgerSide& ledger, int option)
{
    const QString I = ledger.instalmentTable + u'.', D = ledger.documentTable + u'.';
    if (option == 1)
        return {I + QStringLiteral("DoctoRecebimento"), I + QStringLiteral("NumeroRecebimento"), 10, 10};
    if (option == 2)
        return {D + QStringLiteral("DocRef"), D + QStringLiteral("NumRef"), 20, 8};
    return {I + QStringLiteral("CodigoDocumento"), I + QStringLiteral("Numero"), 10, 8};
}

// One pair of fields serves three kinds of document: its caption, width and upper default follow
// the kDocumentOption choice, so the panel needs no separate range for each kind.
RangePair documentRange(const QString& settlingOption, const QString& message)
{
    RangePair r = ranges::documentType(message);
    // The pair starts out with the caption of variant 0, which is also the preselected option.
    r.caption = QStringLiteral("Doc.Emissão");
    r.followsOption = kDocumentOption;
    // The position in this list is the option's index, in the order documentColumns uses. Swapping
    // two entries would show one document's caption while the query filters on another's column.
    // The hints are copied here, so later changes to the pair's own hints do not reach the
    // variants.
    r.variants = {{QStringLiteral("Doc.Emissão"), r.lowerHint, r.upperHint},
                  {QStringLiteral("Doc.") + settlingOption, r.lowerHint, r.upperHint},
                  {QStringLiteral("Doc.Referência"), r.lowerHint, r.upperHint}};
    // The reference document has 20 characters (DocRef).
    r.variantWidths = {10, 10, 20};
    // Each variant has an upper default of its own width, in the same order as variantWidths.
    r.variantUpperDefaults = {OpenRangeDefaults(10), OpenRangeDefaults(10), OpenRangeDefaults(20)};
    return r;
}

RangePair numberRange(const QString& message)
{
    return ranges::documentNumber(message);
}

// Receivables have a single box, which is passed to the ledger rules. For payables the boxes
// become up to three alternatives: the ticked status codes, the last status with its blank and
// unknown cases, and the cancelled instalments. A row matches when one of them holds.
QString statusCondition(const LedgerRules& rules, const ScreenParams& p)
{
    const LedgerSide& L = rules.side();
    const Dialect& d = rules.dialect();
    if (L.isReceivable())
        return rules.cancelled(p.checked(kStatus));
    const QList<PayableStatus>& statuses = payableStatuses();
    // The last status stays out of the ticked list because it has a condition of its own, but its
    // code does go into the full list that the NOT IN below uses.
    QStringList ticked, all;
    for (qsizetype i = 0; i < statuses.size(); ++i) {
        all << d.sqlText(statuses[i].code);
        // Box i stands for status i because PositionDefinition builds the captions from the same
        // payableStatuses list in the same order.
        if (i < statuses.size() - 1 && p.checked(kStatus, int(i)))
            ticked << d.sqlText(statuses[i].code);
    }
    const QString status = rules.doc(QStringLiteral("Status"));
    QStringList any;
    if (!ticked.isEmpty())
        any << status + QStringLiteral(" IN (") + ticked.join(u',') + u')';
    // The last status box also gathers documents whose status is blank, null or not in the list.
    // NULL needs its own test, since NOT IN yields unknown for it and the row would drop out. The
    // two-space code is compared explicitly, so blank documents match even when that code is in
    // the list.
    if (p.checked(kStatus, int(statuses.size()) - 1))
        any << u'(' + status + QStringLiteral(" = ") + d.sqlText(QStringLiteral("  ")) + QStringLiteral(" OR ") + status
                   + QStringLiteral(" IS NULL OR ") + status + QStringLiteral(" NOT IN (") + all.join(u',') + QStringLiteral("))");
    // One past the statuses sits the cancelled instalments box: with n statuses, boxes 0 to n-1
    // are statuses and box n is this one. It tests the instalment's settling document code and not
    // the document's status, so it can add rows whose status box is unticked.
    if (p.checked(kStatus, int(statuses.size())))
        any << rules.inst(QStringLiteral("DoctoRecebimento")) + QStringLiteral(" = ") + d.sqlText(L.cancelledInstalmentCode);
    // With no box ticked the result is an empty string, meaning no status condition. A caller has
    // to leave it out instead of joining it behind an AND.
    if (any.isEmpty())
        return {};
    // Several alternatives are wrapped in brackets so that the ORs hold together when the caller
    // joins the result with AND. A single one needs no extra pair.
    return any.size() == 1 ? any.front() : u'(' + any.join(QStringLiteral(" OR ")) + u')';
}

// Matches companies by the first eight digits of the CNPJ, the part that all branches of one
// company share. The column keeps the number behind a leading zero, so 12345678000195 becomes LIKE
// '012345678%'. The second test keeps out rows holding fifteen zeros, which a CNPJ beginning with
// eight zeros would otherwise match. Expects at least eight digits in the argument.
QString cnpjGroupCondition(const Dialect& d, const QString& cnpj)
{
    return QStringLiteral("SUPAEMPR.AEMPR_CGC LIKE ") + d.sqlText(u'0' + cnpj.left(8) + u'%')
        + QStringLiteral(" AND SUPAEMPR.AEMPR_CGC <> ") + d.sqlText(QStringLiteral("000000000000000"));
}

// Returns the message to show, or an empty string when the CNPJ can be used. It queries the
// database, so the panel runs it as the last check, after the cheap ones have passed.
QString checkCnpjGroup(const ScreenParams& p)
{
    const QString cnpj = p.code(kCnpj);
    // Static, so the pattern is compiled once. Requiring digits only also means that no LIKE
    // wildcard can get from the field into the group condition.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{14}$"));
    if (!digits.match(cnpj).hasMatch())
        return QStringLiteral("CNPJ inválido, verifique");
    const Dialect d = session().dialect();
    // Counts partners of the group that have at least one receivable document in the session's
    // company. EXISTS keeps a partner with many documents from being counted once per document.
    // The company code is padded to two characters before it is compared with CodigoEmp.
    Recordset rs = session().db().query(
        QStringLiteral("SELECT COUNT(*) AS NUM FROM SUPAEMPR WHERE ") + cnpjGroupCondition(d, cnpj)
        + QStringLiteral(" AND EXISTS (SELECT 1 FROM DOCUMENTOR WHERE DOCUMENTOR.TIPOEMPRESA = SUPAEMPR.AEMPR_TIPO AND "
                         "DOCUMENTOR.CODIGOEMPRESA = SUPAEMPR.AEMPR_CODIGO AND DOCUMENTOR.CodigoEmp = ")
        + d.sqlText(padCode(session().CompanyCode, 2)) + u')');
    if (!rs.next() || rs.number(QStringLiteral("NUM")) <= 0)
        return QStringLiteral("Não existem registro no Contas a Receber para o CNPJ informado, verifique");
    return {};
}

// The caller unpacks the result by position as unit, type, code, so the order here is part of the
// contract. The argument is the upper partner type, which PositionDefinition takes from the ledger
// side.
UnitAndPartner unitAndPartnerRanges(const QString& upperType)
{
    return {ranges::unit(QStringLiteral("Unidade inicial deve ser menor ou igual a final.")),
            ranges::partnerType(upperType, QStringLiteral("Tipo de Empresa inicial deve ser menor ou igual ao final.")),
            ranges::partnerCode(QStringLiteral("Código de Empresa inicial deve ser menor ou igual ao final."))};
}

// Type and code go in as one pair per end, lower pair first, so the condition can treat them as a
// combined key. The stems, accents included, have to equal those of the partner ranges in the
// definition.
QString partnerCondition(const ScreenDefinition& def, const ScreenParams& p, const QString& table, const Dialect& dialect)
{
    return RangeCondition::partner(table, RangeLower(def, p, QStringLiteral("TipoEmpresa")),
                                   RangeLower(def, p, QStringLiteral("CódigoEmpresa")),
                                   RangeUpper(def, p, QStringLiteral("TipoEmpresa")),
                                   RangeUpper(def, p, QStringLiteral("CódigoEmpresa")))
        .sql(dialect);
}

// Reads the limits through the same RangeLower and RangeUpper calls as partnerCondition, so the
// printed line shows the limits the query used. With lower C and 0001 and upper F and 9999 it adds
// "C-0001 ATÉ F-9999" to the label.
QString partnerPrintLine(const QString& label, const ScreenDefinition& def, const ScreenParams& p)
{
    return label + RangeLower(def, p, QStringLiteral("TipoEmpresa")) + u'-' + RangeLower(def, p, QStringLiteral("CódigoEmpresa"))
        + QStringLiteral(" ATÉ ") + RangeUpper(def, p, QStringLiteral("TipoEmpresa")) + u'-'
        + RangeUpper(def, p, QStringLiteral("CódigoEmpresa"));
}

// The statement must return a field named OBSERVACAO, whose position is looked up once before the
// loop. Each record becomes one printed line at the given column, and a result without records
// prints nothing.
void printObservationLines(const QString& sql, int column, PrintContext& context)
{
    Recordset rs = session().db().query(sql);
    const int text = RowFill::field(rs, QStringLiteral("OBSERVACAO"));
    while (rs.next())
        context.line(PrintLine().at(column, chopped(rs.text(text))));
}

// Removes only trailing blanks, unlike trimmed(), so an indented note keeps its leading spaces.
// For "AB  " the length goes from 4 to 2, and a text of blanks alone becomes empty.
QString chopped(QString text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == u' ')
        --n;
    text.truncate(n);
    return text;
}

} // namespace position

using namespace position;

namespace {
// Declared ahead because the variants below copy these two base sides, which are defined further
// down in the same unnamed namespace.
PositionSide makeReceivable();
PositionSide makePayable();

// Fields not set here keep the value of the base side, such as the ledger kind, bank options,
// detail net formula and date headings. A new field in the base therefore reaches the status lists
// as well.
PositionSide makeByStatus(bool payable)
{
    PositionSide s = payable ? makePayable() : makeReceivable();
    s.byStatus = true;
    s.formName = payable ? QStringLiteral("frmConPagSts") : QStringLiteral("frmConRecCan");
    s.menuId = payable ? QStringLiteral("8.1.2.20") : QStringLiteral("8.1.3.14");
    s.title = payable ? QStringLiteral("Consulta Documentos pelo Status") : QStringLiteral("Contas a Receber, Documentos Cancelados");
    s.reportTitle = payable ? QStringLiteral("CONSULTA TÍTULOS POR STATUS EM ")
                            : QStringLiteral("RELAÇÃO DE TÍTULOS CANCELADOS DO CONTAS A RECEBER ");
    // Payables use this stem too, in place of the base's "FormadePag", because PositionDefinition
    // gives them a ranges::portfolio range. positionLookup matches the field by this stem; if the
    // two disagreed, the picker would not open.
    s.portfolioStem = QStringLiteral("Carteira");
    s.portfolioTitle = payable ? QStringLiteral("F. Pag") : QStringLiteral("Carteira");
    s.settlingTitle = payable ? QStringLiteral("Doc. Pag.") : QStringLiteral("Doc. Cancelamento");
    s.settlementTitle = payable ? QStringLiteral("Pagamento") : QStringLiteral("Cancelado");
    s.bankDefault = payable ? 1 : 0;   // payables list the paying bank data, with no option
    s.authorisation = false;
    s.followUp = false;
    // The position fixes the meaning: unit, partner, application, category, bank, agency, account,
    // portfolio. PositionDefinition reads entries 0 and 2 to 7 by index for every side, so the
    // list needs all eight even where some are empty.
    s.printLabels = payable
        ? QStringList{QStringLiteral("UNIDADE DE: "), QStringLiteral("EMPRESA DE: "), QStringLiteral("APLICAÇÃO DE: "),
                      QStringLiteral("CATEGORIA DE: "), QStringLiteral("BANCO DE: "), QStringLiteral("AGÊNCIA DE: "),
                      QStringLiteral("CONTA DE: "), QStringLiteral("F.PAGAMENTO DE: ")}
        : QStringList{QStringLiteral("UNIDADE   DE:"), QStringLiteral("EMPRESA DE:"), QStringLiteral("APLICAÇÃO  DE:"),
                      QStringLiteral("CATEGORIA DE:"), QStringLiteral("BANCO      DE:"), QStringLiteral("AGÊNCIA   DE:"),
                      QStringLiteral("CONTA   DE:"), QStringLiteral("CARTEIRA   DE:")};
    return s;
}

// Exists for receivables only, which is why checkCnpjGroup can name DOCUMENTOR directly. Follow-up
// printing stays on from the base side.
PositionSide makeCnpjGroup()
{
    PositionSide s = makeReceivable();
    s.cnpjGroup = true;
    // Becomes the second choice of the document option and, behind "Doc.", the caption of the
    // matching range variant.
    s.settlingOption = QStringLiteral("Recebimento");
    s.formName = QStringLiteral("frmConRecPosG");
    s.menuId = QStringLiteral("8.1.3.28");
    s.title = QStringLiteral("Contas a Receber, Posição Geral no Grupo de CNPJ");
    s.reportTitle = QStringLiteral("POSIÇÃO GERAL DO CONTAS A RECEBER NO GRUPO DE CNPJ");
    s.stateSuffixes = {QStringLiteral(" - EM ABERTO"), QStringLiteral(" - QUITADO"), QStringLiteral(" - EM ABERTO E QUITADO")};
    s.bankSuffixes = {QStringLiteral(" - DADOS BANCÁRIOS DE COBRANÇA"), QStringLiteral(" - DADOS BANCÁRIOS DE RECEBIMENTO")};
    s.portfolioPicker = QStringLiteral("Selecione uma Carteira de Cobrança de Cobrança");
    // Entry 1 labels the CNPJ group here instead of a partner range. Application and category are
    // not on this panel; their entries stay as empty placeholders so that bank to portfolio keep
    // indices 4 to 7.
    s.printLabels = {QStringLiteral("UNIDADE  DE: "), QStringLiteral("GRUPO CNPJ: "), {}, {},
                     QStringLiteral("BANCO    DE: "), QStringLiteral("AGÊNCIA   DE: "), QStringLiteral("CONTA    DE: "),
                     QStringLiteral("CARTEIRA DE: ")};
    return s;
}

// The bank and portfolio fields inherited from the payable side remain set, but userPanel replaces
// the lists that would show them.
PositionSide makeByUser()
{
    PositionSide s = makePayable();
    s.byUser = true;
    s.formName = QStringLiteral("frmConPagPosM");
    s.menuId = QStringLiteral("8.1.2.13");
    s.title = QStringLiteral("Contas a Pagar, Posição Geral na Matrícula");
    s.reportTitle = QStringLiteral("RELAÇÃO DE TÍTULOS DO CONTAS A PAGAR POR MATRÍCULA DE ");
    s.stateSuffixes = {QStringLiteral("- EM ABERTO"), QStringLiteral("- QUITADO"), QStringLiteral("- EM ABERTO E QUITADO")};
    // The title does not carry the currency here, so the currency keeps its own printed label.
    s.currencyInTitle = false;
    s.authorisation = false;
    s.followUp = false;
    // The four empty entries stand for bank, agency, account and portfolio, which this panel does
    // not have.
    s.printLabels = {QStringLiteral("UNIDADE   DE: "), QStringLiteral("EMPRESA  DE: "), QStringLiteral("APLICAÇÃO  DE: "),
                     QStringLiteral("CATEGORIA DE: "), {}, {}, {}, {}};
    return s;
}

// Like the status variant, but the document and number ranges take the place of the bank ranges,
// so the bank, agency and account labels are empty.
PositionSide makeByDocument(bool payable)
{
    PositionSide s = payable ? makePayable() : makeReceivable();
    s.byDocument = true;
    s.formName = payable ? QStringLiteral("frmConPagPosII") : QStringLiteral("frmConRecPosII");
    s.menuId = payable ? QStringLiteral("8.1.2.3") : QStringLiteral("8.1.3.3");
    s.title = payable ? QStringLiteral("Contas a Pagar, Posição Geral por Documento")
                      : QStringLiteral("Contas a Receber, Posição Geral por Documento");
    s.reportTitle = payable ? QStringLiteral("RELAÇÃO DE TÍTULOS DO CONTAS A PAGAR POR DOCUMENTO DE")
                            : QStringLiteral("RELAÇÃO DE TÍTULOS DO CONTAS A RECEBER POR DOCUMENTO DE");
    s.stateSuffixes = {QStringLiteral(" - EM ABERTO"), QStringLiteral(" - QUITADO"), QStringLiteral(" - EM ABERTO E QUITADO")};
    // Used twice, as a choice of the document option and in the caption of the range variant, so
    // that the two always read alike.
    s.settlingOption = payable ? QStringLiteral("Pagamento") : QStringLiteral("Recebimento");
    s.documentMessage = payable ? QStringLiteral("Tipo de Documento inicial deve ser menor ou igual ao final.")
                                : QStringLiteral("Tipo de documento inicial deve ser menor ou igual ao final.");
    s.bankDefault = 1;          // the bank columns are the settlement's
    s.currencyInTitle = false;
    s.authorisation = false;
    s.followUp = false;
    // Entry 2 is the heading for the arrival date; the issue and planned headings of the payable
    // side are kept.
    if (payable)
        s.dateHeadings[2] = QStringLiteral("CHEGADA    VENCIMENTO PAGAMENTO");
    s.printLabels = {QStringLiteral("UNIDADE   DE: "), QStringLiteral("EMPRESA  DE: "), QStringLiteral("APLICAÇÃO  DE: "),
                     QStringLiteral("CATEGORIA DE: "),  {}, {}, {}, payable ? QStringLiteral("FORM.PAG DE: ")
                                                                            : QStringLiteral("CARTEIRA DE: ")};
    return s;
}
} // namespace

namespace {

// Base of the plain receivables, cancelled, CNPJ group and by-document sides. A change here
// reaches each of them unless the variant sets the field again.
PositionSide makeReceivable()
{
    PositionSide s;
    s.kind = LedgerKind::Receivable;
    s.formName = QStringLiteral("frmConRecPos");
    s.menuId = QStringLiteral("8.1.3.1");
    s.title = QStringLiteral("Contas a Receber, Posição Geral");
    s.reportTitle = QStringLiteral("RELAÇÃO DE TÍTULOS DO CONTAS A RECEBER (PARAM. DIVERSOS)");
    s.stateSuffixes = {QStringLiteral("- EM ABERTO"), QStringLiteral("- QUITADO"), QStringLiteral("- EM ABERTO E QUITADO")};
    s.bankOptions = {QStringLiteral("Cobrança"), QStringLiteral("Recebimento")};
    s.bankDefault = 0;
    s.bankSuffixes = {QStringLiteral("- DADOS BANCÁRIOS DE COBRANÇA"), QStringLiteral("- DADOS BANCÁRIOS DE RECEBIMENTO")};
    s.bankTitles = {QStringLiteral("Bnc Cob."), QStringLiteral("Bnc Rec.")};
    s.bankAliases = {QStringLiteral("BancoRec"), QStringLiteral("AgenciaRec"), QStringLiteral("ContaRec")};
    s.portfolioStem = QStringLiteral("Carteira");
    s.portfolioTitle = QStringLiteral("Carteira");
    s.portfolioPicker = QStringLiteral("Selecione uma Carteira de Cobrança de Cobrança");
    s.settlingAliases = {QStringLiteral("DocumentoRec"), QStringLiteral("NumeroRec")};
    s.settlingTitle = QStringLiteral("Documento Rec.");
    s.settlementTitle = QStringLiteral("Recebimento");
    s.followUp = true;
    // Net value of an allocation group: value plus additions less discounts. An allocation of 100
    // with 5 added and 10 discounted counts as 95. The SUM needs a grouped statement.
    s.detailNet = QStringLiteral("SUM(APLICACAOR.Valor +  APLICACAOR.ValorAcrescimo - APLICACAOR.ValorDesconto )");
    s.printLabels = {QStringLiteral("UNIDADE   DE: "), QStringLiteral("EMPRESA  DE: "), QStringLiteral("APLICAÇÃO  DE: "),
                     QStringLiteral("CATEGORIA DE: "),  QStringLiteral("BANCO    DE: "), QStringLiteral("AGÊNCIA    DE: "),
                     QStringLiteral("CONTA     DE: "),  QStringLiteral("CARTEIRA DE: ")};
    // One heading for each possible first date column, in the order issue, planned, arrival. Code
    // that picks or replaces an entry depends on that order.
    s.dateHeadings = {QStringLiteral(" EMISSÃO   VENCIMENTO  RECEBTO."), QStringLiteral("PROGRAMADA VENCIMENTO  RECEBTO."),
                      QStringLiteral(" CHEGADA   VENCIMENTO  RECEBTO.")};
    s.bankHeading = QStringLiteral("                            BANCO/AGÊNCIA/CONTA       CART. DOCUMENTO DE RECBTO.");
    s.bankHeadingDetailShort = true;
    return s;
}

// Base of the plain payables, by-status, by-user and by-document sides, with the same inheritance
// as makeReceivable.
PositionSide makePayable()
{
    PositionSide s;
    s.kind = LedgerKind::Payable;
    s.formName = QStringLiteral("frmConPagPos");
    s.menuId = QStringLiteral("8.1.2.1");
    s.title = QStringLiteral("Contas a Pagar, Posição Geral");
    s.reportTitle = QStringLiteral("RELAÇÃO DE TÍTULOS DO CONTAS A PAGAR (PARAM. DIVERSOS) EM ");
    s.stateSuffixes = {QStringLiteral(" - EM ABERTO"), QStringLiteral(" - QUITADO"), QStringLiteral(" - EM ABERTO E QUITADO")};
    s.bankOptions = {QStringLiteral("Crédito"), QStringLiteral("Pagamento")};
    s.bankDefault = 1;
    s.bankSuffixes = {QStringLiteral(" - DADOS BANCÁRIOS DE CRÉDITO"), QStringLiteral(" - DADOS BANCÁRIOS DE PAGAMENTO")};
    s.bankTitles = {QStringLiteral("Bnc Cred."), QStringLiteral("Bnc Pag.")};
    s.bankAliases = {QStringLiteral("BancoPagamento"), QStringLiteral("AgenciaPagamento"), QStringLiteral("ContaPagamento")};
    s.portfolioStem = QStringLiteral("FormadePag");
    s.portfolioTitle = QStringLiteral("F.Pag.");
    s.portfolioPicker = QStringLiteral("Selecione uma Forma de Pagamento");
    s.settlingAliases = {QStringLiteral("DocumentoPagamento"), QStringLiteral("NumeroPagamento")};
    s.settlingTitle = QStringLiteral("Documento Pag.");
    s.settlementTitle = QStringLiteral("Pagamento");
    // Adds the authorisation boxes and their check in PositionDefinition. The status, user and
    // document variants switch it off again.
    s.authorisation = true;
    s.detailDatesFromAllocation = true;
    // The same sum as for receivables, value less discount plus addition, on the payables
    // allocation table.
    s.detailNet = QStringLiteral("SUM(APLICACAOP.Valor - APLICACAOP.ValorDesconto + APLICACAOP.ValorAcrescimo)");
    // The report title ends in "EM " so that the currency can follow it, and PositionDefinition
    // therefore blanks the currency's own printed label.
    s.currencyInTitle = true;
    s.printLabels = {QStringLiteral("UNIDADE   DE: "), QStringLiteral("EMPRESA    DE: "), QStringLiteral("APLICAÇÃO  DE: "),
                     QStringLiteral("CATEGORIA DE: "),  QStringLiteral("BANCO      DE: "), QStringLiteral("AGÊNCIA    DE: "),
                     QStringLiteral("CONTA     DE: "),  QStringLiteral("FORMA PGTO.DE: ")};
    s.dateHeadings = {QStringLiteral(" EMISSÃO   VENCIMENTO PAGAMENTO"), QStringLiteral("PROGRAMADA VENCIMENTO PAGAMENTO"),
                      QStringLiteral(" CHEGADA   VENCIMENTO PAGAMENTO")};
    s.bankHeading = QStringLiteral("                            BANCO/AGÊNCIA/CONTA  FORMA PAG. DOCUMENTO DE PAGTO.");
    // Appended by positionLookup to the captions of the bank, agency and account pickers.
    s.pickerSuffix = QStringLiteral(" ");
    s.partnerTypeLookup = false;
    return s;
}

// Changes the hints of this pair object only. A copy already placed in a definition's range list
// keeps the old ones.
void setHints(RangePair& p, const QString& lower, const QString& upper)
{
    p.lowerHint = lower;
    p.upperHint = upper;
}

} // namespace

// The code pickers of the panel's own fields: the shared catalogue's
// statements with this screen's captions.
std::optional<CodeLookup> positionLookup(const PositionSide& side, const QString& key, const ScreenParams& p)
{
    // Field keys arrive in upper case. The ending says which end of the range is being filled:
    // TXTBANCOINICIAL gives "Inicial", while TXTBANCOFINAL gives "Final". The matching bank and
    // agency fields are then read with that ending.
    const bool lower = key.endsWith(QStringLiteral("INICIAL")) || key.endsWith(QStringLiteral("INI"));
    const QString end = lower ? QStringLiteral("Inicial") : QStringLiteral("Final");
    // Takes the catalogue's lookup and replaces only its caption; the values fill in what the
    // statement is to be narrowed by.
    auto named = [](CodeLookupId id, const QString& caption, const LookupValues& values = {}) {
        CodeLookup l = codeLookup(id, values);
        l.caption = caption;
        return l;
    };
    if (key == QStringLiteral("TXTMOEDA"))
        return named(CodeLookupId::Currency, QStringLiteral("Selecione uma Moeda"));
    // Only the by-user panel has a range of companies, so on other sides this key falls through to
    // the end.
    if (side.byUser && key.startsWith(QStringLiteral("TXTEMPRESA")))
        return named(CodeLookupId::Company, QStringLiteral("Selecione uma Empresa"));
    if (key.startsWith(QStringLiteral("TXTUNIDADE")))
        return named(CodeLookupId::Unit, QStringLiteral("Selecione uma Unidade"));
    if (key.startsWith(QStringLiteral("TXTBANCO")))
        return named(CodeLookupId::Bank, QStringLiteral("Selecione um Banco") + side.pickerSuffix);
    // The bank typed at the same end, as the bank range compares it ("1" is "001").
    const QString bank = RangeCode(ranges::bank(), p.text(QStringLiteral("txtBanco") + end));
    // Lists the agencies of the bank entered at the same end, so the lower agency follows the
    // lower bank and the upper agency the upper one.
    if (key.startsWith(QStringLiteral("TXTAGÊNCIA")))
        return named(CodeLookupId::Agency, QStringLiteral("Selecione uma Agência") + side.pickerSuffix,
                     {{QStringLiteral("bank"), bank}});
    // Narrowed by both the bank and the agency of the same end.
    if (key.startsWith(QStringLiteral("TXTCONTA")))
        return named(CodeLookupId::Account, QStringLiteral("Selecione uma Conta") + side.pickerSuffix,
                     {{QStringLiteral("bank"), bank},
                      {QStringLiteral("agency"), p.code(QStringLiteral("txtAgência") + end)}});
    // The field is found by the side's stem, but the ledger decides the list. The payables by
    // status therefore reach this through TXTCARTEIRA and still get the payment forms.
    if (key.startsWith(QStringLiteral("TXT") + side.portfolioStem.toUpper()))
        return named(side.isPayable() ? CodeLookupId::PaymentForm : CodeLookupId::Portfolio, side.portfolioPicker);
    // No value means that the key is not one of the fields handled here, such as the partner,
    // application or category ranges.
    return std::nullopt;
}

// Built on the first call and kept until the program ends; C++ makes that initialisation happen
// once even with several threads. The lifetime matters, since PositionScreen and the lookup set by
// PositionDefinition hold the side by reference. The accessors below follow the same pattern.
const PositionSide& PositionSide::receivable()
{
    static const PositionSide side = makeReceivable();
    return side;
}

const PositionSide& PositionSide::payable()
{
    static const PositionSide side = makePayable();
    return side;
}

const PositionSide& PositionSide::cancelledReceivable()
{
    static const PositionSide side = makeByStatus(false);
    return side;
}

const PositionSide& PositionSide::payableByStatus()
{
    static const PositionSide side = makeByStatus(true);
    return side;
}

const PositionSide& PositionSide::cnpjGroupReceivable()
{
    static const PositionSide side = makeCnpjGroup();
    return side;
}

const PositionSide& PositionSide::payableByUser()
{
    static const PositionSide side = makeByUser();
    return side;
}

const PositionSide& PositionSide::byDocumentReceivable()
{
    static const PositionSide side = makeByDocument(false);
    return side;
}

const PositionSide& PositionSide::byDocumentPayable()
{
    static const PositionSide side = makeByDocument(true);
    return side;
}

namespace {

// The payables by user's panel: the group's companies, unit, partner,
// application and category; a date basis per role; the role boxes.
void userPanel(ScreenDefinition& d, RangePair unit, RangePair type, RangePair code, RangePair application,
               RangePair category)
{
    // The ranges came in by value, so the hints set here belong to this panel alone. They replace
    // those PositionDefinition gave the payables, while the print labels it set are kept.
    RangePair company = ranges::groupCompany(QStringLiteral("Código Empresa inicial deve ser menor ou igual a final."));
    setHints(company, QStringLiteral("Informe o Código da Empresa Inicial. F2 - Consulta Empresas."),
             QStringLiteral("Informe o Código da Empresa Final. F2 - Consulta Empresas."));
    setHints(unit, QStringLiteral("Informe o Código da Unidade Inicial, F2 - Consulta Unidades."),
             QStringLiteral("Informe o Código da Unidade Inicial, F2 - Consulta Unidades."));
    setHints(code, QStringLiteral("Informe o Código de Empresa inicial, F2 para Consultar Empresas."),
             QStringLiteral("Informe o código da Empresa Final, F2 para Consultar Empresas."));
    const QString app = QStringLiteral("Informe o Código da Aplicação, F2 para Consultar Aplicações.");
    setHints(application, app, app);
    setHints(category, QStringLiteral("Informe o Código da Categoria inicial, F2 para Consultar Categorias."),
             QStringLiteral("Informe o Código da Categoria final, F2 para Consultar Categorias."));
    // Replaces the common list, which removes the bank, agency, account and portfolio ranges and
    // puts the group's companies first.
    d.ranges = {company, unit, type, code, application, category};

    // The statement selects the row's company and unit first: the standard
    // orderings count two more columns.
    const QString hint = QStringLiteral("Informação será selecionada pela data ");
    // The list index is the date basis that userBasisIndex returns, so entries must follow the
    // enum's order. The first ordering number is the position of the date in the select list: 12
    // for due, 11 for issue, 13 for payment. The planned date also sorts on 11, since the first
    // date column can hold issue or planned date, and the four DOCUMENTOP dates sort on 14.
    // Dereferences the period, which must be set before the call.
    d.period->bases = {
        {QStringLiteral("Vencimento"), QStringLiteral("PARCELAP.Vencimento"), hint + QStringLiteral("de Vencimento"),
         QStringLiteral("VENCIMENTO"), QStringLiteral(" 12,3,4,6,7,8,9,10 ASC ")},
        {QStringLiteral("Emissão"), QStringLiteral("PARCELAP.Emissao"), hint + QStringLiteral("de Emissão"),
         QStringLiteral("EMISSÃO"), QStringLiteral(" 11,3,4,6,7,8,9,10 ASC ")},
        {QStringLiteral("Pagamento"), QStringLiteral("PARCELAP.Recebimento"), hint + QStringLiteral("de Pagamento"),
         QStringLiteral("PAGAMENTO"), QStringLiteral(" 13,3,4,6,7,8,9,10 ASC ")},
        {QStringLiteral("Programado"), QStringLiteral("PARCELAP.Programada"),
         hint + QStringLiteral("Programada para Pagamento"), QStringLiteral("PROGRAMADA"),
         QStringLiteral(" 11,3,4,6,7,8,9,10 ASC ")},
        {QStringLiteral("Cadastro"), QStringLiteral("DOCUMENTOP.Cadastro"), hint + QStringLiteral("de Cadastro"),
         QStringLiteral("CADASTRO"), QStringLiteral(" 14,3,4,6,7,8,9,10 ASC ")},
        {QStringLiteral("Autorização"), QStringLiteral("DOCUMENTOP.Autorizacao"), hint + QStringLiteral("de Autorização"),
         QStringLiteral("AUTORIZADO"), QStringLiteral(" 14,3,4,6,7,8,9,10 ASC ")},
        {QStringLiteral("Alteração"), QStringLiteral("DOCUMENTOP.UltAlteracao"), hint + QStringLiteral("de Ult. Alteração"),
         QStringLiteral("ALTERADO:"), QStringLiteral(" 14,3,4,6,7,8,9,10 ASC ")},
        {QStringLiteral("Ult. Baixa"), QStringLiteral("DOCUMENTOP.UltEfetivacao"), hint + QStringLiteral("de Ult. Baixa"),
         QStringLiteral("ULT. BAIXA"), QStringLiteral(" 14,3,4,6,7,8,9,10 ASC ")},
    };
    // The bank data choice has no purpose without bank ranges, and the check order below has no
    // step for it.
    d.options.clear();
    // Replaces the common boxes. The four role boxes start ticked and at least one must stay so,
    // or the check stops with the message given here.
    d.checks = {CheckGroup{kState, QStringLiteral("Tipo de Documento"), {QStringLiteral("Em Aberto"), QStringLiteral("Quitado")},
                           {true, false}, hints::DocumentState, framemsg::NoMovementType},
                CheckGroup{kRoles, QStringLiteral("Matrícula de"),
                           {QStringLiteral("Cadastro"), QStringLiteral("Autorização"), QStringLiteral("Alteração"),
                            QStringLiteral("Pagamento")},
                           {true, true, true, true}, QStringLiteral("Escolha o tipo a consultar."),
                           QStringLiteral("Pelo menos um tipo deverá ser escolhido")},
                CheckGroup{kDetail, {}, {QStringLiteral("Detalhamento por Aplicação/Categoria")}, {false}, {}, {}},
                CheckGroup{kObservations, {}, {QStringLiteral("Imprime Observação da Parcela")}, {false}, {}, {}}};
    // Must list only fields and boxes that this panel still has, so it is written anew along with
    // the lists above.
    d.checkOrder = {CheckStep::range(company.stem),     CheckStep::range(unit.stem),
                    CheckStep::range(type.stem),        CheckStep::range(code.stem),
                    CheckStep::range(application.stem), CheckStep::range(category.stem),
                    CheckStep::period(),                CheckStep::currency(),
                    CheckStep::checks(kRoles),          CheckStep::checks(kState)};
    d.gridHint = QStringLiteral("Consultando documentos conforme parâmetros solicitados, selecione a coluna para ordenação. "
                                "F2-Copia seleção");
}

} // namespace

// Sets up the common panel first and then lets the by-status, CNPJ group, by-document and by-user
// blocks replace parts of it. The order of the blocks matters, because they overwrite or extend
// lists filled earlier. The side has to outlive the returned definition.
ScreenDefinition PositionDefinition(const PositionSide& side)
{
    const bool pay = side.isPayable();
    const QStringList& labels = side.printLabels;
    ScreenDefinition d;
    d.formName = side.formName;
    d.title = side.title;
    d.reportTitle = side.reportTitle;
    // The row loop only reads: the engine steps the rows on its own thread
    // while the grid fills.
    d.readAhead = true;

    // Unpacked by position, in the order unitAndPartnerRanges returns.
    auto [unit, type, code] = unitAndPartnerRanges(side.ledger().partnerTypeTo);
    RangePair application = ranges::application(QStringLiteral("Aplicação inicial deve ser menor ou igual a final."));
    RangePair category = ranges::category(QStringLiteral("Categoria inicial deve ser menor ou igual a final."));
    RangePair bank = ranges::bank();
    RangePair agency = ranges::agency();
    RangePair account = ranges::account();
    RangePair portfolio = pay ? ranges::paymentForm(QStringLiteral("Forma de Pagamento inicial deve ser menor ou igual a final."))
                              : ranges::portfolio(QStringLiteral("Carteira inicial deve ser menor ou igual a final."));
    portfolio.caption = pay ? QStringLiteral("F.Pag.") : QStringLiteral("Carteira");
    // Print labels must be set before the ranges are copied into the definition's list. Label 1,
    // the partner's, is not used here because type and code print together on one line.
    unit.printLabel = labels[0];
    application.printLabel = labels[2];
    category.printLabel = labels[3];
    bank.printLabel = labels[4];
    agency.printLabel = labels[5];
    account.printLabel = labels[6];
    portfolio.printLabel = labels[7];
    if (pay) {
        // Each lookup key is named once in a hint.
        setHints(unit, QStringLiteral("Informe o Código da Unidade Inicial. F2 - Consulta Unidades"),
                 QStringLiteral("Informe o Código da Unidade Final, F2 - Consulta Unidades."));
        setHints(code, QStringLiteral("Informe o Código de Empresa inicial, F2 - Consulta Empresas"),
                 QStringLiteral("Informe o código da Empresa Final, F2 - Consulta Empresas"));
        const QString app = QStringLiteral("Informe o Código da Aplicação, F2 - Consulta Aplicação");
        setHints(application, app, app);
        const QString cat = QStringLiteral("Informe o Código da Categoria, F2 - Consulta Categorias");
        setHints(category, cat, cat);
        const QString bnk = QStringLiteral("Informe o Número do Banco, F2 - Consulta Bancos");
        setHints(bank, bnk, bnk);
        setHints(agency, QStringLiteral("Informe o Número da Agência. F2 - Consulta Agências"),
                 QStringLiteral("Informe o Número da Agência, F2 - Consulta Agências."));
        const QString acc = QStringLiteral("Informe o Número da Conta. F2 - Consulta Contas.");
        setHints(account, acc, acc);
    }
    // The list holds copies. A block that changes a range after this point has to rebuild the list
    // or assign the element again, as the variants below do. The portfolio comes last, and the
    // by-status block relies on that.
    d.ranges = {unit, type, code, application, category, bank, agency, account, portfolio};
    // Built for every side, but only the by-document and CNPJ group panels put these two ranges in
    // their list.
    RangePair document = documentRange(side.settlingOption, side.documentMessage);
    RangePair number = numberRange(QStringLiteral("Número inicial deve ser menor ou igual ao final."));
    document.printLabel = QStringLiteral("DOCUMENTO DE :");
    number.printLabel = QStringLiteral("NÚMERO    DE:");
    // Overrides the payable hints set above. The earlier list already holds the old copies, so the
    // new wording takes effect through the list rebuilt for the by-document sides just below.
    if (side.byDocument && pay) {
        // The payables by document word their hints as their own window does.
        setHints(unit, QStringLiteral("Informe o Código da Unidade Inicial. F2 - Consulta Unidades."),
                 QStringLiteral("Informe o Código da Unidade Final. F2 para Consultar Unidades."));
        setHints(code, QStringLiteral("Informe o Código de Empresa inicial, F2 para Consultar Empresas."),
                 QStringLiteral("Informe o código da Empresa Final, F2 para Consultar Empresas."));
        const QString app = QStringLiteral("Informe o Código da Aplicação, F2 para Consultar Aplicações.");
        setHints(application, app, app);
        setHints(category, QStringLiteral("Informe o Código da Categoria inicial, F2 para Consultar Categorias."),
                 QStringLiteral("Informe o Código da Categoria final, F2 para Consultar Categorias."));
        setHints(document, QStringLiteral("Informe o Tipo de Documento inicial, F2 para Consultar Documentos."),
                 QStringLiteral("Informe o Tipo de Documento final, F2 para Consultar Documentos."));
        setHints(number, QStringLiteral("Informe o número do documento inicial."),
                 QStringLiteral("Informe o número do documento final."));
        setHints(portfolio, QStringLiteral("Informe a Forma de Pagamento Inicial, F2 para Consultar Formas de Pagamento."),
                 QStringLiteral("Informe a Forma de Pagamento Final, F2 para Consultar Formas de Pagamento."));
    }
    // Document and number replace bank, agency and account.
    if (side.byDocument)
        d.ranges = {unit, type, code, application, category, document, number, portfolio};

    CurrencyParam currency;
    // The currency is already part of the report title, and a label would print it a second time.
    if (side.currencyInTitle)
        currency.printLabel.clear();
    d.currency = currency;

    PeriodParam period;
    period.bases = StandardDateBases(side.ledger());
    // Entry 3 is the planned payment date, so this changes the hint of that basis alone.
    if (side.byDocument && pay)
        period.bases[3].hint = QStringLiteral("Informação será selecionada pela data Programada para Pagamento");
    d.period = period;

    // The index of the choice is what bankOption returns and bankColumns reads: 0 for the
    // collection or credit account, 1 for the settlement account.
    d.options = {OptionGroup{kBankData, QStringLiteral("Dados Bancários"), side.bankOptions, side.bankDefault,
                             hints::BankData, framemsg::NoAccountType}};
    // Assigns instead of appending, so the bank choice disappears and bankOption is left with the
    // side's default. The three choices follow the index order of documentColumns.
    if (side.byDocument)
        d.options = {OptionGroup{kDocumentOption, QStringLiteral("Documento de"),
                                 {QStringLiteral("Emissão"), side.settlingOption, QStringLiteral("Referência")}, 0,
                                 QStringLiteral("Escolha o tipo de documento a consultar."),
                                 QStringLiteral("Um tipo de documento deverá ser escolhido")}};

    // Starts with open items only; the message appears when both boxes are unticked.
    d.checks << CheckGroup{kState, QStringLiteral("Tipo de Documento"),
                           {QStringLiteral("Em Aberto"), QStringLiteral("Quitado")}, {true, false},
                           hints::DocumentState, framemsg::NoMovementType};
    // Both boxes start ticked, so the panel opens without leaving out either authorisation state.
    if (side.authorisation)
        d.checks << CheckGroup{kAuthorisation, QStringLiteral("Autorização"),
                               {QStringLiteral("A Autorizar"), QStringLiteral("Autorizados")}, {true, true},
                               QStringLiteral("Informe a situação do documento"), framemsg::NoType};
    // A lone box with no message, since leaving it unticked is a valid choice: it means one row
    // per instalment.
    d.checks << CheckGroup{kDetail, {}, {QStringLiteral("Detalhamento por Aplicação/Categoria")}, {false}, {}, {}};
    d.checks << CheckGroup{kObservations, {}, {QStringLiteral("Imprime Observação da Parcela")}, {false}, {}, {}};
    if (side.followUp)
        d.checks << CheckGroup{kFollowUp, {}, {QStringLiteral("Imprime Acompanhamento do Documento")}, {false}, {}, {}};

    // The steps run in this order, so it decides which message the user sees first. Bank, agency
    // and account share one composite step and one message, while the other fields have a range
    // step each.
    d.checkOrder = {CheckStep::range(unit.stem),
                    CheckStep::range(type.stem),
                    CheckStep::range(code.stem),
                    CheckStep::range(application.stem),
                    CheckStep::range(category.stem),
                    CheckStep::composite({bank.stem, agency.stem, account.stem},
                                         QStringLiteral("Banco/Agência/Conta inicial deve ser menor ou igual ao final.")),
                    CheckStep::range(portfolio.stem),
                    CheckStep::period(),
                    CheckStep::currency(),
                    CheckStep::checks(kState),
                    CheckStep::options(kBankData)};
    if (side.authorisation)
        d.checkOrder << CheckStep::checks(kAuthorisation);
    // The status lists replace the open and settled boxes with status boxes, so boxes and check
    // order are both rebuilt here.
    if (side.byStatus) {
        if (pay) {
            // The paying bank data, with no option; the status boxes.
            d.options.clear();
            // Swaps the payment form range for a portfolio range, whose stem goes with the
            // "Carteira" stem of this side. Caption, hints and label are set again because this is
            // a new object.
            portfolio = ranges::portfolio(QStringLiteral("Forma de pagamento inicial deve ser menor ou igual a final."));
            portfolio.caption = QStringLiteral("F.Pag.");
            portfolio.lowerHint = QStringLiteral("Informe a Forma de Pagamento Inicial, F2 - Consulta Formas de Pagamento");
            portfolio.upperHint = QStringLiteral("Informe a Forma de Pagamento Final, F2 - Consulta Formas de Pagamento");
            portfolio.printLabel = labels[7];
            // The portfolio is the last range of the common list, and the list needs the new copy
            // in its place.
            d.ranges.back() = portfolio;
        } else {
            // The first option group is the bank choice, which the cancelled receivables keep.
            d.options.front().frameCaption = QStringLiteral("Tipo de Conta");
            // Cancelled instalments use the settlement date basis; only the wording changes, while
            // its column and ordering stay as they were.
            d.period->bases[Settlement_].caption = QStringLiteral("Cancelado");
            d.period->bases[Settlement_].hint = QStringLiteral("Informação será selecionada pela data de Cancelamento");
            d.period->bases[Settlement_].printedName = QStringLiteral("CANCELADO");
        }
        if (pay) {
            d.period->bases[Planned].hint = QStringLiteral("Informação será selecionada pela data Programada");
            QStringList captions;
            QList<bool> defaults;
            // One box per status, in list order, because statusCondition finds each status by its
            // index. All start ticked except the one with the two-space code.
            for (const PayableStatus& st : payableStatuses()) {
                captions << st.caption;
                defaults << (st.code != QLatin1String("  "));
            }
            // Has to come after the last status: statusCondition looks for the cancelled box at
            // the index equal to the number of statuses.
            captions << QStringLiteral("Parcelas Canceladas");
            defaults << false;
            d.checks = {CheckGroup{kStatus, QStringLiteral("Status"), captions, defaults, {}, framemsg::NoType}};
        } else {
            // A single box without a message, as leaving it unticked is allowed. statusCondition
            // hands its state to the ledger rules.
            d.checks = {CheckGroup{kStatus, {}, {QStringLiteral("Parcelas Canceladas")}, {false}, {}, {}}};
        }
        // The assignment above dropped the common boxes, so the detail box is added again. The
        // observation and follow-up boxes stay out.
        d.checks << CheckGroup{kDetail, {}, {QStringLiteral("Detalhamento por Aplicação/Categoria")}, {false}, {}, {}};
        // Payables check the status boxes and receivables the bank choice, because the payables'
        // option group was removed above. The portfolio stem is read after the swap, so the step
        // refers to the new range.
        d.checkOrder = {CheckStep::range(unit.stem),        CheckStep::range(type.stem),
                        CheckStep::range(code.stem),        CheckStep::range(application.stem),
                        CheckStep::range(category.stem),
                        CheckStep::composite({bank.stem, agency.stem, account.stem},
                                             QStringLiteral("Banco/Agência/Conta inicial deve ser menor ou igual ao final.")),
                        CheckStep::range(portfolio.stem),   CheckStep::period(),
                        CheckStep::currency(),              pay ? CheckStep::checks(kStatus) : CheckStep::options(kBankData)};
        // Only the payables list gets the overdue colours; the receivables one shows cancelled
        // titles and has no legend.
        d.legend = pay ? OverdueLegend() : QList<std::pair<QColor, QString>>{};
        d.gridHint = QStringLiteral("Consultando documentos conforme parâmetros solicitados. Selecione a coluna para ordenação. "
                                    "Selecione o lançamento para consultar a observação. F2-Copia seleção");
    }
    // This panel selects the partner by CNPJ root in place of type and code, and adds the document
    // and number ranges.
    if (side.cnpjGroup) {
        document.message = QStringLiteral("Documento inicial deve ser menor ou igual a final.");
        number.message = QStringLiteral("Número inicial deve ser menor ou igual a final.");
        document.lowerHint = QStringLiteral("Informe o Código do Documento inicial. F2 - Consulta Documentos");
        document.upperHint = QStringLiteral("Informe o Código do Documento final. F2 - Consulta Documentos");
        // The variants keep their own copies of the hints, taken in documentRange, so the new
        // wording has to be written into each of them as well.
        for (RangePair::Variant& v : document.variants) {
            v.lowerHint = document.lowerHint;
            v.upperHint = document.upperHint;
        }
        number.lowerHint = QStringLiteral("Informe o Número inicial.");
        number.upperHint = QStringLiteral("Informe o Número final.");
        unit.printLabel = labels[0];
        document.printLabel = QStringLiteral("DOCUMENTO DE: ");
        number.printLabel = QStringLiteral("NÚMERO   DE: ");
        // Partner, application and category are left out, since the CNPJ text field takes over the
        // choice of partner.
        d.ranges = {unit, document, number, bank, agency, account, portfolio};
        // The length of 14 is the number of digits checkCnpjGroup asks for, without the leading
        // zero that the table stores.
        d.texts = {TextParam{kCnpj, QStringLiteral("CNPJ"), 14, {},
                             QStringLiteral("Informe o CNPJ da Empresa. F2 - Consulta Empresas. F3 - Consulta lista de CNPJ "
                                            "para o tipo de Empresa informado."),
                             true, true}};
        // Appended, so this panel has both the bank choice and the document choice, and its check
        // order covers the two.
        d.options << OptionGroup{kDocumentOption, QStringLiteral("Documento de"),
                                 {QStringLiteral("Emissão"), side.settlingOption, QStringLiteral("Referência")}, 0,
                                 QStringLiteral("Escolha o tipo de documento a consultar."),
                                 QStringLiteral("Um tipo de documento deverá ser escolhido")};
        // There are no application or category ranges here, and the panel offers no detail mode.
        // The state, observation and follow-up boxes remain.
        d.checks.removeIf([](const CheckGroup& g) { return g.name == kDetail; });
        // F3: the customers that have a CNPJ, by the CNPJ without its leading zero.
        d.secondLookup = [](const QString& key, const ScreenParams&) -> std::optional<CodeLookup> {
            // Keys arrive in upper case, hence the conversion before comparing. Other fields have
            // no second lookup.
            if (key != kCnpj.toUpper())
                return std::nullopt;
            // Oracle names the function SUBSTR; the other dialects here use SUBSTRING with the
            // same arguments.
            const QString part = session().dialect().isOracleByName() ? QStringLiteral("SUBSTR") : QStringLiteral("SUBSTRING");
            // Taking 14 characters from position 2 turns 012345678000195 into 12345678000195, the
            // form the field expects. ORDER BY 2 sorts by company name, the second column.
            return CodeLookup{QStringLiteral("Selecione uma Empresa atraves do CNPJ"),
                              QStringLiteral("SELECT ") + part + QStringLiteral("(AEMPR_CGC, 2, 14) AS Codigo, "
                                                                                 "AEMPR_RAZAO_SOCIAL AS Nome FROM SUPAEMPR "
                                                                                 "WHERE AEMPR_TIPO = 'C' AND AEMPR_CGC <> "
                                                                                 "'000000000000000' ORDER BY 2")};
        };
        // The count of the group's partners runs after every other check.
        d.checkOrder = {CheckStep::range(unit.stem),     CheckStep::range(document.stem),
                        CheckStep::range(number.stem),
                        CheckStep::composite({bank.stem, agency.stem, account.stem},
                                             QStringLiteral("Banco/Agência/Conta inicial deve ser menor ou igual ao final.")),
                        CheckStep::range(portfolio.stem), CheckStep::period(),
                        CheckStep::currency(),           CheckStep::checks(kState),
                        CheckStep::options(kBankData),   CheckStep::options(kDocumentOption),
                        CheckStep::customCheck(checkCnpjGroup)};
    }
    // Replaces the bank steps with document and number steps and checks the document choice,
    // matching the ranges and options set for these sides above.
    if (side.byDocument)
        d.checkOrder = {CheckStep::range(unit.stem),        CheckStep::range(type.stem),
                        CheckStep::range(code.stem),        CheckStep::range(application.stem),
                        CheckStep::range(category.stem),    CheckStep::range(document.stem),
                        CheckStep::range(number.stem),      CheckStep::range(portfolio.stem),
                        CheckStep::period(),                CheckStep::currency(),
                        CheckStep::checks(kState),          CheckStep::options(kDocumentOption)};

    // Runs after the period has been set, which userPanel dereferences, and after the common
    // lists, which it replaces.
    if (side.byUser)
        userPanel(d, unit, type, code, application, category);

    // Captures the side by reference, which works because the accessors return objects that last
    // for the whole program. A side built as a local variable would leave the lookup dangling.
    d.codeLookup = [&side](const QString& key, const ScreenParams& p) { return positionLookup(side, key, p); };
    d.totals = {TotalDef{QStringLiteral("txtTotalB"), QStringLiteral("Bruto"), 133},
                TotalDef{QStringLiteral("txtTotalL"), QStringLiteral("Liquido"), 150}};
    d.orientation = PageOrientation::Landscape;
    // The by-status block has already chosen its own legend, and setting it here would give the
    // cancelled receivables overdue colours.
    if (!side.byStatus)
        d.legend = OverdueLegend();
    return d;
}

} // namespace fin
