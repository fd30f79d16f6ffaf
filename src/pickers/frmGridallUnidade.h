#pragma once
// The totals per company, unit and currency, filled by a company overview:
// it sets DrillCaption (the title, followed by the caption suffix), creates the
// window, fills its grid grdConsEmpresaUni with UnitTotalsLayout rows and its
// hidden fields (setParams), and shows it. A double-click opens the titles
// behind a row in frmConsTitulos, which totals them in the row's currency.
#include "db/Dialect.h"
#include "pickers/ResultViewer.h"

namespace fin {

inline const QString UnitTotalsLayout = QStringLiteral("<Cod.|<Empresa|<Cod.|<Unidade|<Moeda|>Valor");
inline constexpr char kUnitTotalsGridName[] = "grdConsEmpresaUni";
inline constexpr int kUnitTotalsCurrencyColumn = 4;
inline const QString kUnitTitlesCaption = QStringLiteral("Consulte os Documentos");

// The hidden fields pDe, pBaixa and pCondição.
struct UnitTotalsParams {
    QString side;        // pDe: "Rec" receivables, "Pag" payables
    QString settled;     // pBaixa: "Q" when the totals are of settled titles
    QString condition;   // pCondição: the overview's further condition (SQL of the overview; a leading AND is allowed)
};

// The titles behind a row: the side's instalments of the company, unit and
// currency, valid documents, then the overview's condition.
QString UnitTitlesSql(const UnitTotalsParams& params, const QString& company, const QString& unit,
                      const QString& currency, const Dialect& dialect);
// The title list header: column 10 "Vencimento", column 11 "Adt/Atr" (blank for settled totals).
QString UnitTitlesLayout(const UnitTotalsParams& params);

QStringList UnitTotalsHeadings();
QString UnitTotalsPrintRow(const GridModel& model, int row);

class frmGridallUnidade : public ResultViewer {
    Q_OBJECT
public:
    explicit frmGridallUnidade(QWidget* caller = nullptr, QWidget* parent = nullptr);

    void setParams(const UnitTotalsParams& params);
    UnitTotalsParams params() const;

    // Double-click: the titles of the row (made the current row first). False without a row.
    bool openTitles(int row);
    bool print();

private:
    QString m_caption;   // DrillCaption as it was when the window was created
};

} // namespace fin
