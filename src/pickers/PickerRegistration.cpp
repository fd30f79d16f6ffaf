/*
 * Connects the lookup fields to the picker dialogs: it hands over the catalogue function of the
 * code fields, then one opener function for each kind of field listed.
 */
#include "pickers/PickerRegistration.h"

#include "pickers/DialogConventions.h"
#include "pickers/LookupCatalogue.h"
#include "pickers/frmBuscaCC.h"
#include "pickers/frmBuscaCFT.h"
#include "pickers/frmCalendar.h"
#include "pickers/frmGridAll.h"
#include "pickers/frmGridAplicacao.h"
#include "pickers/frmGridCategoria.h"
#include "pickers/frmGridDocumento.h"

namespace fin {

void RegisterPickers()
{
    setCodeLookupCatalogue(catalogueLookup);
    // A new kind of field needs its own line here and its dialog's header above.
    setPickerOpener(LookupKind::CodeName, OpenCodePicker);
    setPickerOpener(LookupKind::Partner, OpenPartnerPicker);
    setPickerOpener(LookupKind::DocumentType, OpenDocumentTypePicker);
    setPickerOpener(LookupKind::Application, OpenApplicationPicker);
    setPickerOpener(LookupKind::Category, OpenCategoryPicker);
    setPickerOpener(LookupKind::LedgerAccount, OpenAccountPicker);
    setPickerOpener(LookupKind::Date, OpenCalendar);
}

} // namespace fin
