#pragma once
// The generic code picker: a two-column list of codes and names over the
// caption and statement a screen left in ScreenHandover (DialogCaption,
// DialogSql, columns aliased Codigo and Nome). A double-click writes the row's
// code into the caller's focused field; "&Cancelar" closes without writing.
// frmGridallCC is its twin whose rows also carry the unit of the code.
#include "pickers/DialogConventions.h"
#include "pickers/PickerDialog.h"

namespace fin {

inline const QString kGridAllFormat = QStringLiteral("<Código|<Descricão");
inline const QString kGridAllCCFormat = QStringLiteral("<Código|<Descricão|<Unidade");
inline const QString kGridAllMessage =
    QStringLiteral("Para escolher clique duas vezes, para ordenar selecione a coluna desejada.");

class frmGridAll : public PickerDialog {
    Q_OBJECT
public:
    // Reads the hand-over and loads its rows.
    explicit frmGridAll(QWidget* caller = nullptr, QWidget* parent = nullptr);
};

class frmGridallCC : public PickerDialog {
    Q_OBJECT
public:
    explicit frmGridallCC(QWidget* caller = nullptr, QWidget* parent = nullptr);
};

// The opener of the code picker for F2 (the hand-over is already written).
void OpenCodePicker(const LookupRequest& request);

} // namespace fin
