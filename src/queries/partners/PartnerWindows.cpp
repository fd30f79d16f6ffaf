/*
 * Ties each window name to a function that builds its view, so a window is created when its opener
 * runs and not at registration. registerPartnerWindows has to run before these names can be
 * opened. Where the plain query view around a screen object is enough it is used directly; the
 * other windows bring a view class of their own.
 */
#include "queries/partners/PartnerWindows.h"

#include "queries/FrameView.h"
#include "queries/partners/ConEmpAdt.h"
#include "queries/partners/ConEmpPoD.h"
#include "queries/partners/ConEmpPos.h"
#include "queries/partners/ConEmpPosH.h"
#include "queries/partners/ConLogTit.h"
#include "queries/partners/PartnerPositionView.h"
#include "services/WindowOpeners.h"

#include <memory>

namespace fin {

namespace {

// The change log's view: F3 on the document type fields opens the document-type
// picker (F2 lists the types found in the log).
class LogTitView : public QueryScreenView {
public:
    LogTitView() : QueryScreenView(std::make_unique<ConLogTitScreen>()) {}
    std::optional<SecondLookup> secondLookup(const QString& fieldKey) const override
    {
        if (fieldKey == u"TXTDOCUMENTOINICIAL" || fieldKey == u"TXTDOCUMENTOFINAL")
            return SecondLookup::picker(LookupKind::DocumentType);
        return std::nullopt;
    }
};

// A menu window: opened without arguments.
template <typename Make>
void menuWindow(const QString& name, Make make)
{
    // The opener outlives this call, so the maker is captured by value. The stated return type
    // lets makers of different view classes share one signature, and each opening gets a new
    // widget without a parent.
    registerOpener(name, [make](const QVariantMap&) -> QWidget* { return make(); });
}

} // namespace

void registerPartnerWindows()
{
    menuWindow(QStringLiteral("frmConEmpPos"),   // 8.1.1.2
               [] { return new QueryScreenView(std::make_unique<ConEmpPosScreen>()); });
    menuWindow(QStringLiteral("frmConEmpPosII"),   // 8.1.1.3
               [] { return new PartnerPositionView(false); });
    menuWindow(QStringLiteral("frmConEmpPosIII"),   // 8.1.1.4
               [] { return new PartnerPositionView(true); });
    menuWindow(QStringLiteral("frmConEmpPosH"),   // 8.1.1.6
               [] { return new QueryScreenView(std::make_unique<ConEmpPosHScreen>()); });
    menuWindow(QStringLiteral("frmConEmpPoD"),   // 8.1.1.11
               [] { return new QueryScreenView(std::make_unique<ConEmpPoDScreen>()); });
    menuWindow(QStringLiteral("frmConEmpAdt"),   // 8.1.1.7
               [] { return new QueryScreenView(std::make_unique<ConEmpAdtScreen>()); });
    menuWindow(QStringLiteral("frmConLogTit"),   // 8.1.1.8
               [] { return new LogTitView; });
}

} // namespace fin
