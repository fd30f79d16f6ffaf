#pragma once
// The ledger-account picker: searches the accounts of the caller's chart of
// accounts (PlanoDetalhe) and writes the chosen account into the caller's
// txtContaInicial or txtContaFinal.
#include "db/Dialect.h"
#include "pickers/DialogConventions.h"
#include "pickers/PickerDialog.h"

#include <QString>

class QLineEdit;
class QRadioButton;

namespace fin {

inline const QString kBuscaCCTitle = QStringLiteral("Consulta para Selecionar Conta Contábil");
inline const QString kBuscaCCFormat = QStringLiteral(
    "<Conta|<Descrição|^Grau|<Grupo|^Status|<Cod. Reduzido|<Sinal|<Padrão Monet.|^Encerramento|^Resultado"
    "|<Cta. Resultado|^IR|^Exg. Aplicação|^Exg. C.Contábil|<Cod. Alternativo");

struct AccountSearch {
    enum Order { ByCode, ByShortCode, ByResultAccount };
    QString company;          // the current company
    QString chart;            // the caller's txtCódigoPlano; empty lists nothing
    QString code;
    QString shortCode;
    QString description;
    Order order = ByCode;
};

// Empty when the chart is empty (nothing to search).
QString accountSearchSql(const AccountSearch& search, const Dialect& dialect);
// "txtContaInicial" when the focused field's name contains "Ini", else "txtContaFinal".
QString accountTargetField(const QString& focusedFieldName);

class frmBuscaCC : public PickerDialog {
    Q_OBJECT
public:
    explicit frmBuscaCC(QWidget* caller = nullptr, QWidget* parent = nullptr);

    AccountSearch searchValues() const;
    void setSearchValues(const AccountSearch& search);
    int search();

protected:
    bool writeBack(int row) override;

private:
    QLineEdit *m_code, *m_shortCode, *m_description;
    QRadioButton* m_order[3];
};

void OpenAccountPicker(const LookupRequest& request);

} // namespace fin
