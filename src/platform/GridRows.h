#pragma once
// Rows that the result grids share beyond their data rows.
#include "platform/Grid.h"

#include <QString>

namespace fin {

// The caption of an empty result.
inline const QString kNoMovement = QStringLiteral("Sem movimento ");

// Appends the row that shows an empty result: a total row whose first cell
// holds the caption, so that it is no data row (dataRowCount() stays 0 and the
// export refuses the grid as empty) and stays last when sorted. Some
// screens write the caption without its trailing blank: they pass their own.
// Gives the row's index.
int appendNoMovementRow(GridModel& model, const QString& caption = kNoMovement);

} // namespace fin
