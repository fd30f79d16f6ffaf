/*
 * Shows the position of one partner, found by type and code or by CNPJ/CPF: its titles on both
 * sides, cancelled records and advance account movements. After checkParams the statements join
 * one SELECT per side, with payables negated so that plain sums give balances. beforeRows books
 * the documents' total, prepareRows finds the fields, readRow spreads the titles over the panel
 * figures, and afterRows derives the balances. ORDER BY numbers, drill-downs and printouts address
 * the column tables by position, which m_byCnpj shifts. m_printout tells the print methods which
 * of three grids they serve.
 */
#include "queries/partners/PartnerPosition.h"

#include "db/CompanyScope.h"
#include "db/InstalmentKey.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "queries/LedgerKit.h"
#include "queries/partners/PartnerKit.h"
#include "services/ModFormata.h"
#include "services/ModMoeda.h"
#include "services/SessionParams.h"

namespace fin {

using namespace partners;

namespace {

// The definition registers the fields under these names and the methods below read them back
// through the same constants, so both ends stay in step. The accents belong to the names.
const QString kType = QStringLiteral("txtTipoEmpresaInicial");
const QString kCode = QStringLiteral("txtCódigoEmpresaInicial");
const QString kCnpj = QStringLiteral("txtCGC");
const QString kCpf = QStringLiteral("txtCPF");
const QString kScope = QStringLiteral("optOpçãoEmp");
const QString kMask = QStringLiteral("###,###,##0.00");

// These headings are also the ruler of the printouts: printBody and printTotals take the right
// edge of the amounts from their length, and printBody looks up ATRASO and LIQUIDO in the two
// document headings. Changing words or blanks moves the figures. The two document headings must
// stay equally long, since printTotals measures the first one for both modes.
const QString kDocumentsHeading = QStringLiteral(
    "EM UNIDADE  DOCTO    SÉRIE NÚMERO    PC   EMISSÃO  VENCIMENTO  REC./PAG ATRASO    VALOR LIQUIDO       VALOR BRUTO");
const QString kDocumentsHeadingCnpj = QStringLiteral(
    "EM UNIDADE  DOCTO    SÉRIE NÚMERO    PC  EMISSÃO   VENCIMENTO  REC./PAG ATRASO    VALOR LIQUIDO       VALOR BRUTO");
const QString kAdvanceHeading = QStringLiteral(
    "EM UNIDADE  DOCUMENTO  NÚMERO        DATA   COMPENSAÇÃO APLICAÇÃO       CATEGORIA                           VALOR");
const QString kCancelledHeading = QStringLiteral(
    "EM UNIDADE  DOCTO    SÉRIE NÚMERO    PC   EMISSÃO  VENCIMENTO CANCELADO  DOCTO. E NÚMERO CANC.              VALOR");

// Drops the punctuation of typed CNPJ and CPF numbers, so "123.456-7" becomes "1234567". Text
// without a digit comes back empty, which checkParams treats as not filled in.
QString digitsOnly(const QString& text)
{
    QString out;
    for (QChar c : text)
        if (c.isDigit())
            out += c;
    return out;
}

// Zero-fills a short code to five places, "123" to "00123", the form compared with the code
// columns. A blank stays blank: filled up, it would read "00000" and get past the empty check in
// checkParams.
QString typedCode(const ScreenParams& p)
{
    const QString code = p.code(kCode);
    return code.isEmpty() ? code : code.rightJustified(5, u'0');
}

ScopeMode scopeOf(const ScreenParams& p)
{
    return p.option(kScope) == 0 ? ScopeMode::Group : ScopeMode::Company;
}

// The documents table of one side.
ColumnTable documentsTable(const LedgerSide& side, bool byCnpj, const Dialect& d)
{
    // Order is a contract here. With byCnpj three partner columns come in after the unit and push
    // the later ones on, which the ORDER BY numbers in statement and the shift in drillDown,
    // attachmentKey and printBody repeat. Both sides must yield the same columns in the same
    // order, because statement joins them with UNION ALL.
    const LedgerRules r(side, d);
    const QString I = side.instalmentTable, D = side.documentTable;
    const bool pay = side.isPayable();
    // Payables turn negative already in SQL, so a receivable of 500 and a payable of 200 add up to
    // a balance of 300 without looking at the side again.
    const QString sign = pay ? QStringLiteral(" * (-1)") : QString();
    using C = ScreenColumn;
    ColumnTable t;
    t.currencyField = QStringLiteral("Moeda");
    t.conversion = ConversionDate::RowDate;
    t.conversionField = QStringLiteral("DataConv");
    t.add(C::text(QStringLiteral("CodigoEmp"), QStringLiteral("Emp."), r.inst(QStringLiteral("CodigoEmp"))));
    t.add(C::text(QStringLiteral("Unidade"), QStringLiteral("Unidade"), r.inst(QStringLiteral("CodigoUnidade"))));
    // In this mode the rows may belong to several partners, so type, code and short name are
    // shown. The name makes SUPAEMPR necessary in the FROM list.
    if (byCnpj) {
        t.add(C::text(QStringLiteral("TipoEmpresa"), QStringLiteral("Tipo"), r.doc(QStringLiteral("TipoEmpresa"))));
        t.add(C::text(QStringLiteral("CodigoEmpresa"), QStringLiteral("Código"), r.doc(QStringLiteral("CodigoEmpresa"))));
        t.add(C::text(QStringLiteral("Nome"), QStringLiteral("Nome Abrev."), QStringLiteral("SUPAEMPR.AEMPR_NOME_ABREV")));
    }
    t.add(C::text(QStringLiteral("CodigoDocumento"), QStringLiteral("Documento"), r.inst(QStringLiteral("CodigoDocumento"))));
    t.add(C::text(QStringLiteral("Serie"), QStringLiteral("Série"), r.inst(QStringLiteral("Serie"))));
    t.add(C::text(QStringLiteral("Numero"), QStringLiteral("Número"), r.inst(QStringLiteral("Numero"))));
    t.add(C::text(QStringLiteral("Parcela"), QStringLiteral("Parc."), r.inst(QStringLiteral("Parcela"))));
    t.add(C::date(QStringLiteral("Emissao"), QStringLiteral("Emissão"), r.inst(QStringLiteral("Emissao"))));
    t.add(C::date(QStringLiteral("Vencimento"), QStringLiteral("Vencimento"), r.inst(QStringLiteral("Vencimento")))
              .colored(OpenByDue(QStringLiteral("Recebimento"))));
    t.add(C::date(QStringLiteral("Recebimento"), QStringLiteral("Baixa"), r.inst(QStringLiteral("Recebimento"))));
    // Open: days from the due date to today; settled: to the settlement.
    t.add(C::integer(QStringLiteral("DIFERENCA"), QStringLiteral("Adt./Atr."), r.daysLateOrEarly()).masked(QStringLiteral("#,###,##0")));
    t.add(C::amount(QStringLiteral("RESULTADO"), QStringLiteral("Valor Bruto"), -1, r.gross() + sign));
    t.add(C::amount(QStringLiteral("RESULTADOL"), QStringLiteral("Valor Liq."), -1, pay ? u'(' + r.net() + u')' + sign : r.net()));
    t.add(C::text(QStringLiteral("HISTORICO"), QStringLiteral("Histórico"), r.doc(QStringLiteral("Historico"))));
    t.add(C::hiddenText(QStringLiteral("Moeda"), QStringLiteral("Moeda"), r.doc(QStringLiteral("Moeda"))));
    t.add(C::hiddenText(QStringLiteral("MATRICULA"), QStringLiteral("Matricula"), r.doc(QStringLiteral("CodigoMatricula"))));
    t.add(C::hiddenText(QStringLiteral("BANCO"), QStringLiteral("Banco"), r.inst(QStringLiteral("BancoCobranca"))));
    t.add(C::hiddenText(QStringLiteral("CARTEIRA"), QStringLiteral("Carteira"), r.inst(QStringLiteral("CodigoCarteira"))));
    t.add(C::hiddenText(QStringLiteral("BANCOREC"), QStringLiteral("BancoRec"), r.inst(QStringLiteral("BancoRecebimento"))));
    t.add(C::hiddenText(QStringLiteral("AGENCIAREC"), QStringLiteral("AgenciaRec"), r.inst(QStringLiteral("AgenciaRecebimento"))));
    t.add(C::hiddenText(QStringLiteral("CONTAREC"), QStringLiteral("ContaRec"), r.inst(QStringLiteral("ContaRecebimento"))));
    // With a single partner typed, type and code need no visible column, yet the drill-down and
    // the attachment key still read them, so they travel hidden.
    if (!byCnpj) {
        t.add(C::hiddenText(QStringLiteral("TipoEmpresa"), QStringLiteral("TipoEmpresa"), r.doc(QStringLiteral("TipoEmpresa"))));
        t.add(C::hiddenText(QStringLiteral("CodigoEmpresa"), QStringLiteral("CodigoEmpresa"), r.doc(QStringLiteral("CodigoEmpresa"))));
    }
    // Conversion day of the row: the settlement date, or the due date while there is none. If both
    // are NULL, readRow falls back on the server date.
    t.add(C::hiddenText(QStringLiteral("DataConv"), QStringLiteral("DataConv"),
                        QStringLiteral("COALESCE(") + r.inst(QStringLiteral("Recebimento")) + QStringLiteral(", ")
                            + r.inst(QStringLiteral("Vencimento")) + u')'));
    // The row's class: the same conditions as the title lists of the panel.
    const QString open = pay ? QStringLiteral("CASE WHEN ") + D + QStringLiteral(".CODIGOMATRICULA IS NULL OR ") + D
                                   + QStringLiteral(".CODIGOMATRICULA = '               ' THEN 'U' ELSE 'A' END")
                             : QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM CARTEIRA WHERE CARTEIRA.CODIGOEMP = ") + I
                                   + QStringLiteral(".CodigoEmp AND CARTEIRA.CODIGOBANCO = ") + I
                                   + QStringLiteral(".BancoCobranca AND CARTEIRA.CODIGO = ") + I
                                   + QStringLiteral(".CodigoCarteira AND CARTEIRA.DESCONTO = 'S') THEN 'D' ELSE 'A' END");
    // The partner's advance account number: type, code and six blanks, so type "C" and code
    // "00001" fill 12 places. advanceStatement builds the same value with Padded for its own
    // comparison.
    const QString advanceCode = d.concat(d.concat(D + QStringLiteral(".TipoEmpresa"), D + QStringLiteral(".CodigoEmpresa")),
                                         QStringLiteral("'      '"));
    // Classes of a settled title by the account it was settled through: 'X' for the partner's own
    // account in a bank branch marked 'AD' in CONTAPADRAO, 'I' for an account with CONTA.INTERNA
    // '1', 'R' for the rest. The CASE tests in this order, so an account that meets both
    // conditions counts as 'X'.
    const QString settled =
        QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM CONTAPADRAO WHERE CONTAPADRAO.CODIGOEMP = ") + I
        + QStringLiteral(".CodigoEmp AND CONTAPADRAO.CODIGOBANCO = ") + I
        + QStringLiteral(".BancoRecebimento AND CONTAPADRAO.CODIGOAGENCIA = ") + I
        + QStringLiteral(".AgenciaRecebimento AND CONTAPADRAO.TIPO = 'AD') AND ") + I
        + QStringLiteral(".ContaRecebimento = ") + advanceCode
        + QStringLiteral(" THEN 'X' WHEN EXISTS (SELECT 1 FROM CONTA WHERE CONTA.CODIGOEMP = ") + I
        + QStringLiteral(".CodigoEmp AND CONTA.CODIGOBANCO = ") + I + QStringLiteral(".BancoRecebimento AND CONTA.CODIGOAGENCIA = ")
        + I + QStringLiteral(".AgenciaRecebimento AND CONTA.CODIGO = ") + I
        + QStringLiteral(".ContaRecebimento AND CONTA.INTERNA = '1') THEN 'I' ELSE 'R' END");
    // One letter per row decides which panel figures readRow feeds. Open rows get 'D' for a
    // receivable in a discount portfolio, 'U' for a payable with empty CODIGOMATRICULA, and
    // otherwise 'A'; the others get 'X', 'I' or 'R'. panelList takes this same expression out of
    // the table as a condition, so figures and title lists share one definition.
    t.add(C::hiddenText(QStringLiteral("CLASSE"), QStringLiteral("Classe"),
                        QStringLiteral("CASE WHEN ") + r.open() + QStringLiteral(" THEN ") + open + QStringLiteral(" ELSE ")
                            + settled + QStringLiteral(" END")));
    // Selected as a constant because readRow, the drill-down and the attachment key still need the
    // side once UNION ALL has mixed the rows.
    t.add(C::hiddenText(QStringLiteral("LADO"), QStringLiteral("Lado"), pay ? QStringLiteral("'P'") : QStringLiteral("'R'")));
    // A document generated by grouping other instalments; a payable instalment linked to a DDA record.
    const QString grouping = pay ? QStringLiteral("DOCAGRUPADOP") : QStringLiteral("DOCAGRUPADOR");
    // The subquery is left without its closing bracket, which the AGRUPADO column adds, so that
    // payables can append their partner first.
    QString generated = QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM ") + grouping + QStringLiteral(" G WHERE G.CODIGOEMP = ") + I
        + QStringLiteral(".CodigoEmp AND G.CODIGOUNIDADE = ") + I + QStringLiteral(".CodigoUnidade AND G.CODIGODOCUMENTO = ") + I
        + QStringLiteral(".CodigoDocumento AND G.NUMERO = ") + I + QStringLiteral(".Numero AND G.SERIE = ") + I + QStringLiteral(".Serie");
    // A payable document is identified together with its partner, as in attachmentKey. Without
    // these two terms another partner's document with the same number would mark the row as
    // grouped.
    if (pay)
        generated += QStringLiteral(" AND G.TIPOEMPRESA = ") + I + QStringLiteral(".TipoEmpresa AND G.CODIGOEMPRESA = ") + I
            + QStringLiteral(".CodigoEmpresa");
    t.add(C::hiddenText(QStringLiteral("AGRUPADO"), QStringLiteral("Agrupado"), generated + QStringLiteral(") THEN 'S' ELSE 'N' END")));
    // Receivables select a plain 'N' to keep the columns of both UNION ALL halves equal in number.
    t.add(C::hiddenText(QStringLiteral("DDA"), QStringLiteral("Dda"),
                        pay ? QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM RETORNOD R WHERE R.CODIGOEMP = ") + I
                                  + QStringLiteral(".CodigoEmp AND R.ECODIGOUNIDADE = ") + I
                                  + QStringLiteral(".CodigoUnidade AND R.ETIPOEMPRESA = ") + I
                                  + QStringLiteral(".TipoEmpresa AND R.ECODIGOEMPRESA = ") + I
                                  + QStringLiteral(".CodigoEmpresa AND R.ECODIGODOCUMENTO = ") + I
                                  + QStringLiteral(".CodigoDocumento AND R.ENUMERO = ") + I + QStringLiteral(".Numero AND R.ESERIE = ")
                                  + I + QStringLiteral(".Serie AND R.EPARCELA = ") + I
                                  + QStringLiteral(".Parcela) THEN 'S' ELSE 'N' END")
                            : QStringLiteral("'N'")));
    return t;
}

// Columns of the cancelled records, with the same shift by byCnpj as in documentsTable.
// Recebimento is shown as the cancellation date, because namedStatement picks rows whose
// settlement is a cancellation.
ColumnTable cancelledTable(const LedgerSide& side, bool byCnpj)
{
    const QString I = side.instalmentTable, D = side.documentTable;
    using C = ScreenColumn;
    ColumnTable t;
    t.currencyField = QStringLiteral("Moeda");
    t.conversion = ConversionDate::RowDate;
    t.conversionField = QStringLiteral("DataConv");
    t.add(C::text(QStringLiteral("CodigoEmp"), QStringLiteral("Emp."), I + QStringLiteral(".CodigoEmp")));
    t.add(C::text(QStringLiteral("Unidade"), QStringLiteral("Unidade"), I + QStringLiteral(".CodigoUnidade")));
    if (byCnpj) {
        t.add(C::text(QStringLiteral("TipoEmpresa"), QStringLiteral("Tipo"), D + QStringLiteral(".TipoEmpresa")));
        t.add(C::text(QStringLiteral("CodigoEmpresa"), QStringLiteral("Código"), D + QStringLiteral(".CodigoEmpresa")));
        t.add(C::text(QStringLiteral("Nome"), QStringLiteral("Nome Abrev."), QStringLiteral("SUPAEMPR.AEMPR_NOME_ABREV")));
    }
    t.add(C::text(QStringLiteral("CodigoDocumento"), QStringLiteral("Documento"), I + QStringLiteral(".CodigoDocumento")));
    t.add(C::text(QStringLiteral("Serie"), QStringLiteral("Série"), I + QStringLiteral(".Serie")));
    t.add(C::text(QStringLiteral("Numero"), QStringLiteral("Número"), I + QStringLiteral(".Numero")));
    t.add(C::text(QStringLiteral("Parcela"), QStringLiteral("Parc."), I + QStringLiteral(".Parcela")));
    t.add(C::date(QStringLiteral("Emissao"), QStringLiteral("Emissão"), I + QStringLiteral(".Emissao")));
    t.add(C::date(QStringLiteral("Vencimento"), QStringLiteral("Vencimento"), I + QStringLiteral(".Vencimento")));
    t.add(C::date(QStringLiteral("Recebimento"), QStringLiteral("Cancelamento"), I + QStringLiteral(".Recebimento")));
    // Two selected fields share one grid cell. In the grid the amount is therefore cell 10 (by
    // code), while in the SELECT the date, the cancelling document and its number are columns 9,
    // 10 and 11, the numbers namedStatement sorts by.
    t.add(C::joined(QStringLiteral("DoctoRecebimento"), QStringLiteral("NumeroRecebimento"), QStringLiteral("Doc. Canc."),
                    I + QStringLiteral(".DoctoRecebimento"), I + QStringLiteral(".NumeroRecebimento")));
    t.add(C::hiddenText(QStringLiteral("Moeda"), QStringLiteral("Moeda"), D + QStringLiteral(".Moeda")));
    t.add(C::amount(QStringLiteral("RESULTADO"), QStringLiteral("Valor"), 0,
                    I + QStringLiteral(".Valor") + (side.isPayable() ? QStringLiteral(" * (-1)") : QString())));
    t.add(C::text(QStringLiteral("HISTORICO"), QStringLiteral("Histórico"), D + QStringLiteral(".Historico")));
    t.add(C::hiddenText(QStringLiteral("DataConv"), QStringLiteral("DataConv"),
                        QStringLiteral("COALESCE(") + I + QStringLiteral(".Recebimento, ") + I + QStringLiteral(".Vencimento)")));
    return t;
}

// Columns of the advance account's movements, with debits negated so that the sum is the balance:
// credits of 300 and a debit of 100 leave 200. The partner columns stand after the category here,
// so the positions before them are the same in both modes and the ORDER BY of advanceStatement
// needs no variant.
ColumnTable advanceTable(bool credit, bool byCnpj)
{
    const QString M = QStringLiteral("MOVIMENTOBANCO");
    using C = ScreenColumn;
    ColumnTable t;
    t.currencyField = QStringLiteral("Moeda");
    t.conversion = ConversionDate::RowDate;
    t.conversionField = QStringLiteral("Data");
    t.add(C::text(QStringLiteral("CodigoEmp"), QStringLiteral("Emp."), M + QStringLiteral(".CodigoEmp")));
    t.add(C::text(QStringLiteral("Unidade"), QStringLiteral("Unidade"), M + QStringLiteral(".CodigoUnidade")));
    t.add(C::text(QStringLiteral("CodigoDocumento"), QStringLiteral("Documento"), M + QStringLiteral(".CodigoDocumento")));
    t.add(C::text(QStringLiteral("Numero"), QStringLiteral("Número"), M + QStringLiteral(".Numero")));
    t.add(C::date(QStringLiteral("Data"), QStringLiteral("Data"), M + QStringLiteral(".Data")));
    t.add(C::date(QStringLiteral("Compensacao"), QStringLiteral("Compensação"), M + QStringLiteral(".Compensacao")));
    t.add(C::text(QStringLiteral("CodigoAplicacao"), QStringLiteral("Aplicação"), M + QStringLiteral(".Aplicacao")));
    // MAX makes the subquery return a single value even if several CATEGORIA rows carry the code;
    // without a match the name is NULL and the movement stays listed.
    t.add(C::joined(QStringLiteral("CodigoCategoria"), QStringLiteral("NomeCategoria"), QStringLiteral("Categoria"),
                    M + QStringLiteral(".Categoria"),
                    QStringLiteral("(SELECT MAX(CATEGORIA.NOME) FROM CATEGORIA WHERE CATEGORIA.CODIGO = ") + M
                        + QStringLiteral(".Categoria)")));
    // The currency is taken from the bank, which is why advanceStatement joins BANCO.
    t.add(C::hiddenText(QStringLiteral("Moeda"), QStringLiteral("Moeda"), QStringLiteral("BANCO.Moeda")));
    if (byCnpj) {
        t.add(C::text(QStringLiteral("TipoEmpresa"), QStringLiteral("Tipo"), QStringLiteral("SUPAEMPR.AEMPR_TIPO")));
        t.add(C::text(QStringLiteral("CodigoEmpresa"), QStringLiteral("Código"), QStringLiteral("SUPAEMPR.AEMPR_CODIGO")));
        t.add(C::text(QStringLiteral("Nome"), QStringLiteral("Nome Abrev."), QStringLiteral("SUPAEMPR.AEMPR_NOME_ABREV")));
    }
    t.add(C::amount(QStringLiteral("RESULTADO"), QStringLiteral("Valor"), 0,
                    M + QStringLiteral(".Valor") + (credit ? QString() : QStringLiteral(" * (-1)"))));
    t.add(C::text(QStringLiteral("Historico"), QStringLiteral("Histórico"), M + QStringLiteral(".Historico")));
    return t;
}

} // namespace

// Describes the window for both search modes. The grids are built from the receivable side and a
// default Dialect because headings and column order are the same on both sides; the statement
// methods build the tables anew with the side and dialect they need.
ScreenDefinition PartnerPositionDefinition(bool byCnpj)
{
    ScreenDefinition d;
    d.formName = byCnpj ? QStringLiteral("frmConEmpPosIII") : QStringLiteral("frmConEmpPosII");
    d.title = byCnpj ? QStringLiteral("Posição Geral de Empresas por CNPJ/CPF")
                     : QStringLiteral("Posição Geral de Empresas por Código");
    d.reportTitle = byCnpj ? QStringLiteral("POSIÇÃO GERAL POR CNPJ/CPF") : QStringLiteral("POSIÇÃO GERAL POR CÓDIGO");
    d.gridHint = QStringLiteral("Consultando documentos conforme parâmetros solicitados, selecione o campo para ordenação. "
                                "F2-Copia seleção");
    d.orientation = PageOrientation::Landscape;
    d.texts << TextParam{kType, QStringLiteral("Tipo"), 1, QStringLiteral("C"), QStringLiteral("Informe o tipo de Empresa Inicial")};
    if (byCnpj) {
        d.texts << TextParam{kCnpj, QStringLiteral("CNPJ"), 14, {},
                             QStringLiteral("Informe o CNPJ da Empresa. F2 - Consulta Empresas. F3 - Consulta lista de CNPJ "
                                            "para o tipo de Empresa informado.")}
                << TextParam{kCpf, QStringLiteral("CPF"), 11, {},
                             QStringLiteral("Informe o CPF. F2 - Consulta Empresas. F3 - Consulta lista de CPF para o tipo de "
                                            "Empresa informado.")};
    } else {
        d.texts << TextParam{kCode, QStringLiteral("Empresa"), 5, QStringLiteral("00000"),
                             QStringLiteral("Informe o Código de Empresa inicial")};
    }
    d.currency = CurrencyParam{};
    d.options = {OptionGroup{kScope, QStringLiteral("Posição"), {QStringLiteral("Grupo"), QStringLiteral("Empresa")}, 1,
                             QStringLiteral("Só serão mostradas as informações das Empresas as quais tem permissão de acesso"),
                             {}}};
    d.checks = {StateBoxes(QStringLiteral("Documento"), QStringLiteral("Um tipo de movimento deve ser escolhido")),
                ForecastBox()};
    // Replaces the hint StateBoxes has set; index 0 is right as long as the state boxes stand
    // first in the list.
    d.checks[0].hint = QStringLiteral("Informe o tipo de documento");
    using T = TotalDef;
    // Sequence matters: the entries line up with the figures readRow adds by offset, six for each
    // side. Counted from the side's first entry, 0 is overdue, 1 open, 2 discount or unauthorised,
    // 3 advance, 4 internal account and 5 other settled. Moving or inserting an entry would put
    // amounts under the wrong caption.
    d.totals = {T{QStringLiteral("TxtTotala"), QStringLiteral("Receber: Em atraso")},
                T{QStringLiteral("Txttotalabtr"), QStringLiteral("Em aberto")},
                T{QStringLiteral("TxttotalabtDesc"), QStringLiteral("Cart. de Desconto")},
                T{QStringLiteral("txtRecebidoAdto"), QStringLiteral("Baixado (Adto.)")},
                T{QStringLiteral("txtRecebidoOut"), QStringLiteral("Baixado (Outras)")},
                T{QStringLiteral("txtRecebido"), byCnpj ? QStringLiteral("Quitado") : QStringLiteral("Recebido/Pago")},
                T{QStringLiteral("txtTotalaa"), QStringLiteral("Pagar: Em atraso")},
                T{QStringLiteral("Txttotalabtp"), QStringLiteral("Em aberto")},
                T{QStringLiteral("TxttotalabtAut"), QStringLiteral("Sem autorização")},
                T{QStringLiteral("txtPagoAdto"), QStringLiteral("Baixado (Adto.)")},
                T{QStringLiteral("txtPagoOut"), QStringLiteral("Baixado (Outras)")},
                T{QStringLiteral("txtPago"), byCnpj ? QStringLiteral("Quitado") : QStringLiteral("Recebido/Pago")},
                T{QStringLiteral("TxtTotal"), QStringLiteral("Total Consulta")},
                T{QStringLiteral("txtTotalAdt"), QStringLiteral("Saldo em Adto.")},
                T{QStringLiteral("txtSaldoemAberto"), QStringLiteral("Saldo Receber/Pagar")},
                T{QStringLiteral("txtSaldoemAbertocAdt"), QStringLiteral("Saldo com Adto.")}};
    for (T& t : d.totals)
        t.mask = QStringLiteral("#,###,###,##0.00");
    d.columns = documentsTable(LedgerSide::receivable(), byCnpj, Dialect());
    d.grids = {NamedGrid{PartnerPositionScreen::Cancelled, cancelledTable(LedgerSide::receivable(), byCnpj)},
               NamedGrid{PartnerPositionScreen::Advance, advanceTable(true, byCnpj)}};
    d.legend = OverdueLegend();
    d.legend << std::pair{rowcolor::Dda, QStringLiteral("Associado a DDA")}
             << std::pair{rowcolor::Settled, QStringLiteral("Quitados")}
             << std::pair{rowcolor::Grouped, QStringLiteral("Gerados por Agrup.")}
             << std::pair{rowcolor::Grouped, QStringLiteral("Cancelados por Agrup.")};
    return d;
}

// The definition is built from the argument, since the base class is initialised before m_byCnpj
// has a value.
PartnerPositionScreen::PartnerPositionScreen(bool byCnpj)
    : QueryScreen(PartnerPositionDefinition(byCnpj)), m_byCnpj(byCnpj)
{
}

QueryContext PartnerPositionScreen::contextFor(const ScreenParams& params, const Dialect& dialect, const QDateTime& now) const
{
    return QueryContext{definition(), params, dialect, now, params.code(QStringLiteral("txtMoeda"))};
}

// Returns the message to show, or an empty string when the query may run. Checks go from the
// partner to the currency to the state boxes and stop at the first failure. Although const, it
// also remembers the found partner's code and name in m_code and m_name.
QString PartnerPositionScreen::checkParams(const ScreenParams& p) const
{
    const Dialect d = session().dialect();
    const QString type = p.code(kType);
    if (type.isEmpty())
        return QStringLiteral("Tipo inválido, não pode estar em branco");
    // Cleared before the lookup, so a partner that is not found does not leave the name of an
    // earlier one behind.
    m_name.clear();
    m_code.clear();
    if (m_byCnpj) {
        const QString cnpj = digitsOnly(p.text(kCnpj)), cpf = digitsOnly(p.text(kCpf));
        // Each check shows its two texts, one line each.
        if (cnpj.isEmpty() && cpf.isEmpty())
            return QStringLiteral("Preencha CNPJ ou CPF \nUma opção deve ser informada.");
        if (!cnpj.isEmpty() && !cpf.isEmpty())
            return QStringLiteral("Preencha CNPJ ou CPF, não ambos.\nSó uma opção deve ser informada.");
        // A CNPJ is compared as a prefix behind the extra zero with which the number is stored:
        // typing 12345678 looks for '012345678%' and so finds the branches of the whole group. A
        // CPF must match exactly. Numbers made up of zeros alone are left out.
        const QString which = cnpj.isEmpty()
            ? QStringLiteral("AEMPR_CPF = ") + d.sqlText(cpf) + QStringLiteral(" AND AEMPR_CPF <> '00000000000'")
            : QStringLiteral("AEMPR_CGC LIKE ") + d.sqlText(u'0' + cnpj + u'%')
                  + QStringLiteral(" AND AEMPR_CGC <> '000000000000000'");
        // Several partners may match; the one with the lowest code supplies m_code and m_name. The
        // statements go on filtering by the typed number itself, so this choice does not narrow
        // the rows.
        Recordset rs = session().db().query(
            QStringLiteral("SELECT AEMPR_CODIGO, AEMPR_RAZAO_SOCIAL FROM SUPAEMPR WHERE AEMPR_TIPO = ") + d.sqlText(type)
            + QStringLiteral(" AND ") + which + QStringLiteral(" ORDER BY AEMPR_CODIGO"));
        if (!rs.next())
            return QStringLiteral("CNPJ ou CPF inválido, verifique");
        m_code = rs.text(0).trimmed();
        m_name = rs.text(1).trimmed();
    } else {
        const QString code = typedCode(p);
        if (code.isEmpty())
            return QStringLiteral("Empresa inválida, não pode estar em branco");
        Recordset rs = session().db().query(
            QStringLiteral("SELECT AEMPR_RAZAO_SOCIAL FROM SUPAEMPR WHERE AEMPR_TIPO = ") + d.sqlText(type)
            + QStringLiteral(" AND AEMPR_CODIGO = ") + d.sqlText(code));
        if (!rs.next())
            return QStringLiteral("Empresa não cadastrada. Verifique e corrija");
        m_code = code;
        m_name = rs.text(0).trimmed();
    }
    const QString currency = p.code(QStringLiteral("txtMoeda"));
    if (currency.isEmpty())
        return framemsg::CurrencyBlank;
    if (!CurrencyExists(currency))
        return framemsg::CurrencyUnknown;
    // Needed because StateChoice reads two cleared boxes as "Em Aberto" and would answer without
    // complaint.
    if (!p.checked(kState, 0) && !p.checked(kState, 1))
        return QStringLiteral("Um tipo de movimento deve ser escolhido");
    return {};
}

// Limits `table`, a document header, to the typed partner. By code, two comparisons on the header
// are enough. By CNPJ/CPF the condition also joins SUPAEMPR, so the calling statement must have
// that table in its FROM list; statement, documentTotalsStatement and namedStatement add it in
// this mode, and panelList lists it in both.
QString PartnerPositionScreen::partnerFilter(const QString& table, const QueryContext& c) const
{
    const ScreenParams& p = c.params;
    const QString type = c.text(p.code(kType));
    if (!m_byCnpj)
        return table + QStringLiteral(".TipoEmpresa = ") + type + QStringLiteral(" AND ") + table
            + QStringLiteral(".CodigoEmpresa = ") + c.text(typedCode(p));
    const QString cnpj = digitsOnly(p.text(kCnpj)), cpf = digitsOnly(p.text(kCpf));
    // An empty CPF means that a CNPJ was typed, as checkParams lets exactly one of them through.
    // The CNPJ is matched by the same zero and prefix as there.
    return QStringLiteral("SUPAEMPR.AEMPR_TIPO = ") + table + QStringLiteral(".TipoEmpresa AND SUPAEMPR.AEMPR_CODIGO = ")
        + table + QStringLiteral(".CodigoEmpresa AND ") + table + QStringLiteral(".TipoEmpresa = ") + type
        + (cpf.isEmpty() ? QStringLiteral(" AND SUPAEMPR.AEMPR_CGC LIKE ") + c.text(u'0' + cnpj + u'%')
                         : QStringLiteral(" AND SUPAEMPR.AEMPR_CPF = ") + c.text(cpf));
}

// One SELECT per side for the main grid: titles of valid documents that pass the forecast box and
// the state choice. Table names, signs and rules come from the side, so the two halves differ in
// content but not in shape.
QString PartnerPositionScreen::statement(const QueryContext& c) const
{
    const CompanyScope scope(c.dialect, session().UserId, session().CompanyCode, scopeOf(c.params));
    QStringList parts;
    for (const LedgerSide* side : {&LedgerSide::receivable(), &LedgerSide::payable()}) {
        const LedgerRules r(*side, c.dialect);
        const QString D = side->documentTable;
        // Cancellations of the instalment or of the whole document are cancelled records, not settlements.
        const QStringList where{scope.condition(r.doc(QStringLiteral("CodigoEmp"))), partnerFilter(D, c), r.documentJoin(),
                                r.documentValid(), ForecastExclusion(D, c.params),
                                r.settlement(StateChoice(c.params), CancelCodes::InstalmentAndDocument)};
        parts << QStringLiteral("SELECT ") + documentsTable(*side, m_byCnpj, c.dialect).selectList().join(QStringLiteral(", "))
                     + QStringLiteral(" FROM ") + side->instalmentTable + QStringLiteral(", ") + D
                     + QStringLiteral(", PERMISSAO") + (m_byCnpj ? QStringLiteral(", SUPAEMPR") : QString())
                     + QStringLiteral(" WHERE ") + andJoin(where);
    }
    // Numbers are used because the ORDER BY applies to the combined result. They stand for
    // company, unit, document, series, number and instalment; with the three partner columns in
    // between, 3 to 6 become 6 to 9.
    return parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 1, 2, ") +
        (m_byCnpj ? QStringLiteral("6, 7, 8, 9") : QStringLiteral("3, 4, 5, 6"));
}

// Sums the document headers by currency. The instalment table must stay out: joined in, a document
// of 300 with three instalments would count 900. The state choice is not applied either, so open
// and settled documents both enter, and the figure need not equal the sum of the grid.
QString PartnerPositionScreen::documentTotalsStatement(const QueryContext& c) const
{
    const CompanyScope scope(c.dialect, session().UserId, session().CompanyCode, scopeOf(c.params));
    QStringList parts;
    for (const LedgerSide* side : {&LedgerSide::receivable(), &LedgerSide::payable()}) {
        const LedgerRules r(*side, c.dialect);
        const QString D = side->documentTable;
        parts << QStringLiteral("SELECT ") + D + QStringLiteral(".Moeda AS Moeda, SUM(") + D + QStringLiteral(".VALORTOTAL)")
                     + (side->isPayable() ? QStringLiteral(" * (-1)") : QString()) + QStringLiteral(" AS NUMREG FROM ") + D
                     + QStringLiteral(", PERMISSAO") + (m_byCnpj ? QStringLiteral(", SUPAEMPR") : QString())
                     + QStringLiteral(" WHERE ")
                     + andJoin({scope.condition(r.doc(QStringLiteral("CodigoEmp"))), partnerFilter(D, c), r.documentValid(),
                                ForecastExclusion(D, c.params)})
                     + QStringLiteral(" GROUP BY ") + D + QStringLiteral(".Moeda");
    }
    return parts.join(QStringLiteral(" UNION ALL "));
}

// Movements of the partner's advance account, with credits (SINAL '1') and debits ('2') in
// separate halves because the sign sits in the column expression. The state and forecast boxes
// have no effect here. The statement fills the named grid and is run again by afterRows for the
// balance.
QString PartnerPositionScreen::advanceStatement(const QueryContext& c, bool) const
{
    const CompanyScope scope(c.dialect, session().UserId, session().CompanyCode, scopeOf(c.params));
    const Dialect& d = c.dialect;
    QStringList parts;
    for (bool credit : {true, false}) {
        QStringList where{scope.condition(QStringLiteral("MOVIMENTOBANCO.CodigoEmp")),
                          QStringLiteral("MOVIMENTOBANCO.CodigoEmp = CONTAPADRAO.CodigoEmp AND MOVIMENTOBANCO.CodigoBanco = "
                                         "CONTAPADRAO.CodigoBanco AND MOVIMENTOBANCO.CodigoAgencia = CONTAPADRAO.CodigoAgencia "
                                         "AND CONTAPADRAO.Tipo = 'AD' AND MOVIMENTOBANCO.CodigoEmp = BANCO.CODIGOEMP AND "
                                         "MOVIMENTOBANCO.CodigoBANCO = BANCO.CODIGO"),
                          credit ? QStringLiteral("MOVIMENTOBANCO.SINAL = '1'") : QStringLiteral("MOVIMENTOBANCO.SINAL = '2'")};
        if (m_byCnpj) {
            const ScreenParams& p = c.params;
            // The account number begins with the partner: character 1 is the type, characters 2 to
            // 6 the code. Cutting it up ties the movement to SUPAEMPR, where the CNPJ or CPF is
            // compared.
            const QString cnpj = digitsOnly(p.text(kCnpj)), cpf = digitsOnly(p.text(kCpf));
            where << QStringLiteral("SUPAEMPR.AEMPR_TIPO = ") + d.substring(QStringLiteral("MOVIMENTOBANCO.CodigoConta"), 1, 1)
                  << QStringLiteral("SUPAEMPR.AEMPR_CODIGO = ") + d.substring(QStringLiteral("MOVIMENTOBANCO.CodigoConta"), 2, 5)
                  << QStringLiteral("SUPAEMPR.AEMPR_TIPO = ") + c.text(p.code(kType))
                  << (cpf.isEmpty() ? QStringLiteral("SUPAEMPR.AEMPR_CGC LIKE ") + c.text(u'0' + cnpj + u'%')
                                    : QStringLiteral("SUPAEMPR.AEMPR_CPF = ") + c.text(cpf));
        } else {
            // The partner's advance account: its type and code, padded to the account's width.
            where << QStringLiteral("MOVIMENTOBANCO.CodigoConta = ")
                         + c.text(Padded(c.params.code(kType) + typedCode(c.params), 12));
        }
        parts << QStringLiteral("SELECT ") + advanceTable(credit, m_byCnpj).selectList().join(QStringLiteral(", "))
                     + QStringLiteral(" FROM MOVIMENTOBANCO, PERMISSAO, BANCO, CONTAPADRAO")
                     + (m_byCnpj ? QStringLiteral(", SUPAEMPR") : QString()) + QStringLiteral(" WHERE ") + andJoin(where);
    }
    // Newest movement first: column 5 is Data in both modes.
    return parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 5 DESC, 1, 2, 3, 4");
}

// Supplies the two named grids; an unknown name yields an empty string. The cancelled list shares
// company scope and partner filter with the main query, but applies neither the state choice nor
// the forecast box nor documentValid(), so those do not thin it out.
QString PartnerPositionScreen::namedStatement(const QString& name, const QueryContext& c) const
{
    if (name == Advance)
        return advanceStatement(c, false);
    if (name != Cancelled)
        return {};
    const CompanyScope scope(c.dialect, session().UserId, session().CompanyCode, scopeOf(c.params));
    QStringList parts;
    for (const LedgerSide* side : {&LedgerSide::receivable(), &LedgerSide::payable()}) {
        const LedgerRules r(*side, c.dialect);
        const QString D = side->documentTable;
        parts << QStringLiteral("SELECT ") + cancelledTable(*side, m_byCnpj).selectList().join(QStringLiteral(", "))
                     + QStringLiteral(" FROM ") + side->instalmentTable + QStringLiteral(", ") + D
                     + QStringLiteral(", PERMISSAO") + (m_byCnpj ? QStringLiteral(", SUPAEMPR") : QString())
                     + QStringLiteral(" WHERE ")
                     + andJoin({scope.condition(r.doc(QStringLiteral("CodigoEmp"))), partnerFilter(D, c), r.documentJoin(),
                                r.cancelled(true, CancelCodes::InstalmentAndDocument)});
    }
    // Cancellation date descending, then the cancelling document and its number.
    return parts.join(QStringLiteral(" UNION ALL "))
        + (m_byCnpj ? QStringLiteral(" ORDER BY 12 DESC, 13, 14") : QStringLiteral(" ORDER BY 9 DESC, 10, 11"));
}

void PartnerPositionScreen::beforeRows(const QueryContext& c, RowFill& fill)
{
    // "Total Consulta": the documents' totals, receivables less payables, in the window's currency.
    Recordset rs = session().db().query(documentTotalsStatement(c));
    double total = 0;
    // Up to one row per currency and side arrives here. The amount is rounded to cents before the
    // conversion, and one that cannot be converted adds 0 instead of stopping the run.
    while (rs.next())
        total += fill.convert(roundCents(rs.number(1)), rs.text(0).trimmed()).value_or(0.0);
    fill.add(QueryTotal, total);
}

// Looks up the field positions by name before readRow uses them row by row; a field renamed in
// documentsTable has to be renamed here too.
void PartnerPositionScreen::prepareRows(const Recordset& rs, const QueryContext&)
{
    m_class = RowFill::field(rs, QStringLiteral("CLASSE"));
    m_days = RowFill::field(rs, QStringLiteral("DIFERENCA"));
    m_net = RowFill::field(rs, QStringLiteral("RESULTADOL"));
    m_currency = RowFill::field(rs, QStringLiteral("Moeda"));
    m_convDate = RowFill::field(rs, QStringLiteral("DataConv"));
    m_side = RowFill::field(rs, QStringLiteral("LADO"));
    m_grouped = RowFill::field(rs, QStringLiteral("AGRUPADO"));
    m_dda = RowFill::field(rs, QStringLiteral("DDA"));
}

// Puts one title into the panel figures. An open title goes to its side's open figure and possibly
// to others as well; a settled one goes to exactly one. A payable of 100 with class 'U', three
// days late, adds -100 to PayOpen, PayOverdue and PayUnauthorised.
void PartnerPositionScreen::readRow(const Recordset& rs, RowFill& fill)
{
    const bool pay = rs.text(m_side) == u"P";
    const QString kind = rs.text(m_class).trimmed();
    const QDate day = DayOf(rs, m_convDate, fill.serverDate());
    const std::optional<double> net = fill.convertAt(roundCents(rs.number(m_net)), rs.text(m_currency).trimmed(), day);
    const int base = pay ? PayOverdue : RecOverdue;
    const bool open = kind == u"A" || kind == u"D" || kind == u"U";
    if (open) {
        fill.add(base + 1, net);                              // every open item of its side
        // A discounted receivable stays out of the overdue figure even when it is late; panelList
        // repeats this exclusion for the overdue list.
        if (kind == u"D")
            fill.add(RecDiscount, net);
        else if (rs.number(m_days) >= 1)
            fill.add(base, net);                              // overdue outside the discount portfolio
        if (kind == u"U")
            fill.add(PayUnauthorised, net);
    } else {
        // By CNPJ/CPF settled titles are not split: 'X' and 'I' go to offset 5 as well, and the
        // figures at 3 and 4 stay 0. By code 'X' takes 3, 'I' takes 4 and 'R' takes 5.
        const int split = m_byCnpj ? 5 : kind == u"X" ? 3 : kind == u"I" ? 4 : 5;
        fill.add(base + split, net);
    }
    // Colours: grouping, DDA, settled, then the due state the table gave.
    if (rs.text(m_grouped) == u"S")
        fill.model().setRowColor(rowcolor::Grouped);
    else if (rs.text(m_dda) == u"S")
        fill.model().setRowColor(rowcolor::Dda);
    else if (!open)
        fill.model().setRowColor(rowcolor::Settled);
}

// Has to come after the rows, because the balances build on the open figures readRow has gathered.
void PartnerPositionScreen::afterRows(const QueryContext& c, RowFill& fill)
{
    // "Saldo em Adto.": the advance movements, each converted at its date.
    Recordset rs = session().db().query(advanceStatement(c, true));
    const int value = RowFill::field(rs, QStringLiteral("RESULTADO"));
    const int currency = RowFill::field(rs, QStringLiteral("Moeda"));
    const int date = RowFill::field(rs, QStringLiteral("Data"));
    double advance = 0;
    while (rs.next()) {
        const QDate day = DayOf(rs, date, fill.serverDate());
        advance += fill.convertAt(roundCents(rs.number(value)), rs.text(currency).trimmed(), day).value_or(0.0);
    }
    fill.add(AdvanceBalance, advance);
    // An addition gives the difference, as payables were negated in SQL: 500 receivable and -200
    // payable leave 300. With "Em Aberto" cleared no open title is read and the balance is 0.
    const double balance = fill.total(RecOpen) + fill.total(PayOpen);
    fill.add(OpenBalance, balance);
    fill.add(BalanceWithAdvance, balance + advance);
}

// Names the balance by its sign, with zero counted as receivable. Before a run there is no figure
// to judge, so the neutral caption is given.
QString PartnerPositionScreen::balanceCaption() const
{
    if (!hasRun())
        return QStringLiteral("Saldo Receber/Pagar");
    return totals().value(OpenBalance) >= 0 ? QStringLiteral("Saldo a Receber") : QStringLiteral("Saldo a Pagar");
}

QString PartnerPositionScreen::balanceWithAdvanceCaption() const
{
    if (!hasRun())
        return QStringLiteral("Saldo com Adto.");
    return totals().value(OpenBalance) >= 0 ? QStringLiteral("A Receber com Adto.") : QStringLiteral("A Pagar com Adto.");
}

// Opens the observations of the instalment in `row`. Total rows and rows outside the grid have no
// instalment key and are refused.
bool PartnerPositionScreen::drillDown(int row)
{
    const GridModel& m = model();
    if (row < 0 || row >= m.rowCount() || m.isTotalRow(row))
        return false;
    const bool pay = m.hiddenValue(row, QStringLiteral("Lado")).toString() == u"P";
    const LedgerSide& side = pay ? LedgerSide::payable() : LedgerSide::receivable();
    // The three partner columns move document, series, number and instalment from cells 2 to 5 to
    // cells 5 to 8.
    const int shift = m_byCnpj ? 3 : 0;
    const QString type = m_byCnpj ? m.cellText(row, 2) : m.hiddenValue(row, QStringLiteral("TipoEmpresa")).toString();
    const QString code = m_byCnpj ? m.cellText(row, 3) : m.hiddenValue(row, QStringLiteral("CodigoEmpresa")).toString();
    // Parts go in as company, unit, partner type, partner code, document, series, number,
    // instalment. The initialiser is positional, so two swapped texts would still compile and find
    // the wrong row or none.
    const InstalmentKey key{m.cellText(row, 0), m.cellText(row, 1), type, code, m.cellText(row, 2 + shift),
                            m.cellText(row, 3 + shift), m.cellText(row, 4 + shift), m.cellText(row, 5 + shift)};
    return DrillDown(window(), QStringLiteral("frmConsHist"), QStringLiteral("Consulte a Observação da Parcela"),
                     ObservationSql(side, key, session().dialect()));
}

// Identifies the document behind the row, not the instalment: the instalment number is left out,
// so the instalments of one document share a key. An empty result means the row stands for no
// document.
std::optional<AttachmentKey> PartnerPositionScreen::attachmentKey(int row) const
{
    const GridModel& m = model();
    if (row < 0 || row >= m.rowCount() || m.isTotalRow(row))
        return std::nullopt;
    const bool pay = m.hiddenValue(row, QStringLiteral("Lado")).toString() == u"P";
    const int shift = m_byCnpj ? 3 : 0;
    AttachmentKey key{m.cellText(row, 0), m.cellText(row, 1), m.cellText(row, 2 + shift), m.cellText(row, 3 + shift),
                      m.cellText(row, 4 + shift), {}, {}};
    // The partner enters the key for payables alone, the same distinction as in the grouping test
    // of documentsTable. The code is filled to five digits, so "123" becomes "00123".
    if (pay) {
        key.partnerType = m_byCnpj ? m.cellText(row, 2) : m.hiddenValue(row, QStringLiteral("TipoEmpresa")).toString().trimmed();
        key.partnerCode = (m_byCnpj ? m.cellText(row, 3) : m.hiddenValue(row, QStringLiteral("CodigoEmpresa")).toString().trimmed())
                              .rightJustified(5, u'0');
    }
    return key;
}

// ---- the title lists of the panel ---------------------------------------------------------

std::optional<DrillRequest> PartnerPositionScreen::panelList(Figure figure) const
{
    if (!hasRun())
        return std::nullopt;
    const bool pay = figure >= PayOverdue && figure <= PaySettled;
    const int kind = pay ? figure - PayOverdue : figure - RecOverdue;   // 0 overdue, 1 open, 2 discount / unauthorised, 3..5 settled
    // Totals and balances from QueryTotal on, the plain open figures, and the settled figures by
    // CNPJ/CPF have no list. The test also guards the lookups below, where kind must be an index
    // from 0 to 5.
    if (figure >= QueryTotal || kind == 1 || (m_byCnpj && kind >= 3))
        return std::nullopt;
    const QueryContext c = runContext();
    const Dialect& d = c.dialect;
    const LedgerSide& side = pay ? LedgerSide::payable() : LedgerSide::receivable();
    const LedgerRules r(side, d);
    const QString I = side.instalmentTable, D = side.documentTable;
    const bool settled = kind >= 3;
    const auto col = [&](const QString& column) { return I + u'.' + column; };
    // Settled titles and payables show the account of the settlement; open receivables show the
    // collection account.
    const QStringList bank = settled || pay ? QStringList{col(QStringLiteral("BancoRecebimento")), col(QStringLiteral("AgenciaRecebimento")),
                                                          col(QStringLiteral("ContaRecebimento"))}
                                            : QStringList{col(QStringLiteral("BancoCobranca")), col(QStringLiteral("AgenciaCobranca")),
                                                          col(QStringLiteral("ContaCobranca"))};
    QStringList taxes;
    for (const QString& t : side.taxColumns)
        taxes << col(t);
    // The column order has to match headerFormat below, 21 entries on both ends, and the numbers
    // in ORDER BY. Emissao is just the alias of the date cell: it holds the settlement date for
    // settled figures and otherwise the due date. Unlike in the grid, amounts stay in the
    // document's currency and payables are not negated.
    const QString select = QStringLiteral("SELECT ") + col(QStringLiteral("CodigoEmp")) + QStringLiteral(" AS CodigoEmp, ")
        + col(QStringLiteral("CodigoUnidade")) + QStringLiteral(" AS CodigoUnidade, ") + D + QStringLiteral(".TipoEmpresa AS TipoEmpresa, ")
        + D + QStringLiteral(".CodigoEmpresa AS CodigoEmpresa, SUPAEMPR.AEMPR_NOME_ABREV AS Nome, ")
        + col(QStringLiteral("CodigoDocumento")) + QStringLiteral(" AS CodigoDocumento, ") + col(QStringLiteral("Serie"))
        + QStringLiteral(" AS Serie, ") + col(QStringLiteral("Numero")) + QStringLiteral(" AS Numero, ")
        + col(QStringLiteral("Parcela")) + QStringLiteral(" AS Parcela, ")
        + col(settled ? QStringLiteral("Recebimento") : QStringLiteral("Vencimento")) + QStringLiteral(" AS Emissao, ")
        + (settled ? QStringLiteral("0") : r.daysLate()) + QStringLiteral(" AS Diferenca, ") + D + QStringLiteral(".Moeda AS Moeda, ")
        + col(QStringLiteral("Valor")) + QStringLiteral(" AS Valor, (") + taxes.join(QStringLiteral(" + ")) + QStringLiteral(" + ")
        + col(QStringLiteral("ValorOutroD")) + QStringLiteral(" + ") + col(QStringLiteral("ValorDesconto"))
        + QStringLiteral(") AS Abatimento, (") + col(QStringLiteral("ValorOutroC")) + QStringLiteral(" + ")
        + col(QStringLiteral("ValorJuros")) + QStringLiteral(" + ") + col(QStringLiteral("ValorMulta"))
        + QStringLiteral(") AS Acrescimo, ") + D + QStringLiteral(".DocRef AS DocRef, ") + D + QStringLiteral(".NumRef AS NumRef, ")
        + bank[0] + QStringLiteral(" AS Banco, ") + bank[1] + QStringLiteral(" AS Agencia, ") + bank[2]
        + QStringLiteral(" AS Conta, ") + D + QStringLiteral(".Historico AS Historico");
    // The row classes of the documents statement, as conditions.
    const ColumnTable table = documentsTable(side, m_byCnpj, d);
    // Taken out of the column table instead of being written again, so list and figure judge a
    // title by the same letters.
    QString classOf;
    for (const ScreenColumn& column : table.columns)
        if (column.field == u"CLASSE")
            classOf = column.expression;
    // The letter of the figure, picked by kind; entry 1 is empty because the open figure was
    // turned away above. For settled kinds the letter alone suffices, as the class expression
    // yields 'X', 'I' and 'R' just for titles that are not open.
    const QString wanted = pay ? QStringList{QStringLiteral("'A'"), {}, QStringLiteral("'U'"), QStringLiteral("'X'"),
                                             QStringLiteral("'I'"), QStringLiteral("'R'")}[kind]
                               : QStringList{QStringLiteral("'A'"), {}, QStringLiteral("'D'"), QStringLiteral("'X'"),
                                             QStringLiteral("'I'"), QStringLiteral("'R'")}[kind];
    const CompanyScope scope(d, session().UserId, session().CompanyCode, scopeOf(c.params));
    // The same conditions as in statement, so the list cannot hold titles the grid left out.
    // Asking for settled titles when just "Em Aberto" was ticked therefore gives an empty list.
    QStringList where{scope.condition(r.doc(QStringLiteral("CodigoEmp"))), r.documentJoin(), r.documentValid(),
                      partnerFilter(D, c), ForecastExclusion(D, c.params),
                      r.settlement(StateChoice(c.params), CancelCodes::InstalmentAndDocument)};
    // This statement reads SUPAEMPR in both modes for the name. By code partnerFilter does not tie
    // it to the document, and without the join a title would be paired with other partners' rows
    // too.
    if (!m_byCnpj)
        where << r.partnerJoin();
    if (kind == 0) {
        // Overdue: a day late or more; receivables outside the discount portfolio, payables whatever their authorisation.
        where << r.open() << r.daysLate() + QStringLiteral(" >= 1");
        // Leaves out the 'D' titles, as readRow does. Payables need no class test, since 'A' and
        // 'U' both count as overdue.
        if (!pay)
            where << classOf + QStringLiteral(" = 'A'");
    } else {
        where << classOf + QStringLiteral(" = ") + wanted;
    }
    DrillRequest request;
    request.viewer = QStringLiteral("frmConsTitulos");
    // Indexed by kind: 0 and 2 have no caption of their own, and 5 depends on the side and is
    // chosen below.
    static const QStringList captions{{}, {}, {}, QStringLiteral("Consulte os Documentos Baixados (Adto.)"),
                                      QStringLiteral("Consulte os Documentos Baixados (Outras)"), {}};
    request.caption = kind == 5 ? (pay ? QStringLiteral("Consulte os Documentos Pagos") : QStringLiteral("Consulte os Documentos Recebidos"))
                                : captions[kind];
    request.sql = select + QStringLiteral(" FROM ") + I + QStringLiteral(", ") + D + QStringLiteral(", SUPAEMPR, PERMISSAO WHERE ")
        + andJoin(where) + QStringLiteral(" ORDER BY 1, 2, 3, 4, 6, 7, 8, 9");
    // Three entries are needed in either mode to keep the later headings above their columns; by
    // code they are just left without text.
    const QString partnerTitles = m_byCnpj ? QStringLiteral("<Tipo|<Empresa|<Nome") : QStringLiteral("<|<|<");
    request.headerFormat = pay ? QStringLiteral("<Emp|<Unidade|") + partnerTitles
                                     + QStringLiteral("|<Documento|<Série|<Número|<Parc.|^Baixa|>|<Moeda|>Valor|>Abatimentos"
                                                      "|>Acréscimos|<Docto. Ref|<Número Ref|<Bnc|<Agência|<Conta|<Histórico")
                               : QStringLiteral("<Emp|<Unidade|") + partnerTitles
                                     + QStringLiteral("|<Documento|<Série|<Número|<Parc.|^Vencimento|>Adt/Atr|<Moeda|>Valor"
                                                      "|>Abatimentos|>Acréscimos|<Docto. Ref|<Número Ref|<Bnc|<Agência|<Conta"
                                                      "|<Histórico");
    return request;
}

// ---- the three printouts ---------------------------------------------------------------

bool PartnerPositionScreen::printOut(Printout which)
{
    // Refuses a second request while a printout is under way: it would change m_printout under the
    // running one, whose title, headings and body depend on it.
    if (m_printing) {
        showMessage(Busy, MsgIcon::Information, {}, window());
        return false;
    }
    m_printing = true;
    // Set before print(), as the print methods choose their grid by it, and put back to Documents
    // afterwards so that a plain print() gives the documents list.
    m_printout = which;
    const bool printed = print();
    m_printout = Printout::Documents;
    m_printing = false;
    return printed;
}

const GridModel& PartnerPositionScreen::printedGrid() const
{
    switch (m_printout) {
    case Printout::Advance: return *namedGrid(Advance);
    case Printout::Cancelled: return *namedGrid(Cancelled);
    case Printout::Documents: break;
    }
    return model();
}

// State and forecast suffixes appear on the documents list alone, because the other two statements
// ignore those boxes. By code, for the company, with open titles and no forecasts it reads
// "POSIÇÃO GERAL POR CÓDIGO NA EMPRESA - EM ABERTO - SEM PREVISÃO".
QString PartnerPositionScreen::printTitle(const ScreenParams& p) const
{
    const QString where = p.option(kScope) == 0 ? QStringLiteral(" NO GRUPO") : QStringLiteral(" NA EMPRESA");
    switch (m_printout) {
    case Printout::Advance:
        return definition().reportTitle + QStringLiteral(" - MOVIMENTO EM CONTA DE ADIANTAMENTO") + where;
    case Printout::Cancelled: return definition().reportTitle + QStringLiteral(" - REGISTROS CANCELADOS") + where;
    case Printout::Documents: break;
    }
    return definition().reportTitle + where + StateSuffix(p)
        + (p.checked(kForecast) ? QStringLiteral(" - COM PREVISÃO") : QStringLiteral(" - SEM PREVISÃO"));
}

// The CNPJ line says GRUPO because the typed digits work as a prefix and can cover several
// partners.
QStringList PartnerPositionScreen::parameterLines(const ScreenParams& p) const
{
    QString partner;
    if (m_byCnpj) {
        const QString cnpj = digitsOnly(p.text(kCnpj));
        partner = cnpj.isEmpty() ? QStringLiteral("CPF: ") + digitsOnly(p.text(kCpf)) : QStringLiteral("GRUPO CNPJ: ") + cnpj;
    } else {
        partner = QStringLiteral("EMPRESA: ") + p.code(kType) + u'-' + typedCode(p);
    }
    return {partner, QStringLiteral("MOEDA: ") + p.code(QStringLiteral("txtMoeda"))};
}

QStringList PartnerPositionScreen::columnHeadings(const ScreenParams&) const
{
    switch (m_printout) {
    case Printout::Advance: return {kAdvanceHeading};
    case Printout::Cancelled: return {kCancelledHeading};
    case Printout::Documents: break;
    }
    return {m_byCnpj ? kDocumentsHeadingCnpj : kDocumentsHeading};
}

// Writes the rows at fixed character positions under the heading that columnHeadings chose. Gives
// false as soon as a stop is requested and true once the rows are through.
bool PartnerPositionScreen::printBody(PrintContext& context)
{
    const GridModel& m = printedGrid();
    // The advance grid keeps its partner columns behind the category, so its leading cells need no
    // shift.
    const int shift = m_byCnpj && m_printout != Printout::Advance ? 3 : 0;
    const auto text = [&](int row, int column) { return m.cellText(row, column); };
    for (int row = 0; row < m.rowCount(); ++row) {
        if (m.isTotalRow(row))
            continue;
        if (context.stopRequested())
            return false;
        PrintLine line;
        line.at(0, Fit(text(row, 0), 2)).at(3, Fit(text(row, 1), 8));
        if (m_printout == Printout::Advance) {
            // Emp., Unidade, Documento, Número, Data, Compensação, Aplicação, Categoria, Valor, Histórico.
            const int value = m_byCnpj ? 11 : 8;
            // Cell positions skip hidden columns and count the joined category as one, which puts
            // the amount at 8, or at 11 behind the three partner columns by CNPJ/CPF.
            line.at(12, Fit(text(row, 2), 10)).at(23, Fit(text(row, 3), 10)).at(34, Fit(text(row, 4), 10))
                .at(45, Fit(text(row, 5), 10)).at(57, Fit(text(row, 6), 15)).at(73, Fit(text(row, 7), 30))
                .right(int(kAdvanceHeading.size()) - 1, text(row, value));
        } else if (m_printout == Printout::Cancelled) {
            // Positions follow kCancelledHeading. The text at 74 is the cancelling document joined
            // with its number, one cell in the grid.
            line.at(12, Fit(text(row, 2 + shift), 8)).at(21, Fit(text(row, 3 + shift), 5))
                .at(27, Fit(text(row, 4 + shift), 8)).at(37, Fit(text(row, 5 + shift), 2))
                .at(41, Fit(text(row, 6 + shift), 10)).at(52, Fit(text(row, 7 + shift), 10))
                .at(63, Fit(text(row, 8 + shift), 10)).at(74, Fit(text(row, 9 + shift), 30))
                .right(int(kCancelledHeading.size()) - 1, text(row, 10 + shift));
        } else {
            const QString& heading = m_byCnpj ? kDocumentsHeadingCnpj : kDocumentsHeading;
            // Numeric cells end under the last letter of their heading: ATRASO has six letters,
            // hence + 5, and LIQUIDO seven, hence + 6. Net (cell 11) is printed before gross (cell
            // 10), the reverse of the grid.
            line.at(12, Fit(text(row, 2 + shift), 8)).at(21, Fit(text(row, 3 + shift), 5))
                .at(27, Fit(text(row, 4 + shift), 8)).at(37, Fit(text(row, 5 + shift), 2))
                .at(40, Fit(text(row, 6 + shift), 10)).at(51, Fit(text(row, 7 + shift), 10))
                .at(63, Fit(text(row, 8 + shift), 10))
                .right(int(heading.indexOf(QStringLiteral("ATRASO"))) + 5, text(row, 9 + shift))
                .right(int(heading.indexOf(QStringLiteral("LIQUIDO"))) + 6, text(row, 11 + shift))
                .right(int(heading.size()) - 1, text(row, 10 + shift));
        }
        context.line(line);
    }
    return true;
}

// For the advance and cancelled lists a single sum is printed, read from entry 0 of that grid's
// own totals. The documents list gets the open balance as its grand total, followed by the panel
// figures.
void PartnerPositionScreen::printTotals(PrintContext& context)
{
    const auto amount = [](double v) { return FormatNumber(v, kMask); };
    if (m_printout != Printout::Documents) {
        const bool advance = m_printout == Printout::Advance;
        const double sum = namedGridTotals(advance ? Advance : Cancelled).value(0);
        const int end = int((advance ? kAdvanceHeading : kCancelledHeading).size()) - 1;
        context.line();
        context.line(PrintLine().at(0, advance ? QStringLiteral("SALDO EM ADIANTAMENTO") : QStringLiteral("TOTAL CANCELADOS"))
                         .right(end, amount(sum)));
        return;
    }
    const QList<double>& t = totals();
    const int end = int(kDocumentsHeading.size()) - 1;
    context.line();
    context.line(PrintLine().at(0, framemsg::GrandTotal).right(end, amount(t.value(OpenBalance))));
    QList<std::pair<QString, int>> lines{{QStringLiteral("TOTAL EM ATRASO A RECEBER"), RecOverdue},
                                         {QStringLiteral("TOTAL EM ATRASO A PAGAR"), PayOverdue},
                                         {QStringLiteral("TOTAL EM ABERTO A RECEBER"), RecOpen},
                                         {QStringLiteral("TOTAL EM ABERTO EM CART. DE DESCONTO"), RecDiscount},
                                         {QStringLiteral("TOTAL EM ABERTO A PAGAR"), PayOpen},
                                         {QStringLiteral("TOTAL EM ABERTO A AUTORIZAR"), PayUnauthorised}};
    // By CNPJ/CPF these two lines would read 0, because readRow books settled titles under offset
    // 5 there.
    if (!m_byCnpj)
        lines << std::pair{QStringLiteral("TOTAL BAIXADO (ADTO.)"), -1} << std::pair{QStringLiteral("TOTAL BAIXADO (OUTRAS)"), -2};
    lines << std::pair{QStringLiteral("TOTAL RECEBIDO"), RecSettled} << std::pair{QStringLiteral("TOTAL PAGO"), PaySettled};
    for (const auto& [caption, index] : lines) {
        // The indexes -1 and -2 are not figures but marks for sums over both sides. With payables
        // negative they give a difference: 400 received and 150 paid through advance accounts
        // print as 250.
        const double value = index == -1   ? t.value(RecAdvance) + t.value(PayAdvance)
                             : index == -2 ? t.value(RecInternal) + t.value(PayInternal)
                                           : t.value(index);
        context.line(PrintLine().at(0, caption).right(end, amount(value)));
    }
}

} // namespace fin
