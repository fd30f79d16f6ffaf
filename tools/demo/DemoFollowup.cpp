// The demo data of the collection follow-up log and of the partner
// registration sheet: follow-up entries of customers with receivables (open
// and concluded, an inactive status, attachments that exist in the demo
// folder, two contacts on one day) and the registration data of most
// partners (address, contacts, holders, representative, credit, collection
// and payment banks, PIX, alternative addresses); a few partners keep none.
#include "demo/DemoPasses.h"

#include "db/Database.h"
#include "db/Schema.h"

#include <QDir>
#include <QFile>

namespace fin::demo {

namespace {

// Added to the run's seed in followupPass(), so this pass has a number sequence of its own and
// does not shift when another pass draws more or fewer numbers. Another value here changes all
// random data of this pass.
constexpr quint64 kStream = 0x486973436f62ull;   // this pass's own random stream

// Picked by an index drawn from 0 to 5; that range is written out at the draw, so it has to change
// together with the length of this list. The same holds for the other lists below.
const char* const kSubjects[] = {"Cobrança de parcela vencida", "Negociação de prazo", "Confirmação de pagamento",
                                 "Envio de segunda via do boleto", "Atualização cadastral", "Protesto do título"};
const char* const kContacts[] = {"Maria Souza", "João Pereira", "Ana Lima", "Carlos O'Brien", "Fernanda Costa",
                                 "Paulo Mendes"};
// Four entries: the third is one long text made of two adjacent literals, which the language
// joins.
const char* const kHistories[] = {
    "Cliente informou que o pagamento será feito na próxima semana.",
    "Enviado e-mail com a segunda via; aguardando retorno do financeiro do cliente.",
    "Cliente contestou o valor dos juros; encaminhado para análise da gerência comercial, que deve responder "
    "em até cinco dias úteis com a proposta de desconto e o novo vencimento combinado por telefone.",
    "Sem retorno após três tentativas de contato."};
const char* const kStreets[] = {"Rua das Flores", "Av. Brasil", "Rua XV de Novembro", "Av. Paulista", "Rua da Praia"};
// City and state stand in pairs, so that one drawn index always gives a city with its own state.
const char* const kCities[][2] = {{"São Paulo", "SP"}, {"Campinas", "SP"}, {"Curitiba", "PR"}, {"Belo Horizonte", "MG"},
                                  {"Porto Alegre", "RS"}};

// Type and code together identify a partner; the code alone is not used as a key anywhere in this
// pass.
struct PartnerRow {
    QString type, code;
};

// The query must select the type first and the code second, as the columns are read by position.
// It also needs an ORDER BY: random numbers are handed out row by row, so another row order would
// give the partners other data for the same seed.
QList<PartnerRow> partners(Database& db, const QString& sql)
{
    QList<PartnerRow> out;
    Recordset rs = db.query(sql);
    while (rs.next())
        out << PartnerRow{rs.text(0), rs.text(1)};
    return out;
}

// Pads with zeros on the left, so digits(7, 2) gives "07". The width is a minimum: a longer number
// is not cut, digits(123, 2) stays "123".
QString digits(qint64 n, int width)
{
    return QString::number(n).rightJustified(width, u'0');
}

// Code tables the sheet names codes by; rows another pass wrote stay.
void codeTables(Database& db)
{
    // Each row holds the table with its column list, the values as SQL literals and the condition
    // that finds the same key. The blank in codes such as 'SE ' belongs to the value and must be
    // the same in both literals and in the rows that refer to the code.
    const QList<std::array<const char*, 3>> rows{
        {"GRLASTEM (ASTEM_CODIGO, ASTEM_DESCRICAO, ASTEM_ABREVIADA, ASTEM_INATIVO)", "'A ', 'Ativo', 'Ativo', 'N'", "ASTEM_CODIGO = 'A '"},
        {"GRLAZONA (AZONA_CODIGO, AZONA_DESCRICAO, AZONA_ABREVIADA)", "'SUL', 'Região Sul', 'Sul'", "AZONA_CODIGO = 'SUL'"},
        {"GRLAZONA (AZONA_CODIGO, AZONA_DESCRICAO, AZONA_ABREVIADA)", "'SE ', 'Região Sudeste', 'Sudeste'", "AZONA_CODIGO = 'SE '"},
        {"GRLATICO (ATICO_CODIGO, ATICO_DESCRICAO, ATICO_ABREVIADA)", "'VEN', 'Sobre vendas', 'Vendas'", "ATICO_CODIGO = 'VEN'"},
        {"GRLAMERC (AMERC_CODIGO, AMERC_DESCRICAO, AMERC_ABREVIADA)", "'INT', 'Mercado interno', 'Interno'", "AMERC_CODIGO = 'INT'"},
        {"GRLAMERC (AMERC_CODIGO, AMERC_DESCRICAO, AMERC_ABREVIADA)", "'EXT', 'Mercado externo', 'Externo'", "AMERC_CODIGO = 'EXT'"},
    };
    for (const auto& r : rows) {
        // The text up to the first blank is the bare table name for the subquery: "GRLAZONA
        // (AZONA_CODIGO, ..." gives "GRLAZONA".
        const QString table = QString::fromUtf8(r[0]).section(u' ', 0, 0);
        // The SELECT without a FROM yields one row of constants, or none when the key is already
        // there; running it again therefore adds nothing.
        db.execute(QStringLiteral("INSERT INTO %1 SELECT %2 WHERE NOT EXISTS (SELECT * FROM %3 WHERE %4)")
                       .arg(QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), table, QString::fromUtf8(r[2])));
    }
    // registration() draws a customer's credit situation from exactly these codes, 01 to 03.
    RowWriter situations(db, QStringLiteral("SituacaoCred"), {"Codigo", "Nome"});
    situations.add({"01", "Crédito liberado"});
    situations.add({"02", "Crédito em análise"});
    situations.add({"03", "Crédito bloqueado"});
    // A band's upper limit is QtdReferencias times Referencia: 50 * 1000 is the 50,000 of the
    // second band. The highest band ends at 200,000.
    RowWriter bands(db, QStringLiteral("TabLimCred"), {"Codigo", "Descricao", "QtdReferencias", "Referencia"});
    bands.add({"01", "Até 10 mil", 10, 1000});
    bands.add({"02", "Até 50 mil", 50, 1000});
    bands.add({"03", "Até 200 mil", 200, 1000});
}

// Reads the customers from DOCUMENTOR, so the receivable documents must have been written before;
// without them no log entries arise.
void followUps(const PassContext& ctx, Random& rnd)
{
    // A few attachments that exist in the demo folder.
    QDir(ctx.folder).mkpath(QStringLiteral("anexos"));
    // Gets three paths whether or not a file could be opened, which keeps the index 0 to 2 drawn
    // below within range.
    QStringList files;
    for (int i = 1; i <= 3; ++i) {
        const QString path = QDir(ctx.folder).filePath(QStringLiteral("anexos/contato-%1.txt").arg(i));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArrayLiteral("Registro de contato de cobranca\n"));
        files << QDir::toNativeSeparators(path);
    }
    // DISTINCT because a customer can have many documents, and each should be visited once. The
    // order decides who is the first customer, the one that gets the special cases below.
    const QList<PartnerRow> customers =
        partners(ctx.db, QStringLiteral("SELECT DISTINCT TipoEmpresa, CodigoEmpresa FROM DOCUMENTOR ORDER BY 1, 2"));
    RowWriter w(ctx.db, QStringLiteral("HISTCOBRANCA"),
                {"TIPOEMPRESA", "CODIGOEMPRESA", "REGISTRO", "HORA", "STATUS", "CONTATO", "ASSUNTO", "HISTORICO",
                 "DOCUMENTO", "CONCLUIDO", "MATRICULA", "MATRCAD", "DATACAD", "MATRALT", "DATAALT", "MATRCON", "DATACON"});
    const QString admin = QLatin1String(kAdminUser.id), other = QLatin1String(kQueryUser.id);
    // About one entry per 12 instalments, at least a few hundred.
    const qint64 wanted = std::max<qint64>(300, ctx.instalments / 12);
    // The test avoids a division by zero; with no customers the loop below does not run either.
    const double perCustomer = customers.isEmpty() ? 0 : double(wanted) / customers.size();
    for (int ci = 0; ci < customers.size(); ++ci) {
        const PartnerRow& p = customers[ci];
        // Rounds at random so that the total comes close to the wanted one: 300 entries for 125
        // customers are 2.4 each, so everyone gets 2 and a third one with a probability of 0.4.
        // Plain truncation would lose 50 entries.
        int count = int(perCustomer) + (rnd.unit() < perCustomer - int(perCustomer) ? 1 : 0);
        // The special cases of the first customer sit at k = 0, 1 and 2, so it needs enough
        // entries to reach them.
        if (ci == 0)
            count = std::max(count, 4);
        QDate day = ctx.today.addDays(-rnd.between(0, 20));
        int minute = rnd.between(8 * 60, 17 * 60);
        for (int k = 0; k < count; ++k) {
            // The first customer has two contacts on one day; the others move back in time.
            if (!(ci == 0 && k == 1)) {
                // At least one day back each time, so no two entries of a customer share a day
                // except the intended pair. The first entry moves back too, and thus lies before
                // today.
                day = day.addDays(-rnd.between(1, 40));
                minute = rnd.between(8 * 60, 17 * 60);
            } else {
                // Keeps the day and moves the time 45 minutes on, so the two entries of that day
                // differ in HORA. The cap keeps the time within the day.
                minute = std::min(minute + 45, 23 * 60);
            }
            // Time of day as four digits, hour then minute: minute 545 gives "0905".
            const QString hour = digits(minute / 60, 2) + digits(minute % 60, 2);
            const bool concluded = rnd.chance(0.4);
            // Status 4 lies outside the drawn range 1 to 3, so it occurs only in the first
            // customer's third entry.
            const int status = ci == 0 && k == 2 ? 4 : rnd.between(1, 3);
            // Base of the other time stamps: entered 10 minutes later, changed after one day,
            // concluded after two, which keeps them in a plausible order.
            const QDateTime registered(day, QTime(minute / 60, minute % 60));
            const bool changed = rnd.chance(0.3);
            // The very first entry always has an attachment, so there is one even in a small
            // database; of the others about 3 in 100 have one.
            const QString attachment = (ci == 0 && k == 0) || rnd.chance(0.03) ? files[rnd.between(0, 2)] : QString();
            // The values follow the column order given to the writer. The draws inside the braces
            // run from left to right, as the language guarantees for braced lists, so the result
            // is repeatable. User and date of a change, or of a conclusion, are either both set or
            // both empty.
            w.add({p.type, p.code, toDaySerial(day), hour, digits(status, 2),
                   QString::fromUtf8(kContacts[rnd.between(0, 5)]), QString::fromUtf8(kSubjects[rnd.between(0, 5)]),
                   QString::fromUtf8(kHistories[rnd.between(0, 3)]), attachment, concluded ? "S" : "N",
                   rnd.chance(0.7) ? admin : other, admin, toDaySerial(registered.addSecs(600)),
                   changed ? QVariant(other) : QVariant(), changed ? QVariant(toDaySerial(registered.addDays(1))) : QVariant(),
                   concluded ? QVariant(admin) : QVariant(),
                   concluded ? QVariant(toDaySerial(registered.addDays(2))) : QVariant()});
        }
    }
}

// Completes partners that already exist in SUPAEMPR: it updates their rows and adds rows to the
// side tables according to the type. The code tables come first, since the rows written here refer
// to their codes.
void registration(const PassContext& ctx, Random& rnd)
{
    codeTables(ctx.db);
    const QList<PartnerRow> all = partners(
        ctx.db, QStringLiteral("SELECT AEMPR_TIPO, AEMPR_CODIGO FROM SUPAEMPR WHERE AEMPR_TIPO <> 'O' ORDER BY 1, 2"));
    // Collected before the main loop because customers sort ahead of representatives ("C" before
    // "R") and yet need one to refer to.
    QList<PartnerRow> representatives;
    for (const PartnerRow& p : all)
        if (p.type == u"R")
            representatives << p;
    RowWriter ext(ctx.db, QStringLiteral("InfoExtCFT"),
                  {"TipoEmpresa", "CodigoEmpresa", "NomeTitular1", "NomeTitular2", "CGCTitular1", "CPFTitular2",
                   "Telefone1", "Telefone2", "EMail1", "EMail2"});
    RowWriter rep(ctx.db, QStringLiteral("SUPADREP"), {"ADREP_TIPO", "ADREP_CODIGO", "ADREP_ZONA_ATUA", "ADREP_TIPO_COMI"});
    RowWriter credit(ctx.db, QStringLiteral("InfoCredCFT"), {"TipoEmpresa", "CodigoEmpresa", "SituacaoCred", "LimiteCred", "Mercado"});
    RowWriter collect(ctx.db, QStringLiteral("InfoCobCFT"),
                      {"TipoEmpresa", "CodigoEmpresa", "CodigoBanco", "CodigoAgencia", "CodigoConta", "CodigoCarteira"});
    RowWriter pay(ctx.db, QStringLiteral("CPAAEMDF"),
                  {"AEMDF_EMPRESA", "AEMDF_UNIDADE", "AEMDF_TIPO", "AEMDF_CODIGO", "AEMDF_BANCO", "AEMDF_AGENCIA",
                   "AEMDF_CONTA_CORR", "AEMDF_FORMA_PGTO"});
    RowWriter pix(ctx.db, QStringLiteral("INFOPIXCFT"), {"TipoEmpresa", "CodigoEmpresa", "CHAVEPIX"});
    RowWriter addr(ctx.db, QStringLiteral("SUPAENDR"),
                   {"AENDR_TIPO_EMPR", "AENDR_CODIGO", "AENDR_NUM_ENDER", "AENDR_RUA_AV", "AENDR_NRO", "AENDR_COMPL",
                    "AENDR_BAIRRO_DIST", "AENDR_CEP", "AENDR_CIDADE", "AENDR_ESTADO", "AENDR_PAIS", "AENDR_CGC_CPF",
                    "AENDR_CGC", "AENDR_CPF", "AENDR_INSC_EST"});
    // Parameters are bound by position: sixteen values in the order of the SET list, then type and
    // code for the WHERE.
    const QString update = QStringLiteral(
        "UPDATE SUPAEMPR SET AEMPR_RUA_AV = ?, AEMPR_NRO = ?, AEMPR_COMPL = ?, AEMPR_BAIRRO_DIST = ?, AEMPR_CIDADE = ?, "
        "AEMPR_ESTADO = ?, AEMPR_PAIS = ?, AEMPR_CEP = ?, AEMPR_INSC_EST = ?, AEMPR_INSC_MUN = ?, AEMPR_DT_CADASTRO = ?, "
        "AEMPR_DT_ULT_ATUAL = ?, AEMPR_REPR = ?, AEMPR_NOME_CONT2 = ?, AEMPR_FONE_CONT2 = ?, AEMPR_FAX_CONT1 = ? "
        "WHERE AEMPR_TIPO = ? AND AEMPR_CODIGO = ?");
    // The skipped positions are 10, 21, 32 and so on, so the first three partners, which have
    // special cases below, always keep their data. A skipped partner uses up no random numbers.
    for (int i = 0; i < all.size(); ++i) {
        const PartnerRow& p = all[i];
        // Every eleventh partner keeps no registration data beyond its name.
        if (i % 11 == 10)
            continue;
        // The city is drawn once per partner and used again for its alternative addresses.
        const int street = rnd.between(0, 4), city = rnd.between(0, 4);
        // Always eight digits; the smallest value becomes "01000000".
        const QString cep = digits(rnd.between(1000000, 99999999), 8);
        // Only customers get a representative. The test for an empty list must come before the
        // draw, whose upper bound would otherwise be -1.
        const QString repr = p.type == u"C" && !representatives.isEmpty()
            ? representatives[rnd.between(0, int(representatives.size()) - 1)].code : QString();
        // Registered 400 to 3000 days ago and last updated 1 to 300 days ago, so the update never
        // precedes the registration.
        ctx.db.execute(update, {QString::fromUtf8(kStreets[street]), QString::number(rnd.between(1, 9999)),
                                rnd.chance(0.3) ? QStringLiteral("Sala %1").arg(rnd.between(1, 900)) : QString(),
                                QStringLiteral("Centro"), QString::fromUtf8(kCities[city][0]),
                                QString::fromUtf8(kCities[city][1]), QStringLiteral("Brasil"), cep,
                                digits(rnd.between(100000000, 999999999), 12), digits(rnd.between(10000, 99999), 8),
                                toDaySerial(ctx.today.addDays(-rnd.between(400, 3000))),
                                toDaySerial(ctx.today.addDays(-rnd.between(1, 300))), repr,
                                QStringLiteral("Financeiro ") + p.code,
                                // Contacts with a mobile number of 11 digits and a land line of 10.
                                QStringLiteral("119%1").arg(digits(rnd.between(0, 99999999), 8)),
                                QStringLiteral("11%1").arg(digits(rnd.between(20000000, 39999999), 8)), p.type, p.code});
        // The tax numbers have the right length, 8 + 6 = 14 digits for the company and 9 + 2 = 11
        // for the person, but fixed endings instead of calculated check digits. The mail addresses
        // use the reserved domain ending "example", so they reach nobody.
        ext.add({p.type, p.code, QStringLiteral("Titular ") + p.code, QStringLiteral("Sócio ") + p.code,
                 digits(rnd.between(10000000, 99999999), 8) + QStringLiteral("000199"),
                 digits(rnd.between(100000000, 999999999), 9) + QStringLiteral("00"),
                 QStringLiteral("11%1").arg(digits(rnd.between(20000000, 39999999), 8)),
                 QStringLiteral("119%1").arg(digits(rnd.between(0, 99999999), 8)),
                 QStringLiteral("financeiro%1@cliente.example").arg(p.code),
                 QStringLiteral("contato%1@cliente.example").arg(p.code)});
        // Zone and commission type must be codes that codeTables() writes, including the blank in
        // "SE ".
        if (p.type == u"R")
            rep.add({p.type, p.code, rnd.chance(0.5) ? "SUL" : "SE ", "VEN"});
        // Ordinary limits run from 1,000 to 180,000 and so fall within the bands. The counter i
        // runs over all partners, not just customers, so the special limit needs a customer at the
        // head of the list.
        if (p.type == u"C") {
            // The first customer's limit lies above every band.
            const double limit = i == 0 ? 5000000.0 : double(rnd.between(1, 180)) * 1000.0;
            credit.add({p.type, p.code, digits(rnd.between(1, 3), 2), limit, rnd.chance(0.8) ? "INT" : "EXT"});
            collect.add({p.type, p.code, "001", "1234", digits(rnd.between(10000, 99999), 5) + QStringLiteral("-1"), "01"});
        }
        // Partners of type F always get payment data, without a draw; of the others about one in
        // five does.
        if (p.type == u"F" || rnd.chance(0.2))
            pay.add({"01", "MATRIZ", p.type, p.code, "237", "0456", digits(rnd.between(100000, 999999), 6), "01"});
        // Type and code together make the key, so a customer and a supplier with the same code get
        // different ones.
        if (rnd.chance(0.6))
            pix.add({p.type, p.code, QStringLiteral("pix%1%2@pagamentos.example").arg(p.type.toLower(), p.code)});
        // The first three partners get two alternative addresses, about a tenth of the rest one,
        // the others none. They are numbered from 1 within each partner.
        const int extra = i < 3 ? 2 : (rnd.chance(0.1) ? 1 : 0);
        for (int a = 1; a <= extra; ++a)
            addr.add({p.type, p.code, a, QStringLiteral("Rua de Entrega %1").arg(a), QString::number(rnd.between(1, 20000)),
                      QString(), QStringLiteral("Distrito Industrial"), digits(rnd.between(1000000, 99999999), 8),
                      QString::fromUtf8(kCities[city][0]), QString::fromUtf8(kCities[city][1]), QStringLiteral("Brasil"),
                      "J", QString(), QString(), QString()});
    }
}

} // namespace

// Runs after the passes that write the partners and the receivable documents, as both steps read
// those tables. The follow-up log comes first, then the registration data.
void followupPass(const PassContext& ctx)
{
    // Both steps draw from this one source, so their order matters: an extra draw in followUps()
    // changes everything registration() produces. The sum is unsigned and simply wraps around for
    // very large seeds.
    Random rnd(ctx.seed + kStream);
    followUps(ctx, rnd);
    registration(ctx, rnd);
}

} // namespace fin::demo
