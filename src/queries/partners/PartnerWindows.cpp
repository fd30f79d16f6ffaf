#include "queries/partners/PartnerWindows.h"

#include "queries/FrameView.h"
#include "queries/partners/ConEmpPos.h"
#include "queries/partners/ConLogTit.h"
#include "services/WindowOpeners.h"

#include <memory>

namespace fin {

namespace {

// A menu window: opened without arguments.
template <typename Make>
void menuWindow(const QString& name, Make make)
{
    registerOpener(name, [make](const QVariantMap&) -> QWidget* { return make(); });
}

} // namespace

void registerPartnerWindows()
{
    menuWindow(QStringLiteral("frmConEmpPos"),   // 8.1.1.2
               [] { return new QueryScreenView(std::make_unique<ConEmpPosScreen>()); });
    menuWindow(QStringLiteral("frmConLogTit"),   // 8.1.1.8
               [] { return new QueryScreenView(std::make_unique<ConLogTitScreen>()); });
}

} // namespace fin
