#pragma once
// The documents of the suite's sales and purchasing programs that a title came
// from, in one layout: frmConsRegNf (sales invoice), frmConsRegPed (sales
// order), frmConsRegNrm (goods receipt). A header of labels and two or four
// grids with their titles; read only, "&Voltar" closes.
//
// The opening browser writes its own window name into the hidden field
// lblPgmChamada and the loaded title's unit and origin number into xUnidade and
// xDocumentoOrigem; the viewer reads them from itself (the browser's key fields
// may have been edited since the load). The company is the session's.
#include "db/Dialect.h"
#include "pickers/ResultViewer.h"

#include <QList>
#include <QString>

namespace fin {

enum class OriginKind { Invoice, Order, Receipt };

struct OriginKey {
    QString callerName;    // "frmConRecRed", "frmConRecDrp", "frmConPagRed"
    QString unit;
    QString number;        // the title's origin number
};

// One grid of an origin viewer.
struct OriginGrid {
    QString name;          // "grdLinhas"
    QString title;
    QString format;
    QString sql;
};

struct OriginStatements {
    QString header;
    QList<OriginGrid> grids;
};

// Every statement of a viewer for the session company and the key.
OriginStatements OriginSql(OriginKind kind, const QString& company, const OriginKey& key, const Dialect& dialect);
// An eight-digit date text as "DD/MM/YYYY"; empty or zero: "00/00/0000".
QString OriginDateText(const QString& yyyymmdd);
// The invoice status of ANFCD_FLAG_NOTA.
QString InvoiceStatusText(const QString& flag);

class OriginViewer : public ResultViewer {
    Q_OBJECT
public:
    OriginViewer(OriginKind kind, const OriginKey& key, QWidget* caller = nullptr, QWidget* parent = nullptr);
    OriginKind kind() const { return m_kind; }
    Grid* namedGrid(const QString& name) const;

private:
    void fillHeader(const QString& sql);
    OriginKind m_kind;
};

class frmConsRegNf : public OriginViewer {
    Q_OBJECT
public:
    explicit frmConsRegNf(const OriginKey& key, QWidget* caller = nullptr)
        : OriginViewer(OriginKind::Invoice, key, caller) {}
};

class frmConsRegPed : public OriginViewer {
    Q_OBJECT
public:
    explicit frmConsRegPed(const OriginKey& key, QWidget* caller = nullptr)
        : OriginViewer(OriginKind::Order, key, caller) {}
};

class frmConsRegNrm : public OriginViewer {
    Q_OBJECT
public:
    explicit frmConsRegNrm(const OriginKey& key, QWidget* caller = nullptr)
        : OriginViewer(OriginKind::Receipt, key, caller) {}
};

} // namespace fin
