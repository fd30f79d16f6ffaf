#pragma once
// The application picker (GRLAAPLC with the partner it belongs to) and the
// window that lists the units of an application.
#include "db/Dialect.h"
#include "pickers/DialogConventions.h"
#include "pickers/PickerDialog.h"
#include "pickers/PickerSupport.h"
#include "pickers/ResultViewer.h"

#include <QString>
#include <array>

class QCheckBox;
class QLineEdit;

namespace fin {

inline const QString kGridAplicacaoTitle = QStringLiteral("Selecione uma Aplicação");
inline const QString kGridAplicacaoFormat = QStringLiteral(
    "<Código|<Descrição|^Cadastro|^Início|^Ult.Atual.|^Encerramento|<Matr. Enc.|^Status|^Tipo|<Código|<Razão Social");
inline const QString kGridAplicacaoDetFormat = QStringLiteral(
    "<Unidade|<Centro Contábil|^Contas a Pagar|^Contas a Receber|^Contabilidade|^Orçamento|^Ativo Fixo");

struct ApplicationFilter {
    // CheckTipo boxes (1 to 6), frame "Permite".
    enum Permite { ContasPagar = 1, ContasReceber, Contabilidade, Orcamento, AtivoFixo, ContratosProjetos, PermiteCount };

    QString company;          // the current company
    QString code;
    QString shortName;
    QString description;
    QString status;           // compared exactly
    QString costCentre;
    bool open = true;         // "Abertas"
    bool closed = false;      // "Encerradas"
    std::array<bool, PermiteCount> permite{};
};

QString checkApplicationFilter(const ApplicationFilter& filter);
QString applicationSql(const ApplicationFilter& filter, const Dialect& dialect);
QString applicationUnitsSql(const QString& company, const QString& application, const Dialect& dialect);
// "YYYYMMDD" as "DD/MM/YYYY"; other texts as they stand.
QString applicationDateText(const QString& yyyymmdd);

class frmGridAplicacao : public PickerDialog {
    Q_OBJECT
public:
    explicit frmGridAplicacao(QWidget* caller = nullptr, QWidget* parent = nullptr);

    ApplicationFilter filterValues() const;
    void setFilterValues(const ApplicationFilter& filter);
    int search();
    // "&Aplicação/Unidades": the units of the selected row's application.
    void showUnits();

private:
    QLineEdit *m_code, *m_shortName, *m_description, *m_status, *m_costCentre;
    QCheckBox *m_open, *m_closed;
    std::array<QCheckBox*, ApplicationFilter::PermiteCount> m_permite{};
};

// The units of an application ("frmGridAplicaçãoDet"); returns nothing.
class frmGridAplicacaoDet : public ResultViewer {
    Q_OBJECT
public:
    frmGridAplicacaoDet(const QString& application, QWidget* caller = nullptr, QWidget* parent = nullptr);
};

void OpenApplicationPicker(const LookupRequest& request);

} // namespace fin
