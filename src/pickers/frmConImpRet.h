#pragma once
// "Impostos Retidos na Fonte": the taxes withheld on one instalment. The caller
// writes the instalment key and the amounts into the panel's fields (six taxes
// for receivables, nine for payables; fields not filled stay empty) and shows
// it; "&Voltar" closes.
#include <QDialog>
#include <QList>
#include <QString>
#include <utility>

namespace fin {

// The tax fields in panel order: field name and caption.
const QList<std::pair<QString, QString>>& WithheldTaxFields();

class frmConImpRet : public QDialog {
    Q_OBJECT
public:
    explicit frmConImpRet(QWidget* parent = nullptr);
    // txtUnidade, txtDocumento, txtSérie, txtNúmero, txtParcela.
    void setKey(const QString& unit, const QString& document, const QString& series, const QString& number,
                const QString& instalment);
    // By field name ("txtValorIRRF" ...).
    void setTax(const QString& field, double value);
    QString fieldText(const QString& name) const;
};

} // namespace fin
