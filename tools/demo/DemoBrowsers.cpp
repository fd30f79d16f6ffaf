// Demo rows of the single-title browsers and their viewers: the origin of the
// documents (invoices, orders, goods receipts in the sales and purchasing
// tables), bank EDI remittances and returns, commissions, withholding
// updates, service-invoice data, print records, bar codes, tax documents,
// change log, attachments, and discounted, grouped and DDA-linked titles.
#include "demo/DemoPasses.h"

#include "db/Database.h"
#include "db/Schema.h"

#include <QDir>
#include <QHash>
#include <cmath>
#include <QFile>

namespace fin::demo {

namespace {

// Every title's own random numbers would make the pass depend on the order
// rows are read; the shares below go by the row number instead, and the
// amounts and codes by the pass's stream.
struct Title {
    // Text fields keep what the recordset returned, with no trimming here, so code that tests for
    // blank, such as the bank check in the EDI loop, trims first.
    QString company, unit, partnerType, partnerCode, document, series, number, instalment;
    double value = 0;
    // Both dates hold the raw column value, a day serial that users convert with fromDaySerial. A
    // null due date is replaced by today where it is needed; a null settled means the title is
    // still open, and several blocks branch on that.
    QVariant due, settled;
    QString bank, agency, account, portfolio, idBank, refBank;
    // The rowid of the title in its table. Shares such as "one in four" are taken as a remainder
    // of it, so a title keeps its role whatever order the rows are read in.
    qint64 row = 0;
};

// Loads a whole title table into memory with one SELECT shape for both sides. The result is a
// snapshot: later updates to the table do not reach the list.
QList<Title> readTitles(Database& db, bool payable)
{
    const QString table = payable ? QStringLiteral("PARCELAP") : QStringLiteral("PARCELAR");
    // Receivables get two blank literals in place of the partner columns, which keeps every later
    // column at the same index for both tables. The real partner of a receivable has to be looked
    // up in DOCUMENTOR, as the change log block does.
    const QString partner = payable ? QStringLiteral("TipoEmpresa, CodigoEmpresa") : QStringLiteral("' ', ' '");
    // The column order here is tied to the numeric indexes 0 to 17 read in the loop. A column
    // added in the middle shifts all that follow, the rowid at 17 included.
    Recordset rs = db.query(QStringLiteral("SELECT CodigoEmp, CodigoUnidade, ") + partner
                            + QStringLiteral(", CodigoDocumento, Serie, Numero, Parcela, Valor, Vencimento, Recebimento, "
                                             "BancoCobranca, AgenciaCobranca, ContaCobranca, CodigoCarteira, IDBancaria, RefBancaria, rowid FROM ")
                            + table);
    QList<Title> out;
    while (rs.next()) {
        Title t;
        t.company = rs.text(0); t.unit = rs.text(1); t.partnerType = rs.text(2); t.partnerCode = rs.text(3);
        t.document = rs.text(4); t.series = rs.text(5); t.number = rs.text(6); t.instalment = rs.text(7);
        t.value = rs.number(8); t.due = rs.value(9); t.settled = rs.value(10);
        t.bank = rs.text(11); t.agency = rs.text(12); t.account = rs.text(13); t.portfolio = rs.text(14);
        t.idBank = rs.text(15); t.refBank = rs.text(16); t.row = rs.value(17).toLongLong();
        out << t;
    }
    return out;
}

// Gives a number exactly width characters: short ones are padded with zeros on the left, long ones
// lose their leading digits. With width 6, 42 becomes 000042 and 1234567 becomes 234567.
QString digits(qint64 n, int width)
{
    // rightJustified pads but leaves a longer text whole, so the final right() is what enforces
    // the width.
    return QString::number(n).rightJustified(width, u'0').right(width);
}

} // namespace

// Derives its rows from documents, titles, units and partners that must already be in the
// database; with empty source tables the loops simply add nothing. The order of the steps matters:
// the origin marks are set on the documents before the invoice, order and receipt queries filter
// on them, and the title lists are read once and then shared by the commission, bank, tax, log and
// grouping blocks.
void BrowsersPass(const PassContext& ctx)
{
    Database& db = ctx.db;
    // The constant added to the seed gives this pass a number stream of its own. Adding or
    // removing a draw changes each value drawn after it, but not the choices made from row
    // numbers.
    Random rnd(ctx.seed + 0xB20551);
    // Opens a writer for one table. The values passed to add() must follow the column list given
    // here, position by position. Each writer is owned by a local pointer, so it is destroyed at
    // the end of the block that opened it, before the next block starts.
    auto writer = [&db](const char* table, const QStringList& columns) {
        return std::make_unique<RowWriter>(db, QLatin1String(table), columns);
    };

    // Code tables the viewers describe with.
    for (const char* sql : {
             "INSERT OR IGNORE INTO GRLANTOP VALUES ('5101  ', 'Venda de produção do estabelecimento')",
             "INSERT OR IGNORE INTO GRLANTOP VALUES ('5933  ', 'Prestação de serviço')",
             "INSERT OR IGNORE INTO GRLANTOP VALUES ('1102  ', 'Compra para comercialização')",
             "INSERT OR IGNORE INTO GRLATPVE VALUES ('NOR', 'Venda normal', 'NORMAL')",
             "INSERT OR IGNORE INTO GRLATPVE VALUES ('CON', 'Venda por contrato', 'CONTRATO')",
             "INSERT OR IGNORE INTO GRLAUFED VALUES ('SP', 'São Paulo')",
             "INSERT OR IGNORE INTO GRLAUFED VALUES ('RJ', 'Rio de Janeiro')",
             "INSERT OR IGNORE INTO GRLAUFED VALUES ('MG', 'Minas Gerais')",
             "INSERT OR IGNORE INTO GRLAMUNI VALUES ('SP', 'SAO PAULO', 'São Paulo')",
             "INSERT OR IGNORE INTO GRLAMUNI VALUES ('RJ', 'RIO DE JANEIRO', 'Rio de Janeiro')",
             "INSERT OR IGNORE INTO CodTTribServ VALUES ('01', 'Tributável')",
             "INSERT OR IGNORE INTO CodTTribServ VALUES ('02', 'ISENTO ou imune')",
             "INSERT OR IGNORE INTO CodTBeneficio VALUES ('001', 'Entidade beneficente')",
             "INSERT OR IGNORE INTO CODSERVFED VALUES ('SP', 'SAO PAULO', '01071', 'Suporte técnico em informática')",
             "INSERT OR IGNORE INTO CODRECMUN VALUES ('SP', 'SAO PAULO', '02684   ', 'Suporte técnico, manutenção e outros serviços')",
             "UPDATE UNIDADE SET Estado = CASE WHEN Codigo LIKE 'FILIALRJ%' THEN 'RJ' ELSE 'SP' END, "
             "Cidade = CASE WHEN Codigo LIKE 'FILIALRJ%' THEN 'RIO DE JANEIRO' ELSE 'SAO PAULO' END"})
        db.execute(QString::fromUtf8(sql));
    {
        // The item codes run from ITEM001 to ITEM008. Invoice, order and receipt lines further
        // down pick codes with a remainder of 8, so the number of names here and that divisor have
        // to change together.
        auto items = writer("ENGAITCD", {"AITCD_COD_ITEM", "AITCD_DESCRICAO"});
        const char* names[] = {"Chapa de aço 2mm", "Parafuso sextavado M8", "Serviço de montagem", "Motor elétrico 5CV",
                               "Painel de controle", "Cabo flexível 10mm", "Licença de software", "Manutenção preventiva"};
        for (int i = 0; i < 8; ++i)
            items->add({QStringLiteral("ITEM%1").arg(i + 1, 3, 10, QLatin1Char('0')), QString::fromUtf8(names[i])});
    }
    // The payment term is filled only when the table is empty, one row per unit. Its code 030 is
    // the one the sales orders below refer to.
    Recordset term = db.query(QStringLiteral("SELECT count(*) FROM GRLACPAG"));
    if (term.next() && term.number(0) == 0)
        db.execute(QStringLiteral("INSERT INTO GRLACPAG SELECT CodigoEmp, Codigo, '030', '30 dias da emissão', '30 DIAS' FROM UNIDADE"));

    // Origin of the documents: one in ten manual, one in ten an order, one in
    // twenty a contract event, the others invoices (payables: goods receipts).
    for (const char* table : {"DOCUMENTOR", "DOCUMENTOP"})
        db.execute(QStringLiteral("UPDATE %1 SET Manual = CASE WHEN rowid % 10 = 0 THEN 'M' WHEN rowid % 10 = 1 THEN 'P' "
                                  "WHEN rowid % 20 = 2 THEN 'E' ELSE 'N' END, DocumentoOrigem = substr('00000000' || rowid, -8)")
                       .arg(QLatin1String(table)));
    // Only a settled title can be marked S, and of those every third by rowid stays N, so both
    // states occur among settled titles. Settled title 7 gets S, settled title 9 gets N.
    for (const char* table : {"PARCELAR", "PARCELAP"})
        db.execute(QStringLiteral("UPDATE %1 SET Contabilizado = CASE WHEN Recebimento IS NOT NULL AND rowid % 3 <> 0 THEN 'S' ELSE 'N' END")
                       .arg(QLatin1String(table)));

    // Sales invoices and orders behind the receivables, goods receipts behind the payables.
    {
        // Must run after the update that sets Manual and DocumentoOrigem, since it filters on the
        // first and uses the second as the invoice or order number. Quantities are drawn in the
        // order these rows arrive.
        Recordset docs = db.query(QStringLiteral(
            "SELECT CodigoEmp, CodigoUnidade, DocumentoOrigem, Manual, Emissao, Cadastro, ValorTotal, Moeda, rowid FROM DOCUMENTOR "
            "WHERE Manual IN ('N', 'P')"));
        // Sorted so that picking a representative by row number gives the same one each time for
        // the same set of codes.
        Recordset reps = db.query(QStringLiteral("SELECT AEMPR_CODIGO FROM SUPAEMPR WHERE AEMPR_TIPO = 'R' ORDER BY 1"));
        QStringList representatives;
        while (reps.next())
            representatives << reps.text(0).trimmed();
        // Header, lines and billing record of an invoice share company, unit, note type S and
        // number; the writers below must be given the same four values for the viewer's rows to
        // belong together.
        auto nfcd = writer("VNDANFCD", {"ANFCD_EMPRESA", "ANFCD_UNIDADE", "ANFCD_TIPO_NOTA", "ANFCD_NUM_NOTA", "ANFCD_NATU_OPER",
                                        "ANFCD_FLAG_NOTA", "ANFCD_DATA_EMISSAO", "ANFCD_DATA_CAD", "ANFCD_TIPO_REPRE", "ANFCD_REPRE"});
        auto nfln = writer("VNDANFLN", {"ANFLN_EMPRESA", "ANFLN_UNIDADE", "ANFLN_TIPO_NOTA", "ANFLN_NUM_NOTA", "ANFLN_LINHA_NOTA",
                                        "ANFLN_PRODUTO", "ANFLN_QTD_ENTR", "ANFLN_VALOR_LINHA", "ANFLN_PEDIDO", "ANFLN_LINHA_PED",
                                        "ANFLN_ENTRE_PED", "ANFLN_APLICACAO"});
        auto nfdu = writer("VNDANFDU", {"ANFDU_EMPRESA", "ANFDU_UNIDADE", "ANFDU_TIPO_NOTA", "ANFDU_NUM_NOTA", "ANFDU_DUPLICATA",
                                        "ANFDU_DATA_FAT", "ANFDU_VALOR_DUPL", "ANFDU_MOEDA"});
        // An order is spread over four tables: header, items, delivery schedule and events.
        // Company, unit and order number tie them, and item and schedule also share the line
        // number.
        auto pecd = writer("VNDAPECD", {"APECD_EMPRESA", "APECD_UNIDADE", "APECD_PEDIDO", "APECD_TIPO", "APECD_COND_PGTO",
                                        "APECD_DATA_EMISSAO", "APECD_DATA_CADAST", "APECD_TIPO_REPRE", "APECD_REPRE"});
        auto peit = writer("VNDAPEIT", {"APEIT_EMPRESA", "APEIT_UNIDADE", "APEIT_PEDIDO", "APEIT_LINHA", "APEIT_COD_ITEM", "APEIT_APLICACAO"});
        auto pepc = writer("VNDAPEPC", {"APEPC_EMPRESA", "APEPC_UNIDADE", "APEPC_PEDIDO", "APEPC_LINHA", "APEPC_DATA_PREV",
                                        "APEPC_QTD_PEDIDA", "APEPC_QTD_ENTREGUE", "APEPC_VALOR_ENC", "APEPC_PERC_DESCONT"});
        auto peev = writer("VNDAPEEV", {"APEEV_EMPRESA", "APEEV_UNIDADE", "APEEV_PEDIDO", "APEEV_EVENTO", "APEEV_DESCRICAO",
                                        "APEEV_TIPO", "APEEV_MOEDA", "APEEV_VALOR", "APEEV_APLICACAO", "APEEV_DT_CONT_VENC"});
        while (docs.next()) {
            const QString company = docs.text(0), unit = docs.text(1), number = docs.text(2).trimmed();
            // A document without a valid issue date counts as issued today, because the due,
            // delivery and event dates below are all counted from this one.
            const QDate issue = docs.dateTime(4).date().isValid() ? docs.dateTime(4).date() : ctx.today;
            const QString issued = issue.toString(QStringLiteral("yyyyMMdd"));
            // The registration date falls back to the issue date, so the column always holds a
            // yyyyMMdd text.
            const QString created = docs.dateTime(5).isValid() ? docs.dateTime(5).date().toString(QStringLiteral("yyyyMMdd")) : issued;
            const double total = docs.number(6);
            const qint64 row = docs.value(8).toLongLong();
            // The emptiness test also guards the remainder, which would otherwise divide by zero.
            // With no representative the code stays empty, and the type written next to it is left
            // empty too.
            const QString rep = representatives.isEmpty() ? QString() : representatives[int(row % representatives.size())];
            // One to three lines, by row number: row 9 has one, row 7 two, row 8 three.
            const int lines = 1 + int(row % 3);
            if (docs.text(3).trimmed() == u"N") {
                const char flags[] = {'K', 'I', 'C', 'A'};
                nfcd->add({company, unit, "S", number, row % 4 == 0 ? "5933" : "5101", QString(QLatin1Char(flags[row % 4])),
                           issued, created, rep.isEmpty() ? "" : "R", rep});
                // The total is split evenly and each share rounded to cents, so the lines may
                // differ from the total by a cent or so: 100.00 over three lines gives 33.33 each,
                // 99.99 together. Items move on with the line: row 8 takes ITEM002, ITEM003 and
                // ITEM004.
                for (int l = 1; l <= lines; ++l)
                    nfln->add({company, unit, "S", number, l, QStringLiteral("ITEM%1").arg(1 + (row + l) % 8, 3, 10, QLatin1Char('0')),
                               double(rnd.between(1, 40)), std::round(total / lines * 100.0) / 100.0,
                               digits(row, 6), l, 1, "CONTR-001"});
                // One billing record carries the whole invoice total, due 30 days after issue; its
                // number is the invoice number followed by /1.
                nfdu->add({company, unit, "S", number, number + QStringLiteral("/1"), issue.addDays(30).toString(QStringLiteral("yyyyMMdd")),
                           total, docs.text(7)});
            } else {
                pecd->add({company, unit, number, row % 2 ? "NOR" : "CON", "030", issued, created, rep.isEmpty() ? "" : "R", rep});
                // The item and its schedule entry are written in pairs, one delivery per line.
                for (int l = 1; l <= lines; ++l) {
                    peit->add({company, unit, number, l, QStringLiteral("ITEM%1").arg(1 + (row + l) % 8, 3, 10, QLatin1Char('0')), "CONTR-001"});
                    pepc->add({company, unit, number, l, issue.addDays(15 * l).toString(QStringLiteral("yyyyMMdd")),
                               double(rnd.between(1, 20)), double(rnd.between(0, 5)), rnd.amount(10, 500), double(row % 3) * 2.5});
                }
                // Some orders have events only with the date still open.
                const bool openDates = row % 4 == 1;
                // Each event takes half of the order total, the first 30 and the second 60 days
                // after issue. Orders with open dates carry eight zeros instead of a date: the
                // order of row 21 does (21 % 4 is 1), the one of row 11 does not.
                for (int e = 1; e <= 2; ++e)
                    peev->add({company, unit, number, QStringLiteral("EV%1").arg(e), e == 1 ? "Sinal" : "Entrega", "I",
                               docs.text(7), std::round(total / 2 * 100.0) / 100.0, "CONTR-001",
                               openDates ? QStringLiteral("00000000") : issue.addDays(30 * e).toString(QStringLiteral("yyyyMMdd"))});
            }
        }
    }
    {
        // Goods receipts are built only for payables marked N by the update above; manual
        // documents, orders and contract events get none. The DocumentoOrigem set there becomes
        // the receipt number.
        Recordset docs = db.query(QStringLiteral(
            "SELECT CodigoEmp, CodigoUnidade, DocumentoOrigem, Emissao, Chegada, ValorTotal, Moeda, rowid FROM DOCUMENTOP WHERE Manual = 'N'"));
        Recordset carriers = db.query(QStringLiteral("SELECT AEMPR_CODIGO FROM SUPAEMPR WHERE AEMPR_TIPO = 'T' ORDER BY 1"));
        QStringList carrierCodes;
        while (carriers.next())
            carrierCodes << carriers.text(0).trimmed();
        // The receipt number ties the header to its items, the supplier's bill and, where there is
        // one, the freight note and freight bill.
        auto rmc = writer("ADMANRMC", {"ANRMC_EMPRESA", "ANRMC_UNIDADE", "ANRMC_NUM_NRM", "ANRMC_NAT_OPER", "ANRMC_DATA_CHE",
                                       "ANRMC_DATA_EMISSAO", "ANRMC_DATA_CAD"});
        auto rmi = writer("ADMANRMI", {"ANRMI_EMPRESA", "ANRMI_UNIDADE", "ANRMI_NUM_NRM", "ANRMI_LINHA_NRM", "ANRMI_COD_ITEM",
                                       "ANRMI_DATA_CONF", "ANRMI_QTD_RECEBIDA", "ANRMI_QTD_ACEITA", "ANRMI_VLR_MATERIAL", "ANRMI_TIPO_OC",
                                       "ANRMI_OC", "ANRMI_LINHA_OC", "ANRMI_PARCELA", "ANRMI_APLICACAO"});
        auto rfa = writer("ADMANRFA", {"ANRFA_EMPRESA", "ANRFA_UNIDADE", "ANRFA_NUM_NRM", "ANRFA_DOCUMENTO", "ANRFA_DT_VENC",
                                       "ANRFA_VALOR", "ANRFA_MOEDA", "ANRFA_BOLETO"});
        auto rfe = writer("ADMANRFE", {"ANRFE_EMPRESA", "ANRFE_UNIDADE", "ANRFE_NUM_NRM", "ANRFE_CONHECIMENTO", "ANRFE_TIPO_TRANS",
                                       "ANRFE_COD_TRANS", "ANRFE_DATA_CHE", "ANRFE_VALOR_NF", "ANRFE_TIPO_NF", "ANRFE_SERIE_NF", "ANRFE_NUM_NF"});
        auto rfr = writer("ADMANRFR", {"ANRFR_EMPRESA", "ANRFR_UNIDADE", "ANRFR_NUM_NRM", "ANRFR_CONHECIMENTO", "ANRFR_DATA_VENC",
                                       "ANRFR_VALOR", "ANRFR_MOEDA", "ANRFR_BOLETO"});
        while (docs.next()) {
            const QString company = docs.text(0), unit = docs.text(1), number = docs.text(2).trimmed();
            const QDate issue = docs.dateTime(3).date().isValid() ? docs.dateTime(3).date() : ctx.today;
            // Without a valid arrival date the goods count as arrived on the day of issue, which
            // itself falls back to today.
            const QDate arrival = docs.dateTime(4).date().isValid() ? docs.dateTime(4).date() : issue;
            const QString fmt = QStringLiteral("yyyyMMdd");
            const qint64 row = docs.value(7).toLongLong();
            const double total = docs.number(5);
            rmc->add({company, unit, number, "1102", arrival.toString(fmt), issue.toString(fmt), arrival.toString(fmt)});
            const int lines = 1 + int(row % 3);
            for (int l = 1; l <= lines; ++l) {
                // Drawn once into a variable because received and accepted quantity must come from
                // the same number; two draws would not be comparable.
                const double qty = double(rnd.between(1, 50));
                rmi->add({company, unit, number, l, QStringLiteral("ITEM%1").arg(1 + (row + l) % 8, 3, 10, QLatin1Char('0')),
                          arrival.toString(fmt), qty, qty - (l == 2 ? 1 : 0), std::round(total / lines * 100.0) / 100.0, "OC",
                          digits(row, 6), l, 1, "ADM-001"});
            }
            // The supplier's bill covers the full document total and falls due 28 days after
            // issue. The end of the payment line is the row number in eight digits, which tells
            // the bills apart.
            rfa->add({company, unit, number, number + QStringLiteral("-1"), issue.addDays(28).toString(fmt), total, docs.text(6),
                      QStringLiteral("34191.79001 01043.510047 91020.150008 %1").arg(digits(row, 8))});
            // Some receipts came with a freight bill.
            if (row % 3 == 0 && !carrierCodes.isEmpty()) {
                // The freight note and the freight bill are linked by this number as well as by
                // the receipt; row 9 gives CT000009.
                const QString bill = QStringLiteral("CT%1").arg(digits(row, 6));
                // Held in a variable so that the note and its bill show the same amount. The draw
                // takes place only for receipts with freight, so whether carriers exist also
                // changes the quantities of the receipts that follow.
                const double freight = rnd.amount(80, 900);
                rfe->add({company, unit, number, bill, "T", carrierCodes[int(row % carrierCodes.size())], arrival.toString(fmt),
                          freight, "NF", "1", digits(row, 6)});
                // The freight bill is due 20 days after issue, earlier than the goods themselves,
                // and has no payment line.
                rfr->add({company, unit, number, bill, issue.addDays(20).toString(fmt), freight, docs.text(6), QString()});
            }
        }
    }

    // Commissions, EDI records, withholding updates, change log.
    const QList<Title> receivables = readTitles(db, false);
    // Both lists are read once here and used by the blocks down to the DDA links, so nothing after
    // this point should rely on them to show changes made to the title tables.
    const QList<Title> payables = readTitles(db, true);
    {
        Recordset reps = db.query(QStringLiteral("SELECT AEMPR_CODIGO FROM SUPAEMPR WHERE AEMPR_TIPO = 'R' ORDER BY 1"));
        QStringList representatives;
        while (reps.next())
            representatives << reps.text(0).trimmed();
        auto commission = writer("COMISSAOR", {"CodigoEmp", "CodigoUnidade", "CodigoDocumento", "Serie", "Numero", "Parcela",
                                               "TipoRep", "CodigoRep", "PercentualComissao", "ValorComissao"});
        // The condition on rowid has to match the skip in the loop below: titles with remainder 2
        // get neither a commission base nor a commission. In SQL a NULL in any of the subtracted
        // columns makes the whole base NULL.
        db.execute(QStringLiteral("UPDATE PARCELAR SET ValorBaseComissao = Valor - ValorIRRF - ValorINSS - ValorCSLL - ValorCOFINS "
                                  "- ValorPIS - ValorISS WHERE rowid % 3 <> 2"));
        for (const Title& t : receivables) {
            if (representatives.isEmpty() || t.row % 3 == 2)
                continue;
            // Every seventh title is shared by two representatives, the first at 3 percent and the
            // second at 1.5.
            const int count = t.row % 7 == 0 ? 2 : 1;
            for (int i = 0; i < count; ++i) {
                const double percent = i == 0 ? 3.0 : 1.5;
                // Value times percent is already the commission in cents, so it is rounded there
                // and then divided by 100: 1234.56 at 1.5 gives 1851.84, rounded to 1852, or
                // 18.52. The representative moves on every three rows; with four of them, title 21
                // goes to index 3 and then, for its second commission, to index 0.
                commission->add({t.company, t.unit, t.document, t.series, t.number, t.instalment, "R",
                                 representatives[int((t.row / 3 + i) % representatives.size())], percent,
                                 std::round(t.value * percent) / 100.0});
            }
        }
    }
    // Both sides run through the same rules. They differ in the columns: payables name the partner
    // in the key, receivables do not, which is why writers and add() calls come in pairs that must
    // be kept in step.
    for (const bool payable : {false, true}) {
        const QList<Title>& titles = payable ? payables : receivables;
        auto rem = payable
            ? writer("REMESSAP", {"CodigoEmp", "CodigoUnidade", "TipoEmpresa", "CodigoEmpresa", "CodigoDocumento", "Serie", "Numero",
                                  "Parcela", "Sequencia", "Ocorrencia", "Emissao", "Vencimento", "DataOcorrencia", "Valor", "IdBancaria",
                                  "RefBancaria", "BancoCobranca", "AgenciaCobranca", "ContaCobranca", "CodigoCarteira", "TipoOperacao",
                                  "TipoPagamento", "DataProcesso"})
            : writer("REMESSAR", {"CodigoEmp", "CodigoUnidade", "CodigoDocumento", "Serie", "Numero", "Parcela", "Sequencia",
                                  "Ocorrencia", "Emissao", "Vencimento", "DataOcorrencia", "Valor", "IdBancaria", "RefBancaria",
                                  "BancoCobranca", "AgenciaCobranca", "ContaCobranca", "CodigoCarteira", "EmiteBoletaBanco", "DataProcesso"});
        // Returns of receivables have collection cost and credit date as extra columns; those of
        // payables have neither.
        auto ret = payable
            ? writer("RETORNOP", {"CodigoEmp", "CodigoUnidade", "TipoEmpresa", "CodigoEmpresa", "CodigoDocumento", "Serie", "Numero",
                                  "Parcela", "Sequencia", "Ocorrencia", "Vencimento", "DataOcorrencia", "ValorPago", "IdBancaria",
                                  "RefBancaria", "Banco", "Agencia", "Conta", "CodigoCarteira", "DataRetorno"})
            : writer("RETORNOR", {"CodigoEmp", "CodigoUnidade", "CodigoDocumento", "Serie", "Numero", "Parcela", "Sequencia",
                                  "Ocorrencia", "Vencimento", "DataOcorrencia", "ValorPago", "IdBancaria", "RefBancaria", "Banco",
                                  "Agencia", "Conta", "CodigoCarteira", "ValorDespCobr", "DataRetorno", "DataCredito"});
        for (const Title& t : titles) {
            // One title in four was never sent to a bank.
            if (t.row % 4 == 3 || t.bank.trimmed().isEmpty())
                continue;
            // Converted once for the remittance and the return. Without a due date, today at
            // midnight stands in, since a QDateTime given a valid date and an invalid time starts
            // the day at zero.
            const QDateTime due = t.due.isNull() ? QDateTime(ctx.today, QTime()) : fromDaySerial(t.due.toDouble());
            // The file leaves 25 days before the due date, 9 hours 30 minutes into the day: a
            // title due on the 30th at midnight is sent on the 5th at 09:30.
            const QDateTime sent = due.addDays(-25).addSecs(9 * 3600 + 30 * 60);
            // The same identification goes into the remittance and the return, so the two can be
            // matched even when the title has none of its own. Title 57 would then get
            // N0000000057.
            const QString id = t.idBank.isEmpty() ? QStringLiteral("N%1").arg(digits(t.row, 10)) : t.idBank;
            // The remittance is entry 1 in the title's sequence and a return is entry 2, so the
            // remittance is written first and the sequence reads in the order of events.
            if (payable)
                rem->add({t.company, t.unit, t.partnerType, t.partnerCode, t.document, t.series, t.number, t.instalment, 1, "01",
                          sent.date(), due, sent.date(), t.value, id, t.refBank, t.bank, t.agency, t.account, t.portfolio, "01", "30", sent});
            else
                rem->add({t.company, t.unit, t.document, t.series, t.number, t.instalment, 1, "01", sent.date(), due, sent.date(),
                          t.value, id, t.refBank, t.bank, t.agency, t.account, t.portfolio, t.row % 2 ? "S" : "N", sent});
            // A settled title gets a return for its full value. An open one gets a confirmation
            // with nothing paid, dated the day after sending, if its row is a multiple of 5; other
            // open titles keep just the remittance.
            if (!t.settled.isNull()) {
                // The settlement date gives both the date of the occurrence and, 18 hours later,
                // the time of the return.
                const QDateTime paid = fromDaySerial(t.settled.toDouble());
                // On receivables the return also carries a fixed collection cost of 2.5, and the
                // credit follows one day after payment.
                if (payable)
                    ret->add({t.company, t.unit, t.partnerType, t.partnerCode, t.document, t.series, t.number, t.instalment, 2, "06",
                              due, paid.date(), t.value, id, t.refBank, t.bank, t.agency, t.account, t.portfolio, paid.addSecs(18 * 3600)});
                else
                    ret->add({t.company, t.unit, t.document, t.series, t.number, t.instalment, 2, "06", due, paid.date(), t.value, id,
                              t.refBank, t.bank, t.agency, t.account, t.portfolio, 2.5, paid.addSecs(18 * 3600), paid.date().addDays(1)});
            } else if (t.row % 5 == 0) {
                // An entry confirmation, still open.
                if (payable)
                    ret->add({t.company, t.unit, t.partnerType, t.partnerCode, t.document, t.series, t.number, t.instalment, 2, "02",
                              due, sent.date().addDays(1), 0.0, id, t.refBank, t.bank, t.agency, t.account, t.portfolio,
                              sent.addDays(1)});
                else
                    ret->add({t.company, t.unit, t.document, t.series, t.number, t.instalment, 2, "02", due, sent.date().addDays(1),
                              0.0, id, t.refBank, t.bank, t.agency, t.account, t.portfolio, 0.0, sent.addDays(1), QVariant()});
            }
        }
    }
    {
        // Holds a history: a title can have several rows here, told apart by the time of the
        // update in Dataatu.
        auto info = writer("InfoFiscalR", {"CodigoEmp", "CodigoUnidade", "CodigoDocumento", "Serie", "Numero", "Parcela", "Dataatu",
                                           "PERCIRRF", "ValorBIRRF", "ValorRetIRRF", "DataBIRRF", "ValorIRRF", "PERCISS", "ValorBISS",
                                           "ValorRetISS", "DataBISS", "ValorISS", "PERCPIS", "ValorBPIS", "ValorRetPIS", "DataBPIS", "ValorPIS",
                                           "ChaveDPS", "ChaveNFse", "Observacao", "CodigoMatricula"});
        for (const Title& t : receivables) {
            if (t.row % 6 != 0)
                continue;
            const QDateTime due = t.due.isNull() ? QDateTime(ctx.today, QTime()) : fromDaySerial(t.due.toDouble());
            // Every sixth title has one calculation, and every twelfth has a second, so the viewer
            // has both a single entry and a list to show. Title 6 gets one row, title 12 two.
            const int updates = t.row % 12 == 0 ? 2 : 1;
            for (int u = 0; u < updates; ++u) {
                const double base = t.value;
                // Only the income tax rate differs between the two calculations, so that is the
                // figure that changes from one to the next.
                const double irrf = u == 0 ? 1.5 : 1.0;
                // The first update is 20 days before the due date at 10:00, the second 5 days
                // later at 10:01, while the base dates stay the same. On a base of 2000.00 the
                // first gives 30.00, 40.00 and 13.00 for IRRF, ISS and PIS; the second changes
                // IRRF to 20.00.
                info->add({t.company, t.unit, t.document, t.series, t.number, t.instalment, due.addDays(-20 + 5 * u).addSecs(10 * 3600 + u * 60),
                           irrf, base, 0.0, due.date().addDays(-20), std::round(base * irrf) / 100.0, 2.0, base, 0.0,
                           due.date().addDays(-20), std::round(base * 2.0) / 100.0, 0.65, base, 0.0, due.date().addDays(-20),
                           std::round(base * 0.65) / 100.0, QStringLiteral("DPS%1").arg(digits(t.row, 41)),
                           QStringLiteral("NFSE%1").arg(digits(t.row, 40)), u == 0 ? "Cálculo inicial" : "Recalculado após ajuste", "ADMIN"});
            }
        }
    }
    {
        auto log = writer("LOGTITULO", {"CodigoEmp", "CodigoUnidade", "TipoEmpresa", "CodigoEmpresa", "CodigoDocumento", "Serie",
                                        "Numero", "Parcela", "Datalog", "Operacao", "Original", "Novo", "CodigoMatricula"});
        // Receivable titles were read with a blank partner, so their partner is fetched from the
        // document. The map is built up front to avoid a query per title.
        QHash<QString, std::pair<QString, QString>> partnerOf;
        // The key is five columns joined without a separator. The lookup below joins the same five
        // fields in the same order, and both must change together.
        Recordset rk = db.query(QStringLiteral("SELECT CodigoEmp || CodigoUnidade || CodigoDocumento || Serie || Numero, TipoEmpresa, "
                                               "CodigoEmpresa FROM DOCUMENTOR"));
        while (rk.next())
            partnerOf.insert(rk.text(0), {rk.text(1), rk.text(2)});
        for (const bool payable : {false, true})
            for (const Title& t : payable ? payables : receivables) {
                if (t.row % 5 != 0)
                    continue;
                // A receivable whose document is not in the map gets a pair of empty texts, since
                // QHash::value returns a default-made value for an unknown key.
                const auto partner = payable ? std::pair{t.partnerType, t.partnerCode}
                                             : partnerOf.value(t.company + t.unit + t.document + t.series + t.number);
                const QDateTime due = t.due.isNull() ? QDateTime(ctx.today, QTime()) : fromDaySerial(t.due.toDouble());
                // The entry tells a change that ends at the present due date: a title due on the
                // 30th shows 20th as the original and 30th as the new date. The log time lies 30
                // days before the due date, at 11:00.
                log->add({t.company, t.unit, partner.first, partner.second, t.document, t.series, t.number, t.instalment,
                          due.addDays(-30).addSecs(11 * 3600), "Alteração de vencimento",
                          due.addDays(-10).toString(QStringLiteral("dd/MM/yyyy")), due.toString(QStringLiteral("dd/MM/yyyy")), "ADMIN"});
                // Titles on a multiple of 10 get a second entry one day later, so some logs have
                // more than one line. The new value is the bank the title has now.
                if (t.row % 10 == 0)
                    log->add({t.company, t.unit, partner.first, partner.second, t.document, t.series, t.number, t.instalment,
                              due.addDays(-29).addSecs(15 * 3600), "Alteração de banco de cobrança", "101", t.bank, "FINANCEIRO"});
            }
    }

    // Payables: bar codes, service-invoice data (each status, one outside the list), tax documents.
    {
        auto bar = writer("CODBARRASP", {"CodigoEmp", "CodigoUnidade", "TipoEmpresa", "CodigoEmpresa", "CodigoDocumento", "Serie",
                                         "Numero", "Parcela", "CodigoBarras"});
        // One payable in four has a bar code, a prefix and 40 digits computed from the row number.
        // Title 4 gives 4 * 7919 + 13 = 31689, padded with zeros; different rows give different
        // codes.
        for (const Title& t : payables)
            if (t.row % 4 == 0)
                bar->add({t.company, t.unit, t.partnerType, t.partnerCode, t.document, t.series, t.number, t.instalment,
                          QStringLiteral("2379%1").arg(digits(t.row * 7919 + 13, 40))});
        // The order by rowid is required here, because the tax documents below refer to the
        // document read just before.
        Recordset docs = db.query(QStringLiteral("SELECT CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, "
                                                 "Numero, Emissao, ValorTotal, rowid FROM DOCUMENTOP ORDER BY rowid"));
        auto info = writer("InfoFiscalP", {"CodigoEmp", "CodigoUnidade", "TipoEmpresa", "CodigoEmpresa", "CodigoDocumento", "Serie",
                                           "Numero", "Competencia", "Simples", "UFServPrest", "CidadeServPrest", "CodigoCNAE", "TipoTribServ",
                                           "CodBeneficio", "CodigoObra", "RespTecnica", "ChaveNFse", "CodServFed", "CodServMun", "Aliquota",
                                           "ValorServico", "ValorDeducao", "ValorISS", "DescServico", "StatusNFS"});
        auto sent = writer("DocEnvioNFSP", {"CodigoEmp", "CodigoUnidade", "TipoEmpresa", "CodigoEmpresa", "CodigoDocumento", "Serie",
                                            "Numero", "Envio", "MatrEnvio"});
        // The columns ending in R name the document the tax came from; the ones without it name
        // the tax document itself. There is no second company column.
        auto tax = writer("DOCIMPOSTOP", {"CodigoEmp", "CodigoUnidade", "TipoEmpresa", "CodigoEmpresa", "CodigoDocumento", "Serie",
                                          "Numero", "Parcela", "Cadastro", "CodigoImposto", "ValorImposto", "CodigoUnidadeR",
                                          "TipoEmpresaR", "CodigoEmpresaR", "CodigoDocumentoR", "SerieR", "NumeroR", "ParcelaR"});
        const char statuses[] = {'N', 'R', 'S', 'C', 'T'};
        // Counts the service invoices written so far. Status, exemption and the other variations
        // go by this counter, because the invoices are all on multiples of 6 and remainders of the
        // row number would show fewer combinations.
        int infos = 0;
        // Holds at most one key, that of the document read before; empty means the first document
        // has not been passed yet.
        QList<QStringList> previous;
        while (docs.next()) {
            // The seven key columns in the order of the SELECT, reused by the three writers below
            // and kept as the reference for the next document.
            QStringList key;
            for (int i = 0; i < 7; ++i)
                key << docs.text(i);
            const qint64 row = docs.value(9).toLongLong();
            const QDate issue = docs.dateTime(7).date().isValid() ? docs.dateTime(7).date() : ctx.today;
            const double total = docs.number(8);
            if (row % 6 == 0) {
                // The first service invoice has a status outside the list.
                const QString status = infos == 0 ? QStringLiteral("X") : QString(QLatin1Char(statuses[infos % 5]));
                // Every fourth service invoice, beginning with the fourth, gets tax type 02 and a
                // benefit code; the others get 01 and no benefit.
                const bool exempt = infos % 4 == 3;
                // The period is written as day, month and year, unlike the yyyyMMdd texts of the
                // sales and purchasing tables. ISS is 2 percent rounded to cents: a total of
                // 1500.00 gives 30.00. The line break in the description gives the viewer a text
                // of more than one line.
                info->add({key[0], key[1], key[2], key[3], key[4], key[5], key[6], issue.toString(QStringLiteral("ddMMyyyy")),
                           infos % 3 == 0 ? "S" : "N", "SP", "SAO PAULO", "6204000", exempt ? "02" : "01", exempt ? "1" : "",
                           infos % 2 ? "OBRA-2024-0001" : "", "", QStringLiteral("NFSE%1").arg(digits(row, 40)), "01071", "02684",
                           2.0, total, 0.0, std::round(total * 2.0) / 100.0,
                           QStringLiteral("Serviços de suporte técnico e manutenção de sistemas,\nconforme contrato."), status});
                // Every other service invoice has a sending record, two days after issue at 16:45,
                // so the viewer meets invoices both with and without one.
                if (infos % 2 == 0)
                    sent->add({key[0], key[1], key[2], key[3], key[4], key[5], key[6], QDateTime(issue.addDays(2), QTime(16, 45)), "ADMIN"});
                ++infos;
            }
            // A tax document generated from every eighth document: the next document stands for it.
            if (!previous.isEmpty() && row % 8 == 1) {
                // With unbroken rowids, document 9 is the ISS document of 8 and document 17 the
                // IRRF document of 16. After a gap the reference is simply the nearest document
                // before. The amount is 1.5 percent of the total of the later document.
                const QStringList& ref = previous.last();
                tax->add({key[0], key[1], key[2], key[3], key[4], key[5], key[6], "01", QDateTime(issue, QTime(9, 0)),
                          row % 16 == 1 ? "IRRF" : "ISS", std::round(total * 1.5) / 100.0, ref[1], ref[2], ref[3], ref[4], ref[5], ref[6], "01"});
            }
            // Runs for each document, service invoice or not; placed inside the condition above,
            // it would leave the reference pointing further back than the document just before.
            previous = {key};
        }
    }
    // Print records of receivable service invoices.
    db.execute(QStringLiteral("INSERT INTO DOCIMPRESSOR SELECT CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero, "
                              "Emissao + 0.4, 'ADMIN' FROM DOCUMENTOR WHERE rowid % 5 = 0"));

    // Discounted, grouped and DDA-linked titles, where the core left none.
    Recordset have = db.query(QStringLiteral("SELECT (SELECT count(*) FROM PARCCARTDESC), (SELECT count(*) FROM DOCAGRUPADOR), "
                                             "(SELECT count(*) FROM RETORNOD)"));
    // The query gives one row with three counts, taken before any of the blocks below inserts.
    // Each block then fills its own table only if that was empty, independently of the other two.
    have.next();
    if (have.number(0) == 0) {
        auto desc = writer("PARCCARTDESC", {"CodigoEmp", "CodigoUnidade", "CodigoDocumento", "Serie", "Numero", "Parcela", "BancoCD",
                                            "AgenciaCD", "ContaCD", "CarteiraCD", "DocumentoD", "NumeroD", "DocumentoC", "NumeroC"});
        // The bank entry that goes with each discounted title, matched through bank account,
        // document type and number.
        auto mov = writer("MOVIMENTOBANCO", {"CodigoEmp", "CodigoBanco", "CodigoAgencia", "CodigoConta", "CodigoDocumento", "Numero",
                                             "Data", "Sinal", "Valor", "Historico", "CodigoUnidade"});
        // Only open titles with a bank qualify, one row in 17.
        for (const Title& t : receivables) {
            if (t.row % 17 != 0 || t.bank.trimmed().isEmpty() || !t.settled.isNull())
                continue;
            // One number serves the discount record and the bank entry, which is what links them;
            // title 34 gives DS00000034.
            const QString number = QStringLiteral("DS%1").arg(digits(t.row, 8));
            const QDateTime due = t.due.isNull() ? QDateTime(ctx.today, QTime()) : fromDaySerial(t.due.toDouble());
            desc->add({t.company, t.unit, t.document, t.series, t.number, t.instalment, t.bank, t.agency, t.account, "02",
                       "DESCONTO", number, "DESCONTO", number});
            // The full value is entered in the bank 40 days before the due date, for the same
            // account that the discount record names.
            mov->add({t.company, t.bank, t.agency, t.account, "DESCONTO", number, due.addDays(-40), "1", t.value,
                      "Desconto de duplicatas", t.unit});
        }
    }
    if (have.number(1) == 0) {
        auto group = writer("DOCAGRUPADOR", {"CODIGOEMP", "CODIGOUNIDADE", "CODIGODOCUMENTO", "NUMERO", "SERIE", "CODIGOUNIDADER",
                                             "CODIGODOCUMENTOR", "NUMEROR", "SERIER", "PARCELAR"});
        // Takes neighbours in the list, 1 with 2, then 24 with 25, 47 with 48. These are list
        // positions, not rowids. The bound is written as i + 1 < size so that the second of the
        // pair exists, and lists of fewer than three titles give no pair.
        for (qsizetype i = 1; i + 1 < receivables.size(); i += 23) {
            const Title& generated = receivables[i];
            const Title& original = receivables[i + 1];
            // The table has one company column for both titles, so a pair that crosses companies
            // cannot be stored and is left out.
            if (original.company != generated.company)
                continue;
            // The generated side is named down to the document, the original down to its
            // instalment.
            group->add({generated.company, generated.unit, generated.document, generated.number, generated.series,
                        original.unit, original.document, original.number, original.series, original.instalment});
        }
        auto pgroup = writer("DOCAGRUPADOP", {"CODIGOEMP", "CODIGOUNIDADE", "TIPOEMPRESA", "CODIGOEMPRESA", "CODIGODOCUMENTO", "NUMERO",
                                              "SERIE", "CODIGOUNIDADER", "TIPOEMPRESAR", "CODIGOEMPRESAR", "CODIGODOCUMENTOR", "NUMEROR",
                                              "SERIER", "PARCELAR"});
        // Same pairing as for receivables, with the partner of each side added, because a payable
        // document is identified by its partner as well.
        for (qsizetype i = 1; i + 1 < payables.size(); i += 23) {
            const Title& generated = payables[i];
            const Title& original = payables[i + 1];
            if (original.company != generated.company)
                continue;
            pgroup->add({generated.company, generated.unit, generated.partnerType, generated.partnerCode, generated.document,
                         generated.number, generated.series, original.unit, original.partnerType, original.partnerCode,
                         original.document, original.number, original.series, original.instalment});
        }
    }
    if (have.number(2) == 0) {
        auto dda = writer("RETORNOD", {"CODIGOEMP", "NUMEROSEQ", "ECODIGOUNIDADE", "ETIPOEMPRESA", "ECODIGOEMPRESA",
                                       "ECODIGODOCUMENTO", "ENUMERO", "ESERIE", "EPARCELA"});
        // A single sequence runs across the companies and advances only for titles that are
        // written, so the numbers have no gaps.
        int seq = 1;
        for (const Title& t : payables)
            if (t.row % 11 == 0)
                dda->add({t.company, seq++, t.unit, t.partnerType, t.partnerCode, t.document, t.number, t.series, t.instalment});
    }

    // Attachments: a file in the database's folder, listed for some receivable documents.
    if (!ctx.folder.isEmpty()) {
        // One sample file serves every document listed below; it lives beside the database, so
        // nothing is attached when no folder is given.
        const QString path = QDir(ctx.folder).filePath(QStringLiteral("anexo-demonstracao.txt"));
        // The existence test comes before open(), because opening for writing only would empty a
        // file that is already there.
        QFile file(path);
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.write("Documento anexo de demonstração.\n");
        // Every fourth receivable document gets the file as attachment 1. An attachment row that
        // already exists is kept, and the path is bound as a parameter, so quotes in a folder name
        // do no harm to the statement.
        db.execute(QStringLiteral("INSERT OR IGNORE INTO DOCANEXOR (CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero, "
                                  "Sequencia, Documento) SELECT CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero, 1, ? "
                                  "FROM DOCUMENTOR WHERE rowid % 4 = 0"),
                   {QDir::toNativeSeparators(path)});
    }
}

} // namespace fin::demo
