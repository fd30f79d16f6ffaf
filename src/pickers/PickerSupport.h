#pragma once
// Shared pieces of the filtering pickers: condition fragments of their
// statements and the reading of rows whose cells are laid out per column.
#include "db/Database.h"
#include "db/Dialect.h"
#include "pickers/PickerDialog.h"

#include <QString>
#include <QStringList>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QWidget;

namespace fin {

// Message of a check group without any ticked box (every filtering picker).
inline const QString kAtLeastOneOption = QStringLiteral("Pelo menos uma opção deverá ser selecionada.");
// Status line of the filtering pickers.
inline const QString kFilterPickerHint =
    QStringLiteral("Para escolher clique duas vezes, para ordenar selecione a coluna. F2-Copia seleção ");

// " AND column LIKE 'text'" when the trimmed text is filled ("%" and "_" are the user's wildcards).
QString likeCondition(const QString& column, const QString& text, const Dialect& dialect);
// "('1','2')": the values quoted and joined by commas.
QString sqlInList(const QStringList& values, const Dialect& dialect);

// Reads every record of `sql` into the picker's grid through `cells` (the
// texts of one row in column order), up to the grid's capacity (then
// `capacityMessage`); a failing statement goes to the error box. Fits the
// columns. Gives the rows added.
int fillPickerRows(PickerDialog& picker, const QString& sql, const std::function<QStringList(const Recordset&)>& cells,
                   const QString& capacityMessage = kCapacityNarrow);

// Widgets of the filter frames.
QLineEdit* addFilterField(QWidget* parent, QWidget* grid, int row, const QString& name, const QString& label,
                          int width, const QString& hint);
QCheckBox* addCheck(QWidget* parent, const QString& name, const QString& text, bool on, const QString& hint);
// The trimmed text of a line edit.
QString textOf(const QLineEdit* edit);

} // namespace fin
