/*
 * Searches applications by a filter panel and shows the units of a chosen one. search reads the
 * widgets into an ApplicationFilter, has it checked, builds the statement with applicationSql and
 * fills the grid through a callback that reads the statement's aliases. showUnits takes the code
 * from the current row and opens frmGridAplicacaoDet, which runs its own query while being
 * constructed. The functions that build SQL touch no widget: the company and dialect reach them as
 * arguments.
 */
#include "pickers/frmGridAplicacao.h"

#include "db/Schema.h"
#include "pickers/PickerSupport.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "services/ModGrid.h"
#include "services/ModRemonta.h"
#include "services/SessionParams.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fin {

namespace {

using A = ApplicationFilter;

// Starts with a blank because it is appended to each field's own hint.
const QString kLikeHint = QStringLiteral(" que deseja consultar. Use % ou _ para definir filtros");

// The company is padded to the width of its GRLAAPDT column before quoting, since it is compared
// by equality with stored codes.
QString companyLiteral(const QString& company, const Dialect& dialect)
{
    return dialect.sqlText(padCode(company, columnWidth(QStringLiteral("GRLAAPDT"), QStringLiteral("AAPDT_EMPRESA"))));
}

} // namespace

// Neither box ticked has to be stopped here: applicationSql adds a condition only when the two
// differ, so it would list open and closed applications alike.
QString checkApplicationFilter(const ApplicationFilter& f)
{
    return f.open || f.closed ? QString() : kAtLeastOneOption;
}

QString applicationSql(const ApplicationFilter& f, const Dialect& dialect)
{
    const QString company = companyLiteral(f.company, dialect);
    // The join is an inner one, so an application whose type and code have no row in SUPAEMPR is
    // not listed. The WHERE is already open, which lets the filters below be appended.
    QString sql = QStringLiteral(
        "SELECT AAPLC_CODIGO AS CODIGO, AAPLC_DESCRICAO AS DESCRICAO, AAPLC_ABREVIADA AS ABREVIADA, "
        "AAPLC_DATA_CAD AS DATA_CAD, AAPLC_DATA_INI AS DATA_INI, AAPLC_DATA_ATU AS DATA_ATU, "
        "AAPLC_DATA_ENC AS DATA_ENC, AAPLC_MATR_ENC AS MATR_ENC, AAPLC_STATUS AS STATUS, "
        "AAPLC_ENCERRADA AS ENCERRADA, AAPLC_TIPO_EMPR AS TIPO_EMPR, AAPLC_COD_EMPR AS COD_EMPR, "
        "AEMPR_RAZAO_SOCIAL AS RAZAO_SOCIAL FROM GRLAAPLC, SUPAEMPR "
        "WHERE AAPLC_TIPO_EMPR = AEMPR_TIPO AND AAPLC_COD_EMPR = AEMPR_CODIGO");
    sql += likeCondition(QStringLiteral("AAPLC_CODIGO"), f.code, dialect);
    sql += likeCondition(QStringLiteral("AAPLC_ABREVIADA"), f.shortName, dialect);
    sql += likeCondition(QStringLiteral("AAPLC_DESCRICAO"), f.description, dialect);
    // The status is compared by equality, so % and _ are no wildcards here; a blank status adds no
    // condition.
    if (!f.status.trimmed().isEmpty())
        sql += QStringLiteral(" AND AAPLC_STATUS = ") + dialect.sqlText(f.status.trimmed());
    // Both ticked needs no condition. Only open gives AAPLC_ENCERRADA = 'N', only closed gives
    // 'S'.
    if (f.open != f.closed)
        sql += QStringLiteral(" AND AAPLC_ENCERRADA = ") + dialect.sqlText(f.open ? QStringLiteral("N") : QStringLiteral("S"));
    // EXISTS instead of a join keeps one row per application however many of its units match. %1
    // is the company, %2 the test on the unit.
    const QString unitOfApplication = QStringLiteral(
        " AND EXISTS (SELECT 1 FROM GRLAAPDT WHERE AAPDT_EMPRESA = %1 AND AAPDT_APLICACAO = AAPLC_CODIGO AND %2)");
    // Both values go into one arg call, which replaces the markers in a single pass. With chained
    // calls a cost centre typed as "%2" would itself be taken for a marker.
    if (!f.costCentre.trimmed().isEmpty())
        sql += unitOfApplication.arg(company, QStringLiteral("AAPDT_CENTRO LIKE ") + dialect.sqlText(f.costCentre.trimmed()));
    // Each box with its GRLAAPDT column. ContratosProjetos is not among them because it is tested
    // against INFOCONTR further down.
    const std::pair<int, const char*> flags[] = {{A::ContasPagar, "AAPDT_PERMITE_CPG"}, {A::ContasReceber, "AAPDT_PERMITE_CRB"},
                                                 {A::Contabilidade, "AAPDT_PERMITE_CTB"}, {A::Orcamento, "AAPDT_PERMITE_ORC"},
                                                 {A::AtivoFixo, "AAPDT_PERMITE_ATV"}};
    QStringList permits;
    for (const auto& [box, column] : flags)
        if (f.permite[size_t(box)])
            permits << QString::fromLatin1(column) + QStringLiteral(" = 'S'");
    // The ticked boxes are alternatives: ContasPagar and Orcamento give (AAPDT_PERMITE_CPG = 'S'
    // OR AAPDT_PERMITE_ORC = 'S'). Without the parentheses AND would bind tighter, and the second
    // test would hold for units of other companies and applications. This EXISTS is separate from
    // the cost centre's, so the two may be met by different units.
    if (!permits.isEmpty())
        sql += unitOfApplication.arg(company, u'(' + permits.join(QStringLiteral(" OR ")) + u')');
    // Joined by AND, not as one more alternative: with Contabilidade also ticked, an application
    // needs both a contract and a permitted unit. The company is padded anew because the width is
    // taken from INFOCONTR's own column.
    if (f.permite[A::ContratosProjetos])
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM INFOCONTR WHERE INFOCONTR.CodigoEmp = %1"
                              " AND INFOCONTR.Aplicacao = AAPLC_CODIGO)")
                   .arg(dialect.sqlText(padCode(f.company, columnWidth(QStringLiteral("INFOCONTR"), QStringLiteral("CodigoEmp")))));
    return sql + QStringLiteral(" ORDER BY AAPLC_CODIGO");
}

QString applicationUnitsSql(const QString& company, const QString& application, const Dialect& dialect)
{
    // The application code is padded like the company because it is compared by equality. The
    // aliases are the names frmGridAplicacaoDet binds to its columns; ORDER BY 1 sorts by unit.
    return QStringLiteral(
        "SELECT AAPDT_UNIDADE AS UNIDADE, AAPDT_CENTRO AS CENTRO, AAPDT_PERMITE_CPG AS PERMITE_CPG, "
        "AAPDT_PERMITE_CRB AS PERMITE_CRB, AAPDT_PERMITE_CTB AS PERMITE_CTB, AAPDT_PERMITE_ORC AS PERMITE_ORC, "
        "AAPDT_PERMITE_ATV AS PERMITE_ATV FROM GRLAAPDT WHERE AAPDT_EMPRESA = %1 AND AAPDT_APLICACAO = %2 ORDER BY 1")
        .arg(companyLiteral(company, dialect),
             dialect.sqlText(padCode(application, columnWidth(QStringLiteral("GRLAAPDT"), QStringLiteral("AAPDT_APLICACAO")))));
}

// "20240315" gives "15" from position 6, "03" from position 4 and the year "2024": 15/03/2024.
// Text of any other length, empty included, comes back trimmed but otherwise as it is; the eight
// characters are not checked to be digits.
QString applicationDateText(const QString& yyyymmdd)
{
    const QString t = yyyymmdd.trimmed();
    if (t.size() != 8)
        return t;
    return t.mid(6, 2) + u'/' + t.mid(4, 2) + u'/' + t.left(4);
}

// Builds the filter panel and sets the grid's columns but runs no search; that waits for
// &Processar or a call of search.
frmGridAplicacao::frmGridAplicacao(QWidget* caller, QWidget* parent) : PickerDialog(caller, parent)
{
    setObjectName(QStringLiteral("frmGridAplicação"));
    setWindowTitle(kGridAplicacaoTitle);
    statusLabel()->setText(QStringLiteral("Para escolher clique duas vezes, para ordenar selecione a coluna. F2-Copia seleção "));
    grid()->setToolTip(statusLabel()->text());
    model()->setFormat(kGridAplicacaoFormat);

    auto* select = new QGroupBox(QStringLiteral("Selecionar por"), this);
    select->setLayout(new QGridLayout);
    m_code = addFilterField(this, select, 0, QStringLiteral("txtCódigo"), QStringLiteral("Código"), 15,
                            QStringLiteral("Escolha o código") + kLikeHint);
    m_shortName = addFilterField(this, select, 1, QStringLiteral("txtNome"), QStringLiteral("Descrição Abreviada"), 20,
                                 QStringLiteral("Escolha a descrição abreviada") + kLikeHint);
    m_description = addFilterField(this, select, 2, QStringLiteral("txtRazão"), QStringLiteral("Descrição"), 55,
                                   QStringLiteral("Escolha a descrição") + kLikeHint);
    m_status = addFilterField(this, select, 3, QStringLiteral("txtStatus"), QStringLiteral("Status"), 1,
                              QStringLiteral("Escolha o status que deseja consultar."));
    m_costCentre = addFilterField(this, select, 4, QStringLiteral("txtCentroCustos"), QStringLiteral("Centro Contábil"), 15,
                                  QStringLiteral("Escolha o Centro Contábil") + kLikeHint);
    const QString sitHint = QStringLiteral("Escolha a situação da Aplicação que deseja consultar");
    // Open starts ticked, so an untouched panel passes checkApplicationFilter and lists the open
    // applications only.
    m_open = addCheck(select, QStringLiteral("chkSituacao0"), QStringLiteral("Abertas"), true, sitHint);
    m_closed = addCheck(select, QStringLiteral("chkSituacao1"), QStringLiteral("Encerradas"), false, sitHint);
    // The text fields were given positions 0 to 4, so the check boxes go to row 5. The cast holds
    // because the group's layout was created as a QGridLayout above.
    static_cast<QGridLayout*>(select->layout())->addWidget(m_open, 5, 0);
    static_cast<QGridLayout*>(select->layout())->addWidget(m_closed, 5, 1);

    auto* permits = new QGroupBox(QStringLiteral("Permite"), this);
    auto* permitLayout = new QVBoxLayout(permits);
    const QStringList texts{"Contas a Pagar", "Contas a Receber", "Contabilidade", "Orçamento", "Ativo Fixo",
                            "Contratos/Projetos"};
    // Counting starts at 1, so no widget is made for element 0 and it must not be used. The index
    // is also the one in ApplicationFilter::permite: the captions, read at i - 1, have to follow
    // the order of its constants.
    for (int i = 1; i < A::PermiteCount; ++i) {
        m_permite[size_t(i)] = addCheck(permits, QStringLiteral("CheckTipo%1").arg(i), texts[i - 1], false,
                                        QStringLiteral("Escolha o tipo de Aplicação que deseja consultar"));
        permitLayout->addWidget(m_permite[size_t(i)]);
    }

    auto* process = new QPushButton(QStringLiteral("&Processar"), this);
    process->setObjectName(QStringLiteral("cmdConsultar"));
    auto* units = new QPushButton(QStringLiteral("&Aplicação/Unidades"), this);
    units->setObjectName(QStringLiteral("cmdDetUnidade"));
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(process);
    buttons->addWidget(units);
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(select, 1);
    top->addWidget(permits);
    top->addLayout(buttons);
    contentLayout()->addLayout(top);
    connect(process, &QPushButton::clicked, this, [this] { search(); });
    connect(units, &QPushButton::clicked, this, &frmGridAplicacao::showUnits);
}

ApplicationFilter frmGridAplicacao::filterValues() const
{
    ApplicationFilter f;
    // The company comes from the session, not from a field of the panel.
    f.company = session().CompanyCode;
    f.code = textOf(m_code);
    f.shortName = textOf(m_shortName);
    f.description = textOf(m_description);
    f.status = textOf(m_status);
    f.costCentre = textOf(m_costCentre);
    f.open = m_open->isChecked();
    f.closed = m_closed->isChecked();
    for (int i = 1; i < A::PermiteCount; ++i)
        f.permite[size_t(i)] = m_permite[size_t(i)]->isChecked();
    return f;
}

// Fills the widgets only: f.company is not taken over, and the rows stay as they are until the
// next search.
void frmGridAplicacao::setFilterValues(const ApplicationFilter& f)
{
    m_code->setText(f.code);
    m_shortName->setText(f.shortName);
    m_description->setText(f.description);
    m_status->setText(f.status);
    m_costCentre->setText(f.costCentre);
    m_open->setChecked(f.open);
    m_closed->setChecked(f.closed);
    for (int i = 1; i < A::PermiteCount; ++i)
        m_permite[size_t(i)]->setChecked(f.permite[size_t(i)]);
}

// Returns -1 when the filter is refused, leaving the present rows alone; otherwise the result of
// fillPickerRows.
int frmGridAplicacao::search()
{
    const ApplicationFilter f = filterValues();
    if (const QString message = checkApplicationFilter(f); !message.isEmpty()) {
        showMessage(message, MsgIcon::Information, {}, this);
        return -1;
    }
    // The values stand in the order of the grid's columns. The code has to stay first because
    // showUnits reads column 0; ABREVIADA and ENCERRADA are selected but not shown.
    return fillPickerRows(*this, applicationSql(f, session().dialect()), [](const Recordset& rs) {
        return QStringList{rs.text(QStringLiteral("CODIGO")), rs.text(QStringLiteral("DESCRICAO")),
                           applicationDateText(rs.text(QStringLiteral("DATA_CAD"))),
                           applicationDateText(rs.text(QStringLiteral("DATA_INI"))),
                           applicationDateText(rs.text(QStringLiteral("DATA_ATU"))),
                           applicationDateText(rs.text(QStringLiteral("DATA_ENC"))), rs.text(QStringLiteral("MATR_ENC")),
                           rs.text(QStringLiteral("STATUS")), rs.text(QStringLiteral("TIPO_EMPR")),
                           rs.text(QStringLiteral("COD_EMPR")), rs.text(QStringLiteral("RAZAO_SOCIAL"))};
    });
}

void frmGridAplicacao::showUnits()
{
    const int row = grid()->currentRow();
    // Without a current row, as in an empty grid, the button does nothing.
    if (row < 0 || row >= model()->rowCount())
        return;
    frmGridAplicacaoDet units(model()->cellText(row, 0), this);
    units.exec();
}

// The code is trimmed for the window title only; the query gets it as passed, and
// applicationUnitsSql brings it to column width.
frmGridAplicacaoDet::frmGridAplicacaoDet(const QString& application, QWidget* caller, QWidget* parent)
    : ResultViewer(caller, QStringLiteral("&Cancelar"), false, parent)
{
    setObjectName(QStringLiteral("frmGridAplicaçãoDet"));
    RescaleForm(this);
    setWindowTitle(QStringLiteral("Aplicação ") + application.trimmed() + QStringLiteral(" nas Unidades"));
    grid()->setToolTip(QStringLiteral("Consultando informações da Aplicação por Unidade. Para ordenar selecione a "
                                      "coluna. F2-Copia seleção "));
    auto* label = new QLabel(QStringLiteral("Para ordenar selecione a coluna desejada."), this);
    label->setObjectName(QStringLiteral("lblMensagem"));
    contentLayout()->addWidget(label);
    model()->setFormat(kGridAplicacaoDetFormat);
    model()->setCapacity(GridCapacity());
    // The names must follow the column order of kGridAplicacaoDetFormat, set before the fill.
    FillGridFromSql(*model(), applicationUnitsSql(session().CompanyCode, application, session().dialect()),
                    {"UNIDADE", "CENTRO", "PERMITE_CPG", "PERMITE_CRB", "PERMITE_CTB", "PERMITE_ORC", "PERMITE_ATV"},
                    kCapacityPartial);
    AdjustFormGrids(this);
}

void OpenApplicationPicker(const LookupRequest& request)
{
    // The picker is modal and local: exec returns once it is closed, and the caller must outlive
    // that call.
    frmGridAplicacao picker(request.caller);
    picker.exec();
}

} // namespace fin
