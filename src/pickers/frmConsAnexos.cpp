/*
 * Reuses frmConsHist's window whole, replacing its object name after the base constructor.
 */
#include "pickers/frmConsAnexos.h"

namespace fin {

frmConsAnexos::frmConsAnexos(QWidget* caller, QWidget* parent) : frmConsHist(caller, parent)
{
    setObjectName(QStringLiteral("frmConsAnexos"));
}

} // namespace fin
