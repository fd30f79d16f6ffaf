/*
 * Gathers the cadastral data, bank accounts, latest ledger movements and alternative addresses of
 * one business partner and shows them on a read-only window. A request (type, code, scope) is
 * taken from arguments or from the caller's widgets, and PartnerSheet::load turns it into SQL and
 * keeps the results as display text in a hash keyed by label name. The window creates its labels
 * under the same names, so that name is the only link between a value and its place on screen.
 * Addresses bypass the hash and go straight into a grid model. The window must therefore build its
 * labels, hand over its grid model, load, and only then copy values and titles.
 */
#include "queries/followup/frmConsEmpDetalhe.h"

#include "db/CompanyScope.h"
#include "db/LedgerRules.h"
#include "pickers/DialogConventions.h"
#include "queries/ScreenDefinition.h"
#include "platform/Grid.h"
#include "services/ModFinanceiro.h"
#include "services/ModFormata.h"
#include "services/ModGrid.h"
#include "services/ModSistema.h"
#include "services/ModSistemaPrint.h"
#include "services/ModTabelas.h"
#include "services/SessionParams.h"
#include "services/WindowOpeners.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fin {

namespace {

// The leading space belongs to the window caption; printSheet trims it off for the page title.
const QString kTitle = QStringLiteral(" Consulta Dados Cadastrais da Empresa");
const QString kAmountMask = QStringLiteral("##,###,##0.00");

// Strips punctuation from stored codes so that callers can decide by length: "12.345-678" becomes
// "12345678", and text without digits becomes an empty string.
QString digitsOf(const QString& s)
{
    QString d;
    for (QChar c : s)
        if (c.isDigit())
            d += c;
    return d;
}

// The partner code as the screens fill it: digits with zeros to five.
QString padCode5(const QString& code)
{
    // Built on the first call and reused afterwards, as every partner code follows the same rule.
    static const RangePair pair = ranges::partnerCode({});
    return RangeCode(pair, code);
}

QString dayText(const QDateTime& dt)
{
    // An invalid date becomes empty text, so a field without a date stays blank on the sheet.
    return dt.isValid() ? dt.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Compares both halves of the partner key, since a code identifies a partner only together with
// its type. Column names are pasted in as they are and must come from the code, while the two
// values go through sqlText. The result has no leading or trailing AND; callers add their own.
QString partnerWhere(const QString& typeColumn, const QString& codeColumn, const PartnerSheetRequest& r,
                     const Dialect& d)
{
    return typeColumn + QStringLiteral(" = ") + d.sqlText(r.type) + QStringLiteral(" AND ") + codeColumn
        + QStringLiteral(" = ") + d.sqlText(r.code);
}

// The statements of the last movements of one ledger: the latest registration
// day, the value registered that day, the latest settlement day, the value
// settled that day (made only for a valid day: the day the first, or the third, found).
struct MovementSql {
    // The two value statements stay empty when their day is invalid, so a caller must check the
    // day before running them.
    QString lastRegistration, registrationValue, lastSettlement, settlementValue;
};

// Builds the same four statements for either ledger; the side supplies the table names and the
// cancellation code, and the rules supply the column names and conditions. It is called twice by
// lastMovements: first without days to get the two MAX statements, then with the days those
// returned.
MovementSql movementSql(const PartnerSheetRequest& r, bool payable, const Dialect& d, const QDate& regDay,
                        const QDate& setDay)
{
    const LedgerSide& side = payable ? LedgerSide::payable() : LedgerSide::receivable();
    const LedgerRules rules(side, d);
    const CompanyScope scope(d, session().UserId, session().CompanyCode, r.group ? ScopeMode::Group : ScopeMode::Company);
    const QString doc = side.documentTable, inst = side.instalmentTable;
    const QString partner = partnerWhere(rules.doc(QStringLiteral("TipoEmpresa")), rules.doc(QStringLiteral("CodigoEmpresa")), r, d);
    // Appended directly after a condition with no AND in between, so the fragment has to bring its
    // own connective. PERMISSAO stands in each FROM list below although no condition written here
    // mentions it.
    const QString docScope = scope.fragment(rules.doc(QStringLiteral("CodigoEmp")));
    // Matches a whole day as a closed range, because the columns can carry a time of day and an
    // equality test on midnight would miss such rows. For 5 March the bounds are 00:00:00 and
    // 23:59:59 of that same day.
    const auto within = [&d](const QString& column, const QDate& day) {
        return column + QStringLiteral(" >= ") + d.sqlDateTime(QDateTime(day, QTime(0, 0))) + QStringLiteral(" AND ")
            + column + QStringLiteral(" <= ") + d.sqlDateTime(QDateTime(day, QTime(23, 59, 59)));
    };
    // Shared by both settlement statements, so the day found by MAX and the row fetched for that
    // day come from the same set of instalments. If the two conditions drifted apart, a day could
    // be shown with no value or with the value of an excluded instalment.
    const QString settledWhere = partner + QStringLiteral(" AND ") + rules.documentJoin() + QStringLiteral(" AND ")
        + rules.documentValid() + QStringLiteral(" AND ") + rules.inst(QStringLiteral("Recebimento")) + QStringLiteral(" IS NOT NULL AND ")
        + rules.inst(QStringLiteral("DoctoRecebimento")) + QStringLiteral(" <> ") + d.sqlText(side.cancelledInstalmentCode);
    MovementSql s;
    // MAX without GROUP BY returns one row even when nothing matches, with NULL in it, so "no
    // documents" reaches the caller as a null date rather than as a missing row. The registration
    // statements filter by partner and scope only; documentValid() applies to settlements.
    s.lastRegistration = QStringLiteral("SELECT MAX(") + rules.doc(QStringLiteral("Emissao")) + QStringLiteral(") AS DATAREG FROM ")
        + doc + QStringLiteral(", PERMISSAO WHERE ") + partner + docScope;
    // Several documents can share the latest day. Sorting by Cadastro descending puts the most
    // recently entered one first, and the caller reads only that row.
    if (regDay.isValid())
        s.registrationValue = QStringLiteral("SELECT ") + rules.doc(QStringLiteral("ValorTotal")) + QStringLiteral(" AS ValorTotal, ")
            + rules.doc(QStringLiteral("Moeda")) + QStringLiteral(" AS Moeda FROM ") + doc + QStringLiteral(", PERMISSAO WHERE ")
            + partner + QStringLiteral(" AND ") + within(rules.doc(QStringLiteral("Emissao")), regDay) + docScope
            + QStringLiteral(" ORDER BY ") + rules.doc(QStringLiteral("Cadastro")) + QStringLiteral(" DESC");
    s.lastSettlement = QStringLiteral("SELECT MAX(") + rules.inst(QStringLiteral("Recebimento")) + QStringLiteral(") AS DATAREG FROM ")
        + inst + u',' + u' ' + doc + QStringLiteral(", PERMISSAO WHERE ") + settledWhere + docScope;
    // Within the day the latest Recebimento comes first, and again only the first row is used. The
    // net value must stay the first column, because amountText receives its position, 0.
    if (setDay.isValid())
        s.settlementValue = QStringLiteral("SELECT ") + rules.net() + QStringLiteral(" AS VALORLIQ, ") + rules.doc(QStringLiteral("Moeda"))
            + QStringLiteral(" AS Moeda FROM ") + inst + u',' + u' ' + doc + QStringLiteral(", PERMISSAO WHERE ") + settledWhere
            + QStringLiteral(" AND ") + within(rules.inst(QStringLiteral("Recebimento")), setDay) + docScope
            + QStringLiteral(" ORDER BY ") + rules.inst(QStringLiteral("Recebimento")) + QStringLiteral(" DESC");
    return s;
}

// The amount is read by position and the currency by the alias Moeda, so a statement used here
// needs both. A blank currency gives the amount alone, without a leading space.
QString amountText(const Recordset& rs, int valueField)
{
    const QString currency = rs.text(QStringLiteral("Moeda")).trimmed();
    const QString amount = FormatNumber(rs.number(valueField), kAmountMask);
    return currency.isEmpty() ? amount : currency + u' ' + amount;
}

} // namespace

QString FormatPhone(const QString& stored)
{
    const QString d = digitsOf(stored);
    // Two digits of area code, five and four: 11900001111 splits into 11, 90000 and 1111 and gives
    // "(11)90000-1111".
    if (d.size() == 11)
        return u'(' + d.left(2) + u')' + d.mid(2, 5) + u'-' + d.mid(7);
    // The shorter form has four digits in the middle: 1130001111 gives "(11)3000-1111".
    if (d.size() == 10)
        return u'(' + d.left(2) + u')' + d.mid(2, 4) + u'-' + d.mid(6);
    // Any other length, such as a number with a country code or an extension, keeps its stored
    // punctuation and loses only outer blanks.
    return stored.trimmed();
}

PartnerSheetRequest PartnerSheetRequestFrom(const QVariantMap& arguments, const QWidget* caller)
{
    PartnerSheetRequest r;
    // The presence of this key decides, not its value: once it is there the caller's widgets are
    // not read, even if the type is empty.
    if (arguments.contains(QStringLiteral("TipoEmpresa"))) {
        r.type = arguments.value(QStringLiteral("TipoEmpresa")).toString().trimmed().toUpper();
        r.code = padCode5(arguments.value(QStringLiteral("CodigoEmpresa")).toString());
        r.group = arguments.value(QStringLiteral("Grupo")).toBool();
        return r;
    }
    // With neither arguments nor a caller the type and code stay empty, which makes the window
    // skip loading.
    if (!caller)
        return r;
    // The window's object name selects which set of field names is read; any caller other than
    // this one is expected to use the "Inicial" names.
    const bool card = caller->objectName() == u"frmConEmpSitu";
    auto text = [caller](const QString& name) -> QString {
        // Line edits are tried first. Any other widget is read through Qt's property system,
        // currentText before text, so combo boxes and labels work without naming their classes. A
        // missing widget, or one with neither property, yields an empty string.
        if (const auto* e = caller->findChild<const QLineEdit*>(name))
            return e->text();
        if (const auto* w = caller->findChild<const QWidget*>(name)) {
            const QVariant v = w->property("currentText");
            return v.isValid() ? v.toString() : w->property("text").toString();
        }
        return {};
    };
    r.type = text(card ? QStringLiteral("txtTipoEmpresa") : QStringLiteral("txtTipoEmpresaInicial")).trimmed().toUpper();
    r.code = padCode5(text(card ? QStringLiteral("txtCódigoEmpresa") : QStringLiteral("txtCódigoEmpresaInicial")));
    // Only the card has a choice of scope, and its option 0 checked means the group. For other
    // callers the request keeps its default, the current company.
    if (card)
        if (const auto* group = caller->findChild<const QAbstractButton*>(QStringLiteral("optOpçãoEmp(0)")))
            r.group = group->isChecked();
    return r;
}

// ---- the sheet -------------------------------------------------------------------------

PartnerSheet::PartnerSheet() : m_ownAddresses(std::make_unique<GridModel>()), m_addresses(m_ownAddresses.get())
{
    // Passing null selects the sheet's own model and gives it its columns, so m_addresses is
    // usable before any window supplies a grid.
    useAddresses(nullptr);
}

PartnerSheet::~PartnerSheet() = default;

// Switches the target of the address list; null goes back to the sheet's own model. A model passed
// in is borrowed, not owned, and must outlive its use here. Rows already loaded are not carried
// over, so call this before load.
void PartnerSheet::useAddresses(GridModel* model)
{
    m_addresses = model ? model : m_ownAddresses.get();
    // These twelve columns must stay in the same order as the twelve bound in load, since the
    // binding carries field names but no grid headings.
    m_addresses->setFormat(QStringLiteral(
        "< Código |< Rua |> Número |< Complemento |< Bairro/Distrito |< Cidade |< UF |< CEP |< Pais |< CNPJ |< CPF "
        "|< Insc. Estadual "));
    // Columns 0 and 2 are the address number and the street number, the two that load binds as
    // numbers.
    m_addresses->setColumnKind(0, CellKind::Integer);
    m_addresses->setColumnKind(2, CellKind::Integer, QStringLiteral("##,###"));
}

QString PartnerSheet::receivableTitle() const
{
    // m_group is set by load, so the title is right only after it; before that it names the single
    // company.
    return m_group ? QStringLiteral("Contas a Receber no Grupo") : QStringLiteral("Contas a Receber na Empr.");
}

QString PartnerSheet::payableTitle() const
{
    return m_group ? QStringLiteral("Contas a Pagar no Grupo") : QStringLiteral("Contas a Pagar na Empr.");
}

// load picks these by index, 0 to 6, so inserting or reordering an entry means changing load as
// well. The representative, credit band and movement queries are not in the list because they
// depend on values read on the way.
QStringList PartnerSheet::statements(const PartnerSheetRequest& r, const Dialect& d) const
{
    const QString partner = partnerWhere(QStringLiteral("TipoEmpresa"), QStringLiteral("CodigoEmpresa"), r, d);
    QStringList s;
    // The InfoCobCFT columns are read by position, so their order in the SELECT matters. The
    // aliases in the SUPAENDR statement are the names the address binding looks up.
    s << QStringLiteral("SELECT * FROM SUPAEMPR WHERE ") + partnerWhere(QStringLiteral("AEMPR_TIPO"), QStringLiteral("AEMPR_CODIGO"), r, d)
      << QStringLiteral("SELECT * FROM InfoExtCFT WHERE ") + partner
      << QStringLiteral("SELECT SituacaoCred, LimiteCred, Mercado FROM InfoCredCFT WHERE ") + partner
      << QStringLiteral("SELECT CodigoBanco, CodigoAgencia, CodigoConta, CodigoCarteira FROM InfoCobCFT WHERE ") + partner
      << QStringLiteral("SELECT * FROM CPAAEMDF WHERE ")
             + partnerWhere(QStringLiteral("AEMDF_TIPO"), QStringLiteral("AEMDF_CODIGO"), r, d)
             + QStringLiteral(" ORDER BY AEMDF_EMPRESA, AEMDF_UNIDADE, AEMDF_TIPO, AEMDF_CODIGO")
      << QStringLiteral("SELECT * FROM INFOPIXCFT WHERE ") + partner + QStringLiteral(" ORDER BY TipoEmpresa, CodigoEmpresa")
      << QStringLiteral(
             "SELECT AENDR_TIPO_EMPR As TIPO_EMPR, AENDR_CODIGO As CODIGO, AENDR_NUM_ENDER As NUM_ENDER, AENDR_RUA_AV As "
             "RUA_AV, AENDR_NRO As Nro, AENDR_COMPL As Compl, AENDR_BAIRRO_DIST As BAIRRO_DIST, AENDR_CEP As CEP, "
             "AENDR_CIDADE As CIDADE, AENDR_ESTADO As ESTADO, AENDR_PAIS As PAIS, AENDR_CGC_CPF As CGC_CPF, AENDR_CGC "
             "As CGC, AENDR_CPF As CPF, AENDR_INSC_EST As INSC_EST FROM SUPAENDR WHERE ")
             + partnerWhere(QStringLiteral("AENDR_TIPO_EMPR"), QStringLiteral("AENDR_CODIGO"), r, d)
             + QStringLiteral(" ORDER BY AENDR_NUM_ENDER");
    return s;
}

bool PartnerSheet::load(const PartnerSheetRequest& r)
{
    // Emptied before anything is read, so a second load, or one that fails halfway, cannot show
    // data of the previous partner.
    m_values.clear();
    m_addresses->clear();
    m_group = r.group;
    const Dialect d = session().dialect();
    const QStringList sql = statements(r, d);
    // Trims whatever it stores, so the reads below need not trim plain text themselves.
    auto set = [this](const QString& field, const QString& text) { m_values.insert(field, text.trimmed()); };
    // One handler covers the whole sequence, including the queries made by lastMovements: the
    // first DbError ends the load.
    try {
        Database& db = session().db();
        set(QStringLiteral("lblTipo"), r.type);
        set(QStringLiteral("lblCodigo"), r.code);
        // Declared outside the block so that it outlives the first recordset; the braces around
        // each section end its Recordset before the next section starts.
        QString representative;
        {
            Recordset rs = db.query(sql[0]);
            if (rs.next()) {
                auto t = [&rs](const char* name) { return rs.text(QLatin1String(name)).trimmed(); };
                set(QStringLiteral("lblRazaoSocial"), t("AEMPR_RAZAO_SOCIAL"));
                set(QStringLiteral("lblNomeAbrev"), t("AEMPR_NOME_ABREV"));
                set(QStringLiteral("lblEndereco"), FormatAddress(t("AEMPR_RUA_AV"), t("AEMPR_NRO"), t("AEMPR_COMPL"),
                                                                 t("AEMPR_BAIRRO_DIST")));
                // The state is joined only when present: "Campinas" and "SP" give "Campinas-SP",
                // and without a state the city stands alone with no dangling hyphen.
                const QString city = t("AEMPR_CIDADE"), state = t("AEMPR_ESTADO");
                set(QStringLiteral("lblCidade"), state.isEmpty() ? city : city + u'-' + state);
                set(QStringLiteral("lblPais"), t("AEMPR_PAIS"));
                // Restores lost leading zeros: 1310100 becomes 01310100. An empty code stays empty
                // instead of turning into eight zeros, and a longer one is not cut.
                const QString cep = digitsOf(t("AEMPR_CEP"));
                set(QStringLiteral("lblCep"), cep.isEmpty() ? QString() : cep.rightJustified(8, u'0'));
                // Keeps the last 14 digits of the CNPJ, so a value stored with one extra leading
                // zero (15 digits) still fits. Below, "F" in AEMPR_CGC_CPF selects the CPF and any
                // other value the CNPJ; an empty number stays blank rather than being formatted.
                const QString cpf = digitsOf(t("AEMPR_CPF")), cnpj = digitsOf(t("AEMPR_CGC")).right(14);
                set(QStringLiteral("lblCnpjCpf"), t("AEMPR_CGC_CPF") == u"F" ? (cpf.isEmpty() ? QString() : FormatCpf(cpf))
                                                                           : (cnpj.isEmpty() ? QString() : FormatCnpj(cnpj)));
                set(QStringLiteral("lblInscEst"), t("AEMPR_INSC_EST"));
                set(QStringLiteral("lblInscMun"), t("AEMPR_INSC_MUN"));
                set(QStringLiteral("lblCadastro"), dayText(rs.dateTime(QStringLiteral("AEMPR_DT_CADASTRO"))));
                set(QStringLiteral("lblUltAtual"), dayText(rs.dateTime(QStringLiteral("AEMPR_DT_ULT_ATUAL"))));
                const QString status = t("AEMPR_STATUS");
                // The code is shown with its name from the general table "STEM"; a blank status
                // skips the lookup and leaves no lone " - ".
                if (!status.isEmpty())
                    set(QStringLiteral("lblStatus"), status + QStringLiteral(" - ") + GetGeneralTableName(status, QStringLiteral("STEM")));
                representative = t("AEMPR_REPR");
                for (int i = 1; i <= 3; ++i) {
                    const QString n = QString::number(i);
                    // The row comes from SELECT *, so the column names are not guaranteed by the
                    // statement. A numbered contact column that the table lacks leaves its label
                    // empty.
                    auto field = [&rs](const QString& name) {
                        return rs.fieldIndex(name) < 0 ? QString() : rs.text(name).trimmed();
                    };
                    set(QStringLiteral("lblContato") + n, field(QStringLiteral("AEMPR_NOME_CONT") + n));
                    set(QStringLiteral("lblFone") + n, field(QStringLiteral("AEMPR_FONE_CONT") + n));
                    set(QStringLiteral("lblTelex") + n, field(QStringLiteral("AEMPR_TELEX_CONT") + n));
                    set(QStringLiteral("lblFax") + n, field(QStringLiteral("AEMPR_FAX_CONT") + n));
                }
            }
        }
        // A representative is itself a SUPAEMPR row of type 'R'; the join with SUPADREP adds the
        // zone and the type of commission.
        if (!representative.isEmpty()) {
            // The stored code is padded the same way as a request's code, because the comparison
            // below is made on text: 12 has to become 00012 to match.
            const QString code = padCode5(representative);
            Recordset rs = db.query(QStringLiteral("SELECT * FROM SUPAEMPR, SUPADREP WHERE AEMPR_TIPO = 'R' AND ADREP_TIPO = "
                                                   "AEMPR_TIPO AND ADREP_CODIGO = AEMPR_CODIGO AND AEMPR_CODIGO = ")
                                    + d.sqlText(code));
            set(QStringLiteral("lblRepresentante"), code);
            // The bare code has already been set, so a representative without a matching row still
            // shows its code; a match replaces it with code and short name.
            if (rs.next()) {
                set(QStringLiteral("lblRepresentante"), code + u' ' + rs.text(QStringLiteral("AEMPR_NOME_ABREV")).trimmed());
                set(QStringLiteral("lblZona"), GetGeneralTableName(rs.text(QStringLiteral("ADREP_ZONA_ATUA")).trimmed(), QStringLiteral("ZONA")));
                set(QStringLiteral("lblComissao"), GetGeneralTableName(rs.text(QStringLiteral("ADREP_TIPO_COMI")).trimmed(), QStringLiteral("TICO")));
            }
        }
        {
            Recordset rs = db.query(sql[1]);
            if (rs.next()) {
                for (int i = 1; i <= 3; ++i) {
                    const QString n = QString::number(i);
                    set(QStringLiteral("lblTitular") + n, rs.text(QStringLiteral("NomeTitular") + n));
                    // The number of digits decides which document is shown: 14 digits in the CNPJ
                    // column win, else 11 in the CPF column, else the field stays blank. A holder
                    // with both therefore shows the CNPJ.
                    const QString cnpj = digitsOf(rs.text(QStringLiteral("CGCTitular") + n));
                    const QString cpf = digitsOf(rs.text(QStringLiteral("CPFTitular") + n));
                    set(QStringLiteral("lblTitularDoc") + n, cnpj.size() == 14 ? FormatCnpj(cnpj)
                                                             : cpf.size() == 11 ? FormatCpf(cpf) : QString());
                    set(QStringLiteral("lblTitularFone") + n, FormatPhone(rs.text(QStringLiteral("Telefone") + n)));
                }
                set(QStringLiteral("lblEMail1"), rs.text(QStringLiteral("EMail1")));
                set(QStringLiteral("lblEMail2"), rs.text(QStringLiteral("EMail2")));
            }
        }
        {
            Recordset rs = db.query(sql[2]);
            if (rs.next()) {
                set(QStringLiteral("lblMercado"), GetGeneralTableName(rs.text(QStringLiteral("Mercado")).trimmed(), QStringLiteral("MERC")));
                const QString situation = rs.text(QStringLiteral("SituacaoCred")).trimmed();
                const double limit = rs.number(QStringLiteral("LimiteCred"));
                // This lookup and the next one run while the credit recordset is still open, so
                // both of its values are read beforehand.
                if (!situation.isEmpty()) {
                    Recordset sit = db.query(QStringLiteral("SELECT * FROM SituacaoCred WHERE SituacaoCred.Codigo = ") + d.sqlText(situation));
                    if (sit.next())
                        set(QStringLiteral("lblSituacao"), sit.text(QStringLiteral("Nome")));
                }
                // Separates "no limit recorded" from a limit of zero: null leaves the band blank,
                // while 0 still looks for the lowest band.
                if (!rs.isNull(QStringLiteral("LimiteCred"))) {
                    // Finds the smallest band that covers the limit. With bands of 1000, 5000 and
                    // 10000, a limit of 3000 gives 5000, and a limit of exactly 5000 gives 5000
                    // too. ORDER BY 3 sorts by the computed third column, which is what makes the
                    // first row the right one.
                    Recordset band = db.query(QStringLiteral("SELECT Codigo, Descricao, (QtdReferencias * Referencia) FROM TabLimCred "
                                                             "WHERE (QtdReferencias * Referencia) >= ")
                                              + Dialect::sqlNumber(limit) + QStringLiteral(" ORDER BY 3"));
                    // A limit above the highest band finds no row and leaves the field empty.
                    if (band.next())
                        set(QStringLiteral("lblFaixa"), band.text(1));
                }
            }
        }
        {
            // Read by position: 0 to 3 follow the column order of the SELECT in statements.
            Recordset rs = db.query(sql[3]);
            if (rs.next()) {
                set(QStringLiteral("lblCobBanco"), rs.text(0));
                set(QStringLiteral("lblCobAgencia"), rs.text(1));
                set(QStringLiteral("lblCobConta"), rs.text(2));
                set(QStringLiteral("lblCobCarteira"), rs.text(3));
            }
        }
        {
            // Only the first row is shown. The statement filters by partner alone, so its ORDER
            // BY, company and then unit, decides which account that is.
            Recordset rs = db.query(sql[4]);
            if (rs.next()) {
                set(QStringLiteral("lblPagBanco"), rs.text(QStringLiteral("AEMDF_BANCO")));
                set(QStringLiteral("lblPagAgencia"), rs.text(QStringLiteral("AEMDF_AGENCIA")));
                set(QStringLiteral("lblPagConta"), rs.text(QStringLiteral("AEMDF_CONTA_CORR")));
                set(QStringLiteral("lblPagForma"), rs.text(QStringLiteral("AEMDF_FORMA_PGTO")));
            }
        }
        // The advance account: none (or no standard agency) leaves it empty, without a message.
        if (const auto account = GetAdvanceAccount(r.type, r.code, true)) {
            set(QStringLiteral("lblAdtBanco"), account->bank);
            set(QStringLiteral("lblAdtAgencia"), account->agency);
            set(QStringLiteral("lblAdtConta"), account->account);
        }
        {
            Recordset rs = db.query(sql[5]);
            if (rs.next())
                set(QStringLiteral("lblPix"), rs.text(QStringLiteral("CHAVEPIX")));
        }
        // Receivables first, then payables; each call writes under its own key prefix, so the two
        // do not overwrite each other.
        lastMovements(r, false);
        lastMovements(r, true);
        RecordBinding b;
        // The order here is the grid's column order set in useAddresses. TIPO_EMPR, CODIGO and
        // CGC_CPF are selected but not bound, so they do not reach the grid.
        b.column(QStringLiteral("NUM_ENDER"), CellRead::Number)
            .column(QStringLiteral("RUA_AV"), CellRead::Trimmed)
            .column(QStringLiteral("Nro"), CellRead::Number)
            .column(QStringLiteral("Compl"), CellRead::Trimmed)
            .column(QStringLiteral("BAIRRO_DIST"), CellRead::Trimmed)
            .column(QStringLiteral("CIDADE"), CellRead::Trimmed)
            .column(QStringLiteral("ESTADO"), CellRead::Trimmed)
            .column(QStringLiteral("CEP"), CellRead::Trimmed)
            .column(QStringLiteral("PAIS"), CellRead::Trimmed)
            .column(QStringLiteral("CGC"), CellRead::Trimmed)
            .column(QStringLiteral("CPF"), CellRead::Trimmed)
            .column(QStringLiteral("INSC_EST"), CellRead::Trimmed);
        // The addresses are filled last, so an error in any earlier read leaves the grid empty.
        FillGridFromSql(*m_addresses, sql[6], b, QStringLiteral("Informação selecionada excede a capacidade da consulta"));
    } catch (const DbError& e) {
        // Values stored before the failure stay in m_values, and the window still shows them.
        ShowError(e);
        return false;
    }
    return true;
}

// Works in two steps, because a value can be looked up only once its day is known: two MAX queries
// find the latest registration and settlement days, then one query per day found fetches the
// amount. Errors are left to load's handler.
void PartnerSheet::lastMovements(const PartnerSheetRequest& r, bool payable)
{
    const Dialect d = session().dialect();
    Database& db = session().db();
    // The prefix completes the label names, as in "lblRecUltRegData". "lblPag" also begins the
    // payment account fields, so new suffixes here must not repeat theirs.
    const QString prefix = payable ? QStringLiteral("lblPag") : QStringLiteral("lblRec");
    auto latest = [&db](const QString& sql) {
        Recordset rs = db.query(sql);
        return rs.next() ? rs.dateTime(0) : QDateTime();
    };
    // Null days are invalid, so this pass builds only the two MAX statements.
    const MovementSql probe = movementSql(r, payable, d, {}, {});
    const QDateTime registered = latest(probe.lastRegistration);
    const QDateTime settled = latest(probe.lastSettlement);
    // The date of an invalid QDateTime is itself invalid, so a ledger without movements gets an
    // empty value statement. The isValid tests below keep that empty text from being run.
    const MovementSql s = movementSql(r, payable, d, registered.date(), settled.date());
    if (registered.isValid()) {
        m_values.insert(prefix + QStringLiteral("UltRegData"), dayText(registered));
        // The day is already stored at this point, so it remains visible even if this query
        // returns no row.
        Recordset rs = db.query(s.registrationValue);
        if (rs.next())
            m_values.insert(prefix + QStringLiteral("UltRegValor"), amountText(rs, 0));
    }
    if (settled.isValid()) {
        m_values.insert(prefix + QStringLiteral("UltMovData"), dayText(settled));
        Recordset rs = db.query(s.settlementValue);
        if (rs.next())
            m_values.insert(prefix + QStringLiteral("UltMovValor"), amountText(rs, 0));
    }
}

// ---- the window -------------------------------------------------------------------------

frmConsEmpDetalhe::frmConsEmpDetalhe(QWidget* caller, const QVariantMap& arguments, QWidget* parent)
    : ResultViewer(caller, QStringLiteral("&Fim"), true, parent), m_sheet(std::make_unique<PartnerSheet>())
{
    setObjectName(QStringLiteral("frmConsEmpDetalhe"));
    setWindowTitle(ScreenCaption(kTitle));
    m_request = PartnerSheetRequestFrom(arguments, caller);
    // Creates the labels that the loop further down fills, so it must come first.
    build();
    // Has to precede load, or the addresses would land in the sheet's own model and the window's
    // grid would stay empty.
    m_sheet->useAddresses(model());
    // Both halves of the key are required; otherwise the window opens as a blank form. A failed
    // load has already shown its error, so its result is not used here.
    if (!m_request.type.isEmpty() && !m_request.code.isEmpty())
        m_sheet->load(m_request);
    // Runs over the labels rather than the values: a label without a value becomes empty, and a
    // value whose name has no label is simply not displayed.
    for (auto it = m_fields.begin(); it != m_fields.end(); ++it)
        it.value()->setText(m_sheet->value(it.key()));
    // Follows load because the titles depend on the scope it stored.
    m_receivables->setTitle(m_sheet->receivableTitle());
    m_payables->setTitle(m_sheet->payableTitle());
    grid()->setToolTip(QString());
    connect(printButton(), &QPushButton::clicked, this, [this] { printSheet(); });
    ActivateScreen(this, objectName());
}

frmConsEmpDetalhe::~frmConsEmpDetalhe() = default;

bool frmConsEmpDetalhe::printSheet()
{
    return PrintPicture(this, kTitle.trimmed());
}

// Creates an empty label and files it under its name; the text arrives later, from the
// constructor. In this class the name hides QWidget::show(), so a call without arguments has to go
// through a base class pointer.
void frmConsEmpDetalhe::show(const QString& name, const QString& text)
{
    (void)text;
    auto* l = new QLabel(this);
    // The same name serves as object name and as key in m_fields, and must match a key that
    // PartnerSheet stores.
    l->setObjectName(name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_fields.insert(name, l);
}

void frmConsEmpDetalhe::build()
{
    auto* top = new QWidget(this);
    auto* lay = new QGridLayout(top);
    lay->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    // Places caption/value pairs on a line of a grid layout.
    auto line = [this](QGridLayout* g, int r, const QList<std::pair<QString, QString>>& pairs) {
        // Each pair takes two grid columns, caption and value, even when the caption is empty, so
        // values line up between rows: the first pair's value sits in column 1, the second's in
        // column 3.
        int c = 0;
        for (const auto& [caption, name] : pairs) {
            if (!caption.isEmpty())
                g->addWidget(new QLabel(caption, this), r, c);
            show(name, {});
            g->addWidget(m_fields.value(name), r, c + 1);
            c += 2;
        }
    };
    line(lay, row++, {{QStringLiteral("Tipo"), QStringLiteral("lblTipo")}, {QStringLiteral("Código"), QStringLiteral("lblCodigo")},
                      {QStringLiteral("Razão Social"), QStringLiteral("lblRazaoSocial")},
                      {QStringLiteral("Nome Abreviado"), QStringLiteral("lblNomeAbrev")}});
    line(lay, row++, {{QStringLiteral("Endereço"), QStringLiteral("lblEndereco")}, {QString(), QStringLiteral("lblCidade")},
                      {QString(), QStringLiteral("lblPais")}, {QStringLiteral("CEP"), QStringLiteral("lblCep")}});
    line(lay, row++, {{QStringLiteral("CNPJ/CPF"), QStringLiteral("lblCnpjCpf")},
                      {QStringLiteral("Inscrição Estadual"), QStringLiteral("lblInscEst")},
                      {QStringLiteral("Inscrição Municipal"), QStringLiteral("lblInscMun")}});
    line(lay, row++, {{QStringLiteral("Cadastro"), QStringLiteral("lblCadastro")},
                      {QStringLiteral("Ult. Atualização"), QStringLiteral("lblUltAtual")},
                      {QStringLiteral("Status"), QStringLiteral("lblStatus")},
                      {QStringLiteral("Representante"), QStringLiteral("lblRepresentante")}});
    // The blocks are inserted at fixed positions 0 to 4, in that order, which pushes whatever the
    // content layout already holds below them. A new block means renumbering those after it.
    contentLayout()->insertWidget(0, top);

    auto frame = [this](const QString& title) {
        auto* box = new QGroupBox(title, this);
        return std::pair{box, new QGridLayout(box)};
    };
    auto* middle = new QHBoxLayout;
    {
        auto [box, g] = frame(QStringLiteral("Contatos (Tel., Cel., Fax)"));
        for (int i = 1; i <= 3; ++i) {
            const QString n = QString::number(i);
            // Field numbers start at 1 and grid rows at 0, hence i - 1. The numbered names match
            // those load builds in its own loop from 1 to 3.
            line(g, i - 1, {{QString(), QStringLiteral("lblContato") + n}, {QString(), QStringLiteral("lblFone") + n},
                            {QString(), QStringLiteral("lblTelex") + n}, {QString(), QStringLiteral("lblFax") + n}});
        }
        middle->addWidget(box);
    }
    {
        auto [box, g] = frame(QStringLiteral("Titulares (CNPJ/CPF, Tel., EMail)"));
        for (int i = 1; i <= 3; ++i) {
            const QString n = QString::number(i);
            line(g, i - 1, {{QString(), QStringLiteral("lblTitular") + n}, {QString(), QStringLiteral("lblTitularDoc") + n},
                            {QString(), QStringLiteral("lblTitularFone") + n}});
        }
        // Row 3 is the first one free below the three holders in rows 0 to 2.
        line(g, 3, {{QString(), QStringLiteral("lblEMail1")}, {QString(), QStringLiteral("lblEMail2")}});
        middle->addWidget(box);
    }
    contentLayout()->insertLayout(1, middle);

    auto* credit = new QHBoxLayout;
    {
        auto [box, g] = frame(QString());
        line(g, 0, {{QStringLiteral("Zona de Atuação"), QStringLiteral("lblZona")},
                    {QStringLiteral("Tipo de Comissão"), QStringLiteral("lblComissao")}});
        line(g, 1, {{QStringLiteral("Mercado"), QStringLiteral("lblMercado")},
                    {QStringLiteral("Situação de Crédito"), QStringLiteral("lblSituacao")}});
        line(g, 2, {{QStringLiteral("Faixa de Limite de Crédito"), QStringLiteral("lblFaixa")},
                    {QStringLiteral("Chave PIX Transferência"), QStringLiteral("lblPix")}});
        credit->addWidget(box);
    }
    {
        auto [box, g] = frame(QStringLiteral("Cobrança"));
        line(g, 0, {{QStringLiteral("Banco"), QStringLiteral("lblCobBanco")}, {QStringLiteral("Agência"), QStringLiteral("lblCobAgencia")}});
        line(g, 1, {{QStringLiteral("Conta Corr."), QStringLiteral("lblCobConta")}, {QStringLiteral("Cart."), QStringLiteral("lblCobCarteira")}});
        credit->addWidget(box);
    }
    {
        auto [box, g] = frame(QStringLiteral("Pagamento"));
        line(g, 0, {{QStringLiteral("Banco"), QStringLiteral("lblPagBanco")}, {QStringLiteral("Agência"), QStringLiteral("lblPagAgencia")}});
        line(g, 1, {{QStringLiteral("Conta Corr."), QStringLiteral("lblPagConta")}, {QStringLiteral("F.Pgto"), QStringLiteral("lblPagForma")}});
        credit->addWidget(box);
    }
    {
        auto [box, g] = frame(QStringLiteral("Adiantamento"));
        line(g, 0, {{QStringLiteral("Banco"), QStringLiteral("lblAdtBanco")}, {QStringLiteral("Agência"), QStringLiteral("lblAdtAgencia")}});
        line(g, 1, {{QStringLiteral("Conta Corr."), QStringLiteral("lblAdtConta")}});
        credit->addWidget(box);
    }
    contentLayout()->insertLayout(2, credit);

    auto* ledgers = new QHBoxLayout;
    {
        auto [box, g] = frame(QString());
        // Kept, like the payables box below, because its title is known only after loading; until
        // then the box has none.
        m_receivables = box;
        // These names are the prefix "lblRec" plus the suffixes added in lastMovements; the
        // payables box uses "lblPag" with the same suffixes.
        line(g, 0, {{QStringLiteral("Ult. Registro"), QStringLiteral("lblRecUltRegData")}, {QString(), QStringLiteral("lblRecUltRegValor")}});
        line(g, 1, {{QStringLiteral("Ult. Recebimento"), QStringLiteral("lblRecUltMovData")}, {QString(), QStringLiteral("lblRecUltMovValor")}});
        ledgers->addWidget(box);
    }
    {
        auto [box, g] = frame(QString());
        m_payables = box;
        line(g, 0, {{QStringLiteral("Ult. Registro"), QStringLiteral("lblPagUltRegData")}, {QString(), QStringLiteral("lblPagUltRegValor")}});
        line(g, 1, {{QStringLiteral("Ult. Pagamento"), QStringLiteral("lblPagUltMovData")}, {QString(), QStringLiteral("lblPagUltMovValor")}});
        ledgers->addWidget(box);
    }
    contentLayout()->insertLayout(3, ledgers);
    contentLayout()->insertWidget(4, new QLabel(QStringLiteral("Endereços Alternativos"), this));
    // Carries the caller's object name, or nothing without a caller. It is deliberately left out
    // of m_fields: the constructor's loop would otherwise overwrite it with an empty value.
    auto* hidden = new QLabel(this);
    hidden->setObjectName(QStringLiteral("lblPgmChamada"));
    hidden->setText(caller() ? caller()->objectName() : QString());
    hidden->hide();
}

void registerPartnerSheet()
{
    // As a viewer the window gets a caller and no arguments, so the partner is read from the
    // caller's fields.
    registerViewer(QStringLiteral("frmConsEmpDetalhe"),
                   [](QWidget* caller) -> ResultViewer* { return new frmConsEmpDetalhe(caller); });
    // As an opener it gets arguments and a null caller, so the arguments alone decide the partner;
    // without "TipoEmpresa" among them the sheet opens blank.
    registerOpener(QStringLiteral("frmConsEmpDetalhe"), [](const QVariantMap& arguments) -> QWidget* {
        return new frmConsEmpDetalhe(nullptr, arguments);
    });
}

} // namespace fin
