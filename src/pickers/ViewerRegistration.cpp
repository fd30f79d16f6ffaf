/*
 * Ties window names to factories, so that a viewer can be opened by name alone. Viewers built from
 * nothing but their caller go through the add template, while the two that need a fiscal key are
 * registered as openers, which build that key from the QVariantMap they are handed.
 */
#include "pickers/ViewerRegistration.h"

#include "pickers/DialogConventions.h"
#include "pickers/frmConsAnexos.h"
#include "pickers/frmConsHist.h"
#include "pickers/frmConsLancBanco.h"
#include "pickers/frmConsTextoVarEm.h"
#include "pickers/frmConsTitulos.h"
#include "pickers/frmConsRecInfoF.h"
#include "pickers/frmConsRegEDI.h"
#include "pickers/frmGridLog.h"
#include "services/WindowOpeners.h"

namespace fin {

namespace {

// Viewer must be constructible from a QWidget* and convert to ResultViewer*. The lambda captures
// nothing, so a new viewer is made at each opening.
template <class Viewer>
void add(const char* name)
{
    registerViewer(QString::fromLatin1(name), [](QWidget* caller) -> ResultViewer* { return new Viewer(caller); });
}

} // namespace

void RegisterViewers()
{
    add<frmConsTitulos>("frmConsTitulos");
    add<frmConsTitulosRecPag>("frmConsTitulosRecPag");
    add<frmConsTitVencCob>("frmConsTitVencCob");
    add<frmConsLancBanco>("frmConsLancBanco");
    add<frmConsHist>("frmConsHist");
    add<frmConsAnexos>("frmConsAnexos");
    add<frmConsTextoVarEm>("frmConsTextoVarEm");
    add<frmGridLog>("frmGridLog");
    add<frmConsRegEDI>("frmConsRegEDI");
    // The fiscal-information viewers open with the caller's name and the title's key.
    registerOpener(QStringLiteral("frmConsRecInfoF"), [](const QVariantMap& a) -> QWidget* {
        return new frmConsRecInfoF(FiscalKey::from(a));
    });
    registerOpener(QStringLiteral("frmConsPagInfoFP"), [](const QVariantMap& a) -> QWidget* {
        return new frmConsPagInfoFP(FiscalKey::from(a));
    });
}

} // namespace fin
