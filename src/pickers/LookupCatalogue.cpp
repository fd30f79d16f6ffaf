/*
 * Chooses the SELECT behind a code field and fills it with the values typed on the same window.
 * catalogueLookup takes the window name and the upper-cased field key to the first fitting rule,
 * which names a catalogue entry. lookupValuesFrom then reads the neighbouring fields, and
 * renderLookupStatement replaces the placeholders in the entry's statement with SQL text for the
 * current dialect. The two tables are constant data, so a new field usually needs just a rule, and
 * a new statement needs an entry and its id.
 */
#include "pickers/LookupCatalogue.h"

#include "db/Schema.h"
#include "services/SessionParams.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QWidget>

namespace fin {

namespace {

using Id = CodeLookupId;

// The partner clause of the payment-voucher lookups: the screen's paying
// account and partner.
#define VOUCHER_ACCOUNT(T)                                                                         \
    "CODIGOEMP = {company:" T ".CodigoEmp} AND CODIGOBANCO = {bank:" T ".CodigoBanco} "           \
    "AND CODIGOAGENCIA = {agency:" T ".CodigoAgencia} AND CODIGOCONTA = {account:" T ".CodigoConta} " \
    "AND TIPOEMPRESA = {partnerType:" T ".TipoEmpresa} AND CODIGOEMPRESA = {partnerCode:" T ".CodigoEmpresa}"

// Each statement returns its columns as Codigo and Nome, the names the code picker expects. A
// placeholder such as {bank:AGENCIA.CodigoBanco} names a value and then the table column whose
// width the value is padded to; {cat(...)} and {substr(...)} stand for expressions that differ
// between databases. Blanks inside literals belong to the stored value: 'CHEQUE    ' and 'BORDERO
// ' are filled to ten characters like 'CRED-CONTA', so they must not be trimmed. The UNION
// statements sort by column position because their branches read different tables.
const QList<LookupEntry> kCatalogue = {
    {Id::Currency, "Selecione uma Moeda",
     "SELECT AMOED_CODIGO AS Codigo, AMOED_DESCRICAO AS Nome FROM GRLAMOED ORDER BY AMOED_CODIGO"},
    {Id::CurrencyWithRate, "Selecione uma Moeda",
     "SELECT AMOED_CODIGO AS Codigo, AMOED_DESCRICAO AS Nome FROM GRLAMOED WHERE EXISTS "
     "(SELECT 1 FROM GRLACOTA WHERE GRLACOTA.ACOTA_MOEDA_COTA = GRLAMOED.AMOED_CODIGO) ORDER BY AMOED_CODIGO"},
    {Id::Unit, "Selecione uma Unidade",
     "SELECT Codigo AS Codigo, Nome AS Nome FROM UNIDADE WHERE CodigoEmp = {company:UNIDADE.CodigoEmp} ORDER BY Codigo"},
    {Id::UnitPermitted, "Selecione uma Unidade",
     "SELECT UNIDADE.Codigo AS Codigo, UNIDADE.Nome AS Nome FROM UNIDADE, PERMISSAO "
     "WHERE UNIDADE.CodigoEmp = PERMISSAO.CODIGOEMP AND PERMISSAO.MATRICULA = {user:PERMISSAO.Matricula} "
     "ORDER BY UNIDADE.CODIGO"},
    {Id::Bank, "Selecione um Banco",
     "SELECT Codigo AS Codigo, Nome AS Nome FROM BANCO WHERE CodigoEmp = {company:BANCO.CodigoEmp} ORDER BY CODIGO"},
    {Id::BankDistinct, "Selecione um Banco",
     "SELECT DISTINCT Codigo AS Codigo, Nome AS Nome FROM BANCO WHERE CodigoEmp = {company:BANCO.CodigoEmp} "
     "ORDER BY CODIGO"},
    {Id::Agency, "Selecione uma Agência",
     "SELECT Codigo AS Codigo, Nome AS Nome FROM AGENCIA WHERE CodigoEmp = {company:AGENCIA.CodigoEmp} "
     "AND CODIGOBANCO = {bank:AGENCIA.CodigoBanco} ORDER BY CODIGO"},
    {Id::Account, "Selecione uma Conta",
     "SELECT Codigo AS Codigo, Descricao AS Nome FROM CONTA WHERE CodigoEmp = {company:CONTA.CodigoEmp} "
     "AND CODIGOBANCO = {bank:CONTA.CodigoBanco} AND CODIGOAGENCIA = {agency:CONTA.CodigoAgencia} ORDER BY CODIGO"},
    {Id::Portfolio, "Selecione uma Carteira de Cobrança",
     "SELECT Codigo AS Codigo, Descricao AS Nome FROM CARTEIRA WHERE CodigoEmp = {company:CARTEIRA.CodigoEmp} "
     "ORDER BY CODIGO"},
    {Id::PortfolioByBank, "Selecione uma Carteira de Cobrança",
     "SELECT CODIGO AS Codigo, {cat(CODIGOBANCO, ' ', DESCRICAO)} AS Nome FROM CARTEIRA "
     "WHERE CODIGOEMP = {company:CARTEIRA.CodigoEmp} ORDER BY CODIGOBANCO, CODIGO"},
    {Id::PaymentForm, "Selecione uma Forma de Pagamento",
     "SELECT CODIGO AS Codigo, DESCRICAO AS Nome FROM FORMAPAGAMENTO WHERE CODIGOEMP = "
     "{company:FORMAPAGAMENTO.CodigoEmp} ORDER BY CODIGO"},
    {Id::PaymentFormByBank, "Selecione uma Forma de Pagamento",
     "SELECT CODIGO AS Codigo, {cat(CODIGOBANCO, ' ', DESCRICAO)} AS Nome FROM FORMAPAGAMENTO "
     "WHERE CODIGOEMP = {company:FORMAPAGAMENTO.CodigoEmp} ORDER BY CODIGOBANCO, CODIGO"},
    {Id::PortfolioOrPaymentForm, "Selecione uma Carteira de Cobrança/Forma de Pagamento",
     "SELECT DISTINCT CODIGO AS Codigo, DESCRICAO AS Nome FROM FORMAPAGAMENTO "
     "WHERE CODIGOEMP = {company:FORMAPAGAMENTO.CodigoEmp} AND CODIGOBANCO = {bank:FORMAPAGAMENTO.CodigoBanco} "
     "UNION ALL SELECT DISTINCT CODIGO AS Codigo, DESCRICAO AS Nome FROM CARTEIRA "
     "WHERE CODIGOEMP = {company:CARTEIRA.CodigoEmp} AND CODIGOBANCO = {bank:CARTEIRA.CodigoBanco} ORDER BY 1"},
    {Id::Company, "Selecione uma Empresa",
     "SELECT EMPRESA.Codigo AS Codigo, EMPRESA.NomeAbrev AS Nome FROM EMPRESA, PERMISSAO "
     "WHERE EMPRESA.Codigo = PERMISSAO.CODIGOEMP AND PERMISSAO.MATRICULA = {user:PERMISSAO.Matricula} "
     "ORDER BY EMPRESA.CODIGO"},
    {Id::CompanyCode, "Selecione um código de Empresa",
     "SELECT CODIGO AS Codigo, NOME AS Nome FROM EMPRESA WHERE EXISTS (SELECT 1 FROM PERMISSAO "
     "WHERE PERMISSAO.CODIGOEMP = EMPRESA.CODIGO AND PERMISSAO.MATRICULA = {user:PERMISSAO.Matricula}) ORDER BY 1"},
    {Id::CategoryClass, "Selecione uma Classe de Categoria",
     "SELECT CODIGO AS Codigo, NOME AS Nome FROM CLASSECATEGORIA ORDER BY NOME"},
    {Id::Status, "Selecione um Status",
     "SELECT Codigo AS Codigo, Descricao AS Nome FROM STATUSHCOB ORDER BY CODIGO"},
    {Id::ActiveUser, "Selecione uma Matrícula",
     "SELECT AMATR_MATRICULA AS Codigo, AMATR_NOME AS Nome FROM GRLAMATR WHERE AMATR_STS_ATIVA = 'S' ORDER BY 2"},
    {Id::LogUser, "Selecione uma Matrícula",
     "SELECT DISTINCT LogTitulo.CodigoMatricula AS Codigo, GRLAMATR.AMATR_NOME AS Nome FROM LogTitulo, GRLAMATR "
     "WHERE LogTitulo.CodigoMatricula = GRLAMATR.AMATR_MATRICULA ORDER BY 1"},
    {Id::LogNumber, "Selecione um Numero",
     "SELECT DISTINCT LogTitulo.Numero AS Codigo, LogTitulo.CodigoDocumento AS Nome FROM LogTitulo "
     "WHERE LogTitulo.CodigoEmp = {company:LogTitulo.CodigoEmp} ORDER BY 1"},
    {Id::LogDocumentType, "Selecione um Tipo de Documento ",
     "SELECT DISTINCT LogTitulo.CodigoDocumento AS Codigo, DOCUMENTO.Nome AS Nome FROM LogTitulo, DOCUMENTO "
     "WHERE DOCUMENTO.CodigoEmp = {company:DOCUMENTO.CodigoEmp} AND DOCUMENTO.Codigo = LogTitulo.CodigoDocumento "
     "ORDER BY 2"},
    {Id::GroupedNumberR, "Selecione um Número",
     "SELECT DISTINCT Numero AS Codigo, Serie AS Nome FROM DocAgrupadoR WHERE CodigoEmp = "
     "{company:DocAgrupadoR.CodigoEmp} ORDER BY NUMERO DESC"},
    {Id::GroupedNumberP, "Selecione um Número",
     "SELECT DISTINCT Numero AS Codigo, Serie AS Nome FROM DocAgrupadoP WHERE CodigoEmp = "
     "{company:DocAgrupadoP.CodigoEmp} ORDER BY NUMERO DESC"},
    {Id::GroupedOriginalNumberR, "Selecione um Número",
     "SELECT DISTINCT NumeroR AS Codigo, SerieR AS Nome FROM DocAgrupadoR WHERE CodigoEmp = "
     "{company:DocAgrupadoR.CodigoEmp} ORDER BY NUMEROR DESC"},
    {Id::GroupedOriginalNumberP, "Selecione um Número",
     "SELECT DISTINCT NumeroR AS Codigo, SerieR AS Nome FROM DocAgrupadoP WHERE CodigoEmp = "
     "{company:DocAgrupadoP.CodigoEmp} ORDER BY NUMEROR DESC"},
    {Id::GroupedDocumentTypeR, "Selecione um tipo de documento",
     "SELECT DISTINCT DocAgrupadoR.CODIGODOCUMENTO AS Codigo, DOCUMENTO.NOME AS Nome FROM DocAgrupadoR, DOCUMENTO "
     "WHERE DocAgrupadoR.CodigoEmp = {company:DocAgrupadoR.CodigoEmp} AND DOCUMENTO.CodigoEmp = DocAgrupadoR.CodigoEmp "
     "AND DOCUMENTO.Codigo = DocAgrupadoR.CODIGODOCUMENTO ORDER BY 1"},
    {Id::GroupedDocumentTypeP, "Selecione um tipo de documento",
     "SELECT DISTINCT DocAgrupadoP.CODIGODOCUMENTO AS Codigo, DOCUMENTO.NOME AS Nome FROM DocAgrupadoP, DOCUMENTO "
     "WHERE DocAgrupadoP.CodigoEmp = {company:DocAgrupadoP.CodigoEmp} AND DOCUMENTO.CodigoEmp = DocAgrupadoP.CodigoEmp "
     "AND DOCUMENTO.Codigo = DocAgrupadoP.CODIGODOCUMENTO ORDER BY 1"},
    {Id::GroupedOriginalDocumentTypeR, "Selecione um tipo de documento",
     "SELECT DISTINCT DocAgrupadoR.CODIGODOCUMENTOR AS Codigo, DOCUMENTO.NOME AS Nome FROM DocAgrupadoR, DOCUMENTO "
     "WHERE DocAgrupadoR.CodigoEmp = {company:DocAgrupadoR.CodigoEmp} AND DOCUMENTO.CodigoEmp = DocAgrupadoR.CodigoEmp "
     "AND DOCUMENTO.Codigo = DocAgrupadoR.CODIGODOCUMENTOR ORDER BY 1"},
    {Id::GroupedOriginalDocumentTypeP, "Selecione um tipo de documento",
     "SELECT DISTINCT DocAgrupadoP.CODIGODOCUMENTOR AS Codigo, DOCUMENTO.NOME AS Nome FROM DocAgrupadoP, DOCUMENTO "
     "WHERE DocAgrupadoP.CodigoEmp = {company:DocAgrupadoP.CodigoEmp} AND DOCUMENTO.CodigoEmp = DocAgrupadoP.CodigoEmp "
     "AND DOCUMENTO.Codigo = DocAgrupadoP.CODIGODOCUMENTOR ORDER BY 1"},
    {Id::TaxCommitmentNumber, "Selecione um Número",
     "SELECT DISTINCT NumeroR AS Codigo, SerieR AS Nome FROM DocImpostoP WHERE CodigoEmp = "
     "{company:DocImpostoP.CodigoEmp} ORDER BY NUMEROR DESC"},
    {Id::TaxCommitmentDocumentType, "Selecione um tipo de documento",
     "SELECT DISTINCT DocImpostoP.CODIGODOCUMENTOR AS Codigo, DOCUMENTO.NOME AS Nome FROM DocImpostoP, DOCUMENTO "
     "WHERE DocImpostoP.CodigoEmp = {company:DocImpostoP.CodigoEmp} AND DOCUMENTO.CodigoEmp = DocImpostoP.CodigoEmp "
     "AND DOCUMENTO.Codigo = DocImpostoP.CODIGODOCUMENTOR ORDER BY 1"},
    // InfoFiscalP keys a document by its own number and type (it has no referring columns).
    {Id::FiscalInfoNumber, "Selecione um Número",
     "SELECT DISTINCT Numero AS Codigo, Serie AS Nome FROM InfoFiscalP WHERE CodigoEmp = "
     "{company:InfoFiscalP.CodigoEmp} ORDER BY NUMERO DESC"},
    {Id::FiscalInfoDocumentType, "Selecione um tipo de documento",
     "SELECT DISTINCT InfoFiscalP.CodigoDocumento AS Codigo, DOCUMENTO.NOME AS Nome FROM InfoFiscalP, DOCUMENTO "
     "WHERE InfoFiscalP.CodigoEmp = {company:InfoFiscalP.CodigoEmp} AND DOCUMENTO.CodigoEmp = InfoFiscalP.CodigoEmp "
     "AND DOCUMENTO.Codigo = InfoFiscalP.CodigoDocumento ORDER BY 1"},
    {Id::DocumentNumberR, "Verifique o Número/Série",
     "SELECT Numero AS Codigo, Serie AS Nome FROM DOCUMENTOR WHERE CodigoEmp = {company:DOCUMENTOR.CodigoEmp} "
     "AND CODIGOUNIDADE = {unit:DOCUMENTOR.CodigoUnidade} AND CODIGODOCUMENTO = {document:DOCUMENTOR.CodigoDocumento} "
     "AND SERIE = {serie:DOCUMENTOR.Serie} ORDER BY NUMERO DESC"},
    {Id::DocumentNumberP, "Verifique o Número/Série",
     "SELECT Numero AS Codigo, Serie AS Nome FROM DOCUMENTOP WHERE CodigoEmp = {company:DOCUMENTOP.CodigoEmp} "
     "AND CODIGOUNIDADE = {unit:DOCUMENTOP.CodigoUnidade} AND CODIGODOCUMENTO = {document:DOCUMENTOP.CodigoDocumento} "
     "AND SERIE = {serie:DOCUMENTOP.Serie} AND TIPOEMPRESA = {partnerType:DOCUMENTOP.TipoEmpresa} "
     "AND CODIGOEMPRESA = {partnerCode:DOCUMENTOP.CodigoEmpresa} ORDER BY NUMERO DESC"},
    {Id::PartnerByCnpj, "Selecione uma Empresa atraves do CNPJ",
     "SELECT {substr(AEMPR_CGC, 2, 14)} AS Codigo, AEMPR_RAZAO_SOCIAL AS Nome FROM SUPAEMPR "
     "WHERE AEMPR_TIPO = {partnerType:SUPAEMPR.AEMPR_TIPO} AND AEMPR_CGC <> '000000000000000' ORDER BY AEMPR_RAZAO_SOCIAL"},
    {Id::PartnerByCpf, "Selecione uma Empresa atraves do CPF",
     "SELECT AEMPR_CPF AS Codigo, AEMPR_RAZAO_SOCIAL AS Nome FROM SUPAEMPR "
     "WHERE AEMPR_TIPO = {partnerType:SUPAEMPR.AEMPR_TIPO} AND AEMPR_CPF <> '00000000000' ORDER BY AEMPR_RAZAO_SOCIAL"},
    {Id::PartnersByCode, "Empresas",
     "SELECT {cat(AEMPR_TIPO, '-', AEMPR_CODIGO)} AS Codigo, AEMPR_RAZAO_SOCIAL AS Nome FROM SUPAEMPR "
     "WHERE AEMPR_TIPO = {partnerType:SUPAEMPR.AEMPR_TIPO} AND AEMPR_CODIGO = {partnerCode:SUPAEMPR.AEMPR_CODIGO} "
     "ORDER BY 1"},
    {Id::PartnersByCnpjBase, "Empresas",
     "SELECT {cat(AEMPR_TIPO, '-', AEMPR_CODIGO)} AS Codigo, AEMPR_RAZAO_SOCIAL AS Nome FROM SUPAEMPR "
     "WHERE AEMPR_CGC LIKE {cnpjBasePattern} AND AEMPR_CGC <> '000000000000000' ORDER BY 1"},
    {Id::PartnersByCpf, "Empresas",
     "SELECT {cat(AEMPR_TIPO, '-', AEMPR_CODIGO)} AS Codigo, AEMPR_RAZAO_SOCIAL AS Nome FROM SUPAEMPR "
     "WHERE AEMPR_CPF = {cpf:SUPAEMPR.AEMPR_CPF} AND AEMPR_CPF <> '00000000000' ORDER BY 1"},
    {Id::Cheque, "Selecione um Cheque",
     "SELECT DISTINCT Cheque AS Codigo, 'A IMPRIMIR' AS Nome FROM CHEQUE WHERE " VOUCHER_ACCOUNT("CHEQUE")
     " AND IMPRESSAO IS NOT NULL ORDER BY 1"},
    {Id::Bordero, "Selecione um Borderô",
     "SELECT DISTINCT Bordero AS Codigo, 'A IMPRIMIR' AS Nome FROM BORDERO WHERE " VOUCHER_ACCOUNT("BORDERO")
     " AND IMPRESSAO IS NOT NULL ORDER BY 1"},
    {Id::AccountCredit, "Selecione um Crédito em Conta",
     "SELECT DISTINCT NumeroSeq AS Codigo, 'A IMPRIMIR' AS Nome FROM CREDITOCONTA WHERE " VOUCHER_ACCOUNT("CREDITOCONTA")
     " AND IMPRESSAO IS NOT NULL ORDER BY 1"},
    {Id::PaymentDocument, "Selecione um Documento de Pagamento",
     "SELECT DISTINCT PARCELAP.DoctoRecebimento AS Codigo, DOCUMENTO.Nome AS Nome FROM PARCELAP, DOCUMENTO "
     "WHERE PARCELAP.CodigoEmp = {company:PARCELAP.CodigoEmp} AND PARCELAP.BancoRecebimento = {bank:PARCELAP.BancoRecebimento} "
     "AND PARCELAP.AgenciaRecebimento = {agency:PARCELAP.AgenciaRecebimento} "
     "AND PARCELAP.ContaRecebimento = {account:PARCELAP.ContaRecebimento} "
     "AND PARCELAP.TipoEmpresa = {partnerType:PARCELAP.TipoEmpresa} AND PARCELAP.CodigoEmpresa = {partnerCode:PARCELAP.CodigoEmpresa} "
     "AND PARCELAP.Recebimento IS NOT NULL "
     "AND PARCELAP.DoctoRecebimento NOT IN ('CHEQUE    ', 'BORDERO   ', 'CRED-CONTA') "
     "AND DOCUMENTO.CodigoEmp = PARCELAP.CodigoEmp AND DOCUMENTO.Codigo = PARCELAP.DoctoRecebimento "
     "UNION ALL SELECT DISTINCT MOVIMENTOBANCO.CodigoDocumento AS Codigo, DOCUMENTO.Nome AS Nome FROM MOVIMENTOBANCO, DOCUMENTO "
     "WHERE MOVIMENTOBANCO.CodigoEmp = {company:MOVIMENTOBANCO.CodigoEmp} "
     "AND MOVIMENTOBANCO.CodigoBanco = {bank:MOVIMENTOBANCO.CodigoBanco} "
     "AND MOVIMENTOBANCO.CodigoAgencia = {agency:MOVIMENTOBANCO.CodigoAgencia} "
     "AND MOVIMENTOBANCO.CodigoConta = {account:MOVIMENTOBANCO.CodigoConta} "
     "AND MOVIMENTOBANCO.TipoEmpresa = {partnerType:MOVIMENTOBANCO.TipoEmpresa} "
     "AND MOVIMENTOBANCO.CodigoEmpresa = {partnerCode:SUPAEMPR.AEMPR_CODIGO} AND MOVIMENTOBANCO.Sinal = '2' "
     "AND DOCUMENTO.CodigoEmp = MOVIMENTOBANCO.CodigoEmp AND DOCUMENTO.Codigo = MOVIMENTOBANCO.CodigoDocumento ORDER BY 1"},
    {Id::PaymentDocumentNumber, "Selecione um Número de Documento de Pagamento",
     "SELECT DISTINCT PARCELAP.NumeroRecebimento AS Codigo, DOCUMENTO.Nome AS Nome FROM PARCELAP, DOCUMENTO "
     "WHERE PARCELAP.CodigoEmp = {company:PARCELAP.CodigoEmp} AND PARCELAP.BancoRecebimento = {bank:PARCELAP.BancoRecebimento} "
     "AND PARCELAP.AgenciaRecebimento = {agency:PARCELAP.AgenciaRecebimento} "
     "AND PARCELAP.ContaRecebimento = {account:PARCELAP.ContaRecebimento} "
     "AND PARCELAP.TipoEmpresa = {partnerType:PARCELAP.TipoEmpresa} AND PARCELAP.CodigoEmpresa = {partnerCode:PARCELAP.CodigoEmpresa} "
     "AND PARCELAP.Recebimento IS NOT NULL AND PARCELAP.DoctoRecebimento = {settleDocument:PARCELAP.DoctoRecebimento} "
     "AND DOCUMENTO.CodigoEmp = PARCELAP.CodigoEmp AND DOCUMENTO.Codigo = PARCELAP.DoctoRecebimento "
     "UNION ALL SELECT DISTINCT MOVIMENTOBANCO.Numero AS Codigo, DOCUMENTO.Nome AS Nome FROM MOVIMENTOBANCO, DOCUMENTO "
     "WHERE MOVIMENTOBANCO.CodigoEmp = {company:MOVIMENTOBANCO.CodigoEmp} "
     "AND MOVIMENTOBANCO.CodigoBanco = {bank:MOVIMENTOBANCO.CodigoBanco} "
     "AND MOVIMENTOBANCO.CodigoAgencia = {agency:MOVIMENTOBANCO.CodigoAgencia} "
     "AND MOVIMENTOBANCO.CodigoConta = {account:MOVIMENTOBANCO.CodigoConta} "
     "AND MOVIMENTOBANCO.TipoEmpresa = {partnerType:MOVIMENTOBANCO.TipoEmpresa} "
     "AND MOVIMENTOBANCO.CodigoEmpresa = {partnerCode:SUPAEMPR.AEMPR_CODIGO} AND MOVIMENTOBANCO.Sinal = '2' "
     "AND MOVIMENTOBANCO.MANUAL = 'S' AND MOVIMENTOBANCO.CodigoDocumento = {settleDocument:MOVIMENTOBANCO.CodigoDocumento} "
     "AND DOCUMENTO.CodigoEmp = MOVIMENTOBANCO.CodigoEmp AND DOCUMENTO.Codigo = MOVIMENTOBANCO.CodigoDocumento ORDER BY 1"},
    {Id::StoredQuery, "Selecione uma Consulta",
     "SELECT Codigo AS Codigo, Descricao AS Nome FROM CADASTROSQL WHERE (PERMMOD = 'KOVFREC             ' "
     "OR PERMMOD = 'KOVFPAG             ' OR PERMMOD = 'Todos               ') ORDER BY 2"},
    {Id::Function, "Selecione uma Função",
     "SELECT DISTINCT Descricao AS Codigo, Modulo AS Nome FROM VovUMenuSel ORDER BY 1"},
};
#undef VOUCHER_ACCOUNT

// Which request a field makes. Rules are tried in order; a rule with forms
// applies only to those windows. `caption` replaces the catalogue's caption.
struct LookupRule {
    // One match among these is enough. Without the star the whole name must be equal, so TXTCÓDIGO
    // does not take in TXTCÓDIGOEMPRESA.
    QStringList keys;         // upper-cased names; a trailing "*" matches a prefix
    // Window object names, compared with their case, unlike the keys, which are upper-cased.
    QStringList forms;        // empty: every window
    // Must have an entry in kCatalogue, since lookupEntry has no result for an id that is absent.
    Id id;
    // The default lets a rule leave the caption out; an empty one means that the catalogue's
    // caption is shown.
    QString caption = {};
};

// These lists stand above kRules because objects at namespace scope are initialised in the order
// they are defined, and kRules copies them while it is being built.
const QStringList kCurrencyKeys{"TXTMOEDA", "TXTMOEDAINICIAL", "TXTMOEDAFINAL"};
const QStringList kUnitKeys{"TXTUNIDADE", "TXTUNIDADEINICIAL", "TXTUNIDADEFINAL"};
// Kept apart from the payment-form keys because most windows give the two groups different
// statements; the one rule that serves both joins the lists with +.
const QStringList kPortfolioKeys{"TXTCARTEIRAINI", "TXTCARTEIRAFIN"};
const QStringList kPaymentFormKeys{"TXTFORMADEPAGINI", "TXTFORMADEPAGFIN", "TXTFORMAPAGAMENTOINI"};
// The star also takes in the range fields, so TXTDOCUMENTO, TXTDOCUMENTOINICIAL and
// TXTDOCUMENTOFINAL all match.
const QStringList kDocumentKeys{"TXTDOCUMENTO*"};

// The order matters: a rule bound to windows has to stand before the general rule for the same
// keys, or it is never reached. TXTMOEDA on frmConTabCot stops at the first rule and gets
// CurrencyWithRate; on another window that rule is passed over and the second gives Currency. The
// keys for TXTNÚMERO and TXTDOCUMENTO have no general rule, so on a window that is not listed they
// find nothing and the field has no catalogue lookup.
const QList<LookupRule> kRules = {
    {kCurrencyKeys, {"frmConTabCot"}, Id::CurrencyWithRate},
    {kCurrencyKeys, {}, Id::Currency},
    {kUnitKeys, {"frmConEmpPosH", "frmConRecPosH", "frmConPagPosH", "frmRelRecBan", "frmRelPagBan", "frmConLogTit"},
     Id::UnitPermitted},
    {kUnitKeys, {}, Id::Unit},
    {{"TXTBANCO*"}, {"frmConAcoCar", "frmConAcoCap"}, Id::BankDistinct},
    {{"TXTBANCO*"}, {}, Id::Bank},
    {{"TXTAGÊNCIA*"}, {}, Id::Agency},
    {{"TXTCONTA*"}, {}, Id::Account},
    {kPortfolioKeys + kPaymentFormKeys, {"frmConAcoCar", "frmConAcoCap"}, Id::PortfolioOrPaymentForm},
    {kPortfolioKeys, {"frmConRecPos", "frmConRecPosG", "frmConRecDesc"}, Id::Portfolio,
     "Selecione uma Carteira de Cobrança de Cobrança"},
    {kPortfolioKeys, {"frmConRecPRt"}, Id::PortfolioByBank},
    {kPortfolioKeys, {}, Id::Portfolio},
    {kPaymentFormKeys, {"frmConPagPRt"}, Id::PaymentFormByBank},
    {kPaymentFormKeys, {"frmRelRecPba", "frmRelRecBan"}, Id::Portfolio},
    {kPaymentFormKeys, {}, Id::PaymentForm},
    {{"TXTEMPRESAINICIAL", "TXTEMPRESAFINAL"}, {"frmConRecIndF", "frmConGrpIndF"}, Id::CompanyCode},
    {{"TXTEMPRESAINICIAL", "TXTEMPRESAFINAL"}, {}, Id::Company},
    {{"TXTSTATUS*"}, {}, Id::Status},
    {{"TXTRESPONSAVEL"}, {}, Id::ActiveUser},
    {{"TXTMATRICULA*"}, {}, Id::LogUser},
    {{"TXTNÚMERO*"}, {"frmConLogTit"}, Id::LogNumber},
    {{"TXTNÚMERO*"}, {"frmConRecAgr"}, Id::GroupedNumberR},
    {{"TXTNÚMERO*"}, {"frmConPagAgr"}, Id::GroupedNumberP},
    {{"TXTNÚMERO*"}, {"frmConPagImD"}, Id::TaxCommitmentNumber},
    {{"TXTNÚMERO*"}, {"frmConPagDFis"}, Id::FiscalInfoNumber},
    {{"TXTNÚMERO"}, {"frmConRecRed", "frmConRecDrp"}, Id::DocumentNumberR},
    {{"TXTNÚMERO"}, {"frmConPagRed", "frmConPagDrp"}, Id::DocumentNumberP},
    {kDocumentKeys, {"frmConLogTit"}, Id::LogDocumentType},
    {kDocumentKeys, {"frmConRecAgr"}, Id::GroupedDocumentTypeR},
    {kDocumentKeys, {"frmConPagAgr"}, Id::GroupedDocumentTypeP},
    {kDocumentKeys, {"frmConPagImD"}, Id::TaxCommitmentDocumentType},
    {kDocumentKeys, {"frmConPagDFis"}, Id::FiscalInfoDocumentType},
    {{"TXTCHEQUE*"}, {}, Id::Cheque},
    {{"TXTCÓDIGO"}, {"frmConSQLCad"}, Id::StoredQuery},
    {{"TXTFUNCAOINICIAL"}, {}, Id::Function},
};

// True when one pattern of the list fits. The comparison is case-sensitive and relies on both
// sides being upper-cased already.
bool keyMatches(const QStringList& keys, const QString& fieldKey)
{
    for (const QString& k : keys) {
        // chopped(1) drops the star, so "TXTBANCO*" tests for the beginning TXTBANCO. It accepts
        // TXTBANCOINICIAL and also TXTBANCO itself, as nothing has to follow the prefix.
        if (k.endsWith(u'*') ? fieldKey.startsWith(k.chopped(1)) : fieldKey == k)
            return true;
    }
    return false;
}

// Arguments of {cat(...)} / {substr(...)}: split at commas outside quotes.
QStringList splitArguments(const QString& text)
{
    QStringList out;
    QString current;
    // True while the scan is inside a quoted SQL literal. A doubled quote flips it twice and so
    // leaves it as it was.
    bool quoted = false;
    for (QChar c : text) {
        // The quote itself is still added to the argument below, because the result goes into the
        // statement as SQL and needs its quotes.
        if (c == u'\'')
            quoted = !quoted;
        if (c == u',' && !quoted) {
            // Trimming removes the blanks around an argument but not those within quotes:
            // "CODIGOBANCO, ' ', DESCRICAO" gives CODIGOBANCO, ' ' and DESCRICAO, with the quoted
            // blank intact.
            out << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    // The last argument has no comma after it, so it is added here. An empty text therefore gives
    // a list with one empty entry and not an empty list.
    out << current.trimmed();
    return out;
}

// Turns the text between two braces into SQL. The function forms are tried first and yield
// expressions built from the statement's own column names and literals; whatever else is there is
// taken as the name of a value and comes back through the dialect's sqlText.
QString renderPlaceholder(const QString& body, const LookupValues& values, const Dialect& dialect)
{
    if (body.startsWith(QLatin1String("cat(")) && body.endsWith(u')')) {
        // mid(4) skips "cat(" and chopped(1) the closing bracket, leaving the bare argument list.
        const QStringList parts = splitArguments(body.mid(4).chopped(1));
        QString joined = parts.value(0);
        // Joins from left to right because concat takes two operands: for CODIGOBANCO, ' ' and
        // DESCRICAO the first two are joined, and that result is then joined with DESCRICAO. A
        // single argument comes back as it is.
        for (qsizetype i = 1; i < parts.size(); ++i)
            joined = dialect.concat(joined, parts[i]);
        return joined;
    }
    if (body.startsWith(QLatin1String("substr(")) && body.endsWith(u')')) {
        // Seven characters are skipped for "substr(". {substr(AEMPR_CGC, 2, 14)} becomes substring
        // of AEMPR_CGC with the numbers 2 and 14; an argument that is absent or not a number would
        // count as 0.
        const QStringList parts = splitArguments(body.mid(7).chopped(1));
        return dialect.substring(parts.value(0), parts.value(1).toInt(), parts.value(2).toInt());
    }
    // The column part is optional. In company:UNIDADE.CodigoEmp the colon is at index 7, so the
    // name is company and the rest is the column; {cnpjBasePattern} has no colon and is used
    // without padding.
    const qsizetype colon = body.indexOf(u':');
    const QString name = colon < 0 ? body : body.left(colon);
    QString value = values.value(name);
    // Asks whether the name is present, not whether its value is empty, so a caller can override
    // the session's company or user even with an empty text. Other absent names stay empty.
    if (!values.contains(name)) {
        if (name == QLatin1String("company"))
            value = session().CompanyCode;
        else if (name == QLatin1String("user"))
            value = session().UserId;
    }
    if (colon >= 0) {
        // Split at the dot into table and column: UNIDADE.CodigoEmp gives UNIDADE and CodigoEmp,
        // which columnWidth looks up. The prefix is needed even where the statement reads a single
        // table, since the width belongs to the column.
        const QString column = body.mid(colon + 1);
        const qsizetype dot = column.indexOf(u'.');
        const int width = columnWidth(column.left(dot), column.mid(dot + 1));
        // Padding makes a typed code as long as the stored one, so that the comparison in the
        // WHERE clause can match. A column without a positive width leaves the value as it was
        // typed.
        if (width > 0)
            value = padCode(value, width);
    }
    // Each named value passes through here after any padding, so statements must not put quotes of
    // their own around a placeholder.
    return dialect.sqlText(value);
}

// The first existing line edit of the caller among the names.
QString fieldText(QWidget* caller, const QStringList& names)
{
    // The order of the names is the order of preference. The first field that exists ends the
    // search even when it is empty, so a blank range field does not fall back to the plain one.
    // Controls that are not a QLineEdit are passed over.
    for (const QString& n : names)
        if (auto* edit = caller->findChild<QLineEdit*>(n))
            return edit->text().trimmed();
    return {};
}

} // namespace

// Gives the table itself and not a copy. It is filled during static initialisation, so it must not
// be read from another source file's static initialiser.
const QList<LookupEntry>& lookupCatalogue() { return kCatalogue; }

// The reference stays valid for the whole run, because it points into the constant catalogue.
const LookupEntry& lookupEntry(CodeLookupId id)
{
    for (const LookupEntry& e : kCatalogue)
        if (e.id == id)
            return e;
    // Reaching this point is undefined behaviour, not a reported error, so every new CodeLookupId
    // that is used needs its catalogue entry.
    Q_UNREACHABLE();
}

// Makes one pass over the statement and copies the text between placeholders unchanged. Inserted
// values go to the output and are not scanned again, so a typed value that contains braces is not
// expanded.
QString renderLookupStatement(const QString& statement, const LookupValues& values, const Dialect& dialect)
{
    // Static, so the pattern is compiled once. A body must hold at least one character and no
    // brace, which means placeholders cannot be nested and an empty {} stays in the text.
    static const QRegularExpression placeholder(QStringLiteral("\\{([^{}]+)\\}"));
    QString out;
    // Index just after the last placeholder handled. In "WHERE A = {user:T.C} ORDER" the match
    // runs from 10 to 20: characters 0 to 9 are copied, the value is added, `last` becomes 20 and
    // " ORDER" follows after the loop.
    qsizetype last = 0;
    for (auto it = placeholder.globalMatch(statement); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(statement).mid(last, m.capturedStart() - last);
        // Group 1 is the body without its braces, which is the form renderPlaceholder expects.
        out += renderPlaceholder(m.captured(1), values, dialect);
        last = m.capturedEnd();
    }
    // Adds what follows the last placeholder; for a statement without placeholders this is the
    // whole text.
    out += QStringView(statement).mid(last);
    return out;
}

// Uses the dialect of the current session and leaves the work to the overload below.
CodeLookup codeLookup(CodeLookupId id, const LookupValues& values)
{
    return codeLookup(id, values, session().dialect());
}

// Takes the dialect from its caller, so a statement can be rendered for another database than the
// session's. The session is still read for company and user unless `values` holds them. The
// caption is the catalogue's; a caption set by a rule is applied in catalogueLookup.
CodeLookup codeLookup(CodeLookupId id, const LookupValues& values, const Dialect& dialect)
{
    const LookupEntry& e = lookupEntry(id);
    return {e.caption, renderLookupStatement(e.statement, values, dialect)};
}

// Returns the first rule whose keys and windows both fit. No value means that the field has no
// catalogue entry, which is an ordinary outcome and not an error.
std::optional<LookupChoice> lookupChoiceFor(const QString& formName, const QString& fieldKey)
{
    for (const LookupRule& r : kRules) {
        // An empty window list fits every caller, including one without a name; a filled list
        // requires the exact object name.
        if (!keyMatches(r.keys, fieldKey) || (!r.forms.isEmpty() && !r.forms.contains(formName)))
            continue;
        return LookupChoice{r.id, r.caption.isEmpty() ? lookupEntry(r.id).caption : r.caption};
    }
    return std::nullopt;
}

// Collects the values that placeholders may ask for, whether or not the chosen statement uses
// them. Company and user are left out on purpose of the fallback in renderPlaceholder, which takes
// them from the session when they are absent. A null caller gives an empty set.
LookupValues lookupValuesFrom(QWidget* caller, const QString& fieldName)
{
    LookupValues v;
    if (!caller)
        return v;
    // The end of a range the field belongs to, and its "Recebimento" infix.
    const QString end = fieldName.contains(QLatin1String("Ini")) ? QStringLiteral("Inicial")
        : fieldName.contains(QLatin1String("Fin"))               ? QStringLiteral("Final")
                                                                 : QString();
    const QString infix = fieldName.contains(QLatin1String("Recebimento")) ? QStringLiteral("Recebimento") : QString();
    // Names to try for a neighbour, from the closest to the plainest. For
    // txtContaRecebimentoInicial and the stem txtBanco these are txtBancoRecebimentoInicial,
    // txtBancoInicial and txtBanco. This keeps the end of a range together, so the final account
    // is listed for the final bank. A field with neither infix nor range end gives the same name
    // three times, which does no harm.
    auto beside = [&](const QString& stem) {
        return QStringList{stem + infix + end, stem + end, stem};
    };
    v.insert(QStringLiteral("bank"), fieldText(caller, beside(QStringLiteral("txtBanco"))));
    v.insert(QStringLiteral("agency"), fieldText(caller, beside(QStringLiteral("txtAgência"))));
    v.insert(QStringLiteral("account"), fieldText(caller, beside(QStringLiteral("txtConta"))));
    QString type = fieldText(caller, beside(QStringLiteral("txtTipoEmpresa")));
    // Applies when the type field is missing as well as when it is blank, since fieldText returns
    // an empty text in both cases.
    if (type.isEmpty() && caller->objectName() == QLatin1String("frmConRecPosG"))
        type = QStringLiteral("C");
    v.insert(QStringLiteral("partnerType"), type);
    v.insert(QStringLiteral("partnerCode"), fieldText(caller, beside(QStringLiteral("txtCódigoEmpresa"))));
    // This value and the three after it are read from the plain field name alone, so a range field
    // such as txtUnidadeInicial does not supply them.
    v.insert(QStringLiteral("unit"), fieldText(caller, {QStringLiteral("txtUnidade")}));
    v.insert(QStringLiteral("document"), fieldText(caller, {QStringLiteral("txtDocumento")}));
    v.insert(QStringLiteral("serie"), fieldText(caller, {QStringLiteral("txtSérie")}));
    v.insert(QStringLiteral("cpf"), fieldText(caller, {QStringLiteral("txtCPF")}));
    return v;
}

// Has the signature of CodeLookupCatalogue, so it can be passed to setCodeLookupCatalogue. It ties
// the steps together: rule, neighbouring values, rendered statement, caption.
std::optional<CodeLookup> catalogueLookup(const LookupRequest& request)
{
    // Without a caller the name is empty, so just the rules that are open to every window can
    // match.
    const QString formName = request.caller ? request.caller->objectName() : QString();
    const std::optional<LookupChoice> choice = lookupChoiceFor(formName, request.fieldKey);
    if (!choice)
        return std::nullopt;
    // The object name is taken and not the request's fieldKey, because lookupValuesFrom looks for
    // "Ini", "Fin" and "Recebimento" in mixed case and would find none of them in the upper-cased
    // key.
    const QString fieldName = request.field ? request.field->objectName() : QString();
    CodeLookup lookup = codeLookup(choice->id, lookupValuesFrom(request.caller, fieldName));
    // codeLookup sets the catalogue's caption; the choice already holds the rule's caption where
    // there is one, so it replaces that.
    lookup.caption = choice->caption;
    return lookup;
}

} // namespace fin
