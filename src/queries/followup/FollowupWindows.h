#pragma once
// The collection follow-up windows and the partner registration sheet:
// frmConEmpHis (menu 8.1.1.5), frmMovRecAco (opened with a partner:
// "TipoEmpresa", "CodigoEmpresa", "xChamada") and frmConsEmpDetalhe (a viewer
// of its caller's partner, or opened with "TipoEmpresa", "CodigoEmpresa",
// "Grupo").
namespace fin {

void registerFollowupWindows();

} // namespace fin
