#pragma once
// Registers the result viewers that read DialogCaption and DialogSql for
// DrillDown: frmConsTitulos, frmConsTitulosRecPag, frmConsTitVencCob,
// frmConsLancBanco, frmConsHist, frmConsAnexos, frmConsTextoVarEm and
// frmGridLog. Called once at start-up; calling it again is harmless.
namespace fin {

void RegisterViewers();

} // namespace fin
