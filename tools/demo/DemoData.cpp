/*
 * Builds a demonstration database of a payables and receivables system in SQLite and hands back a
 * tally of what was written. generate() fills a temporary file beside the target and renames it
 * into place at the end. Inside, Generator loads companies, users, rates, code tables and
 * partners, then ledgers() draws documents and instalments that refer to those rows by code, and
 * the indexes and further passes follow. Its methods share one Random seeded from the options, so
 * a draw added, removed or moved shifts the values of those after it. Rows are positional: each
 * value list must match the order of its writer's column list.
 */
#include "demo/DemoData.h"
#include "demo/DemoPasses.h"
#include "demo/DemoSummaries.h"

#include "db/Database.h"
#include "db/Schema.h"
#include "services/ModConec.h"
#include "services/ModSistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace fin::demo {

// ---------------------------------------------------------------- random source

int Random::between(int low, int high)
{
    // An empty or reversed range yields low without consuming a draw, so callers may pass a range
    // that has collapsed to one value.
    if (high <= low)
        return low;
    // The subtraction is done in int before widening, so high - low has to fit an int. The widest
    // range used here, 100000000 to 999999999, does.
    const quint64 span = quint64(high - low) + 1;
    // Rejection keeps every value equally likely.
    const quint64 limit = std::numeric_limits<quint64>::max() - std::numeric_limits<quint64>::max() % span;
    // limit is a multiple of span. For between(1, 4) span is 4 and limit is 2^64 - 4, so the top
    // four values are drawn again and x % 4 gives 0 to 3 equally often.
    quint64 x;
    do {
        x = next();
    } while (x >= limit);
    return low + int(x % span);
}

// Gives a value from 0 up to but excluding 1. The top 53 bits are what a double can hold exactly,
// and scaling them by 2^-53 introduces no rounding that could reach 1.0.
double Random::unit()
{
    return double(next() >> 11) * (1.0 / 9007199254740992.0); // 53 bits
}

// A uniform value rounded to two decimals. Because of the rounding, high itself can come out
// although unit() stays below 1.
double Random::amount(double low, double high)
{
    return std::round((low + (high - low) * unit()) * 100.0) / 100.0;
}

QString Summary::text() const
{
    // QString::arg fills the lowest-numbered marker still left in the text, so the calls must
    // follow the order %1 to %12. Moving one call moves its number to another word of the
    // sentence.
    return QStringLiteral("Banco de demonstração: %1 empresas, %2 parceiros, %3 cotações, "
                          "%4 documentos e %5 parcelas a receber, %6 documentos e %7 parcelas a pagar, "
                          "%8 linhas de aplicação, %9 observações, %10 acompanhamentos, "
                          "%11 instrumentos de pagamento, %12 usuários")
        .arg(companies).arg(partners).arg(rates)
        .arg(receivableDocuments).arg(receivableInstalments)
        .arg(payableDocuments).arg(payableInstalments)
        .arg(allocationLines).arg(observations).arg(followUps).arg(instruments).arg(users);
}

namespace {

// Rounds to two decimals, halves away from zero. Derived amounts pass through it before they are
// stored, so that stored sums do not carry binary fractions.
double cents(double v) { return std::round(v * 100.0) / 100.0; }

// Pads with zeros on the left: digits(7, 5) gives "00007". A number longer than width is kept
// whole, not cut, so the callers' ranges decide whether codes keep a fixed length.
QString digits(qint64 n, int width) { return QString::number(n).rightJustified(width, QLatin1Char('0')); }

// ---------------------------------------------------------------- fixed content

struct Company {
    // The codes repeat as literals in users(), which grants access to "01", "02" and "03", so a
    // change here has to be made there too.
    const char* code;
    const char* name;
    const char* shortName;
    // Must match the owner code "90001" of the internal applications for the first company.
    // partners() writes these rows itself, after the generated partners.
    const char* partnerCode;   // the company itself as a partner of type "O"
    const char* usesSales;
    // The shares are read as a running total by pickCompany() and add up to 1.
    double share;              // of the documents
    // Filled from the front, with "" for unused places: pickUnit() stops counting at the first
    // empty one, and applications() takes the first unit without checking it.
    std::array<const char*, 3> units;
};

// With these shares half of the documents go to company 01, three tenths to 02 and the rest to 03.
constexpr std::array<Company, 3> kCompanies{{
    {"01", "Companhia Demonstração Industrial S.A.", "DEMO INDUSTRIAL", "90001", "S", 0.5,
     {"MATRIZ", "FILIALSP", "FILIALRJ"}},
    {"02", "Demonstração Comércio e Serviços Ltda.", "DEMO COMERCIO", "90002", "N", 0.3, {"MATRIZ", "LOJA01", ""}},
    {"03", "Demonstração Participações S.A.", "DEMO PARTICIP", "90003", "N", 0.2, {"MATRIZ", "", ""}},
}};

// The bank must be one of kBanks, which supplies the rows that bank and agency codes refer to.
struct Account {
    const char* bank;
    const char* agency;
    const char* account;
};

// Order matters twice. Accounts of one agency stand together, because codeTables() writes an
// agency when the key differs from the previous account's, and the positions 0, 2 and 3 decide
// which account is internal, inactive or outside the cash flow.
constexpr std::array<Account, 4> kAccounts{{
    {"101", "0001", "10001-1"},
    {"101", "0001", "10002-8"},
    {"202", "0345", "22001-3"},
    {"303", "1200", "98760-0"},
}};

// instalment() picks the payee's bank with a fixed range of 0 to 2, so a fourth bank would be left
// out there until that range is widened.
constexpr std::array<std::array<const char*, 2>, 3> kBanks{{
    {"101", "Banco Aurora S.A."},
    {"202", "Banco Horizonte S.A."},
    {"303", "Banco Meridiano S.A."},
}};

constexpr std::array<std::array<const char*, 2>, 3> kCurrencies{{
    {"R$", "Real"},
    {"US$", "Dólar americano"},
    {"EUR", "Euro"},
}};

// Applications: code, description, owner (a customer for the contracts, the
// first company as a partner of type "O" for the internal ones), whether it
// is closed, and the modules that may use it in the units (pay, receive,
// accounting, budget, fixed assets).
struct Application {
    // Also used as the contract number when the owner is a customer.
    const char* code;
    const char* name;
    const char* ownerType;
    // Customer codes follow the five-digit numbering of partners(). At least 40 customers are
    // generated, so "00001" to "00003" exist at any target size.
    const char* ownerCode;
    bool closed;
    // Read by position, character 0 to 4, into the five AAPDT_PERMITE columns in the order pay,
    // receive, accounting, budget, fixed assets. A shorter string would be read past its end.
    const char* permits;   // five "S"/"N" flags
};

constexpr std::array<Application, 10> kApplications{{
    {"ADM", "Administração geral", "O", "90001", false, "SNSSN"},
    {"VENDAS", "Vendas e distribuição", "O", "90001", false, "SSSSN"},
    {"PRODUCAO", "Produção industrial", "O", "90001", false, "SNSSS"},
    {"CTR-2023-001", "Contrato de manutenção predial", "C", "00001", true, "SSSNN"},
    {"CTR-2024-002", "Contrato de fornecimento de peças", "C", "00002", false, "SSSNN"},
    {"CTR-2024-003", "Contrato de consultoria", "C", "00003", false, "NSSNN"},
    {"PRJ-EXPANSAO", "Projeto de expansão da fábrica", "O", "90001", false, "SNSSS"},
    {"PRJ-SISTEMAS", "Projeto de sistemas", "O", "90001", false, "SNSSN"},
    {"OBRA-CD", "Obra do centro de distribuição", "O", "90001", false, "SNSSS"},
    {"FROTA", "Frota de veículos", "O", "90001", false, "SNSNS"},
}};

struct Category {
    const char* code;
    const char* name;
    // Refers to a code in kCategoryClasses.
    const char* classCode;
    bool revenue;
};

// The three revenue categories must come first. instalment() does not look at the revenue flag but
// splits the table at index 3: receivables use 0 to 2, payables 3 to 8.
constexpr std::array<Category, 9> kCategories{{
    {"01", "Venda de produtos", "RE", true},
    {"02", "Prestação de serviços", "RE", true},
    {"03", "Receitas financeiras", "RF", true},
    {"10", "Matéria-prima", "CV", false},
    {"11", "Serviços de terceiros", "DO", false},
    {"12", "Fretes e transportes", "DO", false},
    {"13", "Comissões", "DO", false},
    {"14", "Despesas administrativas", "DA", false},
    {"15", "Impostos e taxas", "DT", false},
}};

constexpr std::array<std::array<const char*, 2>, 6> kCategoryClasses{{
    {"RE", "Receitas operacionais"},
    {"RF", "Receitas financeiras"},
    {"CV", "Custos variáveis"},
    {"DO", "Despesas operacionais"},
    {"DA", "Despesas administrativas"},
    {"DT", "Despesas tributárias"},
}};

// Document types with the codes the document-type picker shows: kind ('1'
// generic, '2' registration, '3' settlement, '4' bank entry, '5' ledger
// entry, '6' forecast), sign ('1' positive, '2' negative, '3' none),
// application mode ('1' automatic, '2' manual, '3' both), whether it is
// posted to the ledger and numbered automatically.
struct DocType {
    // document(), settlementCode() and applications() name these codes as literals. The
    // cancellation codes must go on ending in "CAN", and the others must not, since instalment()
    // tells a cancellation from a payment by that ending.
    const char* code;
    const char* name;
    const char* kind;
    const char* sign;
    const char* mode;
    const char* posted;
    const char* autoNumber;
};

// The rows are written once per company, so the 16 types become 48 rows over three companies.
constexpr std::array<DocType, 16> kDocTypes{{
    {"DUP", "Duplicata", "2", "1", "1", "S", "S"},
    {"NFS", "Nota fiscal de serviço", "1", "1", "3", "S", "S"},
    {"FAT", "Fatura", "2", "1", "1", "S", "S"},
    {"NF", "Nota fiscal", "2", "2", "2", "S", "N"},
    {"BOL", "Boleto bancário", "2", "2", "2", "S", "N"},
    {"REC", "Recibo", "1", "2", "3", "N", "N"},
    {"DEP", "Depósito bancário", "4", "1", "1", "S", "S"},
    {"TED", "Transferência eletrônica", "4", "2", "1", "S", "S"},
    {"CHEQUE", "Cheque", "3", "2", "1", "S", "S"},
    {"BORDERO", "Borderô de pagamento", "3", "2", "1", "S", "S"},
    {"CRED-CONTA", "Crédito em conta", "3", "2", "1", "S", "S"},
    {"RET-BANCAR", "Retorno bancário", "3", "1", "1", "S", "S"},
    {"RECPARCAN", "Cancelamento de parcela a receber", "3", "3", "2", "N", "N"},
    {"RECCAN", "Cancelamento de documento a receber", "3", "3", "2", "N", "N"},
    {"PAGPARCAN", "Cancelamento de parcela a pagar", "3", "3", "2", "N", "N"},
    {"PAGCAN", "Cancelamento de documento a pagar", "3", "3", "2", "N", "N"},
}};

// Repetition sets the weight: "A " fills three of nine places, so a third of the payables that are
// not cancelled get it. The codes are two characters wide, padded with a blank.
constexpr std::array<const char*, 9> kPayableStatuses{"A ", "A ", "A ", "B ", "C ", "D ", "P ", "Q ", "  "};

// Code, description and active flag. followUps() picks among all four regardless of the flag, so
// history rows can also carry the inactive status "04".
constexpr std::array<std::array<const char*, 3>, 4> kFollowUpStatuses{{
    {"01", "Contato realizado", "S"},
    {"02", "Promessa de pagamento", "S"},
    {"03", "Sem retorno do cliente", "S"},
    {"04", "Encaminhado a cartório", "N"},
}};

constexpr std::array<const char*, 6> kObservations{
    "Cliente solicitou prorrogação do vencimento",
    "Título enviado para cobrança bancária",
    "Valor conferido com o pedido",
    "Aguardando aprovação da diretoria",
    "Pagamento condicionado à entrega total",
    "Desconto negociado por telefone",
};

constexpr std::array<const char*, 12> kNames{
    "Alvorada", "Bandeirante", "Cachoeira", "Diamante", "Esperança", "Fortaleza",
    "Guanabara", "Horizonte", "Ipê", "Jacarandá", "Litoral", "Mantiqueira",
};
constexpr std::array<const char*, 8> kActivities{
    "Comércio", "Indústria", "Transportes", "Serviços", "Distribuidora", "Agropecuária", "Engenharia", "Metalúrgica",
};

// A CNPJ (14 digits) with its two check digits from a 12-digit stem.
QString cnpjFromStem(const QString& stem)
{
    // The stem must have exactly 12 digits, as the weight tables hold 12 and 13 entries. For
    // "123456780001" the first sum is 222, remainder 2, digit 9; with that 9 appended the second
    // sum is 237, remainder 6, digit 5, giving "12345678000195".
    QString s = stem;
    for (int round = 0; round < 2; ++round) {
        static const int w1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
        static const int w2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
        // The second round runs over 13 digits, the first check digit included, and so needs its
        // own longer table.
        const int* w = round == 0 ? w1 : w2;
        int sum = 0;
        for (int i = 0; i < s.size(); ++i)
            sum += s[i].digitValue() * w[i];
        const int r = sum % 11;
        // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both become 0.
        s += QString::number(r < 2 ? 0 : 11 - r);
    }
    return s;
}

// Appends the two check digits to a nine-digit CPF stem. The weights fall from the length plus one
// down to 2, so the second round starts at 11 and counts the first check digit. "123456789" sums
// to 210, and 2100 % 11 is 10, which becomes 0; the next sum is 255, and 2550 % 11 is 9, giving
// "12345678909".
QString cpfFromStem(const QString& stem)
{
    QString s = stem;
    for (int round = 0; round < 2; ++round) {
        int sum = 0;
        const int top = s.size() + 1;
        for (int i = 0; i < s.size(); ++i)
            sum += s[i].digitValue() * (top - i);
        const int r = (sum * 10) % 11;
        s += QString::number(r == 10 ? 0 : r);
    }
    return s;
}

// ---------------------------------------------------------------- the generator

struct Partner {
    // Type and code together identify a partner. Numbering restarts at 00001 for each generated
    // type, so the code alone is ambiguous.
    QString type;
    QString code;
};

// Holds the state of one generation run: the random source, the reference day, the partner lists
// that the ledgers draw from, the number counters and the running summary. run() is its entry
// point and is meant to be called once on an empty database, since it creates the tables itself.
class Generator {
public:
    // An invalid date falls back to the current day, so a repeatable result needs the date set in
    // the options as well as the seed. A negative instalment target counts as 0, which leaves the
    // ledgers empty but still loads the code tables and partners.
    Generator(Database& db, const Options& o, const QString& folder)
        : m_db(db), m_rnd(o.seed), m_today(o.today.isValid() ? o.today : QDate::currentDate()),
          m_target(std::max<qint64>(o.instalments, 0)), m_seed(o.seed), m_folder(folder)
    {
    }

    Summary run()
    {
        // The order is part of the contract: tables before rows, and partners() before ledgers(),
        // which picks from the lists that partners() fills.
        createSchema(m_db, SchemaPart::BulkLoadTables);
        companies();
        users();
        currencies();
        codeTables();
        partners();
        ledgers();
        // Built after the bulk load, because one index build over filled tables costs less than
        // updating the index at each insert. The passes below already run with the indexes in
        // place.
        createSchema(m_db, SchemaPart::Indexes);
        // The passes get the seed, not m_rnd, and do not see m_sum. They therefore leave this
        // class's draw sequence alone, and rows they add are not in the returned counts.
        const PassContext pass{m_db, m_today, m_target, m_seed, m_folder};
        // The passes of later window families, one line each (see DemoPasses.h).
        summariesPass(pass);
        partnersPass(pass);
        followupPass(pass);
        monthlyPass(pass);
        BrowsersPass(pass);
        positionsPass(pass);
        receiptsPass(pass);   // after the partners' advance accounts and the browsers' EDI records
        overviewsPass(pass);
        listingsPass(pass);
        return m_sum;
    }

private:
    Database& m_db;
    // Declared before m_today and the rest, and initialised in that order. Adding a draw in an
    // early method such as currencies() changes the partners and documents generated later.
    Random m_rnd;
    // Generated dates are offsets from this day, so overdue, open and settled instalments keep the
    // same balance whenever the data is built.
    QDate m_today;
    // Total number of instalments over both ledgers. The number of partners is derived from it
    // too.
    qint64 m_target;
    quint64 m_seed;
    QString m_folder;
    Summary m_sum;
    // Filled in code order by partners() and read by random index in document().
    QList<Partner> m_customers;
    QList<Partner> m_payees;   // every type: payables take suppliers mostly, the others now and then
    QList<Partner> m_suppliers;

    // The column list fixes the meaning of each position in later add() calls on the writer.
    std::unique_ptr<RowWriter> writer(const char* table, const QStringList& columns)
    {
        return std::make_unique<RowWriter>(m_db, QLatin1String(table), columns);
    }

    // -------------------------------------------------- companies, users, parameters

    void companies()
    {
        auto emp = writer("EMPRESA", {"Codigo", "Nome", "NomeAbrev", "MoedaPadrao", "EndCobranca", "EndPagamento",
                                      "UsaSai", "TipoEmpresa", "CodigoEmpresa"});
        auto uni = writer("UNIDADE", {"CodigoEmp", "Codigo", "Nome", "NomeAbrev"});
        for (const Company& c : kCompanies) {
            const QString name = QString::fromUtf8(c.name);
            emp->add({c.code, name, QString::fromUtf8(c.shortName), "R$", "Av. Central, 1000 - Centro - São Paulo - SP",
                      "Rua do Financeiro, 200 - Centro - São Paulo - SP", c.usesSales, "O", c.partnerCode});
            // Empty places in the unit list produce no row, so company 02 gets two units and
            // company 03 one.
            for (const char* u : c.units)
                if (*u)
                    uni->add({c.code, u, name + QStringLiteral(" - ") + QLatin1String(u), QLatin1String(u)});
            ++m_sum.companies;
        }
    }

    void users()
    {
        // Local to this method: the login data comes from the DemoUser constants, and the rest
        // describes the state each user is meant to show.
        struct User {
            DemoUser who;
            const char* name;
            const char* active;
            bool renew;
            QStringList companies;
        };
        // One user per case: full access, restricted menus, a password due for renewal, and an
        // inactive account. pickUser() signs ledger rows with the first three, so the inactive one
        // has no documents.
        const QList<User> list{
            {kAdminUser, "Administrador do sistema", "S", false, {"01", "02", "03"}},
            {kQueryUser, "Usuário de consulta", "S", false, {"01", "02"}},
            {kRenewUser, "Usuário com senha a renovar", "S", true, {"01"}},
            {kInactiveUser, "Usuário inativo", "N", false, {"01"}},
        };
        auto mat = writer("GRLAMATR", {"AMATR_MATRICULA", "AMATR_NOME", "AMATR_ABREVIADA", "AMATR_SENHA",
                                       "AMATR_RENOVA", "AMATR_STS_ATIVA", "AMATR_EMAIL"});
        auto perm = writer("PERMISSAO", {"CodigoEmp", "Matricula", "Prioridade"});
        for (const User& u : list) {
            // The same id serves as registration, short name and, in lower case, the local part of
            // the e-mail address.
            const QString id = QLatin1String(u.who.id);
            // The stored password is the result of HashPassword, not the text. The renewal date is
            // today, except for the user whose password is due, who gets eight zeros in place of a
            // date.
            mat->add({id, QString::fromUtf8(u.name), id, HashPassword(QLatin1String(u.who.password)),
                      u.renew ? QStringLiteral("00000000") : m_today.toString(QStringLiteral("yyyyMMdd")), u.active,
                      id.toLower() + QStringLiteral("@demo.example")});
            // One permission row per company in the user's list, with priority 9 for the
            // administrator and 1 for the others.
            for (const QString& c : u.companies)
                perm->add({c, id, id == QLatin1String(kAdminUser.id) ? "9" : "1"});
            ++m_sum.users;
        }
        // The query user sees a few functions of the query menu only, in both of its companies.
        auto aut = writer("AutorizaMatr", {"CodigoEmp", "Matricula", "Funcao"});
        // The parent codes are listed along with their children: 81 above 813 and 812, and those
        // above 8131 and 8121. The companies repeat the query user's list above. Two companies by
        // five functions make ten rows.
        for (const char* company : {"01", "02"})
            for (const char* function : {"81", "813", "8131", "812", "8121"})
                aut->add({company, kQueryUser.id, function});

        // The folder is the target's absolute one in native notation, so a database moved
        // elsewhere still points to the folder it was generated in.
        writer("PARAMIMP", {"LocalAnexo"})->add({QDir::toNativeSeparators(m_folder)});
        writer("PARAMAMB", {"USUARIO", "AMBTELAS"})->add({kAdminUser.id, "N"});
        writer("PARAMAMBMR", {"USUARIO", "MODULO", "RESAJUSTADA"})->add({kAdminUser.id, ProgramName(), "N"});
        auto note = writer("NOTIFICACOES", {"Matricula", "NOTIFICACAO"});
        note->add({kAdminUser.id, QStringLiteral("Fechamento do mês: conferir os títulos vencidos até o dia 5.")});
        note->add({kAdminUser.id, QStringLiteral("Nova tabela de cotações carregada.")});
    }

    // -------------------------------------------------- currencies and their daily rates

    void currencies()
    {
        auto moed = writer("GRLAMOED", {"AMOED_CODIGO", "AMOED_DESCRICAO"});
        for (const auto& c : kCurrencies)
            moed->add({QLatin1String(c[0]), QString::fromUtf8(c[1])});
        auto cota = writer("GRLACOTA", {"ACOTA_MOEDA_COTA", "ACOTA_DATA_COTA", "ACOTA_VALOR_COTA"});
        // The oldest document is issued 560 days back and the last instalment falls due at most
        // 125 days after today (four terms of 30 days plus 5), so each issue and due date has a
        // rate.
        const QDate first = firstDay();
        const QDate last = m_today.addDays(400);
        double dollar = 4.90, euro = 5.40;
        for (QDate d = first; d <= last; d = d.addDays(1)) {
            // A random walk: each day multiplies the rate by a factor between 0.994 and 1.006, and
            // the floors keep a long fall from reaching unlikely values. The unrounded rate is
            // carried to the next day; only the stored one is cut to four decimals.
            dollar = std::max(3.0, dollar * (1.0 + (m_rnd.unit() - 0.5) * 0.012));
            euro = std::max(3.5, euro * (1.0 + (m_rnd.unit() - 0.5) * 0.012));
            const QString day = d.toString(QStringLiteral("yyyyMMdd"));
            cota->add({"R$", day, 1.0});
            cota->add({"US$", day, std::round(dollar * 10000.0) / 10000.0});
            cota->add({"EUR", day, std::round(euro * 10000.0) / 10000.0});
            // The span counts both ends, 760 + 1 + 400 = 1161 days, so a run adds 3483 rates.
            m_sum.rates += 3;
        }
    }

    // Start of the rates and of the application register. The last application begins 78 days
    // later (9 * 7 + 15), which is 682 days before today and still earlier than the oldest
    // possible document.
    QDate firstDay() const { return m_today.addDays(-760); }

    // -------------------------------------------------- banks, applications, categories, document types

    void codeTables()
    {
        auto banco = writer("BANCO", {"CodigoEmp", "Codigo", "Nome", "Moeda"});
        auto agencia = writer("AGENCIA", {"CodigoEmp", "CodigoBanco", "Codigo", "Nome"});
        auto conta = writer("CONTA", {"CodigoEmp", "CodigoBanco", "CodigoAgencia", "Codigo", "Descricao",
                                      "CONTACONTABIL", "FLUXOCAIXA", "INATIVA", "INTERNA"});
        auto carteira = writer("CARTEIRA", {"CodigoEmp", "CodigoBanco", "Codigo", "Descricao", "DESCONTO", "CAUCAO",
                                            "GARANTIA"});
        auto forma = writer("FORMAPAGAMENTO", {"CodigoEmp", "CodigoBanco", "Codigo", "Descricao"});
        auto docto = writer("DOCUMENTO", {"CodigoEmp", "Codigo", "Nome", "TIPO", "SINAL", "Contabiliza", "Aplicacao",
                                          "SeqAutomatica", "IncideImp", "Compensa", "CalculaSC"});
        // Bank, agency, account and document tables are keyed by company, so the same fixed
        // content is repeated for each. Categories and follow-up statuses further down have no
        // company column and are written once.
        for (const Company& c : kCompanies) {
            for (const auto& b : kBanks) {
                banco->add({c.code, b[0], QString::fromUtf8(b[1]), "R$"});
                // Codes 01 to 03 are the values a receivable instalment draws as its portfolio.
                carteira->add({c.code, b[0], "01", QStringLiteral("Cobrança simples"), "N", "N", "N"});
                carteira->add({c.code, b[0], "02", QStringLiteral("Cobrança descontada"), "S", "N", "N"});
                carteira->add({c.code, b[0], "03", QStringLiteral("Cobrança caucionada"), "N", "S", "S"});
                // Codes 01 to 04 are the values a payable instalment draws. instalment() stores
                // them in the same CodigoCarteira column that holds the portfolio of a receivable.
                forma->add({c.code, b[0], "01", QStringLiteral("Cheque")});
                forma->add({c.code, b[0], "02", QStringLiteral("Borderô de pagamento")});
                forma->add({c.code, b[0], "03", QStringLiteral("Crédito em conta")});
                forma->add({c.code, b[0], "04", QStringLiteral("Boleto bancário")});
            }
            QString lastAgency;
            int accountIndex = 0;
            for (const Account& a : kAccounts) {
                // The first account is the company's own; the third inactive; the last outside the cash flow.
                const int i = accountIndex++;
                const QString agencyKey = QLatin1String(a.bank) + QLatin1String(a.agency);
                // The first two accounts share agency 0001 of bank 101, so four accounts give
                // three agency rows. Without the check that agency would be inserted twice.
                if (agencyKey != lastAgency)
                    agencia->add({c.code, a.bank, a.agency, QStringLiteral("Agência ") + QLatin1String(a.agency)});
                lastAgency = agencyKey;
                conta->add({c.code, a.bank, a.agency, a.account,
                            QStringLiteral("Conta movimento ") + QLatin1String(a.account),
                            QStringLiteral("1.1.1.02.") + QLatin1String(a.bank), i == 3 ? "0" : "1", i == 2 ? "1" : "0",
                            i == 0 ? "1" : "0"});
            }
            // The writer's columns put Contabiliza before Aplicacao, so posted is passed ahead of
            // mode, the reverse of their order in DocType. The last column is "S" for registration
            // types, kind '2'.
            for (const DocType& t : kDocTypes)
                docto->add({c.code, t.code, QString::fromUtf8(t.name), t.kind, t.sign, t.posted, t.mode, t.autoNumber,
                            "N", "N", *t.kind == '2' ? "S" : "N"});
        }
        applications();
        // Active categories ("0") with their classes, as the category picker lists them.
        auto cat = writer("CATEGORIA", {"Codigo", "Nome", "CLASSE", "GRUPO", "PERMADIANT", "DESCRICAO", "Inativa",
                                        "PermTransf"});
        // Expense categories get "D" and permit advances, revenue ones get "R" and do not.
        for (const Category& c : kCategories)
            cat->add({c.code, QString::fromUtf8(c.name), c.classCode, c.revenue ? "R" : "D", c.revenue ? "N" : "S",
                      QString::fromUtf8(c.name), "0", "N"});
        auto classes = writer("CLASSECATEGORIA", {"Codigo", "Nome"});
        for (const auto& k : kCategoryClasses)
            classes->add({k[0], QString::fromUtf8(k[1])});
        auto st = writer("STATUSHCOB", {"CODIGO", "DESCRICAO", "ATIVO"});
        for (const auto& s : kFollowUpStatuses)
            st->add({s[0], QString::fromUtf8(s[1]), s[2]});
    }

    // Applications with their owner, dates ("YYYYMMDD" text) and status, the
    // units of every company that use them, and the receivable contracts of
    // the first company over the contract applications.
    void applications()
    {
        auto aplc = writer("GRLAAPLC", {"AAPLC_CODIGO", "AAPLC_DESCRICAO", "AAPLC_ABREVIADA", "AAPLC_DATA_CAD",
                                        "AAPLC_DATA_INI", "AAPLC_DATA_ATU", "AAPLC_DATA_ENC", "AAPLC_MATR_ENC",
                                        "AAPLC_STATUS", "AAPLC_ENCERRADA", "AAPLC_TIPO_EMPR", "AAPLC_COD_EMPR"});
        auto units = writer("GRLAAPDT", {"AAPDT_EMPRESA", "AAPDT_APLICACAO", "AAPDT_UNIDADE", "AAPDT_CENTRO",
                                         "AAPDT_PERMITE_CPG", "AAPDT_PERMITE_CRB", "AAPDT_PERMITE_CTB",
                                         "AAPDT_PERMITE_ORC", "AAPDT_PERMITE_ATV"});
        auto contracts = writer("INFOCONTR", {"CodigoEmp", "Contrato", "CodigoDocumento", "Aplicacao"});
        const auto day = [](const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")); };
        for (int i = 0; i < int(kApplications.size()); ++i) {
            const Application& a = kApplications[size_t(i)];
            const QString name = QString::fromUtf8(a.name);
            // Registrations are spaced a week apart, and each application starts 15 days after its
            // registration.
            const QDate registered = firstDay().addDays(7 * i);
            aplc->add({a.code, name, name.left(20), day(registered), day(registered.addDays(15)),
                       day(m_today.addDays(-30 - i)), a.closed ? day(m_today.addDays(-60)) : QString(),
                       a.closed ? QString::fromLatin1(kAdminUser.id) : QString(), "A", a.closed ? "S" : "N",
                       a.ownerType, a.ownerCode});
            // One row per company with its first unit, so ten applications give 30 rows. The cost
            // centre joins company and position: the second application in company 01 gets
            // "CC-01-002".
            for (const Company& c : kCompanies) {
                const QString centre = QStringLiteral("CC-") + QLatin1String(c.code) + u'-' + digits(i + 1, 3);
                QVariantList row{c.code, a.code, c.units[0], centre};
                for (int f = 0; f < 5; ++f)
                    row << QString(QLatin1Char(a.permits[f]));
                units->add(row);
            }
            // Customer-owned applications become contracts of the first company, with the
            // application code as contract number and NFS as document type.
            if (*a.ownerType == 'C')
                contracts->add({kCompanies[0].code, a.code, "NFS", a.code});
        }
    }

    // -------------------------------------------------- business partners

    void partners()
    {
        auto w = writer("SUPAEMPR", {"AEMPR_TIPO", "AEMPR_CODIGO", "AEMPR_NOME_ABREV", "AEMPR_RAZAO_SOCIAL",
                                     "AEMPR_CGC", "AEMPR_CPF", "AEMPR_CGC_CPF", "AEMPR_STATUS", "AEMPR_NOME_CONT1",
                                     "AEMPR_FONE_CONT1", "AEMPR_CONTA"});
        // One customer per 60 instalments, held between 40 and 20000. The lower bound keeps the
        // fixed contract owners in existence; the upper one keeps codes at five digits and clear
        // of the companies' own 90001 to 90003.
        const qint64 scale = std::clamp<qint64>(m_target / 60, 40, 20000);
        // A target of 60000 gives 1000 customers, 750 suppliers and 56 partners of each other
        // type. A target of 1200 hits the lower bound and gives 40, 30 and 8.
        const QList<std::pair<QString, qint64>> counts{
            {"C", scale}, {"F", scale * 3 / 4}, {"T", 6 + scale / 20}, {"R", 6 + scale / 20}, {"O", 6 + scale / 20}};
        // The first customers share one CNPJ base: a group of companies.
        const QString groupBase = QStringLiteral("12345678");
        for (const auto& [type, count] : counts) {
            for (qint64 i = 1; i <= count; ++i) {
                const QString code = digits(i, 5);
                const QString name = QString::fromUtf8(kNames[m_rnd.between(0, int(kNames.size()) - 1)]);
                const QString activity = QString::fromUtf8(kActivities[m_rnd.between(0, int(kActivities.size()) - 1)]);
                // The first three customers are forced to be legal entities, because the shared
                // CNPJ base needs a CNPJ. No draw is made for them.
                const bool person = type != u"C" || i > 3 ? m_rnd.chance(0.15) : false;
                // AEMPR_CGC_CPF: 'F' a natural person, blank a legal entity.
                QString cgc = QStringLiteral("000000000000000"), cpf, both = QStringLiteral(" ");
                if (person) {
                    cpf = cpfFromStem(digits(qint64(m_rnd.between(100000000, 999999999)), 9));
                    both = QStringLiteral("F");
                } else {
                    // The group's members differ in the four-digit branch number, 0001 to 0003.
                    // Other customers get a random base and branch 0001.
                    const QString base = type == u"C" && i <= 3 ? groupBase
                                                                : digits(qint64(m_rnd.between(10000000, 99999999)), 8);
                    // The column holds 15 characters: a leading zero and the 14 digits of the
                    // CNPJ.
                    cgc = QStringLiteral("0") + cnpjFromStem(base + digits(i <= 3 ? i : 1, 4));
                }
                const QString shortName = (person ? QStringLiteral("Sr. ") : QString()) + name + QLatin1Char(' ') + code;
                const QString legal = person ? QStringLiteral("José %1 da Silva %2").arg(name, code)
                                             : QStringLiteral("%1 %2 Ltda. %3").arg(activity, name, code);
                w->add({type, code, shortName.left(20), legal, cgc, cpf, both, "A ", QStringLiteral("Contato ") + code,
                        QStringLiteral("(11) 3%1").arg(digits(i, 7)), QStringLiteral("2.1.1.01.") + code});
                const Partner p{type, code};
                if (type == u"C")
                    m_customers << p;
                else
                    m_payees << p;
                // Suppliers stand in both lists, so the share of payables drawn from m_payees can
                // also fall on a supplier.
                if (type == u"F")
                    m_suppliers << p;
                ++m_sum.partners;
            }
        }
        // The companies' own partner rows. They are added after the loop and stay out of m_payees,
        // so no generated payable is addressed to them. The company code becomes the branch number
        // of a common CNPJ base.
        for (const Company& c : kCompanies) {
            w->add({"O", c.partnerCode, QString::fromUtf8(c.shortName), QString::fromUtf8(c.name),
                    QStringLiteral("0") + cnpjFromStem(QStringLiteral("99888777") + digits(QString(c.code).toInt(), 4)),
                    "", " ", "A ", "", "", ""});
            ++m_sum.partners;
        }
    }

    // -------------------------------------------------- the ledgers

    struct Side {
        // Selects the table names, the key layout and the document rules, so that one set of
        // methods serves both ledgers.
        bool payable;
        std::unique_ptr<RowWriter> doc, inst, alloc, obs;
        // A company's documents are numbered through, across units, types and series. Each side
        // has its own map, so receivables and payables count separately.
        QHash<QString, qint64> numbers;   // last document number per company
        // instalments drives the loop in ledgers() and must grow by one for each row that
        // instalment() writes.
        qint64 docs = 0, instalments = 0;
    };

    struct InstrumentState {
        // Last numbers used per company. The two line counters belong to the batch now being
        // filled, and 0 means that none has been opened yet.
        qint64 cheque = 0, bordero = 0, borderoLines = 0, credit = 0, creditLines = 0;
    };

    std::unique_ptr<RowWriter> m_hist, m_cheque, m_bordero, m_credit;
    QHash<QString, InstrumentState> m_instr;

    // The leading columns shared by a ledger's tables. A payable is keyed with its partner in
    // third and fourth place, a receivable without one. document() and instalment() build their
    // value lists in this order, and instrument() relies on the positions.
    static QStringList keyColumns(bool payable, bool withInstalment)
    {
        QStringList k{"CodigoEmp", "CodigoUnidade"};
        if (payable)
            k << "TipoEmpresa" << "CodigoEmpresa";
        k << "CodigoDocumento" << "Serie" << "Numero";
        if (withInstalment)
            k << "Parcela";
        return k;
    }

    // Opens the four writers of one ledger. The columns differ by side: for receivables the
    // partner follows the key as plain data, and payables add the authorisation date and three
    // rural taxes at the end. A column added here needs its value at the same place in document()
    // or instalment().
    void openSide(Side& s)
    {
        const bool p = s.payable;
        QStringList doc = keyColumns(p, false);
        if (!p)
            doc << "TipoEmpresa" << "CodigoEmpresa";
        doc << "Status" << "Emissao" << "Chegada" << "Competencia" << "Moeda" << "ValorTotal" << "DocRef" << "NumRef"
            << "Historico" << "Cadastro" << "MatrCad" << "CodigoMatricula" << "UltAlteracao" << "MatrMov"
            << "UltEfetivacao" << "MatrEfe";
        if (p)
            doc << "Autorizacao";
        QStringList inst = keyColumns(p, true);
        inst << "Emissao" << "Vencimento" << "Programada" << "Recebimento" << "Movimento" << "DoctoRecebimento"
             << "NumeroRecebimento" << "BancoCobranca" << "AgenciaCobranca" << "ContaCobranca" << "CodigoCarteira"
             << "IDBancaria" << "BancoRecebimento" << "AgenciaRecebimento" << "ContaRecebimento" << "Valor"
             << "ValorOutroC" << "ValorOutroD" << "ValorDesconto" << "ValorJuros" << "ValorMulta" << "ValorIRRF"
             << "ValorINSS" << "ValorCSLL" << "ValorCOFINS" << "ValorPIS" << "ValorISS" << "ValorDescontoP"
             << "PercentualDesctP" << "PercentualJurosP" << "ValorMultaP" << "PercentualMultaP" << "ValorPrincipal";
        if (p)
            inst << "ValorRURAL" << "ValorRAT" << "ValorSENAR";
        QStringList alloc = keyColumns(p, true);
        alloc << "CodigoAplicacao" << "CodigoCategoria" << "Valor" << "ValorAcrescimo" << "ValorDesconto" << "Emissao"
              << "Vencimento" << "Recebimento";
        QStringList obs = keyColumns(p, true);
        obs << "Linha" << "OBSERVACAO";
        s.doc = writer(p ? "DOCUMENTOP" : "DOCUMENTOR", doc);
        s.inst = writer(p ? "PARCELAP" : "PARCELAR", inst);
        s.alloc = writer(p ? "APLICACAOP" : "APLICACAOR", alloc);
        s.obs = writer(p ? "OBSERVACAOP" : "OBSERVACAOR", obs);
    }

    const Company& pickCompany()
    {
        // A draw of 0.62 passes the 0.5 of the first company and stops at the second, where the
        // running total is 0.8.
        const double r = m_rnd.unit();
        double acc = 0;
        for (const Company& c : kCompanies) {
            acc += c.share;
            if (r < acc)
                return c;
        }
        // Reached if rounding, or shares that add up to less than 1, leave the total at or below
        // the draw.
        return kCompanies.back();
    }

    // Counts the units up to the first empty place and draws among them: for company 02 that is
    // two, hence index 0 or 1.
    QString pickUnit(const Company& c)
    {
        int n = 0;
        while (n < int(c.units.size()) && *c.units[n])
            ++n;
        return QLatin1String(c.units[m_rnd.between(0, n - 1)]);
    }

    // The second chance applies to what the first leaves: 60 % administrator, 28 % query user and
    // 12 % renewal user.
    const char* pickUser() { return m_rnd.chance(0.6) ? kAdminUser.id : m_rnd.chance(0.7) ? kQueryUser.id : kRenewUser.id; }

    QDate minDate(const QDate& a, const QDate& b) { return a < b ? a : b; }

    void ledgers()
    {
        Side rec{false, {}, {}, {}, {}, {}, 0, 0};
        Side pay{true, {}, {}, {}, {}, {}, 0, 0};
        openSide(rec);
        openSide(pay);
        // Created before the document loop, because instalment() and followUps() write to these
        // tables while the documents are being generated.
        m_hist = writer("HistoricoR", {"CodigoEmp", "CodigoUnidade", "CodigoDocumento", "Serie", "Numero", "REGISTRO",
                                       "HORA", "CONTATO", "ASSUNTO", "HISTORICO", "MATRICULA", "CONCLUIDO", "STATUS"});
        m_cheque = writer("CHEQUE", {"CodigoEmp", "CodigoBanco", "CodigoAgencia", "CodigoConta", "CHEQUE", "linha",
                                     "CodigoUnidade", "TipoEmpresa", "CodigoEmpresa", "CodigoDocumento", "Serie", "Numero",
                                     "Parcela", "PORTADOR", "Vencimento", "ValorCheque", "Impressao", "MatrImp",
                                     "Efetivacao", "MatrEfe"});
        m_bordero = writer("BORDERO", {"CodigoEmp", "Bordero", "linha", "CodigoUnidade", "TipoEmpresa", "CodigoEmpresa",
                                       "CodigoDocumento", "Serie", "Numero", "Parcela", "CodigoBanco", "CodigoAgencia",
                                       "CodigoConta", "ValorBordero", "Impressao", "MatrImp", "Efetivacao", "MatrEfe"});
        m_credit = writer("CREDITOCONTA", {"CodigoEmp", "NumeroSeq", "linha", "CodigoUnidade", "TipoEmpresa",
                                           "CodigoEmpresa", "CodigoDocumento", "Serie", "Numero", "Parcela", "CodigoBanco",
                                           "CodigoAgencia", "CodigoConta", "ValorCreditado", "Impressao", "MatrImp",
                                           "Efetivacao", "MatrEfe"});
        // Integer division rounds the receivable part down and the payables take the rest, so both
        // add up to the target: 1000 gives 550 and 450.
        const qint64 receivables = m_target * 55 / 100;
        // Receivable and payable documents alternate, so that both sides grow together.
        while (rec.instalments < receivables || pay.instalments < m_target - receivables) {
            // The cap on the last document makes the total hit the target exactly. The count
            // passed is at least 1, so each turn makes progress and the loop ends; a target of 0
            // skips it.
            if (rec.instalments < receivables)
                document(rec, std::min<qint64>(m_rnd.between(1, 4), receivables - rec.instalments));
            if (pay.instalments < m_target - receivables)
                document(pay, std::min<qint64>(m_rnd.between(1, 4), m_target - receivables - pay.instalments));
        }
        m_sum.receivableDocuments = rec.docs;
        m_sum.receivableInstalments = rec.instalments;
        m_sum.payableDocuments = pay.docs;
        m_sum.payableInstalments = pay.instalments;
    }

    struct Inst {
        // A null settled date means that the instalment is open. A cancellation also sets it, with
        // settledBy telling the two apart.
        QDate due, planned, settled;
        QString settledBy, settledNumber;
        double value = 0, otherC = 0, otherD = 0, discount = 0, interest = 0, fine = 0;
        // The first six are stored for both ledgers, the last three for payables. Places are
        // assigned by number in document() and written in this order.
        std::array<double, 9> taxes{};   // IRRF INSS CSLL COFINS PIS ISS RURAL RAT SENAR
        double plannedDiscount = 0, plannedDiscountPct = 0, plannedInterestPct = 0, plannedFine = 0, plannedFinePct = 0;
        // account and paidFrom are indexes into kAccounts. portfolio holds a payment form instead
        // when the instalment is payable.
        int account = 0, portfolio = 1, paidFrom = 0;
    };

    // Draws one document with count instalments. The instalments are worked out in memory first,
    // because the document row carries their total and the latest settlement date, and are written
    // after it.
    void document(Side& s, qint64 count)
    {
        const bool p = s.payable;
        const Company& company = pickCompany();
        const QString emp = QLatin1String(company.code);
        const QString unit = pickUnit(company);
        // Four in five payables go straight to a supplier; the rest are drawn from the whole payee
        // list.
        const Partner partner = p ? (m_rnd.chance(0.8) ? m_suppliers[m_rnd.between(0, int(m_suppliers.size()) - 1)]
                                                       : m_payees[m_rnd.between(0, int(m_payees.size()) - 1)])
                                  : m_customers[m_rnd.between(0, int(m_customers.size()) - 1)];
        // Each later chance applies to the remainder. Payables come out as 50 % NF, 30 % BOL, 10 %
        // NFS and 10 % REC, receivables as 70 % DUP, 15 % NFS and 15 % FAT.
        const char* docType = p ? (m_rnd.chance(0.5) ? "NF" : m_rnd.chance(0.6) ? "BOL" : m_rnd.chance(0.5) ? "NFS" : "REC")
                                : (m_rnd.chance(0.7) ? "DUP" : m_rnd.chance(0.5) ? "NFS" : "FAT");
        const QString serie = m_rnd.chance(0.6) ? QStringLiteral("1") : m_rnd.chance(0.5) ? QStringLiteral("A") : QString();
        const QString number = digits(++s.numbers[emp], 8);
        // Issue dates run from 560 days ago to today, so no document lies in the future.
        const QDate issue = m_today.addDays(-m_rnd.between(0, 560));
        const QString currency = m_rnd.chance(0.86) ? QStringLiteral("R$") : m_rnd.chance(0.65) ? QStringLiteral("US$")
                                                                                                : QStringLiteral("EUR");
        // Cancelled documents: receivables "C ", payables transferred "T "; half of them
        // have their open instalments settled by the cancellation of the whole document.
        const bool cancelled = m_rnd.chance(0.03);
        const bool settleByCancellation = cancelled && m_rnd.chance(0.5);
        // Drawn for every document, cancelled or not, so the number of draws here does not depend
        // on the outcome. The date is capped at today.
        const QDate cancelDate = minDate(issue.addDays(m_rnd.between(1, 30)), m_today);
        const QString status = cancelled ? (p ? QStringLiteral("T ") : QStringLiteral("C "))
                               : p       ? QLatin1String(kPayableStatuses[m_rnd.between(0, int(kPayableStatuses.size()) - 1)])
                               : m_rnd.chance(0.8) ? QStringLiteral("A ") : QString();
        // Service invoices always carry withholdings, other types in one case out of ten. INSS is
        // drawn on top of that, for a fifth of the taxed documents.
        const bool withTaxes = QLatin1String(docType) == QLatin1String("NFS") || m_rnd.chance(0.1);
        const bool rural = p && m_rnd.chance(0.03);
        const bool inss = withTaxes && m_rnd.chance(0.2);

        const int term = m_rnd.chance(0.5) ? 30 : m_rnd.chance(0.5) ? 28 : 15;
        QList<Inst> list;
        QDate lastSettled;
        double total = 0;
        for (qint64 k = 1; k <= count; ++k) {
            Inst in;
            // Terms add up from the issue date: with a term of 30 the third instalment falls due
            // 90 to 95 days after issue.
            in.due = issue.addDays(term * k + m_rnd.between(0, 5));
            in.planned = m_rnd.chance(0.3) ? in.due.addDays(m_rnd.between(1, 5)) : in.due;
            in.value = cents(m_rnd.chance(0.1) ? m_rnd.amount(5000, 80000) : m_rnd.amount(80, 6000));
            if (m_rnd.chance(0.08))
                in.otherC = m_rnd.amount(5, 150);
            if (m_rnd.chance(0.08))
                in.otherD = m_rnd.amount(5, 120);
            if (withTaxes) {
                // The places follow the list at Inst::taxes, not the order of these lines. ISS,
                // place 5, is set for receivables only, and INSS, place 1, depends on its own
                // draw.
                in.taxes[0] = cents(in.value * 0.015);
                in.taxes[2] = cents(in.value * 0.01);
                in.taxes[3] = cents(in.value * 0.03);
                in.taxes[4] = cents(in.value * 0.0065);
                in.taxes[5] = p ? 0 : cents(in.value * 0.02);
                in.taxes[1] = inss ? cents(in.value * 0.11) : 0;
            }
            if (rural) {
                in.taxes[6] = cents(in.value * 0.012);
                in.taxes[7] = cents(in.value * 0.001);
                in.taxes[8] = cents(in.value * 0.002);
            }
            // The base for fine, interest and discount: the value with its additions and
            // deductions, less the withheld taxes. A payable of 1000.00 with the standard
            // withholdings and no INSS loses 61.50 and leaves 938.50.
            double openNet = in.value + in.otherC - in.otherD;
            for (int t = 0; t < (p ? 9 : 6); ++t)
                openNet -= in.taxes[t];
            if (m_rnd.chance(0.7))
                in.plannedInterestPct = 0.033;
            // A fine is planned as a percentage or as a fixed amount, not both, and so is the
            // discount below. The formulas further down add the two parts and rely on one of them
            // being zero.
            if (m_rnd.chance(0.6))
                in.plannedFinePct = 2.0;
            else if (m_rnd.chance(0.1))
                in.plannedFine = m_rnd.amount(10, 50);
            if (m_rnd.chance(0.1))
                in.plannedDiscountPct = m_rnd.between(1, 3);
            else if (m_rnd.chance(0.05))
                in.plannedDiscount = m_rnd.amount(5, 40);
            in.account = m_rnd.between(0, int(kAccounts.size()) - 1);
            in.paidFrom = m_rnd.between(0, int(kAccounts.size()) - 1);
            in.portfolio = p ? m_rnd.between(1, 4) : m_rnd.between(1, 3);

            // This comes before the payment branch, so a cancelled instalment gets neither fine,
            // interest nor discount, and no settlement number.
            if (m_rnd.chance(0.03)) {
                // The instalment alone cancelled.
                in.settled = minDate(issue.addDays(m_rnd.between(1, 60)), m_today);
                in.settledBy = p ? QStringLiteral("PAGPARCAN") : QStringLiteral("RECPARCAN");
            } else {
                const bool overdue = in.due < m_today;
                // Three quarters of the past-due instalments are paid, and a few of those not yet
                // due are paid early. The rest stay open.
                if ((overdue && m_rnd.chance(0.75)) || (!overdue && m_rnd.chance(0.06))) {
                    // The cap at today keeps payments out of the future. It also means that an
                    // instalment not yet due cannot come out as late.
                    in.settled = minDate(in.due.addDays(m_rnd.between(-10, 25)), m_today);
                    if (in.settled < issue)
                        in.settled = issue;
                    const qint64 late = in.due.daysTo(in.settled);
                    // For a base of 1000.00 paid 10 days late, a 2 % fine gives 20.00 and 0.033 %
                    // per day gives 3.30. The fine is charged once, the interest per day. Payment
                    // on the due date changes nothing.
                    if (late > 0) {
                        in.fine = cents(in.plannedFine + openNet * in.plannedFinePct / 100.0);
                        in.interest = cents(openNet * in.plannedInterestPct / 100.0 * double(late));
                    } else if (late < 0 && (in.plannedDiscount > 0 || in.plannedDiscountPct > 0)) {
                        in.discount = cents(in.plannedDiscount + openNet * in.plannedDiscountPct / 100.0);
                    }
                    in.settledBy = settlementCode(p);
                    // Receivables keep this number. For payables instalment() replaces it with the
                    // cheque or batch number, except for transfers.
                    in.settledNumber = digits(m_rnd.between(1, 999999), 6);
                }
            }
            // Instalments already paid or cancelled on their own keep their settlement; the
            // cancellation of the document closes those still open.
            if (settleByCancellation && in.settled.isNull()) {
                in.settled = std::max(cancelDate, issue);
                in.settledBy = p ? QStringLiteral("PAGCAN") : QStringLiteral("RECCAN");
            }
            // Cancellations count here as well, so the document's last settlement date may be that
            // of a cancellation.
            if (!in.settled.isNull() && (lastSettled.isNull() || in.settled > lastSettled))
                lastSettled = in.settled;
            total += in.value;
            list << in;
        }

        const QString registeredBy = QLatin1String(pickUser());
        const QString changedBy = QLatin1String(pickUser());
        // The partner goes in at one of two places, inside the key for payables and after it for
        // receivables, as openSide() lays out the columns.
        QVariantList d{emp, unit};
        if (p)
            d << partner.type << partner.code;
        d << QLatin1String(docType) << serie << number;
        if (!p)
            d << partner.type << partner.code;
        // The accounting period is stored as the first day of the month of issue: an issue on 17
        // May gives 1 May.
        d << status << issue << issue.addDays(m_rnd.between(0, 5)) << QDate(issue.year(), issue.month(), 1) << currency
          << cents(total) << (m_rnd.chance(0.5) ? QStringLiteral("PED") : QStringLiteral("NF"))
          << digits(m_rnd.between(1, 99999), 6)
          << (p ? QStringLiteral("Compra conforme pedido %1").arg(number) : QStringLiteral("Venda conforme pedido %1").arg(number))
          << issue << registeredBy << (p && m_rnd.chance(0.7) ? QVariant(kAdminUser.id) : QVariant(""))
          << issue.addDays(m_rnd.between(0, 3)) << changedBy
          << (lastSettled.isNull() ? QVariant() : QVariant(lastSettled))
          << (lastSettled.isNull() ? QString() : QString(QLatin1String(pickUser())));
        if (p)
            d << (m_rnd.chance(0.7) ? QVariant(minDate(issue.addDays(m_rnd.between(1, 10)), m_today)) : QVariant());
        // The document row goes in ahead of its instalments, which refer to it by the same key.
        s.doc->add(d);
        ++s.docs;

        // Three in ten receivable documents are marked for follow-up, but entries appear only if
        // an open, overdue instalment turns up. The flag is cleared after the first one, so a
        // document gets a single series of entries.
        bool followUp = !p && m_rnd.chance(0.3);
        for (qint64 k = 0; k < list.size(); ++k) {
            const Inst& in = list[k];
            const QString parcela = digits(k + 1, 2);
            instalment(s, emp, unit, partner, QLatin1String(docType), serie, number, parcela, issue, in);
            if (followUp && in.settled.isNull() && in.due < m_today) {
                followUps(emp, unit, QLatin1String(docType), serie, number, in.due);
                followUp = false;
            }
        }
    }

    // Draws how a payment was made. Receivables come out as 60 % DEP and 20 % each of RET-BANCAR
    // and TED; payables as 30 % CHEQUE, 25 % BORDERO, 20 % CRED-CONTA and 25 % TED.
    QString settlementCode(bool payable)
    {
        if (!payable)
            return m_rnd.chance(0.6) ? QStringLiteral("DEP") : m_rnd.chance(0.5) ? QStringLiteral("RET-BANCAR")
                                                                              : QStringLiteral("TED");
        const double r = m_rnd.unit();
        return r < 0.3 ? QStringLiteral("CHEQUE") : r < 0.55 ? QStringLiteral("BORDERO") : r < 0.75 ? QStringLiteral("CRED-CONTA")
                                                                                                   : QStringLiteral("TED");
    }

    // Writes one instalment with its allocation and observation lines and, for payables, the
    // instrument it is paid with. The key built first is the start of each of these rows, so they
    // stay joined to the instalment.
    void instalment(Side& s, const QString& emp, const QString& unit, const Partner& partner, const QString& docType,
                    const QString& serie, const QString& number, const QString& parcela, const QDate& issue, const Inst& in)
    {
        const bool p = s.payable;
        QVariantList key{emp, unit};
        if (p)
            key << partner.type << partner.code;
        key << docType << serie << number << parcela;

        const Account& coll = kAccounts[in.account];
        const Account& paid = kAccounts[in.paidFrom];
        const bool settled = !in.settled.isNull();
        // Separates a cancellation from a payment, since both have a settlement date. No
        // instrument is issued and no paying account is stored for a cancellation.
        const bool byCancellation = in.settledBy.endsWith(QLatin1String("CAN"));
        QString settledNumber = in.settledNumber;
        // Has to run before the row is built, because it decides the settlement number stored in
        // it.
        if (p && settled && !byCancellation)
            settledNumber = instrument(emp, key, in, paid);
        else if (p && !settled && m_rnd.chance(0.05))
            pendingBatch(emp, key, in, paid);

        QVariantList v = key;
        v << issue << in.due << in.planned << (settled ? QVariant(in.settled) : QVariant())
          << (settled ? QVariant(in.settled) : QVariant()) << in.settledBy << settledNumber;
        // Drawn at random, as it belongs to the payee; a receivable stores one of the company's
        // own accounts in these columns.
        if (p)   // the payee's bank, to be credited
            v << kBanks[m_rnd.between(0, 2)][0] << digits(m_rnd.between(1, 9999), 4) << digits(m_rnd.between(1, 99999), 6);
        else
            v << coll.bank << coll.agency << coll.account;
        // The bank's identifier exists for receivables only: document 00000012, instalment 01
        // gives "NN0000001201".
        v << digits(in.portfolio, 2) << (p ? QString() : QStringLiteral("NN") + number + parcela);
        // Settled: the account paid through; an open payable: the one it is to be paid through.
        if ((settled && !byCancellation) || (p && !settled))
            v << paid.bank << paid.agency << paid.account;
        else
            v << QString() << QString() << QString();
        v << in.value << in.otherC << in.otherD << in.discount << in.interest << in.fine;
        for (int t = 0; t < 6; ++t)
            v << in.taxes[t];
        v << in.plannedDiscount << in.plannedDiscountPct << in.plannedInterestPct << in.plannedFine << in.plannedFinePct
          << in.value;
        if (p)
            v << in.taxes[6] << in.taxes[7] << in.taxes[8];
        s.inst->add(v);
        ++s.instalments;

        // Allocation: one line, or the value split over two applications and categories.
        const int firstCategory = p ? 3 : 0;
        const int categories = p ? int(kCategories.size()) - 3 : 3;
        const int a1 = m_rnd.between(0, int(kApplications.size()) - 1);
        const int c1 = firstCategory + m_rnd.between(0, categories - 1);
        const QVariant received = settled ? QVariant(in.settled) : QVariant();
        // share is the line's part of the instalment, used to spread the additions and deductions
        // in proportion to the value.
        auto line = [&](int app, int cat, double value, double share) {
            QVariantList a = key;
            a << QLatin1String(kApplications[size_t(app)].code) << QLatin1String(kCategories[cat].code) << value
              << cents(in.otherC * share) << cents(in.otherD * share) << issue << in.due << received;
            s.alloc->add(a);
            ++m_sum.allocationLines;
        };
        if (m_rnd.chance(0.12)) {
            // The offset runs from 1 to 9 over ten applications, so the second is different from
            // the first: with a1 at 8 and a draw of 3 the sum 12 wraps to 2.
            const int a2 = (a1 + 1 + m_rnd.between(0, int(kApplications.size()) - 2)) % int(kApplications.size());
            // The first line takes 30 to 70 % of the value and the second the remainder by
            // subtraction, so the two add up to the instalment to the cent. Rounding both parts
            // separately could miss it.
            const double first = cents(in.value * (0.3 + 0.4 * m_rnd.unit()));
            const double share = in.value > 0 ? first / in.value : 0;
            line(a1, c1, first, share);
            line(a2, firstCategory + m_rnd.between(0, categories - 1), cents(in.value - first), 1.0 - share);
        } else {
            line(a1, c1, in.value, 1.0);
        }

        if (m_rnd.chance(0.1)) {
            const int lines = m_rnd.between(1, 2);
            for (int l = 1; l <= lines; ++l) {
                QVariantList o = key;
                // The line number completes the key and restarts at 1 for each instalment.
                o << l << QString::fromUtf8(kObservations[m_rnd.between(0, int(kObservations.size()) - 1)]);
                s.obs->add(o);
                ++m_sum.observations;
            }
        }
    }

    // The payment instrument of a paid payable; gives the instrument number.
    QString instrument(const QString& emp, const QVariantList& key, const Inst& in, const Account& paid)
    {
        // Creates a state with all counters at 0 on the first use for a company, so numbering
        // starts at 1 per company.
        InstrumentState& st = m_instr[emp];
        // These two draws are made even for a transfer, which uses neither. Moving them into the
        // branches would change the sequence.
        const QDate printed = in.settled.addDays(-m_rnd.between(0, 2));
        const QString user = QLatin1String(pickUser());
        // The company is dropped because each instrument table puts its own number between company
        // and unit.
        const QVariantList partKey = key.mid(1);   // unit, partner, document, series, number, instalment
        const double net = cents(in.value + in.fine + in.interest + in.otherC - in.discount - in.otherD);
        QString n;
        if (in.settledBy == u"CHEQUE") {
            n = digits(++st.cheque, 6);
            QVariantList r{emp, paid.bank, paid.agency, paid.account, n, 1};
            // key[3] is the partner code, which holds for the payable key with its partner in
            // third and fourth place.
            r << partKey << QStringLiteral("Portador ") + key[3].toString() << in.due << net << printed << user
              << in.settled << user;
            m_cheque->add(r);
        } else if (in.settledBy == u"BORDERO") {
            if (st.borderoLines == 0 || st.borderoLines >= 5) {
                ++st.bordero;
                st.borderoLines = 0;
            }
            n = digits(st.bordero, 6);
            QVariantList r{emp, n, ++st.borderoLines};
            r << partKey << paid.bank << paid.agency << paid.account << net << printed << user << in.settled << user;
            m_bordero->add(r);
        } else if (in.settledBy == u"CRED-CONTA") {
            // The same scheme as the payment batches, with up to four lines.
            if (st.creditLines == 0 || st.creditLines >= 4) {
                ++st.credit;
                st.creditLines = 0;
            }
            n = digits(st.credit, 6);
            QVariantList r{emp, n, ++st.creditLines};
            r << partKey << paid.bank << paid.agency << paid.account << net << printed << user << in.settled << user;
            m_credit->add(r);
        } else {
            // A transfer has no instrument row: it keeps the number drawn in document() and is not
            // counted.
            return in.settledNumber;
        }
        ++m_sum.instruments;
        return n;
    }

    // An open payable already in a printed payment batch that is not yet paid.
    void pendingBatch(const QString& emp, const QVariantList& key, const Inst& in, const Account& paid)
    {
        InstrumentState& st = m_instr[emp];
        // Opens a batch of its own, even if the current one has room, so that paid and unpaid
        // lines do not mix under one number.
        ++st.bordero;
        st.borderoLines = 0;
        QVariantList r{emp, digits(st.bordero, 6), ++st.borderoLines};
        // The print date counts back from today or the due date, whichever is earlier, so it is
        // not in the future. The null settlement date and the empty user mark the batch as not yet
        // paid.
        r << key.mid(1) << paid.bank << paid.agency << paid.account << in.value
          << minDate(m_today, in.due).addDays(-m_rnd.between(0, 5)) << QLatin1String(kAdminUser.id) << QVariant()
          << QString();
        m_bordero->add(r);
        // At 5 the counter looks full to instrument(), whose next line then starts a new batch.
        st.borderoLines = 5;   // the batch is closed
        ++m_sum.instruments;
    }

    // One to three follow-up entries of an overdue receivable document, on distinct days.
    void followUps(const QString& emp, const QString& unit, const QString& docType, const QString& serie,
                   const QString& number, const QDate& due)
    {
        const int n = m_rnd.between(1, 3);
        QDate day = due;
        // The caller passes a due date before today, so at least one entry is written. Each step
        // moves on by a day or more and is capped at today, where the loop stops, so a recent due
        // date may yield fewer than n entries.
        for (int i = 0; i < n && day < m_today; ++i) {
            day = minDate(day.addDays(m_rnd.between(1, 10)), m_today);
            const auto& st = kFollowUpStatuses[m_rnd.between(0, int(kFollowUpStatuses.size()) - 1)];
            // The time is four digits, hour 08 to 17 and minutes in steps of ten, such as "0930".
            // Entries ahead of the nth are marked as concluded.
            m_hist->add({emp, unit, docType, serie, number, day,
                         digits(m_rnd.between(8, 17), 2) + digits(m_rnd.between(0, 5) * 10, 2),
                         QStringLiteral("Financeiro do cliente"), QStringLiteral("Cobrança do título %1").arg(number),
                         QString::fromUtf8(st[1]) + QStringLiteral(": contato por telefone."), QLatin1String(pickUser()),
                         i + 1 < n ? "S" : "N", st[0]});
            ++m_sum.followUps;
        }
    }
};

// Takes the rollback journal along with the database. SQLite finds a journal by its name, so one
// left from an earlier run could be applied to a new file of the same name. Files that do not
// exist are passed over.
void removeFile(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

} // namespace

// Creates the database at path or throws, without leaving a half-filled file there. The folder
// must exist; a file already at path is replaced at the end, after the new one is complete.
Summary generate(const QString& path, const Options& options)
{
    const QFileInfo target(path);
    if (!target.absoluteDir().exists())
        throw std::runtime_error(QStringLiteral("Pasta inexistente: %1").arg(target.absolutePath()).toStdString());
    // In the same folder as the target, so the final rename stays within one file system. Across
    // file systems it would fail.
    const QString tmp = target.absoluteFilePath() + QStringLiteral(".tmp");
    removeFile(tmp);
    Summary summary;
    try {
        // The connection lives inside the try block, so it is gone before either the rename or the
        // clean-up in the handler. Windows refuses to move or delete a file that is still open.
        std::unique_ptr<Database> db = Database::open(QStringLiteral("Driver=SQLite3;Database=") + tmp, OpenMode::Create);
        // A file under construction needs no crash safety: a failure removes it.
        db->execute(QStringLiteral("PRAGMA journal_mode = MEMORY"));
        // Set ahead of the transaction, because SQLite does not change the synchronous level or
        // the journal mode while one is active.
        db->execute(QStringLiteral("PRAGMA synchronous = OFF"));
        // A negative size is in KiB, so this allows 256 MiB of page cache.
        db->execute(QStringLiteral("PRAGMA cache_size = -262144"));
        // One transaction around the whole load: without it SQLite would commit after each insert,
        // which is far slower.
        inTransaction(*db, [&] {
            Generator g(*db, options, target.absolutePath());
            summary = g.run();
        });
        // Run after the rows and indexes are in place, as it records the statistics that SQLite's
        // query planner uses to choose among the indexes.
        db->execute(QStringLiteral("ANALYZE"));
    } catch (...) {
        // Clears the temporary files and passes the original exception on unchanged.
        removeFile(tmp);
        throw;
    }
    std::error_code ec;
    // Replaces an existing file at path. The error code overload is used so that a failure can be
    // reported with the target path, after the temporary file is removed.
    std::filesystem::rename(std::filesystem::path(tmp.toStdString()), std::filesystem::path(path.toStdString()), ec);
    if (ec) {
        removeFile(tmp);
        throw std::runtime_error(QStringLiteral("Não foi possível gravar %1: %2")
                                     .arg(path, QString::fromStdString(ec.message()))
                                     .toStdString());
    }
    return summary;
}

} // namespace fin::demo
