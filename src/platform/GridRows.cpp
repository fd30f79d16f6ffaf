#include "platform/GridRows.h"

namespace fin {

int appendNoMovementRow(GridModel& model, const QString& caption)
{
    return model.appendTotalRow(caption);
}

} // namespace fin
