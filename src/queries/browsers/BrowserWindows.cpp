/*
 * Connects the ledger browser windows to the viewers opened from their buttons. A press arrives in
 * buttonPressed() as a button name and goes to one handler, which takes the key or a ready SQL
 * statement from the LedgerBrowser and runs a dialog on it. The handlers read whatever record is
 * loaded at that moment and keep no state of their own. registerBrowserWindows() has to run before
 * the three windows can be opened by name.
 */
#include "queries/browsers/BrowserWindows.h"

#include "pickers/DialogConventions.h"
#include "pickers/TitleList.h"
#include "pickers/frmConImpRet.h"
#include "pickers/frmConsRegNf.h"
#include "pickers/frmGridAnexos.h"
#include "services/FiscalInfoOpeners.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"
#include "services/WindowOpeners.h"

#include <QPushButton>

namespace fin {

LedgerBrowserView::LedgerBrowserView(const LedgerSide& side, BrowserScope scope, QWidget* parent)
    : RecordBrowserView(std::make_unique<LedgerBrowser>(side, scope, session().dialect()), parent)
{
}

void LedgerBrowserView::buttonPressed(const QString& name)
{
    // The names are those LedgerBrowser::buttons() declares; a button renamed in one place only
    // would do nothing, since an unmatched name is ignored.
    if (name == u"cmdConsultaEDI")
        openEdi();
    else if (name == u"cmdConsultaImp")
        openWithheldTaxes();
    else if (name == u"cmdInfoFiscal")
        openFiscalInfo();
    else if (name == u"cmdDocOrigem")
        openOrigin();
    else if (name == u"cmdAnexo")
        openAttachments();
    else if (name == u"cmdLog")
        openLog();
    else if (name == u"cmdImpostos")
        openAssociatedTaxes();
}

void LedgerBrowserView::refreshButtons()
{
    // The base class goes first, so that the rule below has the last word on the fiscal button.
    // Payables keep the state the base class gave it.
    RecordBrowserView::refreshButtons();
    // The receivables' fiscal information needs rows of the loaded title.
    if (QPushButton* fiscal = button(QStringLiteral("cmdInfoFiscal")); fiscal && ledger().side().isReceivable())
        fiscal->setEnabled(ledger().hasRecord() && ledger().hasFiscalInfo());
}

void LedgerBrowserView::openEdi()
{
    DrillDown(this, QStringLiteral("frmConsRegEDI"), QStringLiteral("Consulte os registros EDI"), ledger().ediStatement());
}

void LedgerBrowserView::openWithheldTaxes()
{
    const InstalmentKey k = ledger().loadedKey();
    frmConImpRet panel(this);
    panel.setKey(k.unit, k.document, k.series, k.number, k.instalment);
    try {
        Recordset rs = session().db().query(ledger().withheldTaxStatement());
        // Without a row the panel still opens, showing the key alone. Each amount goes to the
        // field named "txt" plus the tax column, so the panel's field names have to follow the
        // side's column names.
        if (rs.next())
            for (const QString& tax : ledger().side().taxColumns)
                panel.setTax(QStringLiteral("txt") + tax, rs.number(tax));
    } catch (const DbError& e) {
        // After a database error the panel is not opened at all.
        ShowError(e);
        return;
    }
    panel.exec();
}

void LedgerBrowserView::openFiscalInfo()
{
    const InstalmentKey k = ledger().loadedKey();
    // The issue date is passed as the text on the label, not as the record's date value, so it
    // carries the label's formatting.
    const QVariantMap key{{QStringLiteral("xUnidade"), k.unit},          {QStringLiteral("xTipoEmpresa"), k.partnerType},
                          {QStringLiteral("xCodEmpresa"), k.partnerCode}, {QStringLiteral("xDocumento"), k.document},
                          {QStringLiteral("xSérie"), k.series},          {QStringLiteral("xNúmero"), k.number},
                          {QStringLiteral("xParcela"), k.instalment},
                          {QStringLiteral("xEmissao"), ledger().shown(QStringLiteral("lblEmissao"))}};
    if (ledger().side().isPayable())
        ShowPayableInfo(objectName(), key);
    else
        ShowReceivableInfo(objectName(), key);
}

bool LedgerBrowserView::openOrigin()
{
    const OriginType type = ledger().originType();
    if (type == OriginType::Manual || type == OriginType::Event)
        return false;
    const OriginKey key{objectName(), ledger().loadedKey().unit, ledger().record().text(QStringLiteral("DocumentoOrigem"))};
    // The side is tested before the type: a payable opens the same viewer for an order and an
    // invoice, while a receivable has one viewer for each.
    if (ledger().side().isPayable()) {
        frmConsRegNrm viewer(key, this);
        viewer.exec();
    } else if (type == OriginType::Order) {
        frmConsRegPed viewer(key, this);
        viewer.exec();
    } else {
        frmConsRegNf viewer(key, this);
        viewer.exec();
    }
    return true;
}

void LedgerBrowserView::openAttachments()
{
    const InstalmentKey k = ledger().loadedKey();
    // A receivable's attachments: no partner, so that the list reads DOCANEXOR.
    frmGridAnexos viewer(AttachmentKey{k.company, k.unit, k.document, k.series, k.number, QString(), QString()}, this);
    viewer.setWindowTitle(QStringLiteral("Consulte os anexos do Documento"));
    viewer.exec();
}

void LedgerBrowserView::openLog()
{
    DrillDown(this, QStringLiteral("frmGridLog"), QStringLiteral("Log de Alterações no Título"), ledger().logStatement());
}

void LedgerBrowserView::openAssociatedTaxes()
{
    DrillDown(this, QStringLiteral("frmConsTitulos"), QStringLiteral("Consulte os Documentos de Impostos associados"),
              ledger().associatedTaxStatement(),
              QStringLiteral("<Emp|<Unidade|<Tipo|<Empresa|<Nome|<Documento|<Série|<Número|<Parc.|^Emissão|>|<Moeda|>Valor|>|>|"
                             "<Docto. Ref|<|<|<|<|<"));
}

void registerBrowserWindows()
{
    // The opener's arguments are ignored, and each call creates a new window without a parent.
    registerOpener(QStringLiteral("frmConRecRed"), [](const QVariantMap&) -> QWidget* { return new frmConRecRed; });
    registerOpener(QStringLiteral("frmConPagRed"), [](const QVariantMap&) -> QWidget* { return new frmConPagRed; });
    registerOpener(QStringLiteral("frmConRecDrp"), [](const QVariantMap&) -> QWidget* { return new frmConRecDrp; });
}

} // namespace fin
