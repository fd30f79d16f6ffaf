#pragma once
// Registers the result viewers that read DialogCaption and DialogSql for
// DrillDown: frmConsTitulos, frmConsTitulosRecPag, frmConsTitVencCob,
// frmConsLancBanco, frmConsHist, frmConsAnexos, frmConsTextoVarEm and
// frmGridLog, frmConsRegEDI; and the openers of frmConsRecInfoF and
// frmConsPagInfoFP (ShowReceivableInfo, ShowPayableInfo). Called once at start-up; calling it again is harmless.
namespace fin {

void RegisterViewers();

} // namespace fin
