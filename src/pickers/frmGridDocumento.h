#pragma once
// The document-type picker: the company's document types (Documento) filtered
// by code, description and the attribute boxes; the caller titles it.
#include "db/Dialect.h"
#include "pickers/DialogConventions.h"
#include "pickers/PickerDialog.h"
#include "pickers/PickerSupport.h"

#include <QString>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace fin {

inline const QString kGridDocumentoTitle = QStringLiteral("Selecione um Código de Documento");
inline const QString kGridDocumentoFormat = QStringLiteral(
    "<Código|<Descrição|^Sinal|^Aplicação|^Tipo|^Contabiliza|<Histórico|<Descrição|^Impostos/Desp. Cob."
    "|^Seq. Automática|^Compensação Automática|^Calcula Sit. Crédito");

struct DocumentTypeFilter {
    // chkSituacao boxes.
    enum Situacao {
        Contabiliza, NaoContabiliza, SeqAutomatica, SeqManual, Automatico, Manual, Ambos, TodosTipos,
        Generico, Registro, BaixaPgto, Previsao, MovBanco, MovContabil, SituacaoCount
    };
    // CheckTipo boxes (1 to 6).
    enum Tipo { SinalPositivo = 1, SinalNegativo, SemSinal, ImportacaoXml, GestaoContratos, ServicosRps, TipoCount };

    QString company;          // PParamEmp
    QString code;
    QString name;
    std::array<bool, SituacaoCount> situacao{true, true, true, true, true, true, true, true};
    std::array<bool, TipoCount> tipo{};
};

// kAtLeastOneOption when a check group has no ticked box; empty when fine.
QString checkDocumentTypeFilter(const DocumentTypeFilter& filter);
QString documentTypeSql(const DocumentTypeFilter& filter, const Dialect& dialect);

// The title the caller gives the picker for one of its fields.
QString documentPickerTitle(const QString& formName, const QString& fieldKey);

class frmGridDocumento : public PickerDialog {
    Q_OBJECT
public:
    explicit frmGridDocumento(QWidget* caller = nullptr, QWidget* parent = nullptr);

    DocumentTypeFilter filterValues() const;
    void setFilterValues(const DocumentTypeFilter& filter);   // callers preset the boxes
    // "&Processar": checks the groups (message and -1 when one is empty), then runs.
    int search();

private:
    QLineEdit *m_code, *m_name;
    QLabel* m_company;
    std::array<QCheckBox*, DocumentTypeFilter::SituacaoCount> m_situacao{};
    std::array<QCheckBox*, DocumentTypeFilter::TipoCount> m_tipo{};
};

void OpenDocumentTypePicker(const LookupRequest& request);

} // namespace fin
