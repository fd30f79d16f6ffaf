/*
 * Declares the category filter, the functions that check it and turn it into SQL, and the dialog
 * that fills it from its widgets and runs the query.
 */
#pragma once
// The category picker: categories (Categoria) with their class.
#include "db/Dialect.h"
#include "pickers/DialogConventions.h"
#include "pickers/PickerDialog.h"
#include "pickers/PickerSupport.h"

#include <QString>
#include <array>

class QCheckBox;
class QLineEdit;

namespace fin {

inline const QString kGridCategoriaTitle = QStringLiteral("Selecione uma Categoria");
// Column order has to match the value list built in search(); the two untitled columns take the
// account name and the class name.
inline const QString kGridCategoriaFormat = QStringLiteral(
    "<Código|<Alternativo|<Desc. Abrev.|<Descrição|^Classificação|^Ativa|^Adt.|^Trans.|<Conta Contábil|<|<Grupo|<");

struct CategoryFilter {
    // The values index situacao and m_situacao directly, and the final entry gives their size.
    enum Situacao { Abertas, Encerradas, Adiantamento, Transferencia, SituacaoCount };
    // CheckTipo boxes (1 to 6), frame "Atributos".
    enum Tipo { Despesa = 1, Receita, EmContabilidade, EmOrcamento, EmGestaoResult, EmServicosRps, TipoCount };

    QString company;          // the current company
    QString code;
    QString altCode;
    QString shortName;
    QString description;
    QString ledgerAccount;
    QString group;            // the category class
    // Open categories only by default, so a fresh filter passes checkCategoryFilter().
    std::array<bool, SituacaoCount> situacao{true, false, false, false};
    // Slot 0 is unused because Tipo starts at 1.
    std::array<bool, TipoCount> tipo{};
};

QString checkCategoryFilter(const CategoryFilter& filter);
QString categorySql(const CategoryFilter& filter, const Dialect& dialect);

class frmGridCategoria : public PickerDialog {
    Q_OBJECT
public:
    explicit frmGridCategoria(QWidget* caller = nullptr, QWidget* parent = nullptr);

    CategoryFilter filterValues() const;
    void setFilterValues(const CategoryFilter& filter);
    // Gives -1 when neither open nor closed is ticked.
    int search();

private:
    QLineEdit *m_code, *m_altCode, *m_shortName, *m_description, *m_ledgerAccount, *m_group;
    std::array<QCheckBox*, CategoryFilter::SituacaoCount> m_situacao{};
    std::array<QCheckBox*, CategoryFilter::TipoCount> m_tipo{};
};

void OpenCategoryPicker(const LookupRequest& request);

} // namespace fin
