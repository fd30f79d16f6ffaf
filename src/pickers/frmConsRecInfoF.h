#pragma once
// Fiscal information of titles, opened through ShowReceivableInfo and
// ShowPayableInfo with the caller's window name (hidden field txtForm) and the
// loaded title's key (hidden fields x...), never the caller's editable fields.
//
// frmConsRecInfoF ("Informações sobre Impostos Retidos"): the withholding
// calculations of a receivable instalment kept in InfoFiscalR, one grid row per
// update, newest first; the newest shown in the panel, a double-click shows the
// row chosen. From the document browser ("frmConRecDrp") every instalment of
// the document is listed.
//
// frmConsPagInfoFP ("Informações Fiscais"): the service-invoice data of a
// payable document kept in InfoFiscalP, read only, with its sending record.
#include "db/Dialect.h"
#include "pickers/ResultViewer.h"

#include <QHash>
#include <QVariant>
#include <QVariantMap>

class QComboBox;

namespace fin {

struct FiscalKey {
    QString callerName;
    QString unit, partnerType, partnerCode, document, series, number, instalment;
    QString issue;         // payables: xEmissao
    QVariantMap arguments() const;
    static FiscalKey from(const QVariantMap& arguments);
};

// The taxes of the panel and the grid, as InfoFiscalR names them.
const QStringList& FiscalTaxes();
QString ReceivableInfoSql(const QString& company, const FiscalKey& key, const Dialect& dialect);
// The statements of the payable viewer by role: "estados", "unidade", "envio",
// "info" (the document); the description statements need the values read.
QString PayableInfoSql(const QString& role, const QString& company, const FiscalKey& key, const Dialect& dialect);
// The five entries of the NFS-e status list, in order.
const QStringList& NfsStatusEntries();
// The entry of a status code; -1 for a code outside N, R, S, C, T.
int NfsStatusIndex(const QString& code);

class frmConsRecInfoF : public ResultViewer {
    Q_OBJECT
public:
    explicit frmConsRecInfoF(const FiscalKey& key, QWidget* caller = nullptr, QWidget* parent = nullptr);
    // Shows a grid row in the panel.
    void showRow(int row);
    int rowCount() const { return int(m_rows.size()); }

private:
    QList<QHash<QString, QVariant>> m_rows;
};

class frmConsPagInfoFP : public QDialog {
    Q_OBJECT
public:
    explicit frmConsPagInfoFP(const FiscalKey& key, QWidget* parent = nullptr);
    QString fieldText(const QString& name) const;

private:
    void load();
    QComboBox* m_state = nullptr;
    QComboBox* m_status = nullptr;
};

} // namespace fin
