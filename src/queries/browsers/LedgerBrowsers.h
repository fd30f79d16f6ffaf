#pragma once
// The single-instalment browsers (frmConRecRed, frmConPagRed: one design over
// the ledger side) and the single-document browser (frmConRecDrp), on the
// record-browser family, with the statements they hand to their viewers.
#include "db/InstalmentKey.h"
#include "db/LedgerRules.h"
#include "queries/RecordBrowser.h"

namespace fin {

// Which part of a title a browser shows.
enum class BrowserScope { Instalment, Document };

// The origin of a document from its indicator: "M" manual, "P" order, "E"
// contract event, anything else an invoice.
enum class OriginType { Manual, Invoice, Order, Event };
OriginType OriginTypeOf(const QString& manual);
QString OriginTypeText(OriginType type);    // "NOTA", "PEDIDO", "EVENTO"; empty for manual

// Places each value at the start of its heading word (right-aligned ones end
// where their word ends): the value line under a heading line of a sheet.
struct SheetValue {
    QString word;          // the heading word the value stands under
    QString text;
    bool right = false;
};
QString SheetLine(const QString& heading, const QList<SheetValue>& values);

class LedgerBrowser : public RecordBrowser {
public:
    LedgerBrowser(const LedgerSide& side, BrowserScope scope, const Dialect& dialect);

    const LedgerSide& side() const { return m_side; }
    BrowserScope scope() const { return m_scope; }

    QString formName() const override;
    QString title() const override;
    QList<BrowserKeyField> keyFields() const override;
    QList<ShownGroup> shownGroups() const override;
    QStringList textBoxes() const override;
    QList<BrowserGrid> grids() const override;
    QList<BrowserButton> buttons() const override;
    QString notFoundMessage() const override;
    KeyCheck checkField(int index, QString& value, const QStringList& key) override;
    QString selectStatement() const override;
    QString companyColumn() const override;
    QString keyQualifier() const override;
    QString sheetTitle() const override;
    QStringList sheetLines() const override;

    // The loaded title's key (empty without a record).
    InstalmentKey loadedKey() const;
    OriginType originType() const;
    // "Inf&o. Fiscal" of the receivable instalment browser: there are InfoFiscalR rows.
    bool hasFiscalInfo() const { return m_hasFiscalInfo; }

    // Statements handed to viewers, for the loaded key.
    QString ediStatement() const;
    QString logStatement() const;
    QString associatedTaxStatement() const;    // payables
    QString withheldTaxStatement() const;
    // The statements a load runs after the record's, by role (tests and the benchmark).
    QString observationStatement() const;
    QString commissionStatement() const;
    QString applicationStatement() const;
    QString totalsStatement(bool settledOnly) const;
    QString countStatement() const;
    QString discountDateStatement() const;
    QString printRecordStatement() const;
    QString fiscalInfoStatement() const;
    QString barCodeStatement() const;
    QString sheetInstalmentStatement() const;   // document sheet

protected:
    void loaded() override;

private:
    QString keyCondition(const QString& table, KeyScope scope, const QString& qualifier = {}) const;
    QString documentKeyJoin(const QString& a, const QString& b) const;
    QString netOf(const QString& qualifier) const;

    LedgerSide m_side;
    BrowserScope m_scope;
    bool m_hasFiscalInfo = false;
};

} // namespace fin
