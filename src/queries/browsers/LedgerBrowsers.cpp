/*
 * Supplies what a record browser needs to show one ledger title, payable or receivable, as a
 * single instalment or a whole document: the key fields and their checks, the SQL text, the layout
 * of labels, grids and buttons, and the printed sheet. The side and scope given to the constructor
 * steer these choices. Once a record has been read, loaded() takes its key through loadedKey(),
 * runs the follow-up statements and fills the derived labels and grids. sheetLines() prints from
 * those labels and grids, so it depends on loaded() having run. Labels, grids and columns are tied
 * together by plain string names that have to agree between the methods.
 */
#include "queries/browsers/LedgerBrowsers.h"

#include "db/Database.h"
#include "db/Schema.h"
#include "pickers/ViewerSupport.h"
#include "services/ModConverte.h"
#include "services/ModFinanceiro.h"
#include "services/ModFormata.h"
#include "services/ModGrid.h"
#include "services/ModSistema.h"
#include "services/ModTabelas.h"
#include "services/SessionParams.h"

namespace fin {

namespace {

const QString kGridAmount = QStringLiteral("#,###,###,##0.00");

QString amount(double v)
{
    return FormatValue(v, ValueMask::Amount);
}

bool isPayable(const LedgerSide& side)
{
    return side.isPayable();
}

} // namespace

// Only a single upper-case M, P or E, after trimming, selects a special origin. Anything else, a
// blank or a lower-case letter included, counts as an invoice, so Invoice is the fallback and not
// a value that was checked.
OriginType OriginTypeOf(const QString& manual)
{
    const QString m = manual.trimmed();
    if (m == u"M")
        return OriginType::Manual;
    if (m == u"P")
        return OriginType::Order;
    if (m == u"E")
        return OriginType::Event;
    return OriginType::Invoice;
}

QString OriginTypeText(OriginType type)
{
    // Manual has a case of its own that leaves the switch for the empty text. Without a default
    // label, a compiler that checks enum switches can still report a value newly added to
    // OriginType.
    switch (type) {
    case OriginType::Invoice: return QStringLiteral("NOTA");
    case OriginType::Order: return QStringLiteral("PEDIDO");
    case OriginType::Event: return QStringLiteral("EVENTO");
    case OriginType::Manual: break;
    }
    return {};
}

// Places each value under its heading by searching the heading for the value's word. The search
// resumes behind the previous hit, so values have to be listed in heading order; that is how a
// plain "Valor" and a later "Valor Desconto" end up in different columns.
QString SheetLine(const QString& heading, const QList<SheetValue>& values)
{
    QString line;
    qsizetype from = 0;
    for (const SheetValue& v : values) {
        const qsizetype at = heading.indexOf(v.word, from);
        // A word the heading does not contain drops its value without any error and leaves the
        // search position where it was. A change to a heading text therefore has to be made in the
        // caller's words too.
        if (at < 0)
            continue;
        from = at + v.word.size();
        if (v.right) {
            // A right-aligned value ends where its word ends and grows to the left. In " Num.Parc.
            // Total" the word "Num.Parc." starts at 1 and is 9 long, so `from` is 10 and the text
            // "12" starts at 8. A text of 12 characters would give -2 and is held at 0.
            const qsizetype start = std::max<qsizetype>(0, from - v.text.size());
            place(line, int(start), v.text);
        } else {
            place(line, int(at), v.text);
        }
    }
    return rightTrimmed(line);
}

LedgerBrowser::LedgerBrowser(const LedgerSide& side, BrowserScope scope, const Dialect& dialect)
    : RecordBrowser(dialect), m_side(side), m_scope(scope)
{
}

QString LedgerBrowser::formName() const
{
    // Scope is tested before side, so a Document browser gets this name for either side. The one
    // window here that uses Document scope is built on the receivable side.
    if (m_scope == BrowserScope::Document)
        return QStringLiteral("frmConRecDrp");
    return isPayable(m_side) ? QStringLiteral("frmConPagRed") : QStringLiteral("frmConRecRed");
}

QString LedgerBrowser::title() const
{
    return isPayable(m_side) ? QStringLiteral("Contas a Pagar, Compromisso Detalhado")
                             : QStringLiteral("Contas a Receber, Compromisso Detalhado");
}

// The position of a field in this list is the index checkField() receives, and it differs by side
// and scope: the instalment is at index 4 for receivables and at index 6 for payables. Fields are
// therefore recognised by name there, and the order here also decides the order of the key values
// handed over.
QList<BrowserKeyField> LedgerBrowser::keyFields() const
{
    using F = BrowserKeyField::Fill;
    const bool p = isPayable(m_side);
    QList<BrowserKeyField> k;
    k << BrowserKeyField{QStringLiteral("txtUnidade"), QStringLiteral("CODIGOUNIDADE"), 8,
                         p ? QStringLiteral("Informe o Código da Unidade da Empresa. F2 - Consulta Unidades.")
                           : QStringLiteral("Informe o Código da unidade da empresa. F2 - Consulta Unidades."),
                         F::Blank, {}, QStringLiteral("ZZZZZZZZ")};
    // A payable is identified by its partner as well, so type and code join the key, at indexes 1
    // and 2. The type has to stay directly before the code, because checkField() reads it from the
    // preceding position when it looks up the partner.
    if (p) {
        k << BrowserKeyField{QStringLiteral("txtTipoEmpresa"), QStringLiteral("TIPOEMPRESA"), 1,
                             QStringLiteral("Escolha um dos tipos de Empresa"), F::Blank,
                             {QStringLiteral("C"), QStringLiteral("F"), QStringLiteral("T"), QStringLiteral("R"), QStringLiteral("O")},
                             QStringLiteral("Z")};
        // The code is filled with zeros, unlike the blank-filled text fields around it; the
        // instalment number below is the other field filled that way.
        k << BrowserKeyField{QStringLiteral("txtCódigoEmpresa"), QStringLiteral("CODIGOEMPRESA"), 5,
                             QStringLiteral("Informe o Código da Empresa. F2 - Consulta Empresas"), F::Zeros, {},
                             QStringLiteral("99999")};
    }
    k << BrowserKeyField{QStringLiteral("txtDocumento"), QStringLiteral("CODIGODOCUMENTO"), 10,
                         QStringLiteral("Informe o Tipo do Documento. F2 - Consulta Documentos"), F::Blank, {},
                         QStringLiteral("ZZZZZZZZZZ")};
    k << BrowserKeyField{QStringLiteral("txtSérie"), QStringLiteral("SERIE"), 3,
                         QStringLiteral("Informe a Série do Documento, se houver"), F::Blank, {}, QStringLiteral("ZZZ")};
    k << BrowserKeyField{QStringLiteral("txtNúmero"), QStringLiteral("NUMERO"), 8,
                         QStringLiteral("Informe o número do Documento"), F::Blank, {}, QStringLiteral("ZZZZZZZZ")};
    // A whole document has no instalment in its key. selectStatement() follows the same rule and
    // reads no Parcela column at Document scope.
    if (m_scope == BrowserScope::Instalment)
        k << BrowserKeyField{QStringLiteral("txtParcela"), QStringLiteral("PARCELA"), 2,
                             QStringLiteral("Informe o número da Parcela"), F::Zeros, {}, QStringLiteral("99")};
    return k;
}

QString LedgerBrowser::notFoundMessage() const
{
    return isPayable(m_side) ? QStringLiteral("Documento a Pagar não cadastrado, verifique e corrija")
                             : QStringLiteral("Documento a Receber não cadastrado, verifique e corrija");
}

// Checks one key field and may rewrite `value`, which the caller passes by reference: a blank unit
// becomes the company's default and a document type is normalised. `key` holds the values of all
// key fields and is needed only for the partner code. A field without a rule of its own, such as
// the series, is accepted as it is.
KeyCheck LedgerBrowser::checkField(int index, QString& value, const QStringList& key)
{
    // An index outside the list gives a default field, whose name matches none of the tests, and
    // so ends in the final ok.
    const QString field = keyFields().value(index).name;
    const QString company = session().CompanyCode;
    const Dialect& d = dialect();
    try {
        if (field == u"txtUnidade") {
            // The default is written back before the existence test, so it is checked like a typed
            // unit and the caller sees it as the field's new value.
            if (value.trimmed().isEmpty())
                value = GetDefaultUnit(company);
            return UnitExists(company, value) ? KeyCheck::ok() : KeyCheck::fail(browsermsg::UnitNotFound);
        }
        if (field == u"txtTipoEmpresa") {
            if (value.trimmed().isEmpty())
                return KeyCheck::fail(QStringLiteral("Tipo da Empresa inválido, não pode estar em branco"));
            // Both tests are needed: "CF" is a substring of the list and would pass contains()
            // alone, but its length of 2 rejects it. The comparison is case-sensitive, so a
            // lower-case "c" is refused as well.
            if (!QStringLiteral("CFTRO").contains(value.trimmed()) || value.trimmed().size() != 1)
                return KeyCheck::fail(QStringLiteral("Tipo da Empresa inválido, deve ser C-Cliente, F-Fornecedor, "
                                                     "T-Transportadora, R-Representante ou O-Outros"));
            return KeyCheck::ok();
        }
        if (field == u"txtCódigoEmpresa") {
            if (value.trimmed().isEmpty())
                return KeyCheck::fail(QStringLiteral("Empresa inválida. Empresa não pode ser brancos"));
            // The type is the field before.
            const QString type = key.value(index - 1).trimmed();
            Recordset rs = session().db().query(
                QStringLiteral("SELECT AEMPR_TIPO, AEMPR_CODIGO, AEMPR_RAZAO_SOCIAL, AEMPR_STATUS FROM SUPAEMPR WHERE AEMPR_TIPO = ")
                + d.sqlText(padCode(type, 1)) + QStringLiteral(" AND AEMPR_CODIGO = ") + d.sqlText(padCode(filled(index, value), 5)));
            // The partner is searched by type and code together, so a code that exists only under
            // another type counts as not registered.
            if (!rs.next())
                return KeyCheck::fail(QStringLiteral("Empresa não cadastrada. Verifique e corrija"));
            // An inactive partner gives a warning and not a failure, unlike an unknown one, so
            // that its existing titles are not treated as a wrong key.
            if (IsInactiveStatus(rs.text(QStringLiteral("AEMPR_STATUS"))))
                return KeyCheck::warn(QStringLiteral("Atenção, Empresa Inativa."));
            return KeyCheck::ok();
        }
        if (field == u"txtDocumento") {
            value = NormalizeInput(value);
            // The document type has to carry the sign of this side, '2' for payables and '1' for
            // receivables. A type that exists with the other sign is reported as not found.
            Recordset rs = session().db().query(
                QStringLiteral("SELECT Codigo FROM DOCUMENTO WHERE CodigoEmp = ") + d.sqlText(company)
                + QStringLiteral(" AND Codigo = ") + d.sqlText(padCode(value.trimmed(), 10)) + QStringLiteral(" AND SINAL = ")
                + (isPayable(m_side) ? QStringLiteral("'2'") : QStringLiteral("'1'")));
            return rs.next() ? KeyCheck::ok() : KeyCheck::fail(browsermsg::DocumentNotFound);
        }
        // Number and instalment are tested for blanks only. Whether such a title exists is not
        // known until the whole key is looked up.
        if (field == u"txtNúmero")
            return value.trimmed().isEmpty() ? KeyCheck::fail(browsermsg::NumberEmpty) : KeyCheck::ok();
        if (field == u"txtParcela")
            return value.trimmed().isEmpty()
                ? KeyCheck::fail(isPayable(m_side) ? QStringLiteral("Número de parcela inválido, não pode estar em branco")
                                                   : QStringLiteral("Número de parcela inválida, não pode estar em branco"))
                : KeyCheck::ok();
    } catch (const DbError& e) {
        // The error has already been shown here, so the failure carries a single blank as its
        // message instead of a second text. The field still counts as refused, because nothing
        // could be verified.
        ShowError(e);
        return KeyCheck::fail(QStringLiteral(" "));
    }
    return KeyCheck::ok();
}

QString LedgerBrowser::companyColumn() const
{
    // The column is qualified with a table that is certain to be in the FROM clause of
    // selectStatement(). At Document scope that is the document table alone; at Instalment scope
    // both tables are joined, and an unqualified CODIGOEMP, which both may carry, could be
    // ambiguous.
    return (m_scope == BrowserScope::Instalment ? m_side.instalmentTable : m_side.documentTable) + QStringLiteral(".CODIGOEMP");
}

QString LedgerBrowser::keyQualifier() const
{
    // Has to name the same table as companyColumn(), so that the company and the other key columns
    // are tested on the same row source.
    return (m_scope == BrowserScope::Instalment ? m_side.instalmentTable : m_side.documentTable) + u'.';
}

// Builds the SELECT for the main record, always with a WHERE clause already begun, so that key
// conditions can be attached with AND at either scope. The aliases are the names by which
// loadedKey(), shownGroups(), loaded() and sheetLines() read the record; a column removed here has
// to go from those too.
QString LedgerBrowser::selectStatement() const
{
    const QString D = m_side.documentTable + u'.';
    const QString P = m_side.instalmentTable + u'.';
    const bool p = isPayable(m_side);
    QStringList cols;
    for (const char* c : {"CodigoEmp", "CodigoUnidade", "CodigoDocumento", "Serie", "Numero", "Emissao", "ValorTotal",
                          "TipoEmpresa", "CodigoEmpresa", "CodigoMatricula", "Moeda", "DocRef", "NumRef", "Historico",
                          "Status", "MatrEfe", "MatrCad", "UltAlteracao", "UltEfetivacao", "Manual", "DocumentoOrigem",
                          "Cadastro", "Chegada", "Competencia"})
        cols << D + QLatin1String(c) + QStringLiteral(" AS ") + QLatin1String(c);
    // These two columns are read for payables only, and shownGroups() and sheetLines() use them
    // under the same condition.
    if (p)
        cols << D + QStringLiteral("MatrMov AS MatrMov") << D + QStringLiteral("Autorizacao AS Autorizacao");
    // No instalment column is read at Document scope, so values such as Valor or Parcela exist in
    // the record only at Instalment scope. The 1 = 1 stands where the other branch has its table
    // join and keeps the WHERE clause valid.
    if (m_scope == BrowserScope::Document)
        return QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + m_side.documentTable
            + QStringLiteral(" WHERE 1 = 1");
    // Movimento and ValorBaseComissao are added for receivables only. The same test guards their
    // labels in shownGroups() and their places on the sheet.
    QStringList inst{QStringLiteral("Parcela"), QStringLiteral("Vencimento"), QStringLiteral("Recebimento")};
    if (!p)
        inst << QStringLiteral("Movimento");
    inst << QStringLiteral("BancoCobranca") << QStringLiteral("AgenciaCobranca") << QStringLiteral("ContaCobranca")
         << QStringLiteral("Valor");
    if (!p)
        inst << QStringLiteral("ValorBaseComissao");
    inst << QStringLiteral("PercentualMultaP") << QStringLiteral("ValorMultaP") << QStringLiteral("PercentualJurosP")
         << QStringLiteral("ValorDescontoP") << QStringLiteral("PercentualDesctP") << QStringLiteral("ValorMulta")
         << QStringLiteral("ValorJuros") << QStringLiteral("ValorDesconto");
    // The tax columns come from the side, so the record holds exactly those that loaded() adds up
    // by the same list.
    inst << m_side.taxColumns;
    inst << QStringLiteral("ValorOutroC") << QStringLiteral("ValorOutroD") << QStringLiteral("BancoRecebimento")
         << QStringLiteral("AgenciaRecebimento") << QStringLiteral("ContaRecebimento") << QStringLiteral("DoctoRecebimento")
         << QStringLiteral("NumeroRecebimento") << QStringLiteral("IDBancaria") << QStringLiteral("RefBancaria")
         << QStringLiteral("CodigoCarteira") << QStringLiteral("Contabilizado") << QStringLiteral("Programada");
    // Each instalment column is qualified and then given its bare name as alias, because the
    // record is read by bare names while both tables are in the FROM clause.
    for (const QString& c : inst)
        cols << P + c + QStringLiteral(" AS ") + c;
    return QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + m_side.documentTable
        + QStringLiteral(", ") + m_side.instalmentTable + QStringLiteral(" WHERE ")
        + LedgerRules(m_side, dialect()).documentJoin();
}

// The key of the record on screen, which the follow-up statements and the viewers use. It is taken
// from the loaded row and not from the input fields, so text typed since then has no effect on
// them.
InstalmentKey LedgerBrowser::loadedKey() const
{
    const BrowserRecord& r = record();
    // Without a valid record every part of the key is empty; a caller that builds SQL from it has
    // to make sure that a record is loaded.
    if (!r.isValid())
        return {};
    // The values are positional: series comes before number here, whereas the TitleKey built in
    // loaded() takes number before series.
    return {r.text(QStringLiteral("CodigoEmp")),       r.text(QStringLiteral("CodigoUnidade")),
            r.text(QStringLiteral("TipoEmpresa")),     r.text(QStringLiteral("CodigoEmpresa")),
            r.text(QStringLiteral("CodigoDocumento")), r.text(QStringLiteral("Serie")),
            r.text(QStringLiteral("Numero")),          r.text(QStringLiteral("Parcela"))};
}

OriginType LedgerBrowser::originType() const
{
    return OriginTypeOf(record().text(QStringLiteral("Manual")));
}

// Restricts a table to the loaded title. Statements over a single table leave the qualifier out;
// joins pass the table's name, since the joined tables can share column names.
QString LedgerBrowser::keyCondition(const QString& table, KeyScope scope, const QString& qualifier) const
{
    return InstalmentKeyCondition(m_side, table, dialect(), loadedKey(), scope, {qualifier, false});
}

// Joins two tables on the side's document key, one equality per key column: for key columns K1 and
// K2 the result is "a.K1 = b.K1 AND a.K2 = b.K2". Both tables have to carry these columns under
// the same names.
QString LedgerBrowser::documentKeyJoin(const QString& a, const QString& b) const
{
    QStringList c;
    for (const QString& k : m_side.documentKey)
        c << a + u'.' + k + QStringLiteral(" = ") + b + u'.' + k;
    return c.join(QStringLiteral(" AND "));
}

// The net value of an instalment as an SQL expression, with `q` as an optional "TABLE." prefix. It
// has to stay equal to the sum that loaded() computes for lblLiquido, or the total would disagree
// with its instalments. With value 100, fine 2, interest 1, discount 5 and taxes 3, the others
// being 0, both give 95. In SQL a NULL in any of these columns makes the whole expression NULL,
// and SUM leaves that row out.
QString LedgerBrowser::netOf(const QString& q) const
{
    QString taxes;
    for (const QString& t : m_side.taxColumns)
        taxes += QStringLiteral(" - ") + q + t.toUpper();
    return q + QStringLiteral("VALOR + ") + q + QStringLiteral("VALORMULTA + ") + q + QStringLiteral("VALORJUROS + ") + q
        + QStringLiteral("VALOROUTROC - ") + q + QStringLiteral("VALORDESCONTO") + taxes + QStringLiteral(" - ") + q
        + QStringLiteral("VALOROUTROD");
}

// Carries the window's scope over to the key conditions, so that a viewer opened from a document
// covers all its instalments and one opened from an instalment covers just that one.
static KeyScope viewerScope(BrowserScope s)
{
    return s == BrowserScope::Instalment ? KeyScope::Instalment : KeyScope::Document;
}

// Lists the bank records sent for the title and those returned, as one result. The two SELECTs
// have to agree column by column: 14 columns for payables, and a 15th, DataCredito, for
// receivables. Where one half has no such value, a constant or NULL keeps the position filled.
QString LedgerBrowser::ediStatement() const
{
    const bool p = isPayable(m_side);
    const QString rem = p ? QStringLiteral("REMESSAP") : QStringLiteral("REMESSAR");
    const QString ret = p ? QStringLiteral("RETORNOP") : QStringLiteral("RETORNOR");
    const QString doc = m_side.documentTable;
    const KeyScope scope = viewerScope(m_scope);
    // The first half reads the sent records. It takes no column from the document table; the join
    // only requires that the document exists.
    QString sql = QStringLiteral("SELECT ") + rem + QStringLiteral(".Ocorrencia AS Ocorrencia, ") + rem
        + QStringLiteral(".Emissao AS Emissao, ") + rem + QStringLiteral(".Vencimento AS Vencimento, ") + rem
        + QStringLiteral(".DataOcorrencia AS DataOcorrencia, ") + rem + QStringLiteral(".Valor AS RESULTADO, ") + rem
        + QStringLiteral(".IdBancaria AS IdBancaria, ") + rem + QStringLiteral(".RefBancaria AS RefBancaria, ") + rem
        + QStringLiteral(".BancoCobranca AS BancoRec, ") + rem + QStringLiteral(".AgenciaCobranca AS AgenciaRec, ") + rem
        + QStringLiteral(".ContaCobranca AS ContaRec, ") + rem + QStringLiteral(".CodigoCarteira AS Carteira, ")
        + (p ? rem + QStringLiteral(".TipoOperacao AS TipoOperacao, ") + rem + QStringLiteral(".TipoPagamento AS TipoPagamento, ")
             : rem + QStringLiteral(".EmiteBoletaBanco AS TipoOperacao, 0 AS TipoPagamento, "))
        + rem + QStringLiteral(".DataProcesso AS Processado") + (p ? QString() : QStringLiteral(", NULL AS DataCredito"))
        + QStringLiteral(" FROM ") + rem + QStringLiteral(", ") + doc + QStringLiteral(" WHERE ") + documentKeyJoin(rem, doc)
        + QStringLiteral(" AND ") + keyCondition(rem, scope, rem);
    // The second half reads the returned records. Here the issue date comes from the document
    // table, and the paid amount takes the RESULTADO position that holds the title's value in the
    // first half.
    sql += QStringLiteral(" UNION ALL SELECT ") + ret + QStringLiteral(".Ocorrencia AS Ocorrencia, ") + doc
        + QStringLiteral(".Emissao AS Emissao, ") + ret + QStringLiteral(".Vencimento AS Vencimento, ") + ret
        + QStringLiteral(".DataOcorrencia AS DataOcorrencia, ") + ret + QStringLiteral(".ValorPago AS RESULTADO, ") + ret
        + QStringLiteral(".IdBancaria AS IdBancaria, ") + ret + QStringLiteral(".RefBancaria AS RefBancaria, ") + ret
        + QStringLiteral(".Banco AS BancoRec, ") + ret + QStringLiteral(".Agencia AS AgenciaRec, ") + ret
        + QStringLiteral(".Conta AS ContaRec, ") + ret + QStringLiteral(".CodigoCarteira AS Carteira, ' ' AS TipoOperacao, ")
        + (p ? QStringLiteral("'  ' AS TipoPagamento, ") : ret + QStringLiteral(".ValorDespCobr AS TipoPagamento, ")) + ret
        + QStringLiteral(".DataRetorno AS Processado") + (p ? QString() : QStringLiteral(", ") + ret + QStringLiteral(".DataCredito AS DataCredito"))
        + QStringLiteral(" FROM ") + ret + QStringLiteral(", ") + doc + QStringLiteral(" WHERE ") + documentKeyJoin(ret, doc)
        + QStringLiteral(" AND ") + keyCondition(ret, scope, ret) + QStringLiteral(" ORDER BY 4 DESC");
    return sql;
}

// Calls InstalmentKeyCondition directly, because keyCondition() would build the condition from
// this browser's side. At Document scope the log covers the changes of all the document's
// instalments.
QString LedgerBrowser::logStatement() const
{
    // The change log keys every title by its partner, receivables included.
    return QStringLiteral("SELECT Datalog, Operacao, Original, Novo, CodigoMatricula FROM LOGTITULO WHERE ")
        + InstalmentKeyCondition(QStringLiteral("LOGTITULO"), dialect(), loadedKey(), true, viewerScope(m_scope));
}

// Finds the tax documents that were generated from the loaded title. The columns ending in R hold
// the key of that title, and those without it identify the tax document itself, which is then
// joined to its partner and its document row. No instalment is tested, so taxes of the whole
// document are listed.
QString LedgerBrowser::associatedTaxStatement() const
{
    const InstalmentKey k = loadedKey();
    const Dialect& d = dialect();
    // Pads each value to the width its key field has in keyFields(), for example the unit to 8 and
    // the series to 3, so that the literals match keys stored at full width.
    auto lit = [&d](const QString& v, int w) { return d.sqlText(padCode(v, w)); };
    // The zeros and blanks fill positions that a tax document has no value for. ORDER BY works on
    // positions and leaves out 5, the partner's name, so inserting a column before the ninth would
    // change the sort. The join to DOCUMENTOP uses this side's document key and so fits the
    // payable side, which is the one that has the button.
    return QStringLiteral(
               "SELECT DOCIMPOSTOP.CodigoEmp AS CodigoEmp, DOCIMPOSTOP.CodigoUnidade AS CodigoUnidade, "
               "DOCIMPOSTOP.TipoEmpresa AS TipoEmpresa, DOCIMPOSTOP.CodigoEmpresa AS CodigoEmpresa, "
               "SUPAEMPR.AEMPR_NOME_ABREV AS Nome, DOCIMPOSTOP.CodigoDocumento AS CodigoDocumento, DOCIMPOSTOP.Serie AS Serie, "
               "DOCIMPOSTOP.Numero AS Numero, DOCIMPOSTOP.Parcela AS Parcela, DOCIMPOSTOP.Cadastro AS Emissao, 0 AS DIFERENCA, "
               "DOCUMENTOP.Moeda AS Moeda, 0 AS Abatimento, 0 AS Acrescimo, DOCIMPOSTOP.ValorImposto AS Valor, "
               "DOCIMPOSTOP.CodigoImposto AS DocRef, ' ' AS NumRef, ' ' AS Banco, ' ' AS Agencia, ' ' AS Conta, "
               "DOCUMENTOP.Historico AS Historico FROM DOCIMPOSTOP, SUPAEMPR, DOCUMENTOP WHERE DOCIMPOSTOP.CodigoEmp = ")
        + d.sqlText(k.company) + QStringLiteral(" AND DOCIMPOSTOP.CodigoUnidadeR = ") + lit(k.unit, 8)
        + QStringLiteral(" AND DOCIMPOSTOP.TipoEmpresaR = ") + lit(k.partnerType, 1)
        + QStringLiteral(" AND DOCIMPOSTOP.CodigoEmpresaR = ") + lit(k.partnerCode, 5)
        + QStringLiteral(" AND DOCIMPOSTOP.CodigoDocumentoR = ") + lit(k.document, 10)
        + QStringLiteral(" AND DOCIMPOSTOP.SerieR = ") + lit(k.series, 3) + QStringLiteral(" AND DOCIMPOSTOP.NumeroR = ")
        + lit(k.number, 8) + QStringLiteral(" AND ") + documentKeyJoin(QStringLiteral("DOCIMPOSTOP"), QStringLiteral("DOCUMENTOP"))
        + QStringLiteral(" AND SUPAEMPR.AEMPR_TIPO = DOCIMPOSTOP.TipoEmpresa AND SUPAEMPR.AEMPR_CODIGO = DOCIMPOSTOP.CodigoEmpresa"
                         " ORDER BY 1, 2, 3, 4, 6, 7, 8, 9");
}

// Stays at Instalment scope whatever the window's scope, since its button is declared for
// instalment windows only. The columns keep their own names, by which openWithheldTaxes() reads
// them.
QString LedgerBrowser::withheldTaxStatement() const
{
    return QStringLiteral("SELECT ") + m_side.taxColumns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
        + m_side.instalmentTable + QStringLiteral(" WHERE ") + keyCondition(m_side.instalmentTable, KeyScope::Instalment);
}

// An observation is stored as several rows, so the order by LINHA is what puts the text together
// correctly when loaded() joins the rows.
QString LedgerBrowser::observationStatement() const
{
    return QStringLiteral("SELECT OBSERVACAO FROM ") + m_side.observationTable + QStringLiteral(" WHERE ")
        + keyCondition(m_side.observationTable, KeyScope::Instalment) + QStringLiteral(" ORDER BY LINHA");
}

// Both variants return the same four aliases, so that loaded() can use one binding for either
// scope. They differ in whether the instalments are added up.
QString LedgerBrowser::commissionStatement() const
{
    // For a document the amounts are summed per representative and percentage. Commissions of
    // 10.00 and 15.00 at 5% on two instalments give one row of 25.00, while a third instalment at
    // 3% gives the same representative a second row.
    if (m_scope == BrowserScope::Document)
        return QStringLiteral("SELECT COMISSAOR.CODIGOREP AS CODIGOREP, SUPAEMPR.AEMPR_RAZAO_SOCIAL AS NOME, "
                              "COMISSAOR.PERCENTUALCOMISSAO AS PERCENTUALCOMISSAO, SUM(COMISSAOR.VALORCOMISSAO) AS VALORCOMISSAO "
                              "FROM COMISSAOR, SUPAEMPR WHERE ")
            + keyCondition(QStringLiteral("COMISSAOR"), KeyScope::Document, QStringLiteral("COMISSAOR"))
            + QStringLiteral(" AND SUPAEMPR.AEMPR_TIPO = COMISSAOR.TIPOREP AND SUPAEMPR.AEMPR_CODIGO = COMISSAOR.CODIGOREP "
                             "GROUP BY COMISSAOR.CODIGOREP, SUPAEMPR.AEMPR_RAZAO_SOCIAL, COMISSAOR.PERCENTUALCOMISSAO ORDER BY 1, 3");
    return QStringLiteral("SELECT COMISSAOR.CODIGOREP AS CODIGOREP, SUPAEMPR.AEMPR_RAZAO_SOCIAL AS NOME, "
                          "COMISSAOR.PERCENTUALCOMISSAO AS PERCENTUALCOMISSAO, COMISSAOR.VALORCOMISSAO AS VALORCOMISSAO "
                          "FROM COMISSAOR, SUPAEMPR WHERE ")
        + keyCondition(QStringLiteral("COMISSAOR"), KeyScope::Instalment, QStringLiteral("COMISSAOR"))
        + QStringLiteral(" AND SUPAEMPR.AEMPR_TIPO = COMISSAOR.TIPOREP AND SUPAEMPR.AEMPR_CODIGO = COMISSAOR.CODIGOREP "
                         "ORDER BY COMISSAOR.CODIGOREP");
}

// The allocation of the title to applications and categories. The inner join to CATEGORIA supplies
// the name and also means that an allocation whose category is not registered does not appear.
QString LedgerBrowser::applicationStatement() const
{
    const QString A = m_side.allocationTable;
    // For a document the rows are summed per application, category and due date, so the same
    // category appears once for each due date. VALORB is the gross sum and VALORL the net one: a
    // value of 100 with discount 10 and addition 5 gives 100 and 95. Every column that is not
    // summed has to stay in the GROUP BY list.
    if (m_scope == BrowserScope::Document)
        return QStringLiteral("SELECT ") + A + QStringLiteral(".CODIGOAPLICACAO AS CODIGOAPLICACAO, ") + A
            + QStringLiteral(".CODIGOCATEGORIA AS CODIGOCATEGORIA, CATEGORIA.NOME AS NOME, ") + A
            + QStringLiteral(".VENCIMENTO AS VENCIMENTO, SUM(") + A + QStringLiteral(".VALOR) AS VALORB, SUM(") + A
            + QStringLiteral(".VALOR - ") + A + QStringLiteral(".VALORDESCONTO + ") + A
            + QStringLiteral(".VALORACRESCIMO) AS VALORL FROM ") + A + QStringLiteral(", CATEGORIA WHERE ")
            + keyCondition(A, KeyScope::Document, A) + QStringLiteral(" AND CATEGORIA.CODIGO = ") + A
            + QStringLiteral(".CODIGOCATEGORIA GROUP BY ") + A + QStringLiteral(".CODIGOAPLICACAO, ") + A
            + QStringLiteral(".CODIGOCATEGORIA, CATEGORIA.NOME, ") + A + QStringLiteral(".VENCIMENTO ORDER BY 1, 2, 4");
    return QStringLiteral("SELECT ") + A + QStringLiteral(".CODIGOAPLICACAO AS CODIGOAPLICACAO, ") + A
        + QStringLiteral(".CODIGOCATEGORIA AS CODIGOCATEGORIA, CATEGORIA.NOME AS NOME, ") + A
        + QStringLiteral(".VALOR AS VALOR FROM ") + A + QStringLiteral(", CATEGORIA WHERE ")
        + keyCondition(A, KeyScope::Instalment, A) + QStringLiteral(" AND CATEGORIA.CODIGO = ") + A
        + QStringLiteral(".CODIGOCATEGORIA ORDER BY 1, 2");
}

// Counts at Document scope even in an instalment window, because the totals group describes the
// whole document there as well.
QString LedgerBrowser::countStatement() const
{
    return QStringLiteral("SELECT count(*) AS NumReg FROM ") + m_side.instalmentTable + QStringLiteral(" WHERE ")
        + keyCondition(m_side.instalmentTable, KeyScope::Document);
}

// Adds up the net value of all instalments of the document, or of those with a settlement date
// when settledOnly is set. If no instalment qualifies, the statement still returns one row, whose
// SUM is NULL.
QString LedgerBrowser::totalsStatement(bool settledOnly) const
{
    return QStringLiteral("SELECT SUM(") + netOf({}) + QStringLiteral(") AS ValorTotal FROM ") + m_side.instalmentTable
        + QStringLiteral(" WHERE ") + keyCondition(m_side.instalmentTable, KeyScope::Document)
        + (settledOnly ? QStringLiteral(" AND RECEBIMENTO IS NOT NULL") : QString());
}

// Follows the title's entry in PARCCARTDESC to the bank movement it was booked under, matched by
// company, bank, agency, account, document and number. The dates are sorted ascending and loaded()
// reads the first row, so the earliest movement gives the date shown.
QString LedgerBrowser::discountDateStatement() const
{
    const KeyScope scope = viewerScope(m_scope);
    return QStringLiteral("SELECT MOVIMENTOBANCO.DATA AS DataConv FROM MOVIMENTOBANCO, PARCCARTDESC WHERE ")
        + keyCondition(QStringLiteral("PARCCARTDESC"), scope, QStringLiteral("PARCCARTDESC"))
        + QStringLiteral(" AND MOVIMENTOBANCO.CodigoEmp = PARCCARTDESC.CodigoEmp AND MOVIMENTOBANCO.CodigoBanco = PARCCARTDESC.BancoCD"
                         " AND MOVIMENTOBANCO.CodigoAgencia = PARCCARTDESC.AgenciaCD AND MOVIMENTOBANCO.CodigoConta = PARCCARTDESC.ContaCD"
                         " AND MOVIMENTOBANCO.CodigoDocumento = PARCCARTDESC.DocumentoD AND MOVIMENTOBANCO.Numero = PARCCARTDESC.NumeroD"
                         " ORDER BY 1");
}

// The print record belongs to the document as a whole, hence the fixed Document scope. loaded()
// asks for it on the receivable side only.
QString LedgerBrowser::printRecordStatement() const
{
    return QStringLiteral("SELECT IMPRESSAO, MATRIMP FROM DOCIMPRESSOR WHERE ")
        + keyCondition(QStringLiteral("DOCIMPRESSOR"), KeyScope::Document);
}

// loaded() uses this only to learn whether a row exists, which decides m_hasFiscalInfo; the values
// themselves are not shown by this class.
QString LedgerBrowser::fiscalInfoStatement() const
{
    return QStringLiteral("SELECT * FROM InfoFiscalR WHERE ") + keyCondition(QStringLiteral("InfoFiscalR"), viewerScope(m_scope))
        + QStringLiteral(" ORDER BY DATAATU DESC");
}

// A bar code belongs to one instalment, so loaded() runs this for payable instalment windows only.
QString LedgerBrowser::barCodeStatement() const
{
    return QStringLiteral("SELECT CODIGOBARRAS FROM CODBARRASP WHERE ") + keyCondition(QStringLiteral("CODBARRASP"), KeyScope::Instalment);
}

// Serves the instalment table on the document sheet. It names Movimento and ValorBaseComissao,
// which selectStatement() reads for receivables only, so it fits the receivable side.
QString LedgerBrowser::sheetInstalmentStatement() const
{
    return QStringLiteral("SELECT Parcela, Vencimento, Recebimento, Movimento, Programada, DoctoRecebimento, NumeroRecebimento, "
                          "Contabilizado, Valor, ValorBaseComissao FROM ")
        + m_side.instalmentTable + QStringLiteral(" WHERE ") + keyCondition(m_side.instalmentTable, KeyScope::Document)
        + QStringLiteral(" ORDER BY PARCELA");
}

// ---- what the window shows --------------------------------------------------------

QList<ShownGroup> LedgerBrowser::shownGroups() const
{
    using V = ShownValue;
    using M = ValueMask;
    // A value made with column() shows a column of the main record under its alias, while one made
    // with derived() stays empty until loaded() sets it by name. A new derived label therefore
    // needs a setShown() call with the same name, and a new column label needs its alias in
    // selectStatement().
    const bool p = isPayable(m_side);
    QList<ShownGroup> g;
    ShownGroup partner{QStringLiteral("Empresa"), {}, 3};
    // Payables already show partner type and code as input fields, under these same names. For
    // receivables the partner is not part of the key, so the values are shown here from the
    // record.
    if (!p)
        partner.values << V::column(QStringLiteral("txtTipoEmpresa"), QStringLiteral("Tipo"), QStringLiteral("TipoEmpresa"), M::Text, 1)
                       << V::column(QStringLiteral("txtCódigoEmpresa"), QStringLiteral("Código"), QStringLiteral("CodigoEmpresa"), M::Text, 5);
    partner.values << V::derived(QStringLiteral("lblNomeEmpresa"), QStringLiteral("Razão Social"), 40);
    g << partner;

    ShownGroup doc{QStringLiteral("Documento"), {}, 4};
    // An entry with an empty caption belongs to the one before it: the caption of lblDocRef covers
    // document and number, and the staff label follows its date. The order of the list matters for
    // that reason.
    doc.values << V::column(QStringLiteral("lblEmissao"), QStringLiteral("Emissão"), QStringLiteral("Emissao"), M::Date)
               << V::column(QStringLiteral("lblChegada"), QStringLiteral("Chegada"), QStringLiteral("Chegada"), M::Date)
               << V::column(QStringLiteral("lblCompetencia"), QStringLiteral("Competência"), QStringLiteral("Competencia"), M::Date)
               << V::column(QStringLiteral("lblMoeda"), QStringLiteral("Moeda"), QStringLiteral("Moeda"), M::Text, 5)
               << V::column(QStringLiteral("lblValorTotal"), QStringLiteral("Valor Total"), QStringLiteral("ValorTotal"), M::Amount, 14)
               << V::column(QStringLiteral("lblDocRef"), QStringLiteral("Docto. e Número de Referência"), QStringLiteral("DocRef"))
               << V::column(QStringLiteral("lblNumRef"), QString(), QStringLiteral("NumRef"), M::Text, 8)
               << V::column(QStringLiteral("lblCadastro"), QStringLiteral("Cadastramento do Doc."), QStringLiteral("Cadastro"), M::DateTime, 16)
               << V::column(QStringLiteral("lblMatrCad"), QString(), QStringLiteral("MatrCad"), M::Text, 15)
               << V::column(QStringLiteral("lblUltAlteracao"), QStringLiteral("Ult. Atualização no Doc."), QStringLiteral("UltAlteracao"), M::DateTime, 16)
               << V::column(QStringLiteral("lblCodigoMatricula"), QString(), QStringLiteral("CodigoMatricula"), M::Text, 15)
               << V::column(QStringLiteral("lblUltEfetivacao"), QStringLiteral("Ult. Efetivação no Doc./Cancelamento"), QStringLiteral("UltEfetivacao"), M::DateTime, 16)
               << V::column(QStringLiteral("lblMatrEfe"), QString(), QStringLiteral("MatrEfe"), M::Text, 15);
    // Matches the two columns that selectStatement() adds for payables; without that test a
    // receivable would show labels that have no column behind them.
    if (p)
        doc.values << V::column(QStringLiteral("lblMatrMov"), QStringLiteral("Ult. Alteração por"), QStringLiteral("MatrMov"), M::Text, 15)
                   << V::column(QStringLiteral("lblAutorizacao"), QStringLiteral("Autorização de Pagamento"), QStringLiteral("Autorizacao"), M::DateTime, 16);
    doc.values << V::column(QStringLiteral("lblHistorico"), QStringLiteral("Histórico"), QStringLiteral("Historico"), M::Text, 40)
               << V::derived(QStringLiteral("lblStatus"), QStringLiteral("Status"), 20)
               << V::derived(QStringLiteral("lblStatusDocumento"), QStringLiteral("Situação"), 30)
               << V::derived(QStringLiteral("lblOrigem"), QStringLiteral("Origem"), 22)
               << V::derived(QStringLiteral("lblTipoDocOrigem"), QString(), 6)
               << V::derived(QStringLiteral("lblDocumentoOrigem"), QString(), 10);
    // Contabilizado is a column of the instalment, so a whole document has no single answer to
    // show.
    if (m_scope == BrowserScope::Instalment)
        doc.values << V::derived(QStringLiteral("lblContabilizado"), QString(), 20);
    if (!p)
        doc.values << V::derived(QStringLiteral("lblImpresorNF"), QString(), 40);
    g << doc;

    // Everything in this block reads instalment columns, which the record does not hold at
    // Document scope. One set of label names serves both sides and only the captions change, for
    // example "Pagamento" or "Recebimento" over the same Recebimento column.
    if (m_scope == BrowserScope::Instalment) {
        ShownGroup inst{QStringLiteral("Parcela"), {}, 4};
        inst.values << V::column(QStringLiteral("lblVencimento"), QStringLiteral("Vencimento"), QStringLiteral("Vencimento"), M::Date)
                    << V::column(QStringLiteral("lblProgramada"), QStringLiteral("Programado"), QStringLiteral("Programada"), M::Date)
                    << V::column(QStringLiteral("lblRecebimento"), p ? QStringLiteral("Pagamento") : QStringLiteral("Recebimento"),
                                 QStringLiteral("Recebimento"), M::Date);
        if (!p)
            inst.values << V::column(QStringLiteral("lblMovimento"), QStringLiteral("Movimento"), QStringLiteral("Movimento"), M::Date);
        inst.values << V::column(QStringLiteral("lblValor"), p ? QStringLiteral("Valor da Parcela") : QStringLiteral("Valor"),
                                 QStringLiteral("Valor"), M::Amount, 14)
                    << V::column(QStringLiteral("lblPercentualDesctP"), QStringLiteral("%Desc"), QStringLiteral("PercentualDesctP"), M::Percent, 6)
                    << V::column(QStringLiteral("lblValorDescontoP"), QStringLiteral("Valor Desconto"), QStringLiteral("ValorDescontoP"), M::Amount, 14)
                    << V::column(QStringLiteral("lblPercentualJurosP"), QStringLiteral("%Juros"), QStringLiteral("PercentualJurosP"), M::Percent, 6)
                    << V::column(QStringLiteral("lblPercentualMultaP"), QStringLiteral("%Multa"), QStringLiteral("PercentualMultaP"), M::Percent, 6)
                    << V::column(QStringLiteral("lblValorMultaP"), QStringLiteral("Valor Multa"), QStringLiteral("ValorMultaP"), M::Amount, 14)
                    << V::derived(QStringLiteral("lblImpostos"), QStringLiteral("Impostos Ret. na Fonte"), 14)
                    << V::column(QStringLiteral("lblValorOutroD"), QStringLiteral("Out. Abatimentos"), QStringLiteral("ValorOutroD"), M::Amount, 14)
                    << V::column(QStringLiteral("lblValorOutroC"), QStringLiteral("Out. Acréscimos"), QStringLiteral("ValorOutroC"), M::Amount, 14)
                    << V::column(QStringLiteral("lblValorDesconto"), p ? QStringLiteral("Desconto Rec.") : QStringLiteral("Desconto Concedido"),
                                 QStringLiteral("ValorDesconto"), M::Amount, 14)
                    << V::column(QStringLiteral("lblValorJuros"), p ? QStringLiteral("Juros Pagos") : QStringLiteral("Juros Recebidos"),
                                 QStringLiteral("ValorJuros"), M::Amount, 14)
                    << V::column(QStringLiteral("lblValorMulta"), p ? QStringLiteral("Multa Paga") : QStringLiteral("Multa Recebida"),
                                 QStringLiteral("ValorMulta"), M::Amount, 14)
                    << V::derived(QStringLiteral("lblLiquido"), p ? QStringLiteral("Valor Pago/Pagar") : QStringLiteral("A  Receber/ Recebido"), 14);
        // The commission base exists on the receivable side only, as in selectStatement().
        if (!p)
            inst.values << V::column(QStringLiteral("lblValorBaseComissao"), QStringLiteral("Base de Comissão"),
                                     QStringLiteral("ValorBaseComissao"), M::Amount, 14);
        g << inst;

        // Payables and receivables use the same bank columns with a different meaning: the
        // portfolio code is captioned as the form of payment for a payable and as the collection
        // portfolio for a receivable. loaded() picks the matching description for lblDescCarteira.
        ShownGroup banks{QStringLiteral("Bancos"), {}, 4};
        banks.values << V::column(QStringLiteral("lblBancoCobranca"), p ? QStringLiteral("Bnc Cre") : QStringLiteral("Bnc Cob"),
                                  QStringLiteral("BancoCobranca"), M::Text, 3)
                     << V::column(QStringLiteral("lblAgenciaCobranca"), p ? QStringLiteral("Agência Crédito") : QStringLiteral("Agência Cobrança"),
                                  QStringLiteral("AgenciaCobranca"), M::Text, 10)
                     << V::column(QStringLiteral("lblContaCobranca"), p ? QStringLiteral("Conta  Crédito") : QStringLiteral("Conta Cobrança"),
                                  QStringLiteral("ContaCobranca"), M::Text, 12)
                     << V::column(QStringLiteral("lblCodigoCarteira"), p ? QStringLiteral("Forma de Pagamento") : QStringLiteral("Carteira de Cobrança"),
                                  QStringLiteral("CodigoCarteira"), M::Text, 2)
                     << V::derived(QStringLiteral("lblDescCarteira"), QString(), 30)
                     << V::column(QStringLiteral("lblBancoRecebimento"), p ? QStringLiteral("Bnc Pag") : QStringLiteral("Bnc Rec"),
                                  QStringLiteral("BancoRecebimento"), M::Text, 3)
                     << V::column(QStringLiteral("lblAgenciaRecebimento"), p ? QStringLiteral("Agência Pagto") : QStringLiteral("Agência Recbto."),
                                  QStringLiteral("AgenciaRecebimento"), M::Text, 10)
                     << V::column(QStringLiteral("lblContaRecebimento"), p ? QStringLiteral("Conta Pagamento") : QStringLiteral("Conta Recbto."),
                                  QStringLiteral("ContaRecebimento"), M::Text, 12)
                     << V::column(QStringLiteral("lblDoctoRecebimento"), p ? QStringLiteral("Docto. de Pagto.") : QStringLiteral("Docto. de Recebto."),
                                  QStringLiteral("DoctoRecebimento"), M::Text, 10)
                     << V::column(QStringLiteral("lblNumeroRecebimento"), p ? QStringLiteral("Número de Pagto.") : QStringLiteral("Número de Recebto."),
                                  QStringLiteral("NumeroRecebimento"), M::Text, 10)
                     << V::column(QStringLiteral("lblIDBancaria"), QStringLiteral("ID. Bancaria"), QStringLiteral("IDBancaria"), M::Text, 20)
                     << V::column(QStringLiteral("lblRefBancaria"), QStringLiteral("Ref. Bancaria"), QStringLiteral("RefBancaria"), M::Text, 20);
        // Set by loaded() under the same two conditions, payable side and Instalment scope.
        if (p)
            banks.values << V::derived(QStringLiteral("lblCodigoBarras"), QStringLiteral("Cod. de Barras"), 48);
        g << banks;
    }

    // Present at both scopes and always about the whole document, because the statements behind
    // these labels ignore the window's scope.
    ShownGroup totals{QStringLiteral("Totais do Documento"), {}, 3};
    totals.values << V::derived(QStringLiteral("lblQtdParc"), QStringLiteral("Qtd. Parc."), 6)
                  << V::derived(QStringLiteral("lblTotalParcelas"), QStringLiteral("Total das Parcelas"), 14)
                  << V::derived(QStringLiteral("lblTotalRecebido"), p ? QStringLiteral("Total Pago") : QStringLiteral("Total Recebido"), 14);
    g << totals;
    return g;
}

QStringList LedgerBrowser::textBoxes() const
{
    // The box has to be declared exactly where loaded() fills it, which is at Instalment scope.
    return m_scope == BrowserScope::Instalment ? QStringList{QStringLiteral("txtObservações")} : QStringList{};
}

// Each heading text lists its columns separated by "|", with "<", "^" or ">" in front for left,
// centred or right alignment. The number and order of columns have to agree with the bindings and
// column indexes in loaded(), and with the cells that sheetLines() prints.
QList<BrowserGrid> LedgerBrowser::grids() const
{
    QList<BrowserGrid> g;
    if (m_scope == BrowserScope::Document) {
        // Only the first heading is given here; loaded() hands this grid to FillInstalmentGrid
        // instead of binding columns itself.
        g << BrowserGrid{QStringLiteral("grdParcela"), QStringLiteral("Parcelas do Documento"), QStringLiteral("<Parc.")};
        g << BrowserGrid{QStringLiteral("grdconsulta"), QStringLiteral("Comissões do Documento"),
                         QStringLiteral("<Código|<Representante|>%Comissão|>Valor")};
        g << BrowserGrid{QStringLiteral("grdConsultaT"), QStringLiteral("Aplicações/Categorias do Documento"),
                         QStringLiteral("<Aplicação|<Categoria|<Descrição|^Vencimento|>Valor Bruto|>Valor Liquido")};
        return g;
    }
    // A payable instalment has no commission grid. loaded() and sheetLines() carry a matching
    // test, so that they do not ask for a grid that was not declared.
    if (m_side.isReceivable())
        g << BrowserGrid{QStringLiteral("grdconsulta"), QStringLiteral("Comissões na Parcela"),
                         QStringLiteral("<Código|<Representante|>%Comissão|>Valor")};
    // Three columns here against six for a document: code and name of the category share one
    // column, which loaded() fills with both.
    g << BrowserGrid{QStringLiteral("grdConsultaT"), QStringLiteral("Aplicações/Categorias na Parcela"),
                     QStringLiteral("<Aplicação|<Categoria|>Valor")};
    return g;
}

// The names are matched by LedgerBrowserView::buttonPressed(), so a button added here does nothing
// until it has a branch there.
QList<BrowserButton> LedgerBrowser::buttons() const
{
    const bool p = isPayable(m_side);
    QList<BrowserButton> b;
    b << BrowserButton{QStringLiteral("cmdConsultaEDI"), QStringLiteral("&EDI"), QStringLiteral("Consulta registros no EDI."), {}};
    // The viewer behind this button needs the key of a single instalment, so a document window
    // does not offer it.
    if (m_scope == BrowserScope::Instalment)
        b << BrowserButton{QStringLiteral("cmdConsultaImp"), QStringLiteral("&Detalhe"), QStringLiteral("Consulta Impostos retidos."), {}};
    b << BrowserButton{QStringLiteral("cmdInfoFiscal"), QStringLiteral("Inf&o. Fiscal"),
                       p ? QStringLiteral("Informações Fiscais do documento") : QStringLiteral("Informações sobre impostos retidos"), {}};
    b << BrowserButton{QStringLiteral("cmdDocOrigem"), QStringLiteral("Doc. Original"), QString(), QStringLiteral("Documento Original")};
    // The handler passes no partner with the key, which suits receivables, so payables do not get
    // this button.
    if (!p && m_scope == BrowserScope::Instalment)
        b << BrowserButton{QStringLiteral("cmdAnexo"), QStringLiteral("Ane&xos"), QString(), {}};
    b << BrowserButton{QStringLiteral("cmdLog"), QStringLiteral("&Reg. de Alteração"),
                       QStringLiteral("Consulta histórico de alterações do título"), {}};
    // Associated taxes are looked up through payable tables, hence this button for payables only.
    if (p)
        b << BrowserButton{QStringLiteral("cmdImpostos"), QStringLiteral("I&mpostos Assoc."), QString(), {}};
    return b;
}

// Completes the screen after a record has been read: derived labels first, then the situation, the
// totals and the grids. All statements share one try block, so the first database error is shown
// and ends the method; labels set up to then keep their new values and the later steps are left
// out.
void LedgerBrowser::loaded()
{
    const BrowserRecord& r = record();
    const InstalmentKey k = loadedKey();
    const bool p = isPayable(m_side);
    const bool instalment = m_scope == BrowserScope::Instalment;
    const QString company = k.company;
    // Reset before any statement can fail, so that neither an error nor a payable title keeps the
    // answer of the record shown before.
    m_hasFiscalInfo = false;
    try {
        setShown(QStringLiteral("lblNomeEmpresa"),
                 descriptions().partnerName(r.text(QStringLiteral("TipoEmpresa")), r.text(QStringLiteral("CodigoEmpresa")),
                                            QStringLiteral("R")));
        setShown(QStringLiteral("lblStatus"),
                 GetDocumentStatusText(p ? QStringLiteral("PAGAR") : QStringLiteral("RECEBER"), r.value(QStringLiteral("Status")).toString()));
        const OriginType origin = originType();
        setShown(QStringLiteral("lblOrigem"), origin == OriginType::Manual ? QStringLiteral("Documento Manual ")
                                                                           : QStringLiteral("Documento Automatico "));
        // A manual document names no origin, so both labels are skipped. The type text is set for
        // receivables only; openOrigin() likewise distinguishes order and invoice on that side
        // alone.
        if (origin != OriginType::Manual) {
            if (!p)
                setShown(QStringLiteral("lblTipoDocOrigem"), OriginTypeText(origin));
            setShown(QStringLiteral("lblDocumentoOrigem"), r.text(QStringLiteral("DocumentoOrigem")));
        }
        if (instalment) {
            // Exactly "S" means posted; a blank or any other value shows as not posted.
            setShown(QStringLiteral("lblContabilizado"), r.text(QStringLiteral("Contabilizado")) == u"S"
                                                             ? QStringLiteral("- Contabilizado") : QStringLiteral("- Não Contabilizado"));
            // Added up from the same column list that netOf() uses, so the label and the SQL
            // totals deduct the same taxes.
            double taxes = 0;
            for (const QString& t : m_side.taxColumns)
                taxes += r.number(t);
            setShown(QStringLiteral("lblImpostos"), amount(taxes));
            // The same formula as netOf(), applied to the loaded row: value, fine, interest and
            // other additions, less discount, taxes and other deductions. A change to one of them
            // has to be made in the other.
            const double net = r.number(QStringLiteral("Valor")) + r.number(QStringLiteral("ValorMulta"))
                + r.number(QStringLiteral("ValorJuros")) + r.number(QStringLiteral("ValorOutroC"))
                - r.number(QStringLiteral("ValorDesconto")) - taxes - r.number(QStringLiteral("ValorOutroD"));
            setShown(QStringLiteral("lblLiquido"), amount(net));
            const QString bank = r.text(QStringLiteral("BancoCobranca"));
            const QString portfolio = r.text(QStringLiteral("CodigoCarteira"));
            // One column carries both codes, so the side decides which description is looked up;
            // company and bank go along because the code alone does not select the name.
            setShown(QStringLiteral("lblDescCarteira"), p ? descriptions().paymentFormName(company, bank, portfolio)
                                                          : descriptions().portfolioName(company, bank, portfolio));
        }

        // The situation line, each test with the loaded key.
        const TitleKey title{k.company, k.unit, k.partnerType, k.partnerCode, k.document, k.number, k.series,
                             instalment ? k.instalment : QString()};
        // The level has to agree with the key built just above: "PAR" goes with a filled
        // instalment and "DOC" with an empty one. That key takes number before series, the reverse
        // of InstalmentKey, so its values cannot simply be copied in order.
        const QString level = instalment ? QStringLiteral("PAR") : QStringLiteral("DOC");
        QString situation;
        // The tests are independent and their texts are appended, so a title can show several of
        // them at once. Each text ends in a blank that separates it from the next, and the last
        // blank is trimmed when the label is set.
        if (p) {
            if (IsDdaLinked(title, level))
                situation += QStringLiteral("Associado a DDA ");
            if (IsPayableGrouped(title, QStringLiteral("GER")))
                situation += QStringLiteral("Gerado por Agrupamento ");
            if (IsPayableGrouped(title, QStringLiteral("ORI")))
                situation += QStringLiteral("Cancelado por Agrupamento ");
        } else {
            const bool discounted = IsInDiscountPortfolio(title, level);
            // The date is read on every load, so that each step runs the same statements.
            const BrowserRecord when = firstRow(discountDateStatement());
            if (discounted)
                situation += QStringLiteral("Descontado em: ") + FormatValue(when.value(QStringLiteral("DataConv")), ValueMask::Date) + u' ';
            if (IsReceivableGrouped(title, QStringLiteral("GER")))
                situation += QStringLiteral("Gerado por Agrupamento ");
            if (IsReceivableGrouped(title, QStringLiteral("ORI")))
                situation += QStringLiteral("Cancelado por Agrupamento ");
        }
        setShown(QStringLiteral("lblStatusDocumento"), situation.trimmed());

        if (!p) {
            // A record without fields is how firstRow() shows here that no row was found. The flag
            // then decides whether the receivables' fiscal button is enabled.
            m_hasFiscalInfo = !firstRow(fiscalInfoStatement()).fields.isEmpty();
            const BrowserRecord printed = firstRow(printRecordStatement());
            // Both tests are needed, since a print record can exist without a valid print date; in
            // that case the label is not set.
            if (!printed.fields.isEmpty() && printed.dateTime(QStringLiteral("IMPRESSAO")).isValid())
                setShown(QStringLiteral("lblImpresorNF"), QStringLiteral("NFS Impressa em ")
                             + FormatValue(printed.value(QStringLiteral("IMPRESSAO")), ValueMask::DateTime)
                             + QStringLiteral(" por ") + printed.text(QStringLiteral("MATRIMP")));
        } else if (instalment) {
            setShown(QStringLiteral("lblCodigoBarras"), firstRow(barCodeStatement()).text(QStringLiteral("CODIGOBARRAS")));
        }

        // These three figures cover all instalments of the document, also in an instalment window.
        // There lblLiquido shows the net value of the one instalment and lblTotalParcelas that of
        // all of them.
        setShown(QStringLiteral("lblQtdParc"), FormatValue(firstRow(countStatement()).value(QStringLiteral("NumReg")), ValueMask::Count));
        setShown(QStringLiteral("lblTotalParcelas"), amount(firstRow(totalsStatement(false)).number(QStringLiteral("ValorTotal"))));
        setShown(QStringLiteral("lblTotalRecebido"), amount(firstRow(totalsStatement(true)).number(QStringLiteral("ValorTotal"))));

        if (instalment) {
            QStringList lines;
            // The rows arrive in line order and are joined by line breaks. sheetLines() splits the
            // text at the same character when it prints.
            Recordset obs = session().db().query(observationStatement());
            while (obs.next())
                lines << rightTrimmed(obs.text(0));
            setShown(QStringLiteral("txtObservações"), lines.join(u'\n'));
        }

        if (m_scope == BrowserScope::Document) {
            GridModel* parcels = grid(QStringLiteral("grdParcela"));
            // The key is passed without a partner, which is how receivable titles are identified.
            FillInstalmentGrid(*parcels, k.unit, k.document, k.series, k.number);
        }
        // The same condition under which grids() declares this grid: each document window and the
        // receivable instalment window.
        if (!p || m_scope == BrowserScope::Document) {
            GridModel* c = grid(QStringLiteral("grdconsulta"));
            // Column indexes count from 0, so 2 is the percentage and 3 the amount. The kinds are
            // set before fillGrid() runs, so the rows are read into columns that already have
            // their format.
            c->setColumnKind(2, CellKind::Number, QStringLiteral("##0.00"));
            c->setColumnKind(3, CellKind::Number, kGridAmount);
            RecordBinding cb;
            // The columns are bound from left to right in heading order; the same four aliases
            // come from both variants of commissionStatement().
            cb.column(QStringLiteral("CODIGOREP"), CellRead::Trimmed).column(QStringLiteral("NOME"), CellRead::Trimmed)
                .column(QStringLiteral("PERCENTUALCOMISSAO"), CellRead::Number).column(QStringLiteral("VALORCOMISSAO"), CellRead::Number);
            fillGrid(QStringLiteral("grdconsulta"), commissionStatement(), std::move(cb));
        }
        GridModel* a = grid(QStringLiteral("grdConsultaT"));
        RecordBinding ab;
        ab.column(QStringLiteral("CODIGOAPLICACAO"), CellRead::Trimmed);
        // A document has category code and name in separate columns, followed by due date, gross
        // and net value at indexes 3, 4 and 5. An instalment has just the value at index 2.
        if (m_scope == BrowserScope::Document) {
            a->setColumnKind(3, CellKind::Date, QStringLiteral("DD/MM/YYYY"));
            a->setColumnKind(4, CellKind::Number, kGridAmount);
            a->setColumnKind(5, CellKind::Number, kGridAmount);
            ab.column(QStringLiteral("CODIGOCATEGORIA"), CellRead::Trimmed).column(QStringLiteral("NOME"), CellRead::Trimmed)
                .column(QStringLiteral("VENCIMENTO"), CellRead::Date).column(QStringLiteral("VALORB"), CellRead::Number)
                .column(QStringLiteral("VALORL"), CellRead::Number);
        } else {
            a->setColumnKind(2, CellKind::Number, kGridAmount);
            // The category column shows the code and its name.
            ab.column(QStringLiteral("CODIGOCATEGORIA"), [](GridModel& m, int column, const Recordset& rs, int) {
                  m.setText(column, rs.text(QStringLiteral("CODIGOCATEGORIA")).trimmed() + QStringLiteral(" - ")
                                        + rs.text(QStringLiteral("NOME")).trimmed());
              })
                .column(QStringLiteral("VALOR"), CellRead::Number);
        }
        fillGrid(QStringLiteral("grdConsultaT"), applicationStatement(), std::move(ab));
    } catch (const DbError& e) {
        ShowError(e);
    }
}

// ---- the sheet -------------------------------------------------------------------

QString LedgerBrowser::sheetTitle() const
{
    return m_scope == BrowserScope::Document ? QStringLiteral("CONSULTA DOCUMENTO DETALHADO")
                                             : QStringLiteral("CONSULTA COMPROMISSO DETALHADO");
}

// Builds the printed sheet as lines of fixed-width text. Amounts and descriptions come from the
// labels, dates and codes from the record, and commissions and applications from the grids, so
// what is printed matches the last loaded() run. Only the instalment table of a document is read
// from the database here.
QStringList LedgerBrowser::sheetLines() const
{
    const BrowserRecord& r = record();
    const bool p = isPayable(m_side);
    const bool instalment = m_scope == BrowserScope::Instalment;
    // Returns the text already formatted for a label, whereas the next helper returns the record's
    // own text. Amounts go through this one, so they print just as they look on screen.
    auto s = [this](const char* name) { return shown(QString::fromLatin1(name)); };
    auto t = [&r](const char* alias) { return r.text(QString::fromLatin1(alias)); };
    auto date = [&r](const char* alias) { return FormatValue(r.value(QString::fromLatin1(alias)), ValueMask::Date); };
    auto stamp = [&r](const char* alias) { return FormatValue(r.value(QString::fromLatin1(alias)), ValueMask::DateTime); };
    QStringList lines;
    // Emits three lines for each block: the heading, the values placed beneath it, and an empty
    // line. The blanks inside a heading set the column positions, so editing a heading moves its
    // values.
    auto pair = [&lines](const QString& heading, const QList<SheetValue>& values) {
        lines << heading << SheetLine(heading, values) << QString();
    };

    QString h = instalment ? QStringLiteral("Unidade  Empresa                                                           Documento Serie Número  Parc.")
                           : QStringLiteral("Unidade  Empresa                                                           Documento Serie Número");
    // The name is cut to 56 characters. With a type of 1 and a code of 5, plus two separating
    // blanks, the partner's text is at most 64 characters long, which limits how far it runs
    // towards the document column.
    QList<SheetValue> v{{QStringLiteral("Unidade"), t("CodigoUnidade")},
                        {QStringLiteral("Empresa"), t("TipoEmpresa") + u' ' + t("CodigoEmpresa") + u' ' + s("lblNomeEmpresa").left(56)},
                        {QStringLiteral("Documento"), t("CodigoDocumento")}, {QStringLiteral("Serie"), t("Serie")},
                        {QStringLiteral("Número"), t("Numero")}};
    if (instalment)
        v << SheetValue{QStringLiteral("Parc."), t("Parcela")};
    pair(h, v);

    h = p ? QStringLiteral("  Emissão    Chegada  Competência Moeda          Valor Total Docto. e Número de Refêrencia                                ")
          : QStringLiteral("  Emissão    Chegada  Competência Moeda            Valor Total Docto. e Número de Referência                                    ");
    // The leading blanks in the first two words are part of the search. "  Emissão" is found at 0
    // and "  Chegada" at 11, so a ten-character date in the first column is followed by one free
    // position before the next date. Without those blanks the dates would start two places further
    // right.
    pair(h, {{QStringLiteral("  Emissão"), date("Emissao")}, {QStringLiteral("  Chegada"), date("Chegada")},
             {QStringLiteral("Competência"), date("Competencia")}, {QStringLiteral("Moeda"), t("Moeda")},
             {QStringLiteral("Valor Total"), s("lblValorTotal"), true},
             {QStringLiteral("Docto."), t("DocRef") + u' ' + t("NumRef")}});

    // For a payable the last update is signed with MatrMov and the authorisation date is printed
    // as well; a receivable uses CodigoMatricula instead. MatrMov and Autorizacao are not in a
    // receivable's record.
    if (p)
        pair(QStringLiteral("Cadastro Documento           Autorização Pagamento        Ult.Atualização do Doc.      Ult.Efetivação do Doc.      "),
             {{QStringLiteral("Cadastro"), stamp("Cadastro") + u' ' + t("MatrCad")},
              {QStringLiteral("Autorização"), stamp("Autorizacao")},
              {QStringLiteral("Ult.Atualização"), stamp("UltAlteracao") + u' ' + t("MatrMov")},
              {QStringLiteral("Ult.Efetivação"), stamp("UltEfetivacao") + u' ' + t("MatrEfe")}});
    else
        pair(instalment ? QStringLiteral("Cadastro Documento           Ult.Atualização do Doc.      Ult.Efetivação do Doc./Canc.        ")
                        : QStringLiteral("Cadastro Documento         Ult.Atualização do Doc.    Ult.Efetivação do Doc./Canc.      "),
             {{QStringLiteral("Cadastro"), stamp("Cadastro") + u' ' + t("MatrCad")},
              {QStringLiteral("Ult.Atualização"), stamp("UltAlteracao") + u' ' + t("CodigoMatricula")},
              {QStringLiteral("Ult.Efetivação"), stamp("UltEfetivacao") + u' ' + t("MatrEfe")}});

    // The situation shares this line for receivables, so there the status is cut to 20 characters.
    // A payable leaves the status uncut and prints its situation further down, beside the totals.
    if (p)
        pair(QStringLiteral("Histórico                                             Status                                                       "),
             {{QStringLiteral("Histórico"), t("Historico").left(53)}, {QStringLiteral("Status"), s("lblStatus")}});
    else
        pair(QStringLiteral("Histórico                                             Status               Situação do Documento                   "),
             {{QStringLiteral("Histórico"), t("Historico").left(53)}, {QStringLiteral("Status"), s("lblStatus").left(20)},
              {QStringLiteral("Situação"), s("lblStatusDocumento")}});

    if (instalment) {
        // "Valor" also begins "Valor Desconto" and "Valor Multa", so these entries only work in
        // heading order: each search starts behind the previous word. The receivable variant adds
        // Movimento, which a payable's record does not hold.
        if (p)
            pair(QStringLiteral("Vencimento Programado            Valor      %Desc    Valor Desconto  %Juros  %Multa       Valor Multa    Pagamento"),
                 {{QStringLiteral("Vencimento"), date("Vencimento")}, {QStringLiteral("Programado"), date("Programada")},
                  {QStringLiteral("Valor"), s("lblValor"), true}, {QStringLiteral("%Desc"), s("lblPercentualDesctP"), true},
                  {QStringLiteral("Valor Desconto"), s("lblValorDescontoP"), true}, {QStringLiteral("%Juros"), s("lblPercentualJurosP"), true},
                  {QStringLiteral("%Multa"), s("lblPercentualMultaP"), true}, {QStringLiteral("Valor Multa"), s("lblValorMultaP"), true},
                  {QStringLiteral("Pagamento"), date("Recebimento")}});
        else
            pair(QStringLiteral("Vencimento Programado            Valor   %Desc   Valor Desconto  %Juros  %Multa      Valor Multa  Movimento  Recebimento"),
                 {{QStringLiteral("Vencimento"), date("Vencimento")}, {QStringLiteral("Programado"), date("Programada")},
                  {QStringLiteral("Valor"), s("lblValor"), true}, {QStringLiteral("%Desc"), s("lblPercentualDesctP"), true},
                  {QStringLiteral("Valor Desconto"), s("lblValorDescontoP"), true}, {QStringLiteral("%Juros"), s("lblPercentualJurosP"), true},
                  {QStringLiteral("%Multa"), s("lblPercentualMultaP"), true}, {QStringLiteral("Valor Multa"), s("lblValorMultaP"), true},
                  {QStringLiteral("Movimento"), date("Movimento")}, {QStringLiteral("Recebimento"), date("Recebimento")}});
        // Several words differ by side, and the list below picks each with the same test as the
        // heading. If the two drifted apart, SheetLine() would leave the amount out without any
        // message.
        const QString amounts = p
            ? QStringLiteral("Imp.Ret.na Fonte   Out.Abatimento   Out.Acréscimos  Desconto Receb.      Juros Pagos       Multa Paga Valor Pago/Pagar")
            : QStringLiteral("Imp.Ret.na Fonte   Out.Abatimento   Out.Acréscimos   Desconto Conc.     Juros Receb.     Multa Receb. A Receber/Recebido");
        pair(amounts, {{QStringLiteral("Imp.Ret.na Fonte"), s("lblImpostos"), true},
                       {QStringLiteral("Out.Abatimento"), s("lblValorOutroD"), true},
                       {QStringLiteral("Out.Acréscimos"), s("lblValorOutroC"), true},
                       {p ? QStringLiteral("Desconto Receb.") : QStringLiteral("Desconto Conc."), s("lblValorDesconto"), true},
                       {p ? QStringLiteral("Juros Pagos") : QStringLiteral("Juros Receb."), s("lblValorJuros"), true},
                       {p ? QStringLiteral("Multa Paga") : QStringLiteral("Multa Receb."), s("lblValorMulta"), true},
                       {p ? QStringLiteral("Valor Pago/Pagar") : QStringLiteral("A Receber/Recebido"), s("lblLiquido"), true}});
        // Bank, agency and account are joined even when blank, so an instalment without a
        // settlement account prints as "//".
        const QString collection = t("BancoCobranca") + u'/' + t("AgenciaCobranca") + u'/' + t("ContaCobranca");
        const QString settlement = t("BancoRecebimento") + u'/' + t("AgenciaRecebimento") + u'/' + t("ContaRecebimento");
        const QString portfolio = t("CodigoCarteira") + u' ' + s("lblDescCarteira");
        if (p) {
            pair(QStringLiteral("Banco/Agência/Conta Crédito    Banco/Agência/Conta Pagamento   Forma de Pagamento"),
                 {{QStringLiteral("Banco/Agência/Conta Crédito"), collection},
                  {QStringLiteral("Banco/Agência/Conta Pagamento"), settlement}, {QStringLiteral("Forma de Pagamento"), portfolio}});
            // The bar code column exists on the payable sheet only, since loaded() sets that label
            // for payable instalments alone.
            pair(QStringLiteral("Id. Bancária           Ref. Bancária   Cod. Barras                                    Documento de Pagamento"),
                 {{QStringLiteral("Id. Bancária"), t("IDBancaria")}, {QStringLiteral("Ref. Bancária"), t("RefBancaria")},
                  {QStringLiteral("Cod. Barras"), s("lblCodigoBarras")},
                  {QStringLiteral("Documento de Pagamento"), t("DoctoRecebimento") + u' ' + t("NumeroRecebimento")}});
        } else {
            pair(QStringLiteral("Banco/Agência/Conta Cobrança   Banco/Agência/Conta Recebimento     Carteira de Cobrança"),
                 {{QStringLiteral("Banco/Agência/Conta Cobrança"), collection},
                  {QStringLiteral("Banco/Agência/Conta Recebimento"), settlement}, {QStringLiteral("Carteira de Cobrança"), portfolio}});
            pair(QStringLiteral("Id. Bancária           Ref. Bancária   Documento de Recebimento"),
                 {{QStringLiteral("Id. Bancária"), t("IDBancaria")}, {QStringLiteral("Ref. Bancária"), t("RefBancaria")},
                  {QStringLiteral("Documento de Recebimento"), t("DoctoRecebimento") + u' ' + t("NumeroRecebimento")}});
        }
    }
    // Three variants close the title's own data. The payable one includes the situation that its
    // status line left out, and the commission base is printed for receivable instalments only,
    // because the document record has no such column.
    if (p)
        pair(QStringLiteral("Situação do Documento                       Num.Parc. Total das Parcelas       Total Pago"),
             {{QStringLiteral("Situação do Documento"), s("lblStatusDocumento")}, {QStringLiteral("Num.Parc."), s("lblQtdParc"), true},
              {QStringLiteral("Total das Parcelas"), s("lblTotalParcelas"), true}, {QStringLiteral("Total Pago"), s("lblTotalRecebido"), true}});
    else if (instalment)
        pair(QStringLiteral(" Num.Parc. Total das Parcelas     Total Recebido      Base de Comissão"),
             {{QStringLiteral("Num.Parc."), s("lblQtdParc"), true}, {QStringLiteral("Total das Parcelas"), s("lblTotalParcelas"), true},
              {QStringLiteral("Total Recebido"), s("lblTotalRecebido"), true},
              {QStringLiteral("Base de Comissão"), s("lblValorBaseComissao"), true}});
    else
        pair(QStringLiteral(" Num.Parc. Total das Parcelas     Total Recebido"),
             {{QStringLiteral("Num.Parc."), s("lblQtdParc"), true}, {QStringLiteral("Total das Parcelas"), s("lblTotalParcelas"), true},
              {QStringLiteral("Total Recebido"), s("lblTotalRecebido"), true}});

    // The document's instalments (document sheet).
    auto* self = const_cast<LedgerBrowser*>(this);
    // An instalment sheet has already printed these values in its own blocks, so this table is for
    // the document sheet only.
    if (!instalment) {
        const QString heading = QStringLiteral("Parc. Vencimento Programada Recebto.   Movimento  Documento   Número    Ctb. Base de Comissão             Valor");
        lines << heading;
        // The table is queried when the sheet is built and not taken from grdParcela. On a
        // database error the message is shown, rows already added stay, and the sheet goes on with
        // the next block.
        try {
            Recordset rs = session().db().query(sheetInstalmentStatement());
            while (rs.next()) {
                auto d = [&rs](const char* f) { return FormatValue(rs.value(QString::fromLatin1(f)), ValueMask::Date); };
                const QString mask = QStringLiteral("##,##0.00");
                // Unlike the blocks above, all rows share one heading line, so SheetLine() is
                // called directly instead of through the helper that repeats the heading for each
                // value line.
                lines << SheetLine(heading, {{QStringLiteral("Parc."), rs.text(QStringLiteral("Parcela")).trimmed()},
                                             {QStringLiteral("Vencimento"), d("Vencimento")}, {QStringLiteral("Programada"), d("Programada")},
                                             {QStringLiteral("Recebto."), d("Recebimento")}, {QStringLiteral("Movimento"), d("Movimento")},
                                             {QStringLiteral("Documento"), rs.text(QStringLiteral("DoctoRecebimento")).trimmed()},
                                             {QStringLiteral("Número"), rs.text(QStringLiteral("NumeroRecebimento")).trimmed()},
                                             {QStringLiteral("Ctb."), rs.text(QStringLiteral("Contabilizado")).trimmed()},
                                             {QStringLiteral("Base de Comissão"), FormatNumber(rs.number(QStringLiteral("ValorBaseComissao")), mask), true},
                                             {QStringLiteral("Valor"), FormatNumber(rs.number(QStringLiteral("Valor")), mask), true}});
            }
        } catch (const DbError& e) {
            ShowError(e);
        }
        lines << QString();
    }
    // Commissions, applications, observations.
    if (!p) {
        const QString heading = QStringLiteral("Representante                                                %Comissão       Valor");
        lines << heading;
        // The const_cast pointer serves only to reach the grid from this const method; the cells
        // are read and not changed.
        GridModel* c = self->grid(QStringLiteral("grdconsulta"));
        // The percentage is formatted anew from the cell's value, while the amount is taken as the
        // cell's text. Without rows the heading still prints, followed by the empty line.
        for (int row = 0; row < c->rowCount(); ++row)
            lines << SheetLine(heading, {{QStringLiteral("Representante"), c->cellText(row, 0) + u' ' + c->cellText(row, 1).left(52)},
                                         {QStringLiteral("%Comissão"), FormatNumber(c->cellValue(row, 2).toDouble(), QStringLiteral("##,##0.00")), true},
                                         {QStringLiteral("Valor"), c->cellText(row, 3), true}});
        lines << QString();
    }
    {
        GridModel* a = self->grid(QStringLiteral("grdConsultaT"));
        // The cell indexes follow the two layouts from grids(). In an instalment grid cell 1
        // already holds "code - name"; in a document grid code and name are cells 1 and 2 and are
        // joined here with a blank. Either way the text is cut to 36 characters.
        if (instalment) {
            const QString heading = QStringLiteral("Aplicação        Categoria                                       Valor");
            lines << heading;
            for (int row = 0; row < a->rowCount(); ++row)
                lines << SheetLine(heading, {{QStringLiteral("Aplicação"), a->cellText(row, 0)},
                                             {QStringLiteral("Categoria"), a->cellText(row, 1).left(36)},
                                             {QStringLiteral("Valor"), a->cellText(row, 2), true}});
        } else {
            const QString heading = QStringLiteral("Aplicação        Categoria                            Vencimento       Valor Bruto     Valor Liquido");
            lines << heading;
            for (int row = 0; row < a->rowCount(); ++row)
                lines << SheetLine(heading, {{QStringLiteral("Aplicação"), a->cellText(row, 0)},
                                             {QStringLiteral("Categoria"), (a->cellText(row, 1) + u' ' + a->cellText(row, 2)).left(36)},
                                             {QStringLiteral("Vencimento"), a->cellText(row, 3)},
                                             {QStringLiteral("Valor Bruto"), a->cellText(row, 4), true},
                                             {QStringLiteral("Valor Liquido"), a->cellText(row, 5), true}});
        }
    }
    // Observations are loaded for instalments only, so a document sheet ends with the
    // applications.
    if (instalment) {
        lines << QString() << QStringLiteral("Observação");
        const QString text = shown(QStringLiteral("txtObservações"));
        // Splitting an empty text would still give one empty line, so the test keeps the sheet
        // from ending in a blank line below the heading.
        if (!text.isEmpty())
            lines << text.split(u'\n');
    }
    return lines;
}

} // namespace fin
