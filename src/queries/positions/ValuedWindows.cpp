#include "queries/positions/ValuedWindows.h"

#include "services/WindowOpeners.h"

namespace fin {

frmConRecPos1::frmConRecPos1(QWidget* parent)
    : QueryScreenView(std::make_unique<ValuedPositionScreen>(ValuedSide::forecastReceivable()), parent)
{
}

frmConPagPosI::frmConPagPosI(QWidget* parent)
    : QueryScreenView(std::make_unique<ValuedPositionScreen>(ValuedSide::forecastPayable()), parent)
{
}

void registerForecastWindows()
{
    registerOpener(QStringLiteral("frmConRecPos1"), [](const QVariantMap&) -> QWidget* { return new frmConRecPos1; });   // 8.1.3.2
    registerOpener(QStringLiteral("frmConPagPosI"), [](const QVariantMap&) -> QWidget* { return new frmConPagPosI; });   // 8.1.2.2
}

} // namespace fin
