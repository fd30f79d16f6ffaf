/*
 * Lists receivable or payable documents by the instrument that settles them, with one screen class
 * serving both sides through an InstrumentSide. The selected option, read through kindOf, picks
 * the column titles and one of three query shapes: plain instalments, bank remittances with their
 * returns, or an instrument table joined by its cancelled documents. The query parts fill the same
 * fields of a UnionStatement built from columnTable, so a field added to the table needs a value
 * in each part. Because the column order differs by side, printing and drill-down find cells by
 * field name in the run's table.
 */
#include "queries/receipts/InstrumentScreen.h"

#include "pickers/DialogConventions.h"
#include "platform/Grid.h"
#include "queries/UnionStatement.h"
#include "queries/receipts/ReceiptsKit.h"
#include "services/ModFormata.h"
#include "services/SessionParams.h"

namespace fin {

namespace {

const QString kType = QStringLiteral("OptTipo");
// Key of the two state boxes. Index 0 is "Em Aberto" and index 1 is "Quitado", an order that
// statement and printTitle rely on when they read the boxes back.
const QString kState = QStringLiteral("chkTipoRec");
using K = InstrumentKind;

// Fills in what differs between the two sides. options, optionTitles and printedKinds are parallel
// lists joined only by index: on the payable side index 2 is Batch, "Borderô" and "BORDERÔS",
// while on the receivable side index 2 is Edi. An entry added to one list has to be added at the
// same place in the others.
InstrumentSide makeSide(bool pay)
{
    InstrumentSide s;
    s.kind = pay ? LedgerKind::Payable : LedgerKind::Receivable;
    s.formName = pay ? QStringLiteral("frmConPagDPaV") : QStringLiteral("frmConRecDReV");
    s.title = pay ? QStringLiteral("Posição Geral por Tipo de Pagamento") : QStringLiteral("Posição Geral por Tipo de Recebimento");
    s.reportTitle = pay ? QStringLiteral("CONSULTA DOCUMENTOS DE PAGAMENTO ") : QStringLiteral("CONSULTA DOCUMENTOS DE RECEBIMENTO ");
    s.optionCaption = pay ? QStringLiteral("Tipo de Pagamento") : QStringLiteral("Tipo de Recebimento");
    s.documentCaption = pay ? QStringLiteral("Doc.Pagamento") : QStringLiteral("Docto. Recebto");
    if (pay) {
        s.options = {K::All, K::Cheque, K::Batch, K::Credit, K::Unlinked, K::Edi};
        s.optionTitles = {"Todos", "Cheque", "Borderô", "Cred. Conta", "Sem Vinculo", "EDI"};
        s.printedKinds = {"TODOS", "CHEQUES", "BORDERÔS", "CREDITO EM CONTA", "SEM VINCULO", "REMESSA EDI"};
        // These names are looked up in the table of columns inside columnTable, so each must match
        // a key there exactly. The payable list puts print date and user before the settlement
        // date, the receivable list after the amount.
        s.gridOrder = {"DoctoRecebimento", "NumeroRecebimento", "Identificacao", "Impressao", "MatrMov", "Recebimento",
                       "RESULTADO", "MatrEfe", "CodigoUnidade", "TipoEmpresa", "CodigoEmpresa", "Nome", "CodigoDocumento",
                       "Serie", "Parcela", "BancoRecebimento", "AgenciaRecebimento", "ContaRecebimento", "Historico"};
    } else {
        // Receivables have no cheque, batch or credit option, so the last section of statement,
        // which reads the instrument tables, is reached for payables alone.
        s.options = {K::All, K::Unlinked, K::Edi};
        s.optionTitles = {"Todos", "Sem Vinculo", "EDI"};
        s.printedKinds = {"- TODOS ", "- SEM VINCULO ", "- REMESSA EDI "};
        s.gridOrder = {"DoctoRecebimento", "NumeroRecebimento", "Identificacao", "Recebimento", "RESULTADO", "Impressao",
                       "MatrMov", "MatrEfe", "CodigoUnidade", "TipoEmpresa", "CodigoEmpresa", "Nome", "CodigoDocumento",
                       "Serie", "Parcela", "BancoRecebimento", "AgenciaRecebimento", "ContaRecebimento", "Historico"};
    }
    s.observationTable = s.ledger().observationTable;
    return s;
}

// The titles of the columns that follow the type: number, identification, print date, user.
QStringList followingTitles(const InstrumentSide& side, K kind)
{
    // EDI is tested before the side because its titles are the same for both. The four strings are
    // taken by position in columnTable, for NumeroRecebimento, Identificacao, Impressao and
    // MatrMov in that order, so each branch must return four.
    if (kind == K::Edi)
        return {"Ref.Bancária", "Número Rec.", "Envio", "Matr. Envio"};
    if (!side.isPayable())
        return {"Número", "Número Rec.", "Envio", "Matr. Envio"};
    switch (kind) {
    case K::Cheque: return {"Número", "Portador", "Impressão", "Matr. Impressão"};
    case K::Batch:
    case K::Credit: return {"Número", "Linha", "Impressão", "Matr. Impressão"};
    default: return {"Número", "Identificação", "Impressão", "Matr. Movimento"};
    }
}

ScreenDefinition instrumentDefinition(const InstrumentSide& side)
{
    const bool pay = side.isPayable();
    ScreenDefinition d;
    d.formName = side.formName;
    d.title = side.title;
    d.reportTitle = side.reportTitle;
    d.options = {OptionGroup{kType, side.optionCaption, side.optionTitles, 0, QStringLiteral("Escolha um tipo de Opção"), {}}};
    d.checks = {CheckGroup{kState, QStringLiteral("Tipo de Documento"), {QStringLiteral("Em Aberto"), QStringLiteral("Quitado")},
                           {true, false}, hints::DocumentState, framemsg::NoMovementType, CheckGroup::Pick::AtLeastOne}};
    RangePair docto = RangePair::standard(
        QStringLiteral("DoctoRecebimento"), side.documentCaption, 10,
        QStringLiteral("Tipo de Documento inicial deve ser menor ou igual ao final."),
        pay ? QStringLiteral("Informe o código do Documento de pagamento inicial. F2 - Consulta Documentos")
            : QStringLiteral("Informe o Código do Documento de Recebimento inicial. F2 - Consulta Documentos"),
        pay ? QStringLiteral("Informe o código do Documento de pagamento final. F2 - Consulta Documentos")
            : QStringLiteral("Informe o Código do Documento de Recebimento final. F2 - Consulta Documentos"),
        QStringLiteral("DOCUMENTO DE :"));
    RangePair number = RangePair::standard(QStringLiteral("NumeroRecebimento"), QStringLiteral("Número"), 10,
                                           QStringLiteral("Número de recebimento inicial deve ser menor ou igual ao final."),
                                           {}, {}, QStringLiteral("NÚMERO DE :"));
    number.zeroFill = true;
    // The number's hints follow the type: the bank reference under "EDI".
    number.followsOption = kType;
    const QString n = pay ? QStringLiteral("Número") : QStringLiteral("Numero");
    // One variant is added for each option, in the order of side.options, so that the index of the
    // chosen option also finds its hints. On the receivable side the third variant is the bank
    // reference one.
    for (K k : side.options) {
        if (k == K::Edi)
            number.variants << RangePair::Variant{QStringLiteral("Número"),
                                                  QStringLiteral("Informe o %1 da Referência Bancária inicial").arg(n),
                                                  QStringLiteral("Informe o %1 da Referência Bancária final").arg(n)};
        else
            number.variants << RangePair::Variant{QStringLiteral("Número"),
                                                  QStringLiteral("Informe o %1 do Documento de Recebimento inicial").arg(n),
                                                  QStringLiteral("Informe o %1 do Documento de Recebimento final").arg(n)};
    }
    number.lowerHint = number.variants.first().lowerHint;
    number.upperHint = number.variants.first().upperHint;
    // Bank, agency and account have no message of their own because they are checked as one
    // composite bound in checkOrder, where the shared message is given.
    RangePair bank = RangePair::standard(QStringLiteral("BancoRecebimento"), QStringLiteral("Banco"), 3, {},
                                         QStringLiteral("Informe o Número do Banco inicial. F2 - Consulta Bancos."),
                                         QStringLiteral("Informe o Número do Banco final. F2 - Consulta Bancos."));
    bank.zeroFill = true;
    // This stem is written with an accent, while the database column and the grid field are
    // AgenciaRecebimento without one. Code that reads the bounds must use the accented form, and
    // code that builds SQL the plain one.
    RangePair agency = RangePair::standard(QStringLiteral("AgênciaRecebimento"), QStringLiteral("Agência"), 10, {},
                                           QStringLiteral("Informe o Número da Agência inicial. F2 - Consulta Agências."),
                                           QStringLiteral("Informe o Número da Agência final. F2 - Consulta Agências."));
    RangePair account = RangePair::standard(QStringLiteral("ContaRecebimento"), QStringLiteral("Conta"), 12, {},
                                            QStringLiteral("Informe o Número da Conta inicial. F2 - Consulta Contas."),
                                            QStringLiteral("Informe o Número da Conta final. F2 - Consulta Contas."));
    d.ranges = {docto, number, bank, agency, account};
    d.currency = CurrencyParam{};
    d.checkOrder = {CheckStep::checks(kState), CheckStep::range(docto.stem), CheckStep::range(number.stem),
                    CheckStep::composite({bank.stem, agency.stem, account.stem},
                                         QStringLiteral("Banco/Agência/Conta inicial deve ser menor ou igual a final.")),
                    CheckStep::currency()};
    d.codeLookup = receipts::FieldLookup;
    // The total ends at print position 154, the right edge that columnHeadings and printRow use
    // for the amount.
    d.totals = {TotalDef{QStringLiteral("TxtTotal"), QStringLiteral("Total desta consulta"), 154}};
    d.gridHint = QStringLiteral("Consultando documentos conforme parâmetros solicitados. F2-Copia seleção");
    d.gridHintUnsorted = d.gridHint;
    d.noMovementRow = true;
    d.orientation = PageOrientation::Landscape;
    return d;
}

} // namespace

const InstrumentSide& InstrumentSide::receivable()
{
    // The side is built on the first call and then shared. Being a static local, it lives until
    // the program ends, so the returned reference stays valid for any screen that uses it. The
    // payable side works the same way.
    static const InstrumentSide s = makeSide(false);
    return s;
}

const InstrumentSide& InstrumentSide::payable()
{
    static const InstrumentSide s = makeSide(true);
    return s;
}

// The definition is built from the parameter and not from m_side, because the base class is
// initialised before the members and m_side does not exist yet at that point.
InstrumentScreen::InstrumentScreen(const InstrumentSide& side) : QueryScreen(instrumentDefinition(side)), m_side(side) {}

// Turns the option's index into a kind through the side's own list, so the same index can mean
// different things: 2 is Batch for payables and Edi for receivables. An index outside the list,
// such as -1 for no choice, counts as All.
InstrumentKind InstrumentScreen::kindOf(const ScreenParams& p) const
{
    const int i = p.option(kType);
    return i >= 0 && i < m_side.options.size() ? m_side.options[i] : K::All;
}

ColumnTable InstrumentScreen::columnTable(const QueryContext& c) const
{
    const K kind = kindOf(c.params);
    const QStringList following = followingTitles(m_side, kind);
    const bool pay = m_side.isPayable();
    using C = ScreenColumn;
    // The columns are defined once under their field names, and the side's gridOrder then decides
    // their sequence. QHash::value gives a default column for an unknown key, so a misspelt name
    // in gridOrder raises no error here.
    QHash<QString, ScreenColumn> shown{
        {"DoctoRecebimento", C::text("DoctoRecebimento", pay ? "Doc. de Pag." : "Doc. de Rec.")},
        {"NumeroRecebimento", C::text("NumeroRecebimento", following[0])},
        {"Identificacao", C::text("Identificacao", following[1])},
        {"Impressao", C::date("Impressao", following[2])},
        {"MatrMov", C::text("MatrMov", following[3])},
        {"Recebimento", C::date("Recebimento", pay ? "Pagamento" : "Recebimento")},
        {"RESULTADO", C::amount("RESULTADO", "Valor", 0).masked(QStringLiteral("#,###,###,##0.00"))},
        {"MatrEfe", C::text("MatrEfe", "Matr. Efetivação")},
        {"CodigoUnidade", C::text("CodigoUnidade", "Unidade")},
        {"TipoEmpresa", C::text("TipoEmpresa", "Tipo")},
        {"CodigoEmpresa", C::text("CodigoEmpresa", "Empresa")},
        {"Nome", C::text("Nome", "Nome")},
        {"CodigoDocumento", C::text("CodigoDocumento", "Documento")},
        {"Serie", C::text("Serie", "Série")},
        {"Parcela", C::text("Parcela", "Parc.")},
        {"BancoRecebimento", C::text("BancoRecebimento", pay ? "Bco Pag." : "Bco Rec.")},
        {"AgenciaRecebimento", C::text("AgenciaRecebimento", pay ? "Agência Pag." : "Agência Rec.")},
        {"ContaRecebimento", C::text("ContaRecebimento", pay ? "Conta Pag." : "Conta Rec.")},
        {"Historico", C::text("Historico", "Histórico")},
    };
    ColumnTable t;
    // Amounts are converted from the currency in Moeda at the rate of the row's Vencimento. Each
    // query part has to fill both, even where the row has no due date of its own.
    t.currencyField = QStringLiteral("Moeda");
    t.conversion = ConversionDate::RowDate;
    t.conversionField = QStringLiteral("Vencimento");
    for (const QString& f : m_side.gridOrder)
        t.add(shown.value(f));
    // These three are fetched but not shown. Moeda and Vencimento serve the conversion, Vencimento
    // is also the first sort key of the receivables' EDI list, and Numero completes the instalment
    // key in observationSql.
    t.add(C::hiddenText(QStringLiteral("Moeda"), QStringLiteral("Moeda")));
    t.add(C::hiddenText(QStringLiteral("Numero"), QStringLiteral("Numero")));
    t.add(C::hiddenText(QStringLiteral("Vencimento"), QStringLiteral("Vencimento")));
    // On paper each bank of an instrument list closes with its total.
    if (pay && kind != K::All && kind != K::Unlinked) {
        // A subtotal by bank needs rows that arrive grouped by bank. The kinds that get here,
        // payable cheque, batch, credit and EDI, are sorted by bankOrder, which starts with the
        // bank. The receivables' EDI list starts with the due date and so gets no such level.
        SubtotalLevel bank{QStringLiteral("BancoRecebimento"), QStringLiteral("Total no Banco")};
        bank.printOnly = true;
        bank.closeText = false;
        t.levels = {bank};
    }
    return t;
}

QString InstrumentScreen::statement(const QueryContext& c) const
{
    const LedgerSide& L = m_side.ledger();
    const LedgerRules r(L, c.dialect);
    const Dialect& d = c.dialect;
    const ScreenParams& p = c.params;
    const K kind = kindOf(p);
    const bool open = p.checked(kState, 0), settled = p.checked(kState, 1);
    const QString company = c.text(session().CompanyCode);
    QStringList lower, upper;
    // The stems go through fromUtf8 because one of them holds an accented letter; read as Latin-1
    // it would turn into other characters and the range would not be found. The bounds are
    // collected in the order bank, agency, account.
    for (const char* stem : {"BancoRecebimento", "AgênciaRecebimento", "ContaRecebimento"}) {
        lower << c.lower(QString::fromUtf8(stem));
        upper << c.upper(QString::fromUtf8(stem));
    }
    // The same screen bounds are applied to differently named columns: BancoRecebimento on an
    // instalment, BancoCobranca on a remittance and CodigoBanco on an instrument. The lambda takes
    // the table and its three column names and keeps the bounds the same.
    auto bankRange = [&](const QString& t, const QString& b, const QString& a, const QString& n) {
        return RangeCondition::bank(t + u'.' + b, t + u'.' + a, t + u'.' + n, lower, upper).sql(d);
    };
    // "Em Aberto" alone: not yet settled (effective); "Quitado" alone: settled; both: no condition.
    auto state = [&](const QString& column) {
        // A null date means open and a filled one means settled. The column is a parameter because
        // instalments carry this date in Recebimento and the instrument tables in Efetivacao.
        if (open == settled)
            return QString();
        return column + (open ? QStringLiteral(" IS NULL") : QStringLiteral(" IS NOT NULL"));
    };
    const ColumnTable table = columnTable(c);
    UnionStatement u(table);
    // Gives a field's place in the union as text, counted from 1, because the sort is written with
    // ordinals. The first field gives "1". A name that is not in the list gives indexOf -1 and so
    // "0", which is no valid sort position.
    auto pos = [&](const char* field) { return QString::number(u.fields().indexOf(QLatin1String(field)) + 1); };
    // Unit and partner: the payables' instalment carries them; a receivable's partner is its document's.
    const QString unitOwner = L.instalmentTable, partnerOwner = m_side.isPayable() ? L.instalmentTable : L.documentTable;
    const QString from = L.instalmentTable + QStringLiteral(", ") + L.documentTable + QStringLiteral(", SUPAEMPR");

    // The instalments by their settling document (every type but the instruments' own lists).
    auto instalmentPart = [&] {
        UnionPart part;
        part.from = from;
        part.where = {r.documentJoin(), r.partnerJoin(), r.inst(QStringLiteral("CodigoEmp")) + QStringLiteral(" = ") + company,
                      r.documentValid(), state(r.inst(QStringLiteral("Recebimento"))), r.notSettledByCancellation(),
                      c.range(QStringLiteral("DoctoRecebimento"), r.inst(QStringLiteral("DoctoRecebimento"))),
                      c.range(QStringLiteral("NumeroRecebimento"), r.inst(QStringLiteral("NumeroRecebimento"))),
                      bankRange(L.instalmentTable, "BancoRecebimento", "AgenciaRecebimento", "ContaRecebimento")};
        // Identificacao is a blank text and Impressao is NULL because an instalment has neither.
        // They are set all the same to keep the columns of the part complete.
        part.set("DoctoRecebimento", r.inst("DoctoRecebimento"))
            .set("NumeroRecebimento", r.inst("NumeroRecebimento"))
            .set("Identificacao", UnionStatement::text(d, {}, 1))
            .set("Moeda", r.doc("MOEDA"))
            .set("RESULTADO", r.net())
            .set("Impressao", QStringLiteral("NULL"))
            .set("Recebimento", r.inst("Recebimento"))
            .set("MatrMov", m_side.isPayable() ? r.doc("MatrMov") : r.doc("CODIGOMATRICULA"))
            .set("MatrEfe", r.doc("MatrEfe"))
            .set("CodigoUnidade", unitOwner + QStringLiteral(".CodigoUnidade"))
            .set("TipoEmpresa", partnerOwner + QStringLiteral(".TipoEmpresa"))
            .set("CodigoEmpresa", partnerOwner + QStringLiteral(".CodigoEmpresa"))
            .set("Nome", QStringLiteral("SUPAEMPR.AEMPR_NOME_ABREV"))
            .set("CodigoDocumento", r.inst("CodigoDocumento"))
            .set("Serie", r.inst("Serie"))
            .set("Numero", r.inst("Numero"))
            .set("Parcela", r.inst("Parcela"))
            .set("Vencimento", r.inst("Vencimento"))
            .set("BancoRecebimento", r.inst("BancoRecebimento"))
            .set("AgenciaRecebimento", r.inst("AgenciaRecebimento"))
            .set("ContaRecebimento", r.inst("ContaRecebimento"))
            .set("Historico", r.doc("Historico"));
        return part;
    };
    // Instalments are sorted by settling document and number first, then by bank, agency and
    // account, and last by partner.
    const QString instalmentOrder = QStringList{pos("DoctoRecebimento"), pos("NumeroRecebimento"), pos("BancoRecebimento"),
                                                pos("AgenciaRecebimento"), pos("ContaRecebimento"), pos("TipoEmpresa"),
                                                pos("CodigoEmpresa")}
                                        .join(u',');
    // Joins another table to the instalment on the given key columns, one equality for each,
    // linked by AND. It is written as plain text so that it fits both a WHERE list and a
    // correlated subquery.
    auto sameInstalment = [&](const QString& other, const QStringList& key) {
        QStringList eq;
        for (const QString& k : key)
            eq << other + u'.' + k + QStringLiteral(" = ") + r.inst(k);
        return eq.join(QStringLiteral(" AND "));
    };

    if (kind == K::All || kind == K::Unlinked) {
        UnionPart part = instalmentPart();
        // An instalment is unlinked when none of the listed tables holds its key. The conditions
        // are combined with AND, so a payable found in CHEQUE alone already drops out. NOT EXISTS
        // tests this without adding rows, whereas a join could repeat the instalment.
        if (kind == K::Unlinked) {
            const QStringList others = m_side.isPayable() ? QStringList{"BORDERO", "CREDITOCONTA", "CHEQUE", "RETORNOP"}
                                                          : QStringList{"RETORNOR"};
            for (const QString& o : others)
                part.where << QStringLiteral("NOT EXISTS (SELECT 1 FROM ") + o + QStringLiteral(" WHERE ")
                                  + sameInstalment(o, L.instalmentKey) + u')';
        }
        return u.add(part).sql(instalmentOrder);
    }

    // Sort for the lists that run by bank. Bank, agency and account come first so that the rows of
    // one bank stay together for its printed total.
    const QString bankOrder = QStringList{pos("BancoRecebimento"), pos("AgenciaRecebimento"), pos("ContaRecebimento"),
                                          pos("DoctoRecebimento"), pos("NumeroRecebimento"), pos("Identificacao")}
                                  .join(u',');
    if (kind == K::Edi) {
        const QString remit = m_side.isPayable() ? QStringLiteral("REMESSAP") : QStringLiteral("REMESSAR");
        const QString ret = m_side.isPayable() ? QStringLiteral("RETORNOP") : QStringLiteral("RETORNOR");
        // The occurrence codes are written with their padding to ten characters. Payables accept
        // one remittance code and receivables four.
        const QString remitted = m_side.isPayable()
            ? remit + QStringLiteral(".Ocorrencia = 'REMESSA   '")
            : remit + QStringLiteral(".Ocorrencia IN ('REMESSA   ', 'REMESSB   ', 'REMESBS   ', 'REMESBM   ')");
        // A return of the remitted title with the occurrence: EXISTS, so that several
        // returns of one title never repeat its row.
        auto returned = [&](const QString& occurrence, bool exists) {
            // One template serves two uses. With exists it is a condition. Without it, it is a
            // subquery for the MatrEfe column, where MAX brings several matching returns down to
            // the single value such a subquery may give. trimmed() removes the blank left at the
            // front when EXISTS is absent, and leftJustified pads a shorter occurrence to ten
            // characters.
            return QStringLiteral("%1 (SELECT %2 FROM %3 WHERE %4 AND %3.RefBancaria = %5.RefBancaria AND %3.Ocorrencia = %6)")
                .arg(exists ? QStringLiteral("EXISTS") : QString(), exists ? QStringLiteral("1") : QStringLiteral("MAX(%1.MatrEfe)").arg(ret),
                     ret, sameInstalment(ret, L.instalmentKey), remit, d.sqlText(occurrence.leftJustified(10, u' ')))
                .trimmed();
        };
        auto ediPart = [&](const QString& occurrence, const QString& status) {
            // Adds one part to the union for a single return occurrence. The where list is
            // replaced and not extended, so a condition added to instalmentPart does not reach the
            // EDI rows. The number range is applied to the bank reference here, in line with the
            // hints and heading shown for this type.
            UnionPart part = instalmentPart();
            part.from = from + QStringLiteral(", ") + remit;
            part.where = {r.documentJoin(), r.partnerJoin(), r.inst(QStringLiteral("CodigoEmp")) + QStringLiteral(" = ") + company,
                          sameInstalment(remit, L.instalmentKey), remit + QStringLiteral(".RefBancaria = ") + r.inst("RefBancaria"),
                          remitted, c.range(QStringLiteral("NumeroRecebimento"), remit + QStringLiteral(".RefBancaria")),
                          bankRange(remit, "BancoCobranca", "AgenciaCobranca", "ContaCobranca"), status,
                          returned(occurrence, true)};
            // Key and bank fields now come from the remittance. Identificacao reads CANCELADO for
            // a write-off and otherwise joins the settling document and its number. MatrEfe is
            // left blank for "ENTRADA AC"; for the other two occurrences it is read from the
            // return.
            part.set("DoctoRecebimento", UnionStatement::text(d, QStringLiteral("REMESSA EDI"), 11))
                .set("NumeroRecebimento", remit + QStringLiteral(".RefBancaria"))
                .set("Identificacao", occurrence == u"BAIXA AUTO"
                                          ? UnionStatement::text(d, QStringLiteral("CANCELADO"), 20)
                                          : UnionStatement::asText(d, d.concat(r.inst("DoctoRecebimento"), r.inst("NumeroRecebimento")), 20))
                .set("Impressao", remit + QStringLiteral(".DataProcesso"))
                .set("MatrMov", remit + QStringLiteral(".MatrEnvio"))
                .set("MatrEfe", occurrence == u"ENTRADA AC" ? UnionStatement::text(d, {}, 15)
                                                            : QStringLiteral("(") + returned(occurrence, false) + u')')
                .set("CodigoUnidade", remit + QStringLiteral(".CodigoUnidade"))
                .set("CodigoDocumento", remit + QStringLiteral(".CodigoDocumento"))
                .set("Serie", remit + QStringLiteral(".Serie"))
                .set("Numero", remit + QStringLiteral(".Numero"))
                .set("Parcela", remit + QStringLiteral(".Parcela"))
                .set("BancoRecebimento", remit + QStringLiteral(".BancoCobranca"))
                .set("AgenciaRecebimento", remit + QStringLiteral(".AgenciaCobranca"))
                .set("ContaRecebimento", remit + QStringLiteral(".ContaCobranca"));
            // The payables' remittance carries the partner itself. For receivables the values set
            // by instalmentPart, taken from the document, stay in place.
            if (m_side.isPayable())
                part.set("TipoEmpresa", remit + QStringLiteral(".TipoEmpresa")).set("CodigoEmpresa", remit + QStringLiteral(".CodigoEmpresa"));
            u.add(part);
        };
        // Settled by the bank with "Quitado", accepted and still open with "Em Aberto";
        // written off by the bank follows the instalment's own state.
        if (settled)
            ediPart(QStringLiteral("LIQUIDACAO"), r.settled());
        // Each checked box adds its own part and the write-off part below is added in any case.
        // "Em Aberto" alone therefore gives two parts, accepted titles and written-off ones with
        // no settlement date, and both boxes together give three.
        if (open)
            ediPart(QStringLiteral("ENTRADA AC"), r.open());
        ediPart(QStringLiteral("BAIXA AUTO"), state(r.inst(QStringLiteral("Recebimento"))));
        if (m_side.isPayable())
            return u.sql(bankOrder);
        // Receivables run by due date first and by bank only within the same date. The account is
        // not among the sort fields.
        return u.sql(QStringList{pos("Vencimento"), pos("BancoRecebimento"), pos("AgenciaRecebimento"), pos("DoctoRecebimento"),
                                 pos("NumeroRecebimento"), pos("Identificacao")}
                         .join(u','));
    }

    // An instrument's rows, then the cancelled documents of that instrument.
    struct Instrument {
        // Describes what differs between the three instrument tables, so that one query text
        // serves them. code is padded to ten characters because it is also compared with
        // DOCCANCELADOP.CodigoDocumento; the next members name the columns for the number, the
        // identification and the amount.
        QString table, code, number, line, value;
        bool bearer;
    };
    // All, Unlinked and Edi have already returned, so the last branch stands for Credit.
    const Instrument in = kind == K::Cheque  ? Instrument{"CHEQUE", "CHEQUE    ", "CHEQUE", "PORTADOR", "ValorCheque", true}
                          : kind == K::Batch ? Instrument{"BORDERO", "BORDERO   ", "Bordero", "linha", "ValorBordero", false}
                                             : Instrument{"CREDITOCONTA", "CRED-CONTA", "NumeroSeq", "linha", "ValorCreditado", false};
    const QString I = in.table;
    auto col = [&](const QString& c) { return I + u'.' + c; };
    UnionPart instrument;
    instrument.from = L.documentTable + QStringLiteral(", ") + I + QStringLiteral(", SUPAEMPR, BANCO");
    QStringList docJoin;
    for (const QString& k : L.documentKey)
        docJoin << col(k) + QStringLiteral(" = ") + r.doc(k);
    // The instrument is joined through the document key, and its instalment number is taken from
    // the instrument row itself. BANCO is matched on company and code because the currency is read
    // from it. Efetivacao takes the place of the settlement date, so an instrument without it
    // counts as open.
    instrument.where = {docJoin.join(QStringLiteral(" AND ")), r.partnerJoin(), col("CodigoEmp") + QStringLiteral(" = ") + company,
                        QStringLiteral("BANCO.CodigoEmp = ") + col("CodigoEmp"), QStringLiteral("BANCO.Codigo = ") + col("CodigoBanco"),
                        c.range(QStringLiteral("NumeroRecebimento"), col(in.number)),
                        bankRange(I, "CodigoBanco", "CodigoAgencia", "CodigoConta"), state(col("Efetivacao"))};
    // The amount is the value recorded on the instrument and its currency is the bank's, not the
    // document's. The two belong together, since the conversion applies the currency in Moeda to
    // RESULTADO.
    instrument.set("DoctoRecebimento", UnionStatement::text(d, in.code, 11))
        .set("NumeroRecebimento", col(in.number))
        .set("Identificacao", UnionStatement::asText(d, col(in.line), 60))
        .set("Moeda", receipts::BankCurrency(QStringLiteral("BANCO.MOEDA"), d))
        .set("RESULTADO", col(in.value))
        .set("Impressao", col("Impressao"))
        .set("Recebimento", col("Efetivacao"))
        .set("MatrMov", col("MatrImp"))
        .set("MatrEfe", col("MatrEfe"))
        .set("CodigoUnidade", r.doc("CodigoUnidade"))
        .set("TipoEmpresa", r.doc("TipoEmpresa"))
        .set("CodigoEmpresa", r.doc("CodigoEmpresa"))
        .set("Nome", QStringLiteral("SUPAEMPR.AEMPR_NOME_ABREV"))
        .set("CodigoDocumento", r.doc("CodigoDocumento"))
        .set("Serie", r.doc("Serie"))
        .set("Numero", r.doc("Numero"))
        .set("Parcela", col("Parcela"))
        .set("Vencimento", col("Vencimento"))
        .set("BancoRecebimento", col("CodigoBanco"))
        .set("AgenciaRecebimento", col("CodigoAgencia"))
        .set("ContaRecebimento", col("CodigoConta"))
        .set("Historico", r.doc("Historico"));
    // The issued instruments are added first and the cancelled ones second, but bankOrder sorts
    // the joined result, so both kinds appear mixed within each bank.
    u.add(instrument);
    const QString X = QStringLiteral("DOCCANCELADOP");
    auto x = [&](const QString& c) { return X + u'.' + c; };
    UnionPart cancelled;
    cancelled.from = X + QStringLiteral(", BANCO");
    // These rows are matched to no document or partner, only to the bank. There is no condition on
    // the state either, so cancelled documents are listed whichever box is checked.
    cancelled.where = {x("CodigoEmp") + QStringLiteral(" = ") + company, x("CodigoDocumento") + QStringLiteral(" = ") + d.sqlText(in.code),
                       c.range(QStringLiteral("DoctoRecebimento"), x("CodigoDocumento")),
                       c.range(QStringLiteral("NumeroRecebimento"), x("Numero")),
                       bankRange(X, "CodigoBanco", "CodigoAgencia", "CodigoConta"),
                       QStringLiteral("BANCO.CodigoEmp = ") + x("CodigoEmp"), QStringLiteral("BANCO.Codigo = ") + x("CodigoBanco")};
    // With no document behind the row, unit, partner and document fields are filled with blanks of
    // set widths and the partner code with zeros. Vencimento takes the print date, which makes
    // that the date of conversion. The text "DOC. CANCELADO" is what printRow compares against to
    // recognise the row, so both places must keep the same wording.
    cancelled.set("DoctoRecebimento", UnionStatement::asText(d, x("CodigoDocumento"), 11))
        .set("NumeroRecebimento", x("Numero"))
        .set("Identificacao", UnionStatement::text(d, QStringLiteral("DOC. CANCELADO"), 60))
        .set("Moeda", receipts::BankCurrency(QStringLiteral("BANCO.MOEDA"), d))
        .set("RESULTADO", x("Valor"))
        .set("Impressao", x("Impressao"))
        .set("Recebimento", x("Efetivacao"))
        .set("MatrMov", x("MatrMov"))
        .set("MatrEfe", x("MatrEfe"))
        .set("CodigoUnidade", UnionStatement::text(d, {}, 8))
        .set("TipoEmpresa", UnionStatement::text(d, {}, 1))
        .set("CodigoEmpresa", UnionStatement::text(d, QStringLiteral("00000"), 5))
        .set("Nome", UnionStatement::text(d, {}, 20))
        .set("CodigoDocumento", UnionStatement::text(d, {}, 10))
        .set("Serie", UnionStatement::text(d, {}, 3))
        .set("Numero", UnionStatement::text(d, {}, 8))
        .set("Parcela", UnionStatement::text(d, {}, 2))
        .set("Vencimento", x("Impressao"))
        .set("BancoRecebimento", x("CodigoBanco"))
        .set("AgenciaRecebimento", x("CodigoAgencia"))
        .set("ContaRecebimento", x("CodigoConta"))
        .set("Historico", UnionStatement::text(d, {}, 55));
    u.add(cancelled);
    return u.sql(bankOrder);
}

QString InstrumentScreen::observationSql(int row) const
{
    const GridModel& m = model();
    const ColumnTable& t = runTable();
    // Cells are found by field name because the two sides order their columns differently and a
    // fixed index would fit only one of them. Numero is not in the grid and has to be read as a
    // hidden value.
    auto cell = [&](const char* f) { return m.cellText(row, t.shownIndex(QLatin1String(f))); };
    const InstalmentKey key{session().CompanyCode, cell("CodigoUnidade"), cell("TipoEmpresa"), cell("CodigoEmpresa"),
                            cell("CodigoDocumento"), cell("Serie"), m.hiddenValue(row, QStringLiteral("Numero")).toString(),
                            cell("Parcela")};
    return receipts::ObservationSql(m_side.ledger(), key, session().dialect());
}

bool InstrumentScreen::drillDown(int row)
{
    // Total rows and rows outside the grid are refused before their cells are read, as they
    // identify no instalment.
    if (row < 0 || row >= model().rowCount() || model().isTotalRow(row))
        return false;
    return DrillDown(window(), receipts::ObservationViewer, receipts::ObservationCaption, observationSql(row));
}

QString InstrumentScreen::printTitle(const ScreenParams& p) const
{
    // qMax keeps the index at 0 if the kind is not in the list. Payable cheques with "Em Aberto"
    // alone give "CONSULTA DOCUMENTOS DE PAGAMENTO CHEQUES - EM ABERTO". The last state text
    // stands for settled alone and relies on at least one box being checked.
    const int i = qMax(0, m_side.options.indexOf(kindOf(p)));
    const bool open = p.checked(kState, 0), settled = p.checked(kState, 1);
    const QString state = open && settled ? QStringLiteral(" - EM ABERTO E QUITADO")
                          : open          ? QStringLiteral(" - EM ABERTO")
                                          : QStringLiteral(" - QUITADO");
    return m_side.reportTitle + m_side.printedKinds.value(i) + state;
}

QStringList InstrumentScreen::parameterLines(const ScreenParams& p) const
{
    const ScreenDefinition& d = definition();
    // Returns only the two bounds, without a label, so that bank, agency, account and currency can
    // share one line. The stem is decoded as UTF-8 because of the accented agency name.
    auto bounds = [&](const char* stem) {
        return RangeLower(d, p, QString::fromUtf8(stem)) + QStringLiteral(" ATÉ ") + RangeUpper(d, p, QString::fromUtf8(stem));
    };
    return {RangePrintLine(d, p, QStringLiteral("DoctoRecebimento")), RangePrintLine(d, p, QStringLiteral("NumeroRecebimento")),
            QStringLiteral("BANCO : ") + bounds("BancoRecebimento") + QStringLiteral("      AGÊNCIA : ") + bounds("AgênciaRecebimento")
                + QStringLiteral("      CONTA : ") + bounds("ContaRecebimento") + QStringLiteral("      MOEDA : ")
                + p.code(QStringLiteral("txtMoeda"))};
}

QStringList InstrumentScreen::columnHeadings(const ScreenParams& p) const
{
    // Both date and user headings depend on side and type: payable cheques show IMPRESSÃO, while
    // payable EDI and both kinds of receivable query show ENVIO. The positions are the ones
    // printRow writes to and have to be kept equal.
    const bool edi = kindOf(p) == K::Edi;
    const bool pay = m_side.isPayable();
    PrintLine h;
    h.at(0, pay ? QStringLiteral("DOCUMENTO DE PAGAMENTO") : QStringLiteral("DOCUMENTO DE RECEBIMENTO"))
        .at(25, edi ? QStringLiteral("REF. BANCÁRIA") : QStringLiteral("NÚMERO"))
        .at(39, pay ? QStringLiteral("PAGAMENTO") : QStringLiteral("RECEBIMENTO"))
        .at(51, pay && !edi ? QStringLiteral("IMPRESSÃO") : QStringLiteral("ENVIO"))
        .at(62, pay && !edi ? QStringLiteral("MATR.IMPRESSÃO") : QStringLiteral("MATR.ENVIO"))
        .at(77, QStringLiteral("MATR.EFETIVAÇÃO"))
        .at(93, QStringLiteral("UNIDADE"))
        .at(102, QStringLiteral("EMPRESA"))
        .at(125, QStringLiteral("DOCUMENTO"))
        .at(136, QStringLiteral("SER"))
        .at(140, QStringLiteral("PC"))
        .right(154, QStringLiteral("VALOR"));
    return {h.text()};
}

void InstrumentScreen::printRow(int row, PrintContext& context)
{
    const GridModel& m = model();
    const ColumnTable& t = runTable();
    auto cell = [&](const char* f) { return m.cellText(row, t.shownIndex(QLatin1String(f))); };
    PrintLine line;
    // The cut widths leave at least one blank before the next field: 24 characters from 0 end
    // before 25, and 22 from 102 end before 125. The partner is left out when its type is empty,
    // as otherwise the filler code of a cancelled document could be printed as a partner.
    line.at(0, Fit(cell("DoctoRecebimento"), 24))
        .at(25, Fit(cell("NumeroRecebimento"), 13))
        .at(39, cell("Recebimento"))
        .at(51, cell("Impressao"))
        .at(62, Fit(cell("MatrMov"), 14))
        .at(77, Fit(cell("MatrEfe"), 15))
        .at(93, Fit(cell("CodigoUnidade"), 8))
        .at(102, Fit(cell("TipoEmpresa").isEmpty() ? QString() : receipts::PartnerText(cell("TipoEmpresa"), cell("CodigoEmpresa"), cell("Nome")), 22))
        .at(125, Fit(cell("CodigoDocumento"), 10))
        .at(136, Fit(cell("Serie"), 3))
        .at(140, Fit(cell("Parcela"), 2))
        .right(154, cell("RESULTADO"));
    // Cancelled documents and payable cheques take a second line. keep(2) must come before the
    // first of the two is written, since it concerns them as a pair.
    const bool cancelled = cell("Identificacao") == QStringLiteral("DOC. CANCELADO");
    const bool cheque = m_side.isPayable() && kindOf(context.params()) == K::Cheque;
    if (cancelled || cheque)
        context.keep(2);
    context.line(line);
    // Cancellation is tested first because a cancelled cheque meets both conditions, and its
    // Identificacao holds the cancellation text instead of a bearer. For other cheques an empty
    // bearer is printed as payable to the bank.
    if (cancelled)
        context.line(QStringLiteral("Situação : DOC. CANCELADO"));
    else if (cheque)
        context.line(cell("Identificacao").isEmpty() ? QStringLiteral("NOMINAL AO BANCO")
                                                     : QStringLiteral("Portador : ") + cell("Identificacao"));
}

} // namespace fin
