/*
 * Supplies one fixed locale and makes it Qt's default.
 */
#include "platform/AppLocale.h"

namespace fin {

QLocale programLocale()
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

void installProgramLocale()
{
    // QString::number() ignores this default and keeps the C locale.
    QLocale::setDefault(programLocale());
}

} // namespace fin
