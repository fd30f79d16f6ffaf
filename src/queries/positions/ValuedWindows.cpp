/*
 * Supplies four valued position windows and the registration that lets ten windows be opened by
 * name. Each of the four constructors makes a ValuedPositionScreen for one ValuedSide and hands it
 * over to the QueryScreenView base through a unique_ptr, so the windows differ only in the side
 * they pass. registerForecastWindows must have run before a window can be found under its name.
 */
#include "queries/positions/ValuedWindows.h"

#include "queries/positions/SelectedWindows.h"
#include "queries/positions/UserPosition.h"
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

frmConRecPRt::frmConRecPRt(QWidget* parent)
    : QueryScreenView(std::make_unique<ValuedPositionScreen>(ValuedSide::retroactiveReceivable()), parent)
{
}

frmConPagPRt::frmConPagPRt(QWidget* parent)
    : QueryScreenView(std::make_unique<ValuedPositionScreen>(ValuedSide::retroactivePayable()), parent)
{
}

void registerForecastWindows()
{
    // Registering builds no window. Each call of an opener makes a new one with a null parent, so
    // whoever calls the opener has to take ownership of the widget. The QVariantMap goes unnamed
    // because these windows take no opening arguments.
    registerOpener(QStringLiteral("frmConRecPos1"), [](const QVariantMap&) -> QWidget* { return new frmConRecPos1; });   // 8.1.3.2
    registerOpener(QStringLiteral("frmConPagPosI"), [](const QVariantMap&) -> QWidget* { return new frmConPagPosI; });   // 8.1.2.2
    registerOpener(QStringLiteral("frmConRecPRt"), [](const QVariantMap&) -> QWidget* { return new frmConRecPRt; });     // 8.1.3.27
    registerOpener(QStringLiteral("frmConPagPRt"), [](const QVariantMap&) -> QWidget* { return new frmConPagPRt; });     // 8.1.2.23
    registerOpener(QStringLiteral("frmConRecPosII"), [](const QVariantMap&) -> QWidget* { return new frmConRecPosII; }); // 8.1.3.3
    registerOpener(QStringLiteral("frmConPagPosII"), [](const QVariantMap&) -> QWidget* { return new frmConPagPosII; }); // 8.1.2.3
    registerOpener(QStringLiteral("frmConRecCan"), [](const QVariantMap&) -> QWidget* { return new frmConRecCan; });     // 8.1.3.14
    registerOpener(QStringLiteral("frmConPagSts"), [](const QVariantMap&) -> QWidget* { return new frmConPagSts; });     // 8.1.2.20
    registerOpener(QStringLiteral("frmConRecPosG"), [](const QVariantMap&) -> QWidget* { return new frmConRecPosG; });   // 8.1.3.28
    registerOpener(QStringLiteral("frmConPagPosM"), [](const QVariantMap&) -> QWidget* { return new frmConPagPosM; });   // 8.1.2.13
}

} // namespace fin
