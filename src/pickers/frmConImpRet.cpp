/*
 * Builds a read-only panel of withheld taxes whose widgets are found again by object name.
 * WithheldTaxFields supplies both the rows of the grid and the names that setTax accepts, so a tax
 * added there gets its field without other changes. The constructor creates the widgets empty;
 * setKey and setTax fill them afterwards, in either order.
 */
#include "pickers/frmConImpRet.h"

#include "pickers/ViewerSupport.h"
#include "services/ModRemonta.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fin {

const QList<std::pair<QString, QString>>& WithheldTaxFields()
{
    // Built once on the first call and kept until the program ends, so callers may hold the
    // reference.
    static const QList<std::pair<QString, QString>> fields{
        {QStringLiteral("txtValorIRRF"), QStringLiteral("IRRF")},   {QStringLiteral("txtValorINSS"), QStringLiteral("INSS")},
        {QStringLiteral("txtValorCSLL"), QStringLiteral("CSLL")},   {QStringLiteral("txtValorCOFINS"), QStringLiteral("COFINS")},
        {QStringLiteral("txtValorPIS"), QStringLiteral("PIS/PASEP")}, {QStringLiteral("txtValorISS"), QStringLiteral("ISS")},
        {QStringLiteral("txtValorRURAL"), QStringLiteral("FUNRURAL")}, {QStringLiteral("txtValorRAT"), QStringLiteral("RAT")},
        {QStringLiteral("txtValorSENAR"), QStringLiteral("SENAR")}};
    return fields;
}

frmConImpRet::frmConImpRet(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmConImpRet"));
    setWindowTitle(QStringLiteral("Impostos Retidos na Fonte"));
    setModal(true);
    auto* root = new QVBoxLayout(this);
    root->addWidget(new QLabel(QStringLiteral("Impostos Retidos na Fonte "), this));
    auto* key = new QHBoxLayout;
    // These four key parts are labels while txtParcela is a line edit, which is why setKey looks
    // them up by different types.
    for (const char16_t* name : {u"txtUnidade", u"txtDocumento", u"txtSérie", u"txtNúmero"}) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromUtf16(name));
        label->setFrameShape(QFrame::StyledPanel);
        key->addWidget(label);
    }
    auto* instalment = new QLineEdit(this);
    instalment->setObjectName(QStringLiteral("txtParcela"));
    instalment->setReadOnly(true);
    // The limit also applies to setText: an instalment "123" would show as "12".
    instalment->setMaxLength(2);
    key->addWidget(instalment);
    root->addLayout(key);
    auto* grid = new QGridLayout;
    int row = 0;
    for (const auto& [name, caption] : WithheldTaxFields()) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        auto* field = new QLineEdit(this);
        field->setObjectName(name);
        field->setReadOnly(true);
        field->setAlignment(Qt::AlignRight);
        grid->addWidget(field, row++, 1);
    }
    root->addLayout(grid);
    auto* back = new QPushButton(QStringLiteral("&Voltar"), this);
    back->setObjectName(QStringLiteral("cmdFim"));
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
    root->addWidget(back, 0, Qt::AlignRight);
    // Comes last so that the children to be rescaled already exist.
    RescaleForm(this);
}

void frmConImpRet::setKey(const QString& unit, const QString& document, const QString& series, const QString& number,
                          const QString& instalment)
{
    const QList<std::pair<const char16_t*, QString>> values{
        {u"txtUnidade", unit}, {u"txtDocumento", document}, {u"txtSérie", series}, {u"txtNúmero", number}};
    // The names must match the ones the constructor gave the labels, accents included; a name
    // without a label is skipped.
    for (const auto& [name, value] : values)
        if (auto* label = findChild<QLabel*>(QString::fromUtf16(name)))
            label->setText(value);
    // Used without a null check because the constructor creates this field unconditionally.
    findChild<QLineEdit*>(QStringLiteral("txtParcela"))->setText(instalment);
}

void frmConImpRet::setTax(const QString& field, double value)
{
    // An unknown field name is ignored without notice, so a misspelt one leaves its tax empty.
    if (auto* edit = findChild<QLineEdit*>(field))
        edit->setText(amountText(value));
}

QString frmConImpRet::fieldText(const QString& name) const
{
    return CallerFieldText(this, name);
}

} // namespace fin
