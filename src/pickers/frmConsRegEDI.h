#pragma once
// The bank EDI records of one title: the remittances sent and the returns
// received, newest occurrence first, from the statement the browser hands over
// (DialogSql). The caller's name "frmConPagRed" selects the payable titles and
// print heading, any other the receivable ones (with the credit date). Prints
// the listing ("CONSULTA LANÇAMENTOS EDI").
#include "pickers/ResultViewer.h"

namespace fin {

// The grid format of a side.
QString EdiListLayout(bool payable);
// The printed column heading of a side.
QString EdiPrintHeading(bool payable);

class frmConsRegEDI : public ResultViewer {
    Q_OBJECT
public:
    explicit frmConsRegEDI(QWidget* caller = nullptr, QWidget* parent = nullptr);
    bool payable() const { return m_payable; }
    // One printed line per row under the heading's columns.
    QString printLine(int row) const;
    bool print();

private:
    bool m_payable = false;
};

} // namespace fin
