/*
 * Builds the account search from the filter boxes and the caller's chart code, lists the result,
 * and writes the chosen account back. search() gathers the values with searchValues(), turns them
 * into a statement with accountSearchSql() and fills the grid through fillPickerRows(). On a
 * choice, writeBack() takes the account code from the first grid column and lets the name of the
 * caller's focused field decide which end of the range receives it.
 */
#include "pickers/frmBuscaCC.h"

#include "db/Schema.h"
#include "pickers/PickerSupport.h"
#include "platform/Grid.h"
#include "services/SessionParams.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace fin {

namespace {

const QString kLikeHint = QStringLiteral(" que deseja consultar. Use % ou _ para definir filtros");

// Finds line edits only. A null caller or a missing field reads as empty, which for the chart code
// means that nothing is searched.
QString callerText(QWidget* caller, const QString& name)
{
    auto* edit = caller ? caller->findChild<QLineEdit*>(name) : nullptr;
    return edit ? edit->text().trimmed() : QString();
}

} // namespace

QString accountSearchSql(const AccountSearch& search, const Dialect& dialect)
{
    // An account is looked up within one chart, so without a chart there is no statement. search()
    // takes the empty text as its sign to clear the grid.
    if (search.chart.trimmed().isEmpty())
        return {};
    // Both values go into a single arg call, so a "%2" inside the company code would not be taken
    // for the second placeholder. They are compared by equality and therefore first go through
    // padCode with the width of their column.
    QString sql = QStringLiteral(
        "SELECT CodigoConta, Descricao, Grau, Grupo, Inativa, CodigoReduzido, Sinal AS SINAL, "
        "PadMonetario AS PADMONETARIO, Encerramento AS ENCERRAMENTO, Resultado AS RESULTADO, ContaResultado, "
        "IncideIRRF AS IRRF, ExigeAplicacao AS EXAPLC, ExigeCCusto AS EXCCUSTO, CodigoAlterna FROM PlanoDetalhe "
        "WHERE CodigoEmp = %1 AND CodigoPlano = %2")
        .arg(dialect.sqlText(padCode(search.company, columnWidth(QStringLiteral("PLANODETALHE"), QStringLiteral("CodigoEmp")))),
             dialect.sqlText(padCode(search.chart.trimmed(),
                                     columnWidth(QStringLiteral("PLANODETALHE"), QStringLiteral("CodigoPlano")))));
    // The conditions are appended straight after the WHERE clause, so likeCondition has to bring
    // its own AND. The filters narrow the list together.
    sql += likeCondition(QStringLiteral("CodigoConta"), search.code, dialect);
    sql += likeCondition(QStringLiteral("CodigoReduzido"), search.shortCode, dialect);
    sql += likeCondition(QStringLiteral("Descricao"), search.description, dialect);
    switch (search.order) {
    case AccountSearch::ByCode: return sql + QStringLiteral(" ORDER BY CodigoConta");
    case AccountSearch::ByShortCode: return sql + QStringLiteral(" ORDER BY CodigoReduzido");
    case AccountSearch::ByResultAccount: break;
    }
    // Reached for ByResultAccount. Accounts that share a result account are ordered among
    // themselves by their code.
    return sql + QStringLiteral(" ORDER BY ContaResultado, CodigoConta");
}

QString accountTargetField(const QString& focusedFieldName)
{
    // The match is case-sensitive. "txtContaInicial" contains "Ini" and selects the initial field,
    // while an empty name, as when no field had the focus, selects the final one.
    return focusedFieldName.contains(QLatin1String("Ini")) ? QStringLiteral("txtContaInicial")
                                                          : QStringLiteral("txtContaFinal");
}

frmBuscaCC::frmBuscaCC(QWidget* caller, QWidget* parent) : PickerDialog(caller, parent)
{
    setObjectName(QStringLiteral("frmBuscaCC"));
    setWindowTitle(kBuscaCCTitle);
    statusLabel()->setText(QStringLiteral("Para escolher clique duas vezes, para ordenar selecione a coluna. F2-Copia seleção "));
    grid()->setToolTip(QStringLiteral("Consultando Plano de Contas. Para escolher clique duas vezes, para ordenar "
                                      "selecione a coluna. F2-Copia seleção "));
    model()->setFormat(kBuscaCCFormat);

    auto* select = new QGroupBox(QStringLiteral("Selecionar por"), this);
    select->setLayout(new QGridLayout);
    m_code = addFilterField(this, select, 0, QStringLiteral("txtCódigo"), QStringLiteral("Código Conta"), 10,
                            QStringLiteral("Escolha o código") + kLikeHint);
    m_shortCode = addFilterField(this, select, 1, QStringLiteral("txtCódigoReduzido"), QStringLiteral("Código Reduzido"),
                                 10, QStringLiteral("Escolha o código reduzido") + kLikeHint);
    m_description = addFilterField(this, select, 2, QStringLiteral("txtRazão"), QStringLiteral("Descrição"), 50,
                                   QStringLiteral("Escolha a Descrição") + kLikeHint);

    auto* orderFrame = new QGroupBox(QStringLiteral("Ordenar por"), this);
    auto* orderLayout = new QVBoxLayout(orderFrame);
    const QStringList texts{QStringLiteral("Código Conta"), QStringLiteral("Cod.Reduzido"), QStringLiteral("Cta. Resultado")};
    // The button index equals the value of AccountSearch::Order, and setSearchValues() uses that
    // value as an index. A new order needs its text at the same position, a larger m_order and its
    // own test in searchValues().
    for (int i = 0; i < 3; ++i) {
        m_order[i] = new QRadioButton(texts[i], orderFrame);
        m_order[i]->setObjectName(QStringLiteral("OptionOrdenar%1").arg(i));
        m_order[i]->setToolTip(QStringLiteral("Escolha o critério de ordenação desejado"));
        orderLayout->addWidget(m_order[i]);
    }
    // Radio buttons with one parent exclude each other, so from here on one of the three stays
    // checked.
    m_order[0]->setChecked(true);

    auto* process = new QPushButton(QStringLiteral("&Processar"), this);
    process->setObjectName(QStringLiteral("cmdConsultar"));
    auto* top = new QHBoxLayout;
    top->addWidget(select, 1);
    top->addWidget(orderFrame);
    top->addWidget(process, 0, Qt::AlignTop);
    contentLayout()->addLayout(top);
    connect(process, &QPushButton::clicked, this, [this] { search(); });
}

AccountSearch frmBuscaCC::searchValues() const
{
    AccountSearch s;
    s.company = session().CompanyCode;
    // Read from the caller at each search, so a chart changed there counts from the next search
    // on. The company comes from the session. Neither can be edited in this dialog.
    s.chart = callerText(caller(), QStringLiteral("txtCódigoPlano"));
    s.code = textOf(m_code);
    s.shortCode = textOf(m_shortCode);
    s.description = textOf(m_description);
    s.order = m_order[1]->isChecked() ? AccountSearch::ByShortCode
        : m_order[2]->isChecked()     ? AccountSearch::ByResultAccount
                                      : AccountSearch::ByCode;
    return s;
}

void frmBuscaCC::setSearchValues(const AccountSearch& s)
{
    m_code->setText(s.code);
    m_shortCode->setText(s.shortCode);
    m_description->setText(s.description);
    // Company and chart are not taken from the argument, because searchValues() reads them afresh
    // from the session and the caller.
    m_order[int(s.order)]->setChecked(true);
}

int frmBuscaCC::search()
{
    const QString sql = accountSearchSql(searchValues(), session().dialect());
    if (sql.isEmpty()) {   // the caller has no chart of accounts: nothing to list
        // Removes the rows of an earlier search, which would otherwise look like the result of
        // this one.
        model()->clear();
        return 0;
    }
    // The positions follow the select list of accountSearchSql(), and the cells follow the columns
    // of kBuscaCCFormat, 15 in each. A column added or moved in one place must be changed in all
    // three. Coded values become words here: an Inativa of "N" shows "Ativa" and anything else,
    // blank included, "Inativa"; a Sinal other than "C" or "D" shows "Indefinido".
    return fillPickerRows(*this, sql, [](const Recordset& rs) {
        const QString sign = rs.text(6).trimmed();
        return QStringList{
            rs.text(0), rs.text(1), rs.text(2), rs.text(3),
            rs.text(4).trimmed() == QLatin1String("N") ? QStringLiteral("Ativa") : QStringLiteral("Inativa"),
            rs.text(5),
            sign == QLatin1String("C") ? QStringLiteral("Credor")
                : sign == QLatin1String("D") ? QStringLiteral("Devedor") : QStringLiteral("Indefinido"),
            rs.text(7).trimmed() == QLatin1String("H") ? QStringLiteral("Valor Histórico") : QStringLiteral("Valor Presente"),
            rs.text(8), rs.text(9), rs.text(10), rs.text(11), rs.text(12), rs.text(13), rs.text(14)};
    });
}

bool frmBuscaCC::writeBack(int row)
{
    const QString focused = callerField() ? callerField()->objectName() : QString();
    QWidget* target = caller() ? caller()->findChild<QWidget*>(accountTargetField(focused)) : nullptr;
    // Column 0 holds CodigoConta. Without a caller or a matching field the target is null, and
    // LookupWriteBack's answer is passed on as the result.
    return LookupWriteBack(target, model()->cellText(row, 0));
}

void OpenAccountPicker(const LookupRequest& request)
{
    // The picker lives on the stack and exec() blocks, so the choice has been written back by the
    // time this function returns.
    frmBuscaCC picker(request.caller);
    picker.exec();
}

} // namespace fin
