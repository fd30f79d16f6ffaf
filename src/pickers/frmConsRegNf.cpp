/*
 * Shows the document a title came from, an invoice, an order or a goods receipt, as a header panel
 * above two or more grids. OriginSql turns the kind and key into one header statement and a list
 * of grid descriptions; the viewer's constructor runs the header first and then builds and fills
 * the grids in list order. Three places must agree for each grid: the headings and SQL aliases in
 * OriginSql, the readers in bindingFor, and the heading texts that setMasks looks for. The
 * document key is kept in the form's hidden values, and both the statements and the header labels
 * take it from there.
 */
#include "pickers/frmConsRegNf.h"

#include "db/Database.h"
#include "db/Schema.h"
#include "pickers/DialogConventions.h"
#include "pickers/ViewerSupport.h"
#include "platform/Grid.h"
#include "services/ModCMDFoc.h"
#include "services/ModGrid.h"
#include "services/ModSistema.h"
#include "services/ModTabelas.h"
#include "services/SessionParams.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace fin {

namespace {

// Quantities show three decimals and amounts two; setMasks chooses between them by column heading.
const QString kQuantityMask = QStringLiteral("#,###,##0.000");
const QString kAmountMask = QStringLiteral("#,###,##0.00");

// "col = 'value'" with the value padded to the column's width.
QString eq(const Dialect& d, const QString& table, const QString& column, const QString& value)
{
    // Trimming before padding gives the same literal whether the value arrives bare or already
    // padded. The width comes from the column itself, so the table and column passed here must
    // belong together.
    return column + QStringLiteral(" = ") + d.sqlText(padCode(value.trimmed(), columnWidth(table, column)));
}

QString keyOf(const Dialect& d, const QString& table, const QString& prefix, const QString& company,
              const OriginKey& key, const QString& numberColumn, const QString& extra = {})
{
    // Builds the condition from the column prefix: for VNDAPECD with prefix APECD it tests
    // APECD_EMPRESA, APECD_UNIDADE and then the number column. The number column is passed in full
    // because its ending differs between tables, such as _NUM_NOTA, _PEDIDO or _NUM_NRM.
    QStringList c{eq(d, table, prefix + QStringLiteral("_EMPRESA"), company),
                  eq(d, table, prefix + QStringLiteral("_UNIDADE"), key.unit)};
    // The extra condition goes into the SQL as it stands, without quoting or padding, so callers
    // must pass finished SQL text.
    if (!extra.isEmpty())
        c << extra;
    c << eq(d, table, numberColumn, key.number);
    return c.join(QStringLiteral(" AND "));
}

} // namespace

// Turns a stored date into display text: "20240315" becomes "15/03/2024". Empty text, "00000000"
// and anything else that is no calendar day become "00/00/0000", so a label never shows a
// half-read date.
QString OriginDateText(const QString& yyyymmdd)
{
    const QString t = yyyymmdd.trimmed();
    const QDate d = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
    if (t.isEmpty() || !d.isValid())
        return QStringLiteral("00/00/0000");
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QString InvoiceStatusText(const QString& flag)
{
    const QString f = flag.trimmed();
    if (f == u"K")
        return QStringLiteral("Confirmada");
    if (f == u"I")
        return QStringLiteral("Impressa");
    if (f == u"C")
        return QStringLiteral("Cancelada");
    return QStringLiteral("A Imprimir");
}

// Only builds text and touches no database. The first grid of each kind is always grdLinhas, which
// the viewer puts into its built-in grid; the later ones are added below it in this order. Columns
// may be selected that have no heading, because bindingFor joins them into another cell.
OriginStatements OriginSql(OriginKind kind, const QString& company, const OriginKey& key, const Dialect& d)
{
    OriginStatements s;
    switch (kind) {
    case OriginKind::Invoice: {
        // Already a quoted SQL literal. The header, the item lines and the billing rows all carry
        // this note type, so the three statements stay on the same invoice when a number exists
        // under another type.
        const QString type = QStringLiteral("'S'");
        s.header = QStringLiteral("SELECT ANFCD_NATU_OPER, ANFCD_FLAG_NOTA, ANFCD_DATA_EMISSAO, ANFCD_DATA_CAD, "
                                  "ANFCD_TIPO_REPRE, ANFCD_REPRE FROM VNDANFCD WHERE ")
            + keyOf(d, QStringLiteral("VNDANFCD"), QStringLiteral("ANFCD"), company, key, QStringLiteral("ANFCD_NUM_NOTA"),
                    QStringLiteral("ANFCD_TIPO_NOTA = ") + type);
        // The item table is joined by equality, so an invoice line whose product has no ENGAITCD
        // row does not appear. LINHA_PED and PARCELA have no heading; they are shown together with
        // PEDIDO, which is why nine fields feed seven columns.
        s.grids << OriginGrid{QStringLiteral("grdLinhas"), QStringLiteral("Itens da Nota Fiscal"),
                              QStringLiteral("^Ln|<Código Item|<Descrição|>Qtd.|>Valor|<Pedido de Venda|<Aplicação"),
                              QStringLiteral("SELECT ANFLN_LINHA_NOTA AS LINHA, ANFLN_PRODUTO AS COD_ITEM, AITCD_DESCRICAO AS DESCITEM, "
                                             "ANFLN_QTD_ENTR AS QTD_RECEBIDA, ANFLN_VALOR_LINHA AS VLR_MATERIAL, ANFLN_PEDIDO AS PEDIDO, "
                                             "ANFLN_LINHA_PED AS LINHA_PED, ANFLN_ENTRE_PED AS PARCELA, ANFLN_APLICACAO AS APLICACAO "
                                             "FROM VNDANFLN, ENGAITCD WHERE ")
                                  + keyOf(d, QStringLiteral("VNDANFLN"), QStringLiteral("ANFLN"), company, key,
                                          QStringLiteral("ANFLN_NUM_NOTA"), QStringLiteral("ANFLN_TIPO_NOTA = ") + type)
                                  + QStringLiteral(" AND ANFLN_PRODUTO = AITCD_COD_ITEM ORDER BY ANFLN_LINHA_NOTA")};
        // The billing date is read as yyyyMMdd text, a form in which text order is also date
        // order.
        s.grids << OriginGrid{QStringLiteral("grdFatLinhas"), QStringLiteral("Faturamento da Nota Fiscal"),
                              QStringLiteral("^Vencimento|<Documento|>Valor|<Moeda"),
                              QStringLiteral("SELECT ANFDU_DATA_FAT AS DATA_VENC, ANFDU_DUPLICATA AS DOCUMENTO, "
                                             "ANFDU_VALOR_DUPL AS VALOR, ANFDU_MOEDA AS MOEDA FROM VNDANFDU WHERE ")
                                  + keyOf(d, QStringLiteral("VNDANFDU"), QStringLiteral("ANFDU"), company, key,
                                          QStringLiteral("ANFDU_NUM_NOTA"), QStringLiteral("ANFDU_TIPO_NOTA = ") + type)
                                  + QStringLiteral(" ORDER BY ANFDU_DATA_FAT")};
        break;
    }
    case OriginKind::Order: {
        // Orders need no type condition: company, unit and order number make up the whole key.
        s.header = QStringLiteral("SELECT APECD_TIPO, APECD_COND_PGTO, APECD_DATA_EMISSAO, APECD_DATA_CADAST, "
                                  "APECD_TIPO_REPRE, APECD_REPRE FROM VNDAPECD WHERE ")
            + keyOf(d, QStringLiteral("VNDAPECD"), QStringLiteral("APECD"), company, key, QStringLiteral("APECD_PEDIDO"));
        // The key is applied to the delivery rows in VNDAPEPC and the order item is joined to
        // them, so an item line with two deliveries is listed twice, once for each expected date.
        // Gross value is unit value times ordered quantity, and the discount is a percentage of
        // it: 10.00 x 5 gives 50.00, and 10 percent of that gives 5.00. The delivered quantity
        // plays no part in either amount.
        s.grids << OriginGrid{QStringLiteral("grdLinhas"), QStringLiteral("Itens/Parcelas do Pedido"),
                              QStringLiteral("^Ln|<Código Item|<Descrição|^Data Prev.|>Qtd. Pedida|>Qtd. Entregue|>Valor Bruto|>Desconto|<Aplicação"),
                              QStringLiteral("SELECT APEIT_LINHA AS LINHA, APEIT_COD_ITEM AS COD_ITEM, AITCD_DESCRICAO AS DESCITEM, "
                                             "APEPC_DATA_PREV AS ENTREGA, APEPC_QTD_PEDIDA AS QTDPEDIDA, APEPC_QTD_ENTREGUE AS QTDENTREGUE, "
                                             "(APEPC_VALOR_ENC * APEPC_QTD_PEDIDA) AS VALORBRUTO, "
                                             "(((APEPC_VALOR_ENC * APEPC_QTD_PEDIDA) * APEPC_PERC_DESCONT)/100) AS VALORDESC, "
                                             "APEIT_APLICACAO AS APLICACAO FROM VNDAPEPC, VNDAPEIT, ENGAITCD WHERE ")
                                  + keyOf(d, QStringLiteral("VNDAPEPC"), QStringLiteral("APEPC"), company, key,
                                          QStringLiteral("APEPC_PEDIDO"))
                                  + QStringLiteral(" AND APEIT_EMPRESA = APEPC_EMPRESA AND APEIT_UNIDADE = APEPC_UNIDADE "
                                                   "AND APEIT_PEDIDO = APEPC_PEDIDO AND APEIT_LINHA = APEPC_LINHA "
                                                   "AND APEIT_COD_ITEM = AITCD_COD_ITEM ORDER BY APEIT_LINHA, APEPC_DATA_PREV")};
        // Only events of type 'I' with a due date are listed; '00000000' stands for no date here
        // and is filtered out in the statement. The description has no heading of its own and is
        // shown behind the event code.
        s.grids << OriginGrid{QStringLiteral("grdFatLinhas"), QStringLiteral("Eventos Financeiros do Pedido"),
                              QStringLiteral("<Código do Evento|^Vencimento|<Moeda|>Valor|<Aplicação"),
                              QStringLiteral("SELECT APEEV_EVENTO, APEEV_DESCRICAO, APEEV_MOEDA, APEEV_VALOR, APEEV_APLICACAO, "
                                             "APEEV_DT_CONT_VENC FROM VNDAPEEV WHERE ")
                                  + keyOf(d, QStringLiteral("VNDAPEEV"), QStringLiteral("APEEV"), company, key,
                                          QStringLiteral("APEEV_PEDIDO"))
                                  + QStringLiteral(" AND APEEV_TIPO = 'I' AND APEEV_DT_CONT_VENC <> '00000000' "
                                                   "ORDER BY APEEV_EVENTO, APEEV_DT_CONT_VENC")};
        break;
    }
    case OriginKind::Receipt: {
        // A receipt has no status, payment term or representative in its header, so the arrival
        // date is selected instead and takes the first of the three date labels.
        s.header = QStringLiteral("SELECT ANRMC_NAT_OPER, ANRMC_DATA_CHE, ANRMC_DATA_EMISSAO, ANRMC_DATA_CAD FROM ADMANRMC WHERE ")
            + keyOf(d, QStringLiteral("ADMANRMC"), QStringLiteral("ANRMC"), company, key, QStringLiteral("ANRMC_NUM_NRM"));
        // Received and accepted quantities are separate columns. The four purchase order fields,
        // type, number, line and instalment, end up in the single "Ordem de Compra" cell.
        s.grids << OriginGrid{QStringLiteral("grdLinhas"), QStringLiteral("Itens da Nota Fiscal"),
                              QStringLiteral("^Ln|<Código Item|<Descrição|^Confirmação|>Qtd. Recebida|>Qtd. Aceita|>Valor|<Ordem de Compra|<Aplicação"),
                              QStringLiteral("SELECT ANRMI_LINHA_NRM AS LINHA, ANRMI_COD_ITEM AS COD_ITEM, AITCD_DESCRICAO AS DESCITEM, "
                                             "ANRMI_DATA_CONF AS DATA_CONF, ANRMI_QTD_RECEBIDA AS QTD_RECEBIDA, ANRMI_QTD_ACEITA AS QTD_ACEITA, "
                                             "ANRMI_VLR_MATERIAL AS VLR_MATERIAL, ANRMI_TIPO_OC AS TIPO_OC, ANRMI_OC AS OC, "
                                             "ANRMI_LINHA_OC AS LINHA_OC, ANRMI_PARCELA AS PARCELA, ANRMI_APLICACAO AS APLICACAO "
                                             "FROM ADMANRMI, ENGAITCD WHERE ")
                                  + keyOf(d, QStringLiteral("ADMANRMI"), QStringLiteral("ANRMI"), company, key,
                                          QStringLiteral("ANRMI_NUM_NRM"))
                                  + QStringLiteral(" AND ANRMI_COD_ITEM = AITCD_COD_ITEM ORDER BY ANRMI_LINHA_NRM")};
        s.grids << OriginGrid{QStringLiteral("grdFatLinhas"), QStringLiteral("Faturamento da Nota Fiscal"),
                              QStringLiteral("^Vencimento|<Documento|>Valor|<Moeda|<Código do Boleto"),
                              QStringLiteral("SELECT ANRFA_DT_VENC AS DATA_VENC, ANRFA_DOCUMENTO AS DOCUMENTO, ANRFA_VALOR AS VALOR, "
                                             "ANRFA_MOEDA AS MOEDA, ANRFA_BOLETO AS BOLETO FROM ADMANRFA WHERE ")
                                  + keyOf(d, QStringLiteral("ADMANRFA"), QStringLiteral("ANRFA"), company, key,
                                          QStringLiteral("ANRFA_NUM_NRM"))
                                  + QStringLiteral(" ORDER BY ANRFA_DT_VENC")};
        // The carrier is found by type and code together, since the code alone is not what the
        // join relies on. A freight document whose carrier has no SUPAEMPR row is left out of this
        // grid, although its billing rows still appear in the next one.
        s.grids << OriginGrid{QStringLiteral("grdConh"), QStringLiteral("Conhecimento de Frete"),
                              QStringLiteral("^Conhecimento|<Transportadora|^Chegada|>Valor|<Nota Fiscal"),
                              QStringLiteral("SELECT ANRFE_CONHECIMENTO AS CONHECIMENTO, ANRFE_TIPO_TRANS AS TIPO_TRANS, "
                                             "ANRFE_COD_TRANS AS COD_TRANS, AEMPR_RAZAO_SOCIAL AS DESCTRANSP, ANRFE_DATA_CHE AS DATA_CHE, "
                                             "ANRFE_VALOR_NF AS VALOR_NF, ANRFE_TIPO_NF AS TIPONOTA, ANRFE_SERIE_NF AS SERIENOTA, "
                                             "ANRFE_NUM_NF AS NUMERONOTA FROM ADMANRFE, SUPAEMPR WHERE ")
                                  + keyOf(d, QStringLiteral("ADMANRFE"), QStringLiteral("ANRFE"), company, key,
                                          QStringLiteral("ANRFE_NUM_NRM"))
                                  + QStringLiteral(" AND AEMPR_TIPO = ANRFE_TIPO_TRANS AND AEMPR_CODIGO = ANRFE_COD_TRANS "
                                                   "ORDER BY ANRFE_CONHECIMENTO")};
        // Selected by the receipt number and not by a freight document, so it holds the billing of
        // all freight documents of the receipt. Due date sorts first, which can separate the
        // instalments of one document; the first column tells them apart.
        s.grids << OriginGrid{QStringLiteral("grdFatConh"), QStringLiteral("Faturamento do Conhecimento de Frete"),
                              QStringLiteral("^Conhecimento|^Vencimento|>Valor|<Moeda|<Código do Boleto"),
                              QStringLiteral("SELECT ANRFR_CONHECIMENTO AS CONHECIMENTO, ANRFR_DATA_VENC AS DATA_VENC, "
                                             "ANRFR_VALOR AS VALOR, ANRFR_MOEDA AS MOEDA, ANRFR_BOLETO AS BOLETO FROM ADMANRFR WHERE ")
                                  + keyOf(d, QStringLiteral("ADMANRFR"), QStringLiteral("ANRFR"), company, key,
                                          QStringLiteral("ANRFR_NUM_NRM"))
                                  + QStringLiteral(" ORDER BY ANRFR_DATA_VENC, ANRFR_CONHECIMENTO")};
        break;
    }
    }
    return s;
}

namespace {

// A date text cell: shown "DD/MM/YYYY", sorted by its digits.
void dateTextCell(GridModel& m, int column, const Recordset& rs, int field)
{
    // The field arrives as text, so it is parsed here before it can be stored as a date.
    const QDate day = QDate::fromString(rs.text(field).trimmed(), QStringLiteral("yyyyMMdd"));
    // A valid day is stored as a date, while "00000000", empty or unreadable text falls back to
    // the same zero date that OriginDateText shows in the header.
    if (day.isValid())
        m.setDate(column, day);
    else
        m.setText(column, QStringLiteral("00/00/0000"));
}

// "a/b/c" of the fields, in order.
RecordBinding::Reader joined(QStringList aliases)
{
    // The alias list is captured by value because the reader is used after this function has
    // returned. The field index is ignored, as the parts are fetched by alias.
    return [aliases](GridModel& m, int column, const Recordset& rs, int) {
        QStringList parts;
        // Empty parts are kept, so each part holds its position: order 123 with no line and
        // instalment 1 reads "123//1".
        for (const QString& a : aliases)
            parts << rs.text(a).trimmed();
        m.setText(column, parts.join(u'/'));
    };
}

RecordBinding bindingFor(OriginKind kind, const QString& grid)
{
    // The readers are added in the order of the grid's headings, one for each heading, whatever
    // the order of the SELECT list. Moving a heading in OriginSql therefore means moving its
    // reader here as well.
    RecordBinding b;
    const bool lines = grid == u"grdLinhas";
    switch (kind) {
    case OriginKind::Invoice:
        // The sixth reader is bound to PEDIDO but writes three fields, matching "Pedido de Venda"
        // as the sixth heading.
        if (lines)
            b.column(QStringLiteral("LINHA"), CellRead::Number).column(QStringLiteral("COD_ITEM"), CellRead::Trimmed)
                .column(QStringLiteral("DESCITEM"), CellRead::Trimmed).column(QStringLiteral("QTD_RECEBIDA"), CellRead::Number)
                .column(QStringLiteral("VLR_MATERIAL"), CellRead::Number)
                .column(QStringLiteral("PEDIDO"), joined({QStringLiteral("PEDIDO"), QStringLiteral("LINHA_PED"), QStringLiteral("PARCELA")}))
                .column(QStringLiteral("APLICACAO"), CellRead::Trimmed);
        else
            b.column(QStringLiteral("DATA_VENC"), dateTextCell).column(QStringLiteral("DOCUMENTO"), CellRead::Trimmed)
                .column(QStringLiteral("VALOR"), CellRead::Number).column(QStringLiteral("MOEDA"), CellRead::Trimmed);
        break;
    case OriginKind::Order:
        // The events grid follows its headings and not its statement: the due date is selected
        // last but bound second, under "Vencimento".
        if (lines)
            b.column(QStringLiteral("LINHA"), CellRead::Number).column(QStringLiteral("COD_ITEM"), CellRead::Trimmed)
                .column(QStringLiteral("DESCITEM"), CellRead::Trimmed).column(QStringLiteral("ENTREGA"), dateTextCell)
                .column(QStringLiteral("QTDPEDIDA"), CellRead::Number).column(QStringLiteral("QTDENTREGUE"), CellRead::Number)
                .column(QStringLiteral("VALORBRUTO"), CellRead::Number).column(QStringLiteral("VALORDESC"), CellRead::Number)
                .column(QStringLiteral("APLICACAO"), CellRead::Trimmed);
        else
            b.column(QStringLiteral("APEEV_EVENTO"), joined({QStringLiteral("APEEV_EVENTO"), QStringLiteral("APEEV_DESCRICAO")}))
                .column(QStringLiteral("APEEV_DT_CONT_VENC"), dateTextCell).column(QStringLiteral("APEEV_MOEDA"), CellRead::Trimmed)
                .column(QStringLiteral("APEEV_VALOR"), CellRead::Number).column(QStringLiteral("APEEV_APLICACAO"), CellRead::Trimmed);
        break;
    case OriginKind::Receipt:
        // Receipts have four grids, told apart by name. The final branch takes whatever name is
        // left, which is grdFatConh; a fifth grid would need a branch of its own before it.
        if (lines)
            b.column(QStringLiteral("LINHA"), CellRead::Number).column(QStringLiteral("COD_ITEM"), CellRead::Trimmed)
                .column(QStringLiteral("DESCITEM"), CellRead::Trimmed).column(QStringLiteral("DATA_CONF"), dateTextCell)
                .column(QStringLiteral("QTD_RECEBIDA"), CellRead::Number).column(QStringLiteral("QTD_ACEITA"), CellRead::Number)
                .column(QStringLiteral("VLR_MATERIAL"), CellRead::Number)
                .column(QStringLiteral("OC"), joined({QStringLiteral("TIPO_OC"), QStringLiteral("OC"), QStringLiteral("LINHA_OC"),
                                                      QStringLiteral("PARCELA")}))
                .column(QStringLiteral("APLICACAO"), CellRead::Trimmed);
        else if (grid == u"grdFatLinhas")
            b.column(QStringLiteral("DATA_VENC"), dateTextCell).column(QStringLiteral("DOCUMENTO"), CellRead::Trimmed)
                .column(QStringLiteral("VALOR"), CellRead::Number).column(QStringLiteral("MOEDA"), CellRead::Trimmed)
                .column(QStringLiteral("BOLETO"), CellRead::Trimmed);
        else if (grid == u"grdConh")
            b.column(QStringLiteral("CONHECIMENTO"), CellRead::Trimmed)
                .column(QStringLiteral("DESCTRANSP"), joined({QStringLiteral("TIPO_TRANS"), QStringLiteral("COD_TRANS"),
                                                               QStringLiteral("DESCTRANSP")}))
                .column(QStringLiteral("DATA_CHE"), dateTextCell).column(QStringLiteral("VALOR_NF"), CellRead::Number)
                .column(QStringLiteral("NUMERONOTA"), joined({QStringLiteral("TIPONOTA"), QStringLiteral("SERIENOTA"),
                                                              QStringLiteral("NUMERONOTA")}));
        else
            b.column(QStringLiteral("CONHECIMENTO"), CellRead::Trimmed).column(QStringLiteral("DATA_VENC"), dateTextCell)
                .column(QStringLiteral("VALOR"), CellRead::Number).column(QStringLiteral("MOEDA"), CellRead::Trimmed)
                .column(QStringLiteral("BOLETO"), CellRead::Trimmed);
        break;
    }
    return b;
}

// Gives columns their kind and mask by heading text, so renaming a heading in OriginSql can
// silently change how its column is shown. A heading that matches no test keeps the kind it
// already had. Must run after the format has been set, because until then there are no headings to
// look at.
void setMasks(GridModel& m, OriginKind kind, const QString& grid)
{
    const int columns = m.columnCount();
    for (int c = 0; c < columns; ++c) {
        const QString t = m.column(c).title;
        // The prefix covers "Qtd." as well as "Qtd. Pedida", "Qtd. Recebida" and the like.
        if (t.startsWith(u"Qtd"))
            m.setColumnKind(c, CellKind::Number, kQuantityMask);
        else if (t.startsWith(u"Valor") || t == u"Desconto")
            m.setColumnKind(c, CellKind::Number, kind == OriginKind::Order && grid == u"grdFatLinhas"
                                                     ? QStringLiteral("###,###,##0.00") : kAmountMask);
        else if (t == u"Ln")
            m.setColumnKind(c, CellKind::Integer, QStringLiteral("0"));
        else if (t == u"Vencimento" || t == u"Chegada" || t == u"Confirmação" || t == u"Data Prev.")
            m.setColumnKind(c, CellKind::Date, QStringLiteral("DD/MM/YYYY"));
    }
}

} // namespace

// Builds the whole window and loads it before returning. The order matters: hidden values first,
// then the labels, then the header query that writes to those labels, and the grids last.
OriginViewer::OriginViewer(OriginKind kind, const OriginKey& key, QWidget* caller, QWidget* parent)
    : ResultViewer(caller, QStringLiteral("&Voltar"), false, parent), m_kind(kind)
{
    // The three kinds share this class but keep separate object names, so code that looks at the
    // window name can still tell them apart.
    setObjectName(kind == OriginKind::Invoice ? QStringLiteral("frmConsRegNf")
                  : kind == OriginKind::Order ? QStringLiteral("frmConsRegPed") : QStringLiteral("frmConsRegNrm"));
    setWindowTitle(ScreenCaption(QStringLiteral(" Consulta dados do documento de origem")));
    // Must come before the key is read back below and before fillHeader, which takes the unit and
    // number from here.
    setHiddenValues({{QStringLiteral("lblPgmChamada"), key.callerName},
                     {QStringLiteral("xUnidade"), key.unit},
                     {QStringLiteral("xDocumentoOrigem"), key.number}});
    auto* hint = new QLabel(kind == OriginKind::Receipt
                                ? QStringLiteral("Consultando documento. Selecione a coluna para ordenação.")
                                : QStringLiteral("Consultando documento. Selecione a coluna para ordenação. F2-Copia seleção"),
                            this);
    hint->setObjectName(QStringLiteral("lblComentário"));
    buttonLayout()->insertWidget(0, hint, 1);

    const bool invoice = kind == OriginKind::Invoice;
    const bool order = kind == OriginKind::Order;
    addHeaderValue(QStringLiteral("lblUnidade"), QStringLiteral("Unidade"));
    addHeaderValue(QStringLiteral("lblNumero"), QStringLiteral("Número"));
    // The label names are the same for all kinds and only the captions change, so fillHeader can
    // write to lblNatOper and lblData1 without caring what the caption says.
    addHeaderValue(QStringLiteral("lblNatOper"), order ? QStringLiteral("Tipo de Venda") : QStringLiteral("Natureza da Operação"));
    // Despite its name this label holds a date for receipts only; it shows the status of an
    // invoice and the payment term of an order.
    addHeaderValue(QStringLiteral("lblData1"), invoice ? QStringLiteral("Status")
                                               : order ? QStringLiteral("Condição de Pagamento") : QStringLiteral("Chegada"));
    addHeaderValue(QStringLiteral("lblData2"), QStringLiteral("Emissão"));
    addHeaderValue(QStringLiteral("lblData3"), QStringLiteral("Cadastro"));
    // Receipts get no representative labels, and the receipt branch of fillHeader does not fill
    // them.
    if (kind != OriginKind::Receipt) {
        addHeaderValue(QStringLiteral("lblCodigoRep"), QStringLiteral("Representante"));
        addHeaderValue(QStringLiteral("lblNomeRep"), QString());
    }

    // The members are set by position: caller name, unit, number. The statements thus use exactly
    // the values that the window holds.
    const OriginKey own{hiddenValue(QStringLiteral("lblPgmChamada")), hiddenValue(QStringLiteral("xUnidade")),
                        hiddenValue(QStringLiteral("xDocumentoOrigem"))};
    const OriginStatements s = OriginSql(kind, session().CompanyCode, own, session().dialect());
    BeginOperation(this);
    fillHeader(s.header);
    // Each pass prepares one grid and fills it before the next is created, in the order given by
    // OriginSql.
    for (int i = 0; i < s.grids.size(); ++i) {
        const OriginGrid& g = s.grids[i];
        Grid* target = nullptr;
        // The base class already owns one grid, so the first description renames and formats that
        // one instead of adding another; every later description creates its own.
        if (i == 0) {
            target = grid();
            target->setObjectName(g.name);
            setGridTitle(g.title);
            model()->setFormat(g.format);
        } else {
            target = addGrid(g.name, g.title, g.format);
        }
        GridModel& m = *target->gridModel();
        // The format is in place on both paths by now, which setMasks needs. Column kinds, masks
        // and capacity are all set before the first row is loaded.
        setMasks(m, kind, g.name);
        m.setCapacity(GridCapacity());
        FillGridFromSql(m, g.sql, bindingFor(kind, g.name), kCapacityPlain);
    }
    AdjustFormGrids(this);
    EndOperation(this);
}

Grid* OriginViewer::namedGrid(const QString& name) const
{
    // Looks the grid up by object name and gives null when no grid has it. The main grid is found
    // as "grdLinhas" because the constructor renamed it.
    return findChild<Grid*>(name);
}

void OriginViewer::fillHeader(const QString& sql)
{
    // A label that does not exist for this kind is skipped, so the code below can name labels
    // without checking for them.
    auto set = [this](const char* name, const QString& text) {
        if (auto* label = findChild<QLabel*>(QString::fromLatin1(name)))
            label->setText(text);
    };
    // One handler covers the query and everything done with its row. After a DbError the labels
    // already written keep their text, and the constructor goes on to the grids.
    try {
        // Only the first row is read; the key is expected to pick out a single document.
        Recordset rs = session().db().query(sql);
        if (!rs.next())
            return;   // no such document: the labels stay empty
        set("lblUnidade", hiddenValue(QStringLiteral("xUnidade")));
        set("lblNumero", hiddenValue(QStringLiteral("xDocumentoOrigem")));
        const QString company = session().CompanyCode;
        // A null column leaves its label alone. Invoices and orders pass null first because
        // lblData1 already holds their status or payment term, while receipts pass three columns.
        auto dates = [&](const char* first, const char* second, const char* third) {
            for (const auto& [label, column] : {std::pair{"lblData1", first}, std::pair{"lblData2", second}, std::pair{"lblData3", third}})
                if (column)
                    set(label, OriginDateText(rs.text(QString::fromLatin1(column))));
        };
        // The representative by code and legal name.
        auto representative = [&](const char* typeColumn, const char* codeColumn) {
            // An empty code clears both labels and skips the name lookup.
            const QString code = rs.text(QString::fromLatin1(codeColumn)).trimmed();
            set("lblCodigoRep", code);
            set("lblNomeRep", code.isEmpty() ? QString()
                                             : GetPartnerName(rs.text(QString::fromLatin1(typeColumn)).trimmed(), code,
                                                              QStringLiteral("R")));
        };
        // Each branch may read only the columns that OriginSql selects for the same kind, so a new
        // label needs its column added to that header statement too.
        switch (m_kind) {
        case OriginKind::Invoice: {
            const QString nat = rs.text(QStringLiteral("ANFCD_NATU_OPER")).trimmed();
            set("lblNatOper", nat + u'-' + GetGeneralTableName(nat, QStringLiteral("NTOP")));
            set("lblData1", InvoiceStatusText(rs.text(QStringLiteral("ANFCD_FLAG_NOTA"))));
            // Called after the status has been written; the null keeps that text in place.
            dates(nullptr, "ANFCD_DATA_EMISSAO", "ANFCD_DATA_CAD");
            representative("ANFCD_TIPO_REPRE", "ANFCD_REPRE");
            break;
        }
        case OriginKind::Order: {
            // The sale type is shown as its code, a hyphen and the name from the general table,
            // the same pattern that the other kinds use for the nature of operation.
            const QString type = rs.text(QStringLiteral("APECD_TIPO")).trimmed();
            set("lblNatOper", type + u'-' + GetGeneralTableName(type, QStringLiteral("TPVE"), QStringLiteral("A")));
            set("lblData1", GetPaymentTermName(company, hiddenValue(QStringLiteral("xUnidade")),
                                               rs.text(QStringLiteral("APECD_COND_PGTO")).trimmed()));
            dates(nullptr, "APECD_DATA_EMISSAO", "APECD_DATA_CADAST");
            representative("APECD_TIPO_REPRE", "APECD_REPRE");
            break;
        }
        case OriginKind::Receipt: {
            const QString nat = rs.text(QStringLiteral("ANRMC_NAT_OPER")).trimmed();
            set("lblNatOper", nat + u'-' + GetGeneralTableName(nat, QStringLiteral("NTOP")));
            // The one kind with three real dates: arrival, issue and registration.
            dates("ANRMC_DATA_CHE", "ANRMC_DATA_EMISSAO", "ANRMC_DATA_CAD");
            break;
        }
        }
    } catch (const DbError& e) {
        // The error is shown and not passed on, so a failed header does not keep the window from
        // opening.
        ShowError(e);
    }
}

} // namespace fin
