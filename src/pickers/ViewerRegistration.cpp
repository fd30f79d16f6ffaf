#include "pickers/ViewerRegistration.h"

#include "pickers/DialogConventions.h"
#include "pickers/frmConsAnexos.h"
#include "pickers/frmConsHist.h"
#include "pickers/frmConsLancBanco.h"
#include "pickers/frmConsTextoVarEm.h"
#include "pickers/frmConsTitulos.h"
#include "pickers/frmGridLog.h"

namespace fin {

namespace {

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
}

} // namespace fin
