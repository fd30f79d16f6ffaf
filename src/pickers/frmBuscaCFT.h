#pragma once
// The partner picker: searches business partners (SUPAEMPR) by code, names,
// CNPJ, CPF, type and status, and fills the caller's partner fields with the
// chosen one (a PartnerFieldPair, or the CNPJ / CPF field of the screens that
// select by number).
#include "db/Dialect.h"
#include "pickers/DialogConventions.h"
#include "pickers/PickerDialog.h"
#include "pickers/PickerSupport.h"

#include <QString>
#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace fin {

inline const QString kBuscaCFTTitle =
    QStringLiteral("Consulta para Selecionar Cliente, Fornecedor, Transportadora ou Representante");
inline const QString kBuscaCFTFormat = QStringLiteral(
    "<Tipo|<Código|<Nome Abreviado|<Razão Social|^Status|<Contato|<Telefone|<Celular|<FAX|<CNPJ|<CPF");

// The partner types in box order: "Fornecedores", "Clientes", "Transportadoras", "Representantes", "Outros".
inline constexpr std::array<char, 5> kPartnerTypes{'F', 'C', 'T', 'R', 'O'};

struct PartnerSearch {
    QString code;             // "00000" counts as empty
    QString shortName;
    QString legalName;
    QString cnpj;             // the typed 14 digits (or a pattern); matched after the stored leading "0"
    QString cpf;
    std::array<bool, 5> types{};   // by kPartnerTypes; none ticked searches all five
    bool active = true;
    bool inactive = true;
};

// "'F','R'": the ticked types in box order; all five when none is ticked.
QString partnerTypeList(const PartnerSearch& search);
QString partnerSearchSql(const PartnerSearch& search, const Dialect& dialect);

// Where a chosen partner goes on the caller.
struct PartnerTarget {
    enum Kind { Pair, CnpjBase, Cnpj, Cpf } kind = Pair;
    QString field;            // CnpjBase, Cnpj, Cpf: the field that receives the number
    PartnerFields pair;       // Pair
};
PartnerTarget partnerTarget(const QString& callerName, const QString& focusedFieldName);

struct PartnerRow {
    QString type, code;
    QString cnpj;             // as stored: a leading "0" before the 14 digits
    QString cpf;
};
// Writes the partner into the caller as partnerTarget says and confirms it
// (SendKeyStroke). False when the caller lacks the field.
bool writePartnerChoice(QWidget* caller, const QString& focusedFieldName, const PartnerRow& partner);

// The dialog. "&Dados Cadastrais" opens the registration sheet, a viewer
// registered as "frmConsEmpDetalhe" (nothing opens until it is registered).
class frmBuscaCFT : public PickerDialog {
    Q_OBJECT
public:
    explicit frmBuscaCFT(QWidget* caller = nullptr, QWidget* parent = nullptr);

    PartnerSearch searchValues() const;
    void setSearchValues(const PartnerSearch& search);   // the partner cards preset the boxes
    // "&Processar": builds and runs the statement. Gives the rows read.
    int search();
    PartnerRow partnerAt(int row) const;
    // "&Dados Cadastrais": the selected partner into the hidden pair, then the sheet.
    void showPartnerSheet();

protected:
    bool writeBack(int row) override;

private:
    QLineEdit *m_code, *m_shortName, *m_legalName, *m_cnpj, *m_cpf;
    QLineEdit *m_hiddenType, *m_hiddenCode;
    std::array<QCheckBox*, 5> m_types{};
    QCheckBox *m_active, *m_inactive;
    QPushButton* m_details;
};

void OpenPartnerPicker(const LookupRequest& request);

} // namespace fin
