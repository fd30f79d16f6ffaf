#pragma once
// The browsers' windows: frmConRecRed "Compromisso Detalhado" (receivables,
// menu 8.1.3.13), frmConPagRed (payables, 8.1.2.12) and frmConRecDrp
// "Documento Detalhado" (receivable documents, 8.1.3.24), with the viewers
// their buttons open for the loaded record.
#include "queries/RecordBrowserView.h"
#include "queries/browsers/LedgerBrowsers.h"

namespace fin {

class LedgerBrowserView : public RecordBrowserView {
    Q_OBJECT
public:
    LedgerBrowserView(const LedgerSide& side, BrowserScope scope, QWidget* parent = nullptr);
    LedgerBrowser& ledger() const { return static_cast<LedgerBrowser&>(browser()); }

    // The button handlers (public for the tests): each opens its viewer modally.
    void openEdi();
    void openWithheldTaxes();
    void openFiscalInfo();
    // False (and nothing opened) for a manual document or a contract event.
    bool openOrigin();
    void openAttachments();
    void openLog();
    void openAssociatedTaxes();

protected:
    void buttonPressed(const QString& name) override;
    void refreshButtons() override;
};

class frmConRecRed : public LedgerBrowserView {
    Q_OBJECT
public:
    explicit frmConRecRed(QWidget* parent = nullptr)
        : LedgerBrowserView(LedgerSide::receivable(), BrowserScope::Instalment, parent) {}
};

class frmConPagRed : public LedgerBrowserView {
    Q_OBJECT
public:
    explicit frmConPagRed(QWidget* parent = nullptr)
        : LedgerBrowserView(LedgerSide::payable(), BrowserScope::Instalment, parent) {}
};

class frmConRecDrp : public LedgerBrowserView {
    Q_OBJECT
public:
    explicit frmConRecDrp(QWidget* parent = nullptr)
        : LedgerBrowserView(LedgerSide::receivable(), BrowserScope::Document, parent) {}
};

// Registers the three windows by name (the menu opens them).
void registerBrowserWindows();

} // namespace fin
