/*
 * Lets the user filter the category table and choose from the result in a modal dialog. A search
 * copies the widgets into a CategoryFilter, checks it, turns it into one SELECT and fills the
 * grid, adding ledger account names that the query does not join. The check and the SQL builder
 * work from their arguments alone, while company, dialect and chart of accounts are fetched when a
 * search runs. Presets have to be set before search(), because setting them runs no query.
 */
#include "pickers/frmGridCategoria.h"

#include "db/Schema.h"
#include "pickers/PickerSupport.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "services/ModFormata.h"
#include "services/ModTabelas.h"
#include "services/SessionParams.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fin {

namespace {

using C = CategoryFilter;

// Starts with a space because it is appended directly to hints such as "Escolha o código".
const QString kLikeHint = QStringLiteral(" que deseja consultar. Use % ou _ para definir filtros");

} // namespace

// Only the open/closed pair is compulsory, so ticking Adiantamento alone still fails. An empty
// result means the filter may run; otherwise it is the text to show.
QString checkCategoryFilter(const CategoryFilter& f)
{
    return f.situacao[C::Abertas] || f.situacao[C::Encerradas] ? QString() : kAtLeastOneOption;
}

// The fixed SELECT already has a WHERE with the class join, so each later condition can be
// appended with a leading AND, and ORDER BY has to come last. The check is not repeated here: with
// neither situation box ticked, open and closed categories are both listed.
QString categorySql(const CategoryFilter& f, const Dialect& dialect)
{
    const QString company = dialect.sqlText(f.company);
    // This is an inner join, so a category whose Classe has no row in ClasseCategoria is not
    // listed. search() reads the columns by these aliases, or by plain name where there is none.
    QString sql = QStringLiteral(
        "SELECT Categoria.CODIGO AS CODIGO, Categoria.CODIGOALT AS CODIGOALT, Categoria.DESCRICAO AS DESCRICAO, "
        "Categoria.Nome AS ABREVIADA, Categoria.Grupo AS GRUPO, Categoria.Inativa AS STATUS, "
        "Categoria.PermAdiant AS ADT, Categoria.PermTransf AS TRANSF, Categoria.ContaContabil, Categoria.Classe, "
        "ClasseCategoria.Nome AS DescClasse FROM Categoria, ClasseCategoria WHERE Categoria.Classe = ClasseCategoria.Codigo");
    // Both boxes or neither mean no restriction. With Despesa ticked and Receita clear, Grupo is
    // compared with D.
    if (f.tipo[C::Despesa] != f.tipo[C::Receita])
        sql += QStringLiteral(" AND Categoria.Grupo = ") + dialect.sqlText(f.tipo[C::Despesa] ? QStringLiteral("D") : QStringLiteral("R"));
    sql += likeCondition(QStringLiteral("Categoria.Codigo"), f.code, dialect);
    sql += likeCondition(QStringLiteral("Categoria.CodigoAlt"), f.altCode, dialect);
    sql += likeCondition(QStringLiteral("Categoria.Nome"), f.shortName, dialect);
    sql += likeCondition(QStringLiteral("Categoria.Descricao"), f.description, dialect);
    sql += likeCondition(QStringLiteral("Categoria.ContaContabil"), f.ledgerAccount, dialect);
    // The group filter is matched against the class code in Classe, not against Categoria.Grupo,
    // which is compared with D or R above.
    sql += likeCondition(QStringLiteral("Categoria.Classe"), f.group, dialect);
    // Inativa is a negative flag, so open is 0 and closed is 1. As with the groups, two ticks add
    // no condition.
    if (f.situacao[C::Abertas] != f.situacao[C::Encerradas])
        sql += QStringLiteral(" AND Categoria.Inativa = ") + dialect.sqlText(f.situacao[C::Abertas] ? QStringLiteral("0") : QStringLiteral("1"));
    // This box and the next only narrow the list: a clear box adds no condition rather than asking
    // for categories without the permission.
    if (f.situacao[C::Adiantamento])
        sql += QStringLiteral(" AND Categoria.PermAdiant = 'S'");
    if (f.situacao[C::Transferencia])
        sql += QStringLiteral(" AND Categoria.PermTransf = 'S'");
    // arg() runs on this fragment before it joins sql. Typed patterns already in sql may hold text
    // such as %1, which arg() on the whole statement would replace.
    if (f.tipo[C::EmContabilidade])
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM CCategoriaAplicacao WHERE CCategoriaAplicacao.CodigoEmp = %1"
                              " AND CCategoriaAplicacao.Categoria = Categoria.Codigo)").arg(company);
    // A row in either table is enough. The outer brackets keep the OR from bypassing the
    // conditions before it, and arg() fills both %1 places with the same company.
    if (f.tipo[C::EmOrcamento])
        sql += QStringLiteral(" AND (EXISTS (SELECT 1 FROM CatEmpOrcamento WHERE CatEmpOrcamento.CodigoEmp = %1"
                              " AND CatEmpOrcamento.Codigo = Categoria.Codigo) OR EXISTS (SELECT 1 FROM CategoriaOrcamento"
                              " WHERE CategoriaOrcamento.CodigoEmp = %1 AND CategoriaOrcamento.Codigo = Categoria.Codigo))")
                   .arg(company);
    if (f.tipo[C::EmGestaoResult])
        sql += QStringLiteral(" AND (EXISTS (SELECT 1 FROM RateioDespesa WHERE RateioDespesa.CodigoEmp = %1"
                              " AND RateioDespesa.CategoriaOri = Categoria.Codigo) OR EXISTS (SELECT 1 FROM RateioReceita"
                              " WHERE RateioReceita.CodigoEmp = %1 AND RateioReceita.CategoriaOri = Categoria.Codigo)"
                              " OR EXISTS (SELECT 1 FROM CategoriaGTR WHERE CategoriaGTR.CodigoEmp = %1"
                              " AND CategoriaGTR.Categoria = Categoria.Codigo))")
                   .arg(company);
    // Unlike the three usage boxes above, this condition does not look at the company.
    if (f.tipo[C::EmServicosRps])
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM CodNFSE WHERE CodNFSE.Categoria = Categoria.Codigo)");
    return sql + QStringLiteral(" ORDER BY Categoria.Codigo");
}

frmGridCategoria::frmGridCategoria(QWidget* caller, QWidget* parent) : PickerDialog(caller, parent)
{
    setObjectName(QStringLiteral("frmGridCategoria"));
    setWindowTitle(kGridCategoriaTitle);
    statusLabel()->setText(QStringLiteral("Para escolher clique duas vezes, para ordenar selecione a coluna. F2-Copia seleção "));
    // The tooltip copies the label's text, so the label has to be filled first.
    grid()->setToolTip(statusLabel()->text());
    model()->setFormat(kGridCategoriaFormat);

    auto* select = new QGroupBox(QStringLiteral("Selecionar por"), this);
    // From here on, grid names this layout and hides the inherited grid() accessor, so calls on
    // the result grid have to stay above.
    auto* grid = new QGridLayout(select);
    m_code = addFilterField(this, select, 0, QStringLiteral("txtCódigo"), QStringLiteral("Código"), 2,
                            QStringLiteral("Escolha o código") + kLikeHint);
    m_altCode = addFilterField(this, select, 1, QStringLiteral("txtCódigoAlt"), QStringLiteral("Código Alternativo"), 10,
                               QStringLiteral("Escolha o código alternativo") + kLikeHint);
    m_shortName = addFilterField(this, select, 2, QStringLiteral("txtNome"), QStringLiteral("Descrição Abreviada"), 30,
                                 QStringLiteral("Escolha a descrição abreviada") + kLikeHint);
    m_description = addFilterField(this, select, 3, QStringLiteral("txtRazão"), QStringLiteral("Descrição"), 55,
                                   QStringLiteral("Escolha a descrição") + kLikeHint);
    m_ledgerAccount = addFilterField(this, select, 4, QStringLiteral("txtContaContabil"), QStringLiteral("Conta Contábil"),
                                     10, QStringLiteral("Escolha a Conta Contábil") + kLikeHint);
    m_group = addFilterField(this, select, 5, QStringLiteral("txtGrupo"), QStringLiteral("Grupo"), 2,
                             QStringLiteral("Escolha o grupo que deseja consultar."));
    // The texts follow the order of the Situacao enum, because one index picks text, default and
    // member pointer.
    const QStringList sitTexts{"Abertas", "Encerradas", "Adiantamento", "Transferência"};
    const CategoryFilter defaults;
    for (int i = 0; i < C::SituacaoCount; ++i) {
        m_situacao[size_t(i)] = addCheck(select, QStringLiteral("chkSituacao%1").arg(i), sitTexts[i],
                                         defaults.situacao[size_t(i)],
                                         QStringLiteral("Escolha a situação da Categoria que deseja consultar"));
        // The text fields take rows 0 to 5, so the boxes start at row 6 in two columns: i = 3
        // lands in row 7, column 1.
        grid->addWidget(m_situacao[size_t(i)], 6 + i / 2, i % 2);
    }

    auto* attributes = new QGroupBox(QStringLiteral("Atributos"), this);
    auto* attrLayout = new QVBoxLayout(attributes);
    const QStringList tipoTexts{"Despesa", "Receita", "Em Contabilidade", "Em Orçamento", "Em Gestão de Result.",
                                "Em Serviços de RPS"};
    // Tipo counts from 1, like the object names, while the text list counts from 0: i = 3 takes
    // tipoTexts[2], "Em Contabilidade". Slot 0 of m_tipo stays null, so loops over it have to
    // start at 1.
    for (int i = 1; i < C::TipoCount; ++i) {
        m_tipo[size_t(i)] = addCheck(attributes, QStringLiteral("CheckTipo%1").arg(i), tipoTexts[i - 1], false,
                                     QStringLiteral("Escolha o tipo de Categoria que deseja consultar"));
        attrLayout->addWidget(m_tipo[size_t(i)]);
    }

    auto* process = new QPushButton(QStringLiteral("&Processar"), this);
    process->setObjectName(QStringLiteral("cmdConsultar"));
    auto* top = new QHBoxLayout;
    top->addWidget(select, 1);
    top->addWidget(attributes);
    top->addWidget(process, 0, Qt::AlignTop);
    contentLayout()->addLayout(top);
    connect(process, &QPushButton::clicked, this, [this] { search(); });
}

CategoryFilter frmGridCategoria::filterValues() const
{
    CategoryFilter f;
    // The company is read from the session at each call and has no widget, which is why
    // setFilterValues() leaves f.company out.
    f.company = session().CompanyCode;
    f.code = textOf(m_code);
    f.altCode = textOf(m_altCode);
    f.shortName = textOf(m_shortName);
    f.description = textOf(m_description);
    f.ledgerAccount = textOf(m_ledgerAccount);
    f.group = textOf(m_group);
    for (int i = 0; i < C::SituacaoCount; ++i)
        f.situacao[size_t(i)] = m_situacao[size_t(i)]->isChecked();
    for (int i = 1; i < C::TipoCount; ++i)
        f.tipo[size_t(i)] = m_tipo[size_t(i)]->isChecked();
    return f;
}

// Overwrites all the fields and boxes, so members left at their defaults in f clear what the user
// had typed.
void frmGridCategoria::setFilterValues(const CategoryFilter& f)
{
    m_code->setText(f.code);
    m_altCode->setText(f.altCode);
    m_shortName->setText(f.shortName);
    m_description->setText(f.description);
    m_ledgerAccount->setText(f.ledgerAccount);
    m_group->setText(f.group);
    for (int i = 0; i < C::SituacaoCount; ++i)
        m_situacao[size_t(i)]->setChecked(f.situacao[size_t(i)]);
    for (int i = 1; i < C::TipoCount; ++i)
        m_tipo[size_t(i)]->setChecked(f.tipo[size_t(i)]);
}

// Returns -1 before any query when the check fails, otherwise the result of fillPickerRows().
int frmGridCategoria::search()
{
    const CategoryFilter f = filterValues();
    if (const QString message = checkCategoryFilter(f); !message.isEmpty()) {
        showMessage(message, MsgIcon::Information, {}, this);
        return -1;
    }
    const QString chart = GetCurrentChartOfAccounts();
    // Categories can share an account, so each name is looked up once per search. The key is the
    // trimmed code, and a blank account gets an empty name without a lookup. The row lambda holds
    // this hash, f and chart by reference, so they must outlive its calls.
    QHash<QString, QString> accountNames;
    return fillPickerRows(*this, categorySql(f, session().dialect()), [&](const Recordset& rs) {
        const QString account = rs.text(QStringLiteral("ContaContabil")).trimmed();
        auto name = accountNames.constFind(account);
        if (name == accountNames.constEnd())
            name = accountNames.insert(account, account.isEmpty() ? QString() : GetLedgerAccountName(f.company, chart, account));
        const QString group = rs.text(QStringLiteral("GRUPO")).trimmed();
        // The values follow the columns of kGridCategoriaFormat, not the SELECT order. Grupo goes
        // under "Classificação" and the class under "Grupo". STATUS is turned round: Inativa 0
        // shows S under "Ativa", and other values, blank included, show N.
        return QStringList{rs.text(QStringLiteral("CODIGO")), rs.text(QStringLiteral("CODIGOALT")),
                           rs.text(QStringLiteral("ABREVIADA")), rs.text(QStringLiteral("DESCRICAO")), group,
                           rs.text(QStringLiteral("STATUS")).trimmed() == QLatin1String("0") ? QStringLiteral("S") : QStringLiteral("N"),
                           rs.text(QStringLiteral("ADT")), rs.text(QStringLiteral("TRANSF")),
                           account.isEmpty() ? QString() : FormatAccountCode(account), *name,
                           rs.text(QStringLiteral("Classe")), rs.text(QStringLiteral("DescClasse"))};
    });
}

// Blocks until the dialog closes. Only the caller is taken from the request.
void OpenCategoryPicker(const LookupRequest& request)
{
    frmGridCategoria picker(request.caller);
    picker.exec();
}

} // namespace fin
