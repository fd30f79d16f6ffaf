/*
 * Turns the codes of the registration tables into descriptions, defaults and yes/no answers. A
 * public routine picks an entry of a static table of lookups and passes it with its keys to
 * firstRow, which builds the SELECT, runs it on the session's database and gives back the first
 * row or no value. The helpers describe and exists reduce that row to a trimmed text or a flag;
 * routines that need several columns or a special result call firstRow themselves.
 * DescriptionCache wraps the description routines and keeps their texts in memory. The routines
 * keep no state of their own between calls, but depend on a session with an open database.
 */
#include "services/ModTabelas.h"

#include "db/Schema.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"

#include <map>

namespace fin {

namespace {

// One lookup of the registration tables: where it reads, by which keys (in
// the order of the routine's arguments), and the context of its error box.
struct Lookup {
    // Empty in the GeneralTable entry, where GetGeneralTableName fills it in on a copy before use.
    QString table;
    // Paired by position with the keys passed to firstRow, so a change of order here needs the
    // same change in the calling routine; otherwise a value is compared with the wrong column.
    QStringList keyColumns;
    // A trailing blank is significant: it asks for the keys to be added. An empty text gives the
    // error box an empty context.
    QString error;
    // Starts with " AND " because it follows the key comparisons, so it needs at least one key
    // column. It may hold a placeholder, whose value then comes through extraBinds.
    QString condition = {};   // fixed text appended to the WHERE clause
    // Decides which row counts as the first when the keys match several. The "1" of PaymentTerm
    // means the first selected column, so those rows sort by the description itself.
    QString orderBy = {};
};

// Names a use, not a table: Bank, BankAgency and BankExists read the same table by the same keys
// and differ in their error text. A new enumerator also needs an entry in the map of lookup().
enum class L {
    Application, Category, CategoryClass, DocumentType, GeneralTable, PaymentTerm, Portfolio, PaymentForm,
    Company, User, History, LedgerAccount, Unit, CostCentre, Bank, BankAnyCompany, AccountInfo, Chart,
    AccountMask, InactiveStatus, Partner, PartnerByRoot, DefaultUnit, DefaultAccount, AgencyAccount,
    BankAgency, BankExists, AgencyExists, AccountExists, DiscountPortfolio, AccountInactive, UnitExists,
    UserActive
};

// The map is built on the first call and lives until the program ends, so the returned reference
// stays valid. A caller that must alter an entry works on a copy.
const Lookup& lookup(L which)
{
    // The four-part account key shared by the entries on Conta. It stands before the map because
    // the map's initialiser copies it.
    static const QStringList acc{"CodigoEmp", "CodigoBanco", "CodigoAgencia", "Codigo"};
    // Entries are filled by position: table, key columns, error, condition, order. One that needs
    // an order but no condition must therefore hold the place with {}, as Category does.
    static const std::map<L, Lookup> table{
        {L::Application, {"GRLAAPLC", {"AAPLC_CODIGO"}, "Erro na obtenção da aplicação: ", {}, "AAPLC_CODIGO"}},
        {L::Category, {"Categoria", {"Codigo"}, "Erro na obtenção da Categoria: ", {}, "Codigo"}},
        {L::CategoryClass, {"ClasseCategoria", {"Codigo"}, "Erro na obtenção do Grupo de Categorias: "}},
        {L::DocumentType, {"Documento", {"CodigoEmp", "Codigo"}, "Erro na obtenção da Empresa/Documento: "}},
        {L::GeneralTable, {{}, {}, "Erro na obtenção de informação na tabela geral: "}},
        {L::PaymentTerm, {"GRLACPAG", {"ACPAG_EMPRESA", "ACPAG_UNIDADE", "ACPAG_PRAZO_PAG"}, {}, {}, "1"}},
        {L::Portfolio, {"Carteira", {"CodigoEmp", "CodigoBanco", "Codigo"},
                        "Erro na obtenção da Empresa/Banco/Carteira de Cobrança: "}},
        {L::PaymentForm, {"FormaPagamento", {"CodigoEmp", "CodigoBanco", "Codigo"},
                          "Erro na obtenção da Empresa/Banco/Forma de Pagamento: "}},
        {L::Company, {"Empresa", {"Codigo"}, "Erro na obtenção da Empresa: "}},
        {L::User, {"GRLAMATR", {"AMATR_MATRICULA"}, "Erro na obtenção da matrícula do usuário: "}},
        {L::History, {"Historico", {"CodigoEmp", "Codigo"}, {}}},
        {L::LedgerAccount, {"PlanoDetalhe", {"CodigoEmp", "CodigoPlano", "CodigoConta"},
                            "Erro na obtenção da Empresa/Plano/Conta Contábil: "}},
        {L::Unit, {"Unidade", {"CodigoEmp", "Codigo"}, "Erro na obtenção da Empresa/Unidade: "}},
        {L::CostCentre, {"CENTRODECUSTO", {"CodigoEmp", "CodigoUnidade", "CodigoCENTRO"},
                         "Erro na obtenção do Centro Contábil: "}},
        {L::Bank, {"Banco", {"CodigoEmp", "Codigo"}, "Erro na obtenção do Banco: "}},
        {L::BankAnyCompany, {"Banco", {"Codigo"}, "Erro na obtenção do Banco: "}},
        {L::AccountInfo, {"Conta", acc, "Erro na obtenção da Empresa/Banco/Agência/Conta Bancária: "}},
        {L::Chart, {"PARAMContaBIL", {"CodigoEmp"}, "Erro na obtenção do Plano de Contas padrão"}},
        {L::AccountMask, {"PARAMContaBIL", {"CodigoEmp"}, "Erro na obtenção da Mascara para Contas Contabeis"}},
        {L::InactiveStatus, {"GRLASTEM", {"ASTEM_CODIGO"}, "Erro verificando o status da Empresa"}},
        {L::Partner, {"SUPAEMPR", {"AEMPR_TIPO", "AEMPR_CODIGO"}, {}}},
        {L::PartnerByRoot, {"SUPAEMPR", {"AEMPR_TIPO"}, {}, " AND AEMPR_CGC LIKE ? ", "AEMPR_CODIGO"}},
        {L::DefaultUnit, {"Unidade", {"CodigoEmp"}, "Erro obtendo a unidade padrão da Empresa", {}, "Codigo"}},
        {L::DefaultAccount, {"ContaPadrao", {"CodigoEmp", "Tipo"}, "Erro obtendo a Conta Bancária padrão da Empresa"}},
        {L::AgencyAccount, {"Agencia", {"CodigoEmp", "CodigoBanco", "Codigo"},
                            "Erro obtendo a Conta padrão do Banco/Agência"}},
        {L::BankAgency, {"Banco", {"CodigoEmp", "Codigo"}, "Erro obtendo a Agência padrão do Banco"}},
        {L::BankExists, {"Banco", {"CodigoEmp", "Codigo"}, "Erro na Verificação da Empresa/Banco: "}},
        {L::AgencyExists, {"Agencia", {"CodigoEmp", "CodigoBanco", "Codigo"},
                           "Erro na verificação da Empresa/Banco/Agência bancária: "}},
        {L::AccountExists, {"Conta", acc, "Erro na verificação da Empresa/Banco/Agência/Conta bancária: "}},
        {L::DiscountPortfolio, {"Carteira", {"CodigoEmp", "CodigoBanco", "Codigo"},
                                "Erro na verificação da Empresa/Banco/Carteira de Cobrança: ",
                                " AND  Desconto    = 'S' "}},
        {L::AccountInactive, {"Conta", acc, "Erro na verificação do status da Conta bancária: ",
                              " AND Inativa       = '1' "}},
        {L::UnitExists, {"Unidade", {"CodigoEmp", "Codigo"}, "Erro na verificação da Empresa/Unidade: "}},
        {L::UserActive, {"GRLAMATR", {"AMATR_MATRICULA"}, "Erro na verificação da matrícula do usuário",
                         " AND  AMATR_STS_ATIVA = 'S' "}},
    };
    // An enumerator without an entry makes at() throw std::out_of_range, which the DbError handler
    // in firstRow does not catch.
    return table.at(which);
}

// Runs the lookup and gives the first row's values of `columns`; no value when
// there is no row or the statement fails (after the error box). Each key is
// blank-padded to its column's width; `extraBinds` follow the keys (they fill
// the placeholders of the lookup's condition).
std::optional<QVariantList> firstRow(const Lookup& l, const QStringList& columns, const QStringList& keys,
                                     const QString& extraCondition = {}, const QVariantList& extraBinds = {})
{
    // Table and column names are joined into the text because SQL cannot bind them, so they must
    // come from fixed text in the program. Key values go in as binds.
    QString sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + l.table;
    QVariantList binds;
    // For AgencyExists the loop gives "SELECT Codigo FROM Agencia WHERE CodigoEmp = ? AND
    // CodigoBanco = ? AND Codigo = ?", with the three keys bound in that order.
    for (qsizetype i = 0; i < l.keyColumns.size(); ++i) {
        sql += (i ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) + l.keyColumns[i] + QStringLiteral(" = ?");
        // Stored codes are compared with their padding, so a key is brought to the column's width
        // first. A width of 0 or less leaves the key as it was given.
        const int width = columnWidth(l.table, l.keyColumns[i]);
        // value(i) gives an empty text when fewer keys than columns are passed, so the number of
        // binds still matches the placeholders; surplus keys are ignored.
        binds << (width > 0 ? padCode(keys.value(i), width) : keys.value(i));
    }
    // Placeholders are matched by position. The key columns come first in the text, then the
    // lookup's condition, then the caller's, and extraBinds must follow that same order.
    sql += l.condition + extraCondition;
    binds += extraBinds;
    if (!l.orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + l.orderBy;
    // Covers the reading of the row as well as the query, so a DbError raised while fetching also
    // ends in the error box.
    try {
        Recordset rs = session().db().query(sql, binds);
        // A missing row is a normal answer and shows no box. The caller receives the same empty
        // result as after an error and cannot tell the two apart.
        if (!rs.next())
            return std::nullopt;
        // Values keep the order of `columns`, and callers read them by index.
        QVariantList values;
        for (int i = 0; i < rs.fieldCount(); ++i)
            values << rs.value(i);
        return values;
    } catch (const DbError& e) {
        // Texts that end in a blank are followed by the keys ("...Documento: 01/NF").
        QString context = l.error;
        // The keys are shown as the caller passed them, without the padding used in the statement.
        if (context.endsWith(QLatin1Char(' ')))
            context += keys.join(QLatin1Char('/'));
        ShowError(e.info(), context);
        return std::nullopt;
    }
}

// The value is read by position, so the alias has no influence on the result. A missing row, a
// failed statement and a blank column all come back as an empty text.
QString describe(L which, const QString& column, const QString& alias, const QStringList& keys)
{
    const auto row = firstRow(lookup(which), {column + QStringLiteral(" AS ") + alias}, keys);
    return row ? row->value(0).toString().trimmed() : QString();
}

// Only the presence of a row counts; the selected column's value is ignored, even when it is null.
// False can also mean that the statement failed.
bool exists(L which, const QString& column, const QStringList& keys, const QString& extraCondition = {})
{
    return firstRow(lookup(which), {column}, keys, extraCondition).has_value();
}

// The comparison is exact and case-sensitive, and every mode other than `letter` falls to `other`.
// With letter "N", a mode of "n" or an empty one gives the second column.
QString byMode(const QString& mode, const char* letter, const char* chosen, const char* other)
{
    return QLatin1String(mode == QLatin1String(letter) ? chosen : other);
}

} // namespace

// Here "N" is the tested letter, so an unknown mode gives the abbreviation. GetCompanyName,
// GetUnitName and GetPaymentTermName test "A" instead, and an unknown mode gives the full name
// there.
QString GetApplicationName(const QString& application, const QString& mode)
{
    return describe(L::Application, byMode(mode, "N", "AAPLC_DESCRICAO", "AAPLC_ABREVIADA"),
                    QStringLiteral("DescAplicacao"), {application});
}

QString GetCategoryName(const QString& category)
{
    return describe(L::Category, QStringLiteral("Nome"), QStringLiteral("DescCategoria"), {category});
}

QString GetCategoryClassName(const QString& categoryClass)
{
    return describe(L::CategoryClass, QStringLiteral("Nome"), QStringLiteral("Nome"), {categoryClass});
}

QString GetDocumentTypeName(const QString& company, const QString& document)
{
    return describe(L::DocumentType, QStringLiteral("Nome"), QStringLiteral("DescDoc"), {company, document});
}

// Tag "ZONA" with mode "N" reads AZONA_DESCRICAO from GRLAZONA where AZONA_CODIGO is the code. A
// tag outside the map, say "XYZ", reads ATABS_DESCRICAO from GRLATABS where ATABS_TABELA is "XYZ"
// and ATABS_CODIGO_ALFA is the code.
QString GetGeneralTableName(const QString& code, const QString& tag, const QString& mode)
{
    struct General { const char* key; const char* name; const char* abbreviation; };
    // The columns are listed rather than derived from the tag because NTOP and TPIT do not follow
    // the naming of the others. NTOP gives its description in both modes.
    static const std::map<QString, General> tables{
        {"CANL", {"ACANL_CODIGO", "ACANL_DESCRICAO", "ACANL_ABREVIADA"}},
        {"TICO", {"ATICO_CODIGO", "ATICO_DESCRICAO", "ATICO_ABREVIADA"}},
        {"ZONA", {"AZONA_CODIGO", "AZONA_DESCRICAO", "AZONA_ABREVIADA"}},
        {"MERC", {"AMERC_CODIGO", "AMERC_DESCRICAO", "AMERC_ABREVIADA"}},
        {"STAP", {"ASTAP_CODIGO", "ASTAP_DESCRICAO", "ASTAP_ABREVIADA"}},
        {"NTOP", {"ANTOP_NAT_OPER", "ANTOP_DESCRICAO", "ANTOP_DESCRICAO"}},
        {"TPVE", {"ATPVE_CODIGO", "ATPVE_DESCRICAO", "ATPVE_ABREVIADA"}},
        {"STEM", {"ASTEM_CODIGO", "ASTEM_DESCRICAO", "ASTEM_ABREVIADA"}},
        {"TPIT", {"TIPO_ITEM", "DESC_TIPO_ITEM", "ABREV_TIPO_ITEM"}},
        {"DEST", {"ADEST_CODIGO", "ADEST_DESCRICAO", "ADEST_ABREVIADA"}},
    };
    // A copy, since the shared entry is const and carries only the error text; table and key
    // columns are set below.
    Lookup l = lookup(L::GeneralTable);
    QStringList keys;
    QString column;
    if (const auto it = tables.find(tag); it != tables.end()) {
        // The tag enters the SQL text only after it was found in the map, so the table name is one
        // of a fixed set. An unknown tag is bound as a value instead.
        l.table = QStringLiteral("GRLA") + tag;
        l.keyColumns = {QLatin1String(it->second.key)};
        column = byMode(mode, "N", it->second.name, it->second.abbreviation);
        keys = {code};
    } else {
        l.table = QStringLiteral("GRLATABS");
        l.keyColumns = {QStringLiteral("ATABS_TABELA"), QStringLiteral("ATABS_CODIGO_ALFA")};
        column = byMode(mode, "N", "ATABS_DESCRICAO", "ATABS_DESC_ABREV");
        // Tag first, to match the order of keyColumns just above. An error box then shows
        // "tag/code", while the branch above shows the code alone.
        keys = {tag, code};
    }
    // Calls firstRow directly because describe takes an enumerator and would read the unfilled
    // shared entry.
    const auto row = firstRow(l, {column + QStringLiteral(" AS NOME")}, keys);
    return row ? row->value(0).toString().trimmed() : QString();
}

// The lookup has no error text, so a failed statement shows its box with an empty context and no
// keys.
QString GetPaymentTermName(const QString& company, const QString& unit, const QString& term, const QString& mode)
{
    return describe(L::PaymentTerm, byMode(mode, "A", "ACPAG_DESC_ABREV", "ACPAG_DESCRICAO"), QStringLiteral("NOME"),
                    {company, unit, term});
}

QString GetPortfolioName(const QString& company, const QString& bank, const QString& portfolio)
{
    return describe(L::Portfolio, QStringLiteral("Descricao"), QStringLiteral("Descricao"), {company, bank, portfolio});
}

QString GetPaymentFormName(const QString& company, const QString& bank, const QString& paymentForm)
{
    return describe(L::PaymentForm, QStringLiteral("Descricao"), QStringLiteral("Descricao"),
                    {company, bank, paymentForm});
}

QString GetCompanyName(const QString& company, const QString& mode)
{
    return describe(L::Company, byMode(mode, "A", "NomeAbrev", "Nome"), QStringLiteral("DESCEMP"), {company});
}

QString GetUserName(const QString& user, const QString& mode)
{
    return describe(L::User, byMode(mode, "N", "AMATR_NOME", "AMATR_ABREVIADA"), QStringLiteral("NOME"), {user});
}

QString GetHistoryName(const QString& company, const QString& history)
{
    return describe(L::History, QStringLiteral("Nome"), QStringLiteral("DescHist"), {company, history});
}

// The chart is part of the key, so an account code is looked up within one chart of one company.
QString GetLedgerAccountName(const QString& company, const QString& chart, const QString& account)
{
    return describe(L::LedgerAccount, QStringLiteral("Descricao"), QStringLiteral("Descricao"),
                    {company, chart, account});
}

QString GetUnitName(const QString& company, const QString& unit, const QString& mode)
{
    return describe(L::Unit, byMode(mode, "A", "NomeAbrev", "Nome"), QStringLiteral("Descricao"), {company, unit});
}

QString GetCostCentreName(const QString& company, const QString& unit, const QString& centre)
{
    return describe(L::CostCentre, QStringLiteral("Descricao"), QStringLiteral("Descricao"), {company, unit, centre});
}

// The arguments come as bank, company, but the key list puts the company first, as the Bank entry
// expects.
QString GetBankInfo(const QString& bank, const QString& company, const QString& mode)
{
    // The lookup and the key list must switch together. BankAnyCompany has a single key column, so
    // a company left in front would be searched as the bank code.
    const bool anyCompany = company == QLatin1String("SEM EMPRESA");
    const QStringList keys = anyCompany ? QStringList{bank} : QStringList{company, bank};
    const QString value = describe(anyCompany ? L::BankAnyCompany : L::Bank, byMode(mode, "M", "MOEDA", "Nome"),
                                   QStringLiteral("Descricao"), keys);
    // The default currency also stands in when the bank does not exist or the statement failed. In
    // the other modes an empty name stays empty.
    return mode == QLatin1String("M") && value.isEmpty() ? session().DefaultCurrency : value;
}

// The type of the result depends on the item: a number for the two limits, a text for the others.
// Without a row, a text item gives an empty string, which is still a valid QVariant, unlike the
// answer for an unknown item.
QVariant GetAccountInfo(const QString& company, const QString& bank, const QString& agency, const QString& account,
                        const QString& item)
{
    static const std::map<QString, const char*> columns{
        {"I", "Identificacao"}, {"N", "Descricao"}, {"VALMAX", "ValorMaximoBol"}, {"VALMIN", "ValorMinimoBol"}};
    const auto it = columns.find(item);
    // Returns before any statement runs, so an unknown item causes no database access and no error
    // box.
    if (it == columns.end())
        return {};
    // The prefix is enough to recognise a limit because the item is already known to be in the
    // map, where only VALMAX and VALMIN begin so.
    const bool limit = item.startsWith(QLatin1String("VAL"));
    const auto row = firstRow(lookup(L::AccountInfo), {QLatin1String(it->second) + QStringLiteral(" AS PARAM")},
                              {company, bank, agency, account});
    // A missing row also goes through ToNumber, so the caller gets a number in every case.
    if (limit)
        return ToNumber(row ? row->value(0) : QVariant());
    return row ? row->value(0).toString().trimmed() : QString();
}

// The company is read from the session at each call, so the answer follows a change of the current
// company.
QString GetCurrentChartOfAccounts()
{
    return describe(L::Chart, QStringLiteral("PLANOATUAL"), QStringLiteral("PlanoAtual"), {session().CompanyCode});
}

QString LoadAccountMask(const QString& company)
{
    const auto row = firstRow(lookup(L::AccountMask), {QStringLiteral("MASCARA"), QStringLiteral("MESFECHAMENTO")},
                              {company});
    return row ? row->value(0).toString().trimmed() : QString();
}

// Only an exact "S" after trimming counts. An unknown status or a failed statement gives false,
// the same answer as for a status that is not inactive.
bool IsInactiveStatus(const QString& status)
{
    return describe(L::InactiveStatus, QStringLiteral("ASTEM_INATIVO"), QStringLiteral("ASTEM_INATIVO"), {status})
        == QLatin1String("S");
}

QString GetPartnerName(const QString& partnerType, const QString& code, const QString& mode)
{
    // "AC" is not "R", so a search by root gives the short name.
    const QString column = byMode(mode, "R", "AEMPR_RAZAO_SOCIAL", "AEMPR_NOME_ABREV");
    // Code "12345678" becomes the pattern "012345678%". It is passed as an extra bind because its
    // placeholder sits in the lookup's condition, after the one for the type. The code is trimmed
    // since blanks before the % would have to match too; an empty code leaves "0%". Among several
    // matches the lowest AEMPR_CODIGO wins.
    if (mode == QLatin1String("AC")) {
        // The CNPJ root is a LIKE pattern bound as a value: the same text on every server kind.
        const auto row = firstRow(lookup(L::PartnerByRoot), {column + QStringLiteral(" AS NOME")}, {partnerType}, {},
                                  {QStringLiteral("0") + code.trimmed() + QStringLiteral("%")});
        return row ? row->value(0).toString().trimmed() : QString();
    }
    return describe(L::Partner, column, QStringLiteral("NOME"), {partnerType, code});
}

// The statement has no key for the unit itself; the lookup's order by Codigo makes the first row
// the lowest code.
QString GetDefaultUnit(const QString& company)
{
    return describe(L::DefaultUnit, QStringLiteral("Codigo"), QStringLiteral("Codigo"), {company});
}

std::optional<BankAccountKey> GetDefaultAccount(const QString& company, const QString& type)
{
    // The order of these three columns fixes the indexes used below to fill bank, agency and
    // account.
    const auto row = firstRow(lookup(L::DefaultAccount),
                              {QStringLiteral("CodigoBanco"), QStringLiteral("CodigoAgencia"), QStringLiteral("CodigoConta")},
                              {company, type});
    if (!row)
        return std::nullopt;
    return BankAccountKey{row->value(0).toString().trimmed(), row->value(1).toString().trimmed(),
                          row->value(2).toString().trimmed()};
}

// Reads the account code stored in the agency's own row; the Conta table is not consulted, so the
// result alone does not show that the account is registered.
QString GetAgencyDefaultAccount(const QString& company, const QString& bank, const QString& agency)
{
    return describe(L::AgencyAccount, QStringLiteral("ContaAgencia"), QStringLiteral("ContaAgencia"),
                    {company, bank, agency});
}

QString GetBankDefaultAgency(const QString& company, const QString& bank)
{
    return describe(L::BankAgency, QStringLiteral("AgenciaBanco"), QStringLiteral("AgenciaBanco"), {company, bank});
}

bool BankExists(const QString& company, const QString& bank)
{
    return exists(L::BankExists, QStringLiteral("Codigo"), {company, bank});
}

bool AgencyExists(const QString& company, const QString& bank, const QString& agency)
{
    return exists(L::AgencyExists, QStringLiteral("Codigo"), {company, bank, agency});
}

// Both conditions are joined to the SQL text after the keys, so extraCondition must begin with "
// AND ". With option "E" and " AND Interna = '1' ", an account is found only if it meets both. Any
// other option adds nothing.
bool AccountExists(const QString& company, const QString& bank, const QString& agency, const QString& account,
                   const QString& option, const QString& extraCondition)
{
    const QString edi = option == QLatin1String("E") ? QStringLiteral(" AND GeraEDI    = 'S' ") : QString();
    return exists(L::AccountExists, QStringLiteral("Codigo"), {company, bank, agency, account}, edi + extraCondition);
}

// False covers a portfolio that is not registered as well as one without the discount mark.
bool IsDiscountPortfolio(const QString& company, const QString& bank, const QString& portfolio)
{
    return exists(L::DiscountPortfolio, QStringLiteral("Codigo"), {company, bank, portfolio});
}

// A missing account gives false, just like an active one. AccountExists tells these two apart.
bool IsAccountInactive(const QString& company, const QString& bank, const QString& agency, const QString& account)
{
    return exists(L::AccountInactive, QStringLiteral("Codigo"), {company, bank, agency, account});
}

bool UnitExists(const QString& company, const QString& unit)
{
    return exists(L::UnitExists, QStringLiteral("Codigo"), {company, unit});
}

// True needs both a row for the user and the active mark from the lookup's condition. AMATR_NOME
// is selected only to have a column; its content does not matter.
bool IsUserActive(const QString& user)
{
    return exists(L::UserActive, QStringLiteral("AMATR_NOME"), {user});
}

// ---- DescriptionCache ----

QString DescriptionCache::remembered(const char* routine, const QString& mode, const QStringList& keys,
                                     const std::function<QString()>& lookup)
{
    // Routine, mode and keys joined by a separator no code holds; trailing
    // blanks are the padding the routines add anyway.
    QString key = QLatin1String(routine) + u'\x1f' + mode;
    // For unit "001  " of company "01" in mode "N" the finished key is "unit", "N", "01" and "001"
    // with the separator between them.
    for (const QString& k : keys) {
        // Only trailing blanks are cut, and on a view, so the caller's text is unchanged. Leading
        // blanks stay and make a different key.
        QStringView v(k);
        while (!v.isEmpty() && v.back() == u' ')
            v.chop(1);
        // Without the separator the keys "1", "23" and "12", "3" would join to the same text and
        // share one description.
        key += u'\x1f' + v.toString();
    }
    // The test is on the entry and not on its text, so a remembered empty description counts as
    // found and does not run the statement again.
    const auto it = m_texts.constFind(key);
    if (it != m_texts.constEnd())
        return *it;
    // `lookup` is the parameter here and hides the function of that name above. It is called
    // before remembered returns, so the references its lambda captured are still valid.
    const QString text = lookup();
    m_texts.insert(key, text);
    return text;
}

// The first argument separates the routines within the one shared hash and must be different for
// each. The mode belongs to the key because legal and short name are different texts for the same
// partner.
QString DescriptionCache::partnerName(const QString& partnerType, const QString& code, const QString& mode)
{
    return remembered("partner", mode, {partnerType, code}, [&] { return GetPartnerName(partnerType, code, mode); });
}

QString DescriptionCache::unitName(const QString& company, const QString& unit, const QString& mode)
{
    return remembered("unit", mode, {company, unit}, [&] { return GetUnitName(company, unit, mode); });
}

QString DescriptionCache::companyName(const QString& company, const QString& mode)
{
    return remembered("company", mode, {company}, [&] { return GetCompanyName(company, mode); });
}

// Routines without a mode pass {}, which leaves an empty part in the key.
QString DescriptionCache::categoryName(const QString& category)
{
    return remembered("category", {}, {category}, [&] { return GetCategoryName(category); });
}

QString DescriptionCache::categoryClassName(const QString& categoryClass)
{
    return remembered("categoryClass", {}, {categoryClass}, [&] { return GetCategoryClassName(categoryClass); });
}

QString DescriptionCache::applicationName(const QString& application, const QString& mode)
{
    return remembered("application", mode, {application}, [&] { return GetApplicationName(application, mode); });
}

QString DescriptionCache::documentTypeName(const QString& company, const QString& document)
{
    return remembered("documentType", {}, {company, document}, [&] { return GetDocumentTypeName(company, document); });
}

// The key keeps the company as passed, so "SEM EMPRESA" has entries of its own. In mode "M" a
// substituted default currency is remembered too, and a later change of the session's default
// shows only after clear() or in a new cache.
QString DescriptionCache::bankInfo(const QString& bank, const QString& company, const QString& mode)
{
    return remembered("bank", mode, {company, bank}, [&] { return GetBankInfo(bank, company, mode); });
}

QString DescriptionCache::portfolioName(const QString& company, const QString& bank, const QString& portfolio)
{
    return remembered("portfolio", {}, {company, bank, portfolio},
                      [&] { return GetPortfolioName(company, bank, portfolio); });
}

// Takes the same three keys as portfolioName; only the routine text keeps a payment form and a
// portfolio of equal code apart.
QString DescriptionCache::paymentFormName(const QString& company, const QString& bank, const QString& paymentForm)
{
    return remembered("paymentForm", {}, {company, bank, paymentForm},
                      [&] { return GetPaymentFormName(company, bank, paymentForm); });
}

QString DescriptionCache::userName(const QString& user, const QString& mode)
{
    return remembered("user", mode, {user}, [&] { return GetUserName(user, mode); });
}

QString DescriptionCache::historyName(const QString& company, const QString& history)
{
    return remembered("history", {}, {company, history}, [&] { return GetHistoryName(company, history); });
}

QString DescriptionCache::costCentreName(const QString& company, const QString& unit, const QString& centre)
{
    return remembered("costCentre", {}, {company, unit, centre},
                      [&] { return GetCostCentreName(company, unit, centre); });
}

// The tag must be in the key, since the same code can stand for different things under different
// tags.
QString DescriptionCache::generalTableName(const QString& code, const QString& tag, const QString& mode)
{
    return remembered("general", mode, {tag, code}, [&] { return GetGeneralTableName(code, tag, mode); });
}

} // namespace fin
