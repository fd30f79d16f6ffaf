#pragma once
// The three title list windows, one implementation: frmConsTitulos (general
// list with observations and attachments), frmConsTitulosRecPag (receivables
// and payables together: two totals rows and the balance) and
// frmConsTitVencCob (computed and stored discount, interest and fine).
// Fed by DrillDown: DialogCaption (title, followed by the caption suffix) and
// DialogSql (TitleListColumns), read once while the window is created.
#include "pickers/ResultViewer.h"
#include "pickers/TitleList.h"

#include <QHash>

class QLabel;

namespace fin {

class TitleListViewer : public ResultViewer {
    Q_OBJECT
public:
    TitleListKind kind() const { return m_kind; }
    QString currency() const { return m_currency; }
    const TitleListTotals& totals() const { return m_totals; }

    // A totals label by name ("txtTotalB", "txtTotalL", "txtSaldoBruto" ...);
    // index 1: the second totals row of the mixed list. nullptr when absent.
    QLabel* totalLabel(const QString& name, int index = 0) const;
    QLabel* currencyLabel() const { return m_currencyLabel; }
    QPushButton* observationButton() const { return m_observation; }   // nullptr in frmConsTitVencCob
    QPushButton* attachmentButton() const { return m_attachment; }

    // "&Observação" / "Ane&xos" for a row (the current row when negative):
    // hands the lines to frmConsHist / frmConsAnexos, or says there are none.
    // True when a viewer was opened.
    bool showObservations(int row = -1);
    bool showAttachments(int row = -1);
    // "&Imprimir": the rows and totals as loaded. True when the job was sent.
    bool print();

protected:
    TitleListViewer(TitleListKind kind, QWidget* caller, QWidget* parent);

private:
    void buildTotals();
    void showTotals();
    int targetRow(int row) const;

    TitleListKind m_kind;
    QString m_currency;
    TitleListTotals m_totals;
    QLabel* m_currencyLabel = nullptr;
    QPushButton* m_observation = nullptr;
    QPushButton* m_attachment = nullptr;
    QHash<QString, QLabel*> m_labels;   // "name" or "name#1"
};

class frmConsTitulos : public TitleListViewer {
    Q_OBJECT
public:
    explicit frmConsTitulos(QWidget* caller = nullptr, QWidget* parent = nullptr);
};

class frmConsTitulosRecPag : public TitleListViewer {
    Q_OBJECT
public:
    explicit frmConsTitulosRecPag(QWidget* caller = nullptr, QWidget* parent = nullptr);
};

class frmConsTitVencCob : public TitleListViewer {
    Q_OBJECT
public:
    explicit frmConsTitVencCob(QWidget* caller = nullptr, QWidget* parent = nullptr);
};

} // namespace fin
