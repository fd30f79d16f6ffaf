/*
 * Searches the partners in SUPAEMPR and writes the chosen one into the calling window.
 * searchValues() collects the boxes, partnerSearchSql() builds the statement, and search() fills
 * the grid with formatted CNPJ and CPF numbers. A choice travels back through partnerAt(), which
 * rebuilds a PartnerRow from the grid cells, to writePartnerChoice(), where partnerTarget()
 * decides from the window and the focused field whether a type and code pair, a CNPJ, its base or
 * a CPF is written. The same row data feeds the partner sheet through two hidden fields.
 */
#include "pickers/frmBuscaCFT.h"

#include "pickers/PickerSupport.h"
#include "platform/Grid.h"
#include "services/ModFormata.h"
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

const QString kLikeHint = QStringLiteral(" que deseja consultar. Use % ou _ para definir filtros");

// Strips the punctuation of a formatted number: "12.345.678/0001-90" gives "12345678000190".
QString digitsOf(const QString& text)
{
    QString d;
    for (QChar c : text)
        if (c.isDigit())
            d += c;
    return d;
}

bool allZeros(const QString& digits)
{
    // Also true for empty text, where both counts are 0.
    return digits.count(u'0') == digits.size();
}

// The stored CNPJ keeps a leading "0" before its 14 digits.
QString cnpjDigits(const QString& stored)
{
    // A stored "012345678000190" has 15 digits and loses the first one. Numbers of 14 digits or
    // fewer are returned whole.
    const QString d = digitsOf(stored);
    return d.size() > 14 ? d.right(14) : d;
}

} // namespace

QString partnerTypeList(const PartnerSearch& search)
{
    QStringList ticked, all;
    // search.types runs parallel to kPartnerTypes: box i stands for letter i.
    for (size_t i = 0; i < kPartnerTypes.size(); ++i) {
        const QString t = u'\'' + QChar::fromLatin1(kPartnerTypes[i]) + u'\'';
        all << t;
        if (search.types[i])
            ticked << t;
    }
    // No box ticked: every type, never an empty list.
    return (ticked.isEmpty() ? all : ticked).join(u',');
}

// Type is the one condition that is always present. The others are added behind it, so their order
// does not change the result, and the list comes sorted by type and then code.
QString partnerSearchSql(const PartnerSearch& search, const Dialect& dialect)
{
    QString sql = QStringLiteral(
        "SELECT AEMPR_TIPO, AEMPR_CODIGO, AEMPR_NOME_ABREV, AEMPR_RAZAO_SOCIAL, AEMPR_STATUS, AEMPR_NOME_CONT1, "
        "AEMPR_FONE_CONT1, AEMPR_TELEX_CONT1, AEMPR_FAX_CONT1, AEMPR_CGC, AEMPR_CPF FROM SUPAEMPR "
        "WHERE AEMPR_TIPO IN (") + partnerTypeList(search) + u')';
    const QString code = search.code.trimmed();
    // The code "00000" counts as no code filter, like the start value of the hidden code field.
    if (code != QLatin1String("00000"))
        sql += likeCondition(QStringLiteral("AEMPR_CODIGO"), code, dialect);
    sql += likeCondition(QStringLiteral("AEMPR_NOME_ABREV"), search.shortName, dialect);
    sql += likeCondition(QStringLiteral("AEMPR_RAZAO_SOCIAL"), search.legalName, dialect);
    // The leading "0" matches the stored form, so a typed "12345%" is searched as "012345%". The
    // emptiness test has to come first, since an empty box would otherwise become a search for
    // "0".
    if (!search.cnpj.trimmed().isEmpty())
        sql += likeCondition(QStringLiteral("AEMPR_CGC"), u'0' + search.cnpj.trimmed(), dialect);
    sql += likeCondition(QStringLiteral("AEMPR_CPF"), search.cpf, dialect);
    // With both boxes ticked, or neither, the status does not matter and no condition is added.
    // With one ticked, the partner's status must have a GRLASTEM row marked "N" for active or "S"
    // for inactive, so a partner whose status has no row there is left out.
    if (search.active != search.inactive)
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM GRLASTEM WHERE ASTEM_CODIGO = AEMPR_STATUS AND ASTEM_INATIVO = %1)")
                   .arg(dialect.sqlText(search.active ? QStringLiteral("N") : QStringLiteral("S")));
    return sql + QStringLiteral(" ORDER BY AEMPR_TIPO, AEMPR_CODIGO");
}

PartnerTarget partnerTarget(const QString& callerName, const QString& focusedFieldName)
{
    // In these two windows only the initial code field and the CPF field are special. Focus
    // elsewhere falls through to the type and code pair at the end.
    if (callerName == QLatin1String("frmConEmpSitG") || callerName == QLatin1String("frmConEmpSitu")) {
        if (focusedFieldName.contains(QLatin1String("Inicial")))
            return {PartnerTarget::CnpjBase, QStringLiteral("txtCódigoEmpresaInicial"), {}};
        if (focusedFieldName.contains(QLatin1String("CPF")))
            return {PartnerTarget::Cpf, QStringLiteral("txtCPF"), {}};
    }
    // These windows never take the pair: unless the focused field is a CPF field, the full CNPJ
    // goes to txtCGC, even when the focused name is empty.
    if (callerName == QLatin1String("frmConEmpPosIII") || callerName == QLatin1String("frmConRecPosG")) {
        if (focusedFieldName.contains(QLatin1String("CPF")))
            return {PartnerTarget::Cpf, QStringLiteral("txtCPF"), {}};
        return {PartnerTarget::Cnpj, QStringLiteral("txtCGC"), {}};
    }
    // The usual case: the type and code fields are derived from the name of the focused field.
    return {PartnerTarget::Pair, {}, PartnerFieldPair(focusedFieldName)};
}

bool writePartnerChoice(QWidget* caller, const QString& focusedFieldName, const PartnerRow& partner)
{
    if (!caller)
        return false;
    const PartnerTarget target = partnerTarget(caller->objectName(), focusedFieldName);
    QString value;
    switch (target.kind) {
    case PartnerTarget::Pair:
        // WritePartner works from the focused field's name and fills two fields, so this case
        // returns directly instead of going through the single value below.
        return WritePartner(caller, focusedFieldName, partner.type, partner.code);
    // The base is the first 8 of the 14 digits: "012345678000190" gives "12345678". The stored "0"
    // has to go first, or the cut would give "01234567".
    case PartnerTarget::CnpjBase: value = cnpjDigits(partner.cnpj).left(8); break;
    case PartnerTarget::Cnpj: value = cnpjDigits(partner.cnpj); break;
    case PartnerTarget::Cpf: value = digitsOf(partner.cpf); break;
    }
    // Values are written as bare digits, without the punctuation shown in the grid.
    return LookupWriteBack(caller->findChild<QWidget*>(target.field), value);
}

frmBuscaCFT::frmBuscaCFT(QWidget* caller, QWidget* parent) : PickerDialog(caller, parent)
{
    setObjectName(QStringLiteral("frmBuscaCFT"));
    setWindowTitle(kBuscaCFTTitle);
    statusLabel()->setText(kFilterPickerHint);
    grid()->setToolTip(QStringLiteral("Consultando Empresas. Para escolher clique duas vezes, para ordenar selecione "
                                      "a coluna. F2-Copia seleção"));
    model()->setFormat(kBuscaCFTFormat);

    auto* select = new QGroupBox(QStringLiteral("Selecionar por"), this);
    select->setLayout(new QGridLayout);
    m_code = addFilterField(this, select, 0, QStringLiteral("txtCódigo"), QStringLiteral("Código"), 5,
                            QStringLiteral("Escolha o código") + kLikeHint);
    m_shortName = addFilterField(this, select, 1, QStringLiteral("txtNome"), QStringLiteral("Nome Abreviado"), 20,
                                 QStringLiteral("Escolha o Nome Abreviado") + kLikeHint);
    m_legalName = addFilterField(this, select, 2, QStringLiteral("txtRazão"), QStringLiteral("Razão Social"), 55,
                                 QStringLiteral("Escolha a Razão Social") + kLikeHint);
    m_cnpj = addFilterField(this, select, 3, QStringLiteral("txtCGC"), QStringLiteral("CNPJ"), 14,
                            QStringLiteral("Escolha o CNPJ") + kLikeHint);
    m_cpf = addFilterField(this, select, 4, QStringLiteral("txtCPF"), QStringLiteral("CPF"), 11,
                           QStringLiteral("Escolha o CPF") + kLikeHint);

    auto* typeFrame = new QGroupBox(QStringLiteral("Tipo de Empresa"), this);
    auto* typeLayout = new QVBoxLayout(typeFrame);
    const QStringList typeTexts{QStringLiteral("Fornecedores"), QStringLiteral("Clientes"),
                                QStringLiteral("Transportadoras"), QStringLiteral("Representantes"),
                                QStringLiteral("Outros")};
    const QString typeHint = QStringLiteral("Escolha o tipo de Empresa que deseja consultar");
    // The order of typeTexts must follow kPartnerTypes, as the box index picks the letter. The
    // boxes start clear, which partnerTypeList() reads as all types.
    for (int i = 0; i < 5; ++i) {
        m_types[size_t(i)] = addCheck(typeFrame, QStringLiteral("CheckTipo%1").arg(i + 1), typeTexts[i], false, typeHint);
        typeLayout->addWidget(m_types[size_t(i)]);
    }
    const QString statusHint = QStringLiteral("Escolha o status de Empresa que deseja consultar");
    // Both status boxes start ticked, so the first search is not limited by status.
    m_active = addCheck(typeFrame, QStringLiteral("chkStatus0"), QStringLiteral("Ativas"), true, statusHint);
    m_inactive = addCheck(typeFrame, QStringLiteral("chkStatus1"), QStringLiteral("Inativas"), true, statusHint);
    typeLayout->addWidget(m_active);
    typeLayout->addWidget(m_inactive);

    // The two hidden fields carry the partner to the detail sheet, which looks for them in its
    // caller by object name. Renaming them would break that link.
    m_hiddenType = new QLineEdit(QStringLiteral("C"), this);
    m_hiddenType->setObjectName(QStringLiteral("txtTipoEmpresaInicial"));
    m_hiddenType->setMaxLength(1);
    m_hiddenType->hide();
    m_hiddenCode = new QLineEdit(QStringLiteral("00000"), this);
    m_hiddenCode->setObjectName(QStringLiteral("txtCódigoEmpresaInicial"));
    m_hiddenCode->setMaxLength(5);
    m_hiddenCode->hide();

    auto* process = new QPushButton(QStringLiteral("&Processar"), this);
    process->setObjectName(QStringLiteral("cmdConsultar"));
    m_details = new QPushButton(QStringLiteral("&Dados Cadastrais"), this);
    m_details->setObjectName(QStringLiteral("cmdDetEmpresa"));
    // The button stays hidden and disabled until a first search has run, as there is no row to
    // show before that.
    m_details->hide();
    m_details->setEnabled(false);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(process);
    buttons->addWidget(m_details);
    buttons->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(select, 1);
    top->addWidget(typeFrame);
    top->addLayout(buttons);
    contentLayout()->addLayout(top);

    connect(process, &QPushButton::clicked, this, [this] { search(); });
    connect(m_details, &QPushButton::clicked, this, &frmBuscaCFT::showPartnerSheet);
}

PartnerSearch frmBuscaCFT::searchValues() const
{
    PartnerSearch s;
    s.code = textOf(m_code);
    s.shortName = textOf(m_shortName);
    s.legalName = textOf(m_legalName);
    s.cnpj = textOf(m_cnpj);
    s.cpf = textOf(m_cpf);
    // Walks the boxes by index, which keeps s.types in the order partnerTypeList() expects.
    for (size_t i = 0; i < m_types.size(); ++i)
        s.types[i] = m_types[i]->isChecked();
    s.active = m_active->isChecked();
    s.inactive = m_inactive->isChecked();
    return s;
}

// The counterpart of searchValues(): values set here are read back by the next search. It does not
// start one itself.
void frmBuscaCFT::setSearchValues(const PartnerSearch& s)
{
    m_code->setText(s.code);
    m_shortName->setText(s.shortName);
    m_legalName->setText(s.legalName);
    m_cnpj->setText(s.cnpj);
    m_cpf->setText(s.cpf);
    for (size_t i = 0; i < m_types.size(); ++i)
        m_types[i]->setChecked(s.types[i]);
    m_active->setChecked(s.active);
    m_inactive->setChecked(s.inactive);
}

int frmBuscaCFT::search()
{
    // Cells 0 to 8 are the first nine columns of the select list, unchanged. CNPJ and CPF follow
    // as cells 9 and 10, the positions from which partnerAt() reads them.
    const int rows = fillPickerRows(*this, partnerSearchSql(searchValues(), session().dialect()), [](const Recordset& rs) {
        QStringList cells;
        for (int i = 0; i < 9; ++i)
            cells << rs.text(i);
        const QString cnpj = cnpjDigits(rs.text(9));
        const QString cpf = digitsOf(rs.text(10));
        // A number that is missing or made up of zeros leaves its cell blank instead of showing
        // formatted zeros.
        cells << (cnpj.isEmpty() || allZeros(cnpj) ? QString() : FormatCnpj(cnpj))
              << (cpf.isEmpty() || allZeros(cpf) ? QString() : FormatCpf(cpf));
        return cells;
    });
    // Done even when the search found nothing; showPartnerSheet() checks for a current row itself.
    m_details->show();
    m_details->setEnabled(true);
    return rows;
}

PartnerRow frmBuscaCFT::partnerAt(int row) const
{
    // Undoes the grid formatting and puts the leading "0" back, so that PartnerRow carries the
    // CNPJ in its stored form: "12.345.678/0001-90" becomes "012345678000190", which cnpjDigits()
    // can shorten again.
    return {model()->cellText(row, 0), model()->cellText(row, 1), u'0' + digitsOf(model()->cellText(row, 9)),
            digitsOf(model()->cellText(row, 10))};
}

void frmBuscaCFT::showPartnerSheet()
{
    const int row = grid()->currentRow();
    // Without a selected row, as after an empty search, the button does nothing.
    if (row < 0 || row >= model()->rowCount())
        return;
    const PartnerRow p = partnerAt(row);
    // Both fields must be filled before DrillDown, because the sheet reads them from this window.
    m_hiddenType->setText(p.type);
    m_hiddenCode->setText(p.code);
    // The sheet learns from its caller (this picker, "frmBuscaCFT") which partner to show.
    DrillDown(this, QStringLiteral("frmConsEmpDetalhe"), handover().DialogCaption, handover().DialogSql);
}

bool frmBuscaCFT::writeBack(int row)
{
    // Without a focused caller field the name passed is empty, and partnerTarget() then decides by
    // the window alone.
    return writePartnerChoice(caller(), callerField() ? callerField()->objectName() : QString(), partnerAt(row));
}

void OpenPartnerPicker(const LookupRequest& request)
{
    // Modal and on the stack: the caller's fields are already filled when this returns, and the
    // picker with its hidden fields is gone.
    frmBuscaCFT picker(request.caller);
    picker.exec();
}

} // namespace fin
