/*
 * Shows and prints totals per company, unit and currency, and opens the titles behind a total. The
 * creating overview stores the ledger side, the settled flag and its own SQL condition through
 * setParams(), and a double-click combines them with the codes in the row. The statement and the
 * header for the title list are built separately but from the same settings, so a column given
 * another meaning in one must be changed in the other too.
 */
#include "pickers/frmGridallUnidade.h"

#include "db/LedgerRules.h"
#include "db/Schema.h"
#include "pickers/DialogConventions.h"
#include "pickers/TitleList.h"
#include "pickers/ViewerSupport.h"
#include "platform/Grid.h"
#include "services/ModCMDFoc.h"
#include "services/ModFormata.h"
#include "services/SessionParams.h"

#include <QPushButton>
#include <QRegularExpression>

namespace fin {

namespace {

const QString kHeading = QStringLiteral(
    "EMPRESA                           UNIDADE                                       MOEDA          VALOR");

// The overview's condition without a leading AND of its own.
QString bareCondition(const QString& condition)
{
    // The blank required after AND protects names that merely begin with it: " AND Valor > 0"
    // becomes "Valor > 0", but "ANDAR = 2" stays whole. Only one leading AND is removed.
    static const QRegularExpression leadingAnd(QStringLiteral("^\\s*AND\\s+"),
                                               QRegularExpression::CaseInsensitiveOption);
    return QString(condition).remove(leadingAnd).trimmed();
}

} // namespace

QString UnitTitlesSql(const UnitTotalsParams& p, const QString& company, const QString& unit,
                      const QString& currency, const Dialect& d)
{
    // Any value other than "Pag", an empty one included, selects the receivables.
    const LedgerSide& side = p.side == u"Pag" ? LedgerSide::payable() : LedgerSide::receivable();
    const LedgerRules r(side, d);
    const auto cols = [&r](std::initializer_list<const char*> names) {
        QStringList parts;
        for (const char* n : names)
            parts << r.inst(QString::fromLatin1(n));
        return u'(' + parts.join(QStringLiteral(" + ")) + u')';
    };
    TitleSelect s;
    // The list's issue-date slot carries the due date here, which is why UnitTitlesLayout()
    // renames that column.
    s.emissao = r.inst(QStringLiteral("Vencimento"));
    // Settled titles get a constant 0 in place of the days late. The column itself must stay,
    // since the header and ORDER BY count positions.
    s.diferenca = p.settled == u"Q" ? QStringLiteral("0") : r.daysLate();
    // Payables also deduct the withheld IRRF and INSS amounts; receivables have only the other
    // deductions and the discount.
    s.abatimento = side.isPayable() ? cols({"ValorIRRF", "ValorINSS", "ValorOutroD", "ValorDesconto"})
                                    : cols({"ValorOutroD", "ValorDesconto"});
    s.acrescimo = cols({"ValorOutroC", "ValorJuros", "ValorMulta"});
    const auto eq = [&](const char* column, const QString& value) {
        const QString c = QString::fromLatin1(column);
        return r.doc(c) + QStringLiteral(" = ") + d.sqlText(padCode(value, columnWidth(side.documentTable, c)));
    };
    // The two joins tie the three tables of the FROM list together; without them every instalment
    // would be paired with unrelated documents and partners.
    QStringList where{eq("CodigoEmp", company), eq("CodigoUnidade", unit), eq("Moeda", currency),
                      r.documentValid(), r.documentJoin(), r.partnerJoin()};
    const QString condition = bareCondition(p.condition);
    // The parentheses keep an OR inside the condition from escaping the other filters: without
    // them, "A OR B" would let in rows of other companies that satisfy B alone. A condition left
    // empty adds nothing, as "()" would be invalid SQL.
    if (!condition.isEmpty())
        where << u'(' + condition + u')';
    return QStringLiteral("SELECT ") + TitleListSelectList(r, s) + QStringLiteral(" FROM ") + side.instalmentTable
        + QStringLiteral(", ") + side.documentTable + QStringLiteral(", SUPAEMPR WHERE ") + andJoin(where)
        + QStringLiteral(" ORDER BY 1, 2, 3, 4, 6, 7, 8, 9");
}

QString UnitTitlesLayout(const UnitTotalsParams& p)
{
    QStringList entries = TitleListLayout.split(u'|');
    entries[titlecol::Emissao] = QStringLiteral("^Vencimento");
    // A lone ">" keeps the column and its right alignment but leaves the heading blank, to go with
    // the constant 0 selected for settled titles.
    entries[titlecol::Diferenca] = p.settled == u"Q" ? QStringLiteral(">") : QStringLiteral(">Adt/Atr");
    return entries.join(u'|');
}

QStringList UnitTotalsHeadings()
{
    return {kHeading};
}

QString UnitTotalsPrintRow(const GridModel& model, int row)
{
    const auto text = [&](int c) { return model.cellText(row, c).trimmed(); };
    const QString value = FormatNumber(cellNumber(model, row, 5), kViewerAmountMask);
    // The widths add up to 100: 33 + 1 + 45 + 1 + 5 + 15. The unit therefore starts after 34
    // characters and the currency after 80, where kHeading has to place its words.
    return FitText(text(0) + u' ' + text(1), 33) + u' ' + FitText(text(2) + u' ' + text(3), 45) + u' '
        + FitText(text(kUnitTotalsCurrencyColumn), 5) + FitTextRight(value, 15);
}

frmGridallUnidade::frmGridallUnidade(QWidget* caller, QWidget* parent)
    : ResultViewer(caller, QStringLiteral("&Voltar"), true, parent)
{
    setObjectName(QStringLiteral("frmGridallUnidade"));
    grid()->setObjectName(QString::fromLatin1(kUnitTotalsGridName));
    // The names are UTF-16 literals because of the accents in pCondição; setParams() and params()
    // must spell it identically to find the field.
    for (const char16_t* name : {u"pDe", u"pBaixa", u"pCondição"})
        addHiddenField(this, QString::fromUtf16(name));
    // print() uses this copy, so its heading does not depend on what the handover holds by then.
    m_caption = handover().DrillCaption;
    setWindowTitle(ScreenCaption(m_caption));
    model()->setFormat(UnitTotalsLayout);
    connect(printButton(), &QPushButton::clicked, this, [this] { print(); });
    connect(grid(), &Grid::rowDoubleClicked, this, [this](int row) { openTitles(row); });
}

void frmGridallUnidade::setParams(const UnitTotalsParams& p)
{
    setHiddenField(this, QStringLiteral("pDe"), p.side);
    setHiddenField(this, QStringLiteral("pBaixa"), p.settled);
    setHiddenField(this, QStringLiteral("pCondição"), p.condition);
}

UnitTotalsParams frmGridallUnidade::params() const
{
    return {CallerFieldText(this, QStringLiteral("pDe")), CallerFieldText(this, QStringLiteral("pBaixa")),
            CallerFieldText(this, QStringLiteral("pCondição"))};
}

bool frmGridallUnidade::openTitles(int row)
{
    if (row < 0 || row >= model()->rowCount() || model()->isTotalRow(row))
        return false;
    // The title list reads its currency from this row.
    grid()->setCurrentIndex(model()->index(row, 0));
    const UnitTotalsParams p = params();
    const auto text = [&](int c) { return model()->cellText(row, c).trimmed(); };
    // Columns 0 and 2 hold the company and unit codes; the names beside them are only for display.
    return DrillDown(this, QStringLiteral("frmConsTitulos"), kUnitTitlesCaption,
                     UnitTitlesSql(p, text(0), text(2), text(kUnitTotalsCurrencyColumn), session().dialect()),
                     UnitTitlesLayout(p));
}

bool frmGridallUnidade::print()
{
    BusyOperation busy(this);
    ViewerPrint run(this, objectName(), QStringLiteral("CONSUNIDADES - "), m_caption.toUpper(),
                    UnitTotalsHeadings(), PageOrientation::Portrait);
    if (!run.begin())
        return false;
    for (int r = 0; r < model()->rowCount(); ++r)
        if (!model()->isTotalRow(r))
            run.line(UnitTotalsPrintRow(*model(), r));
    return run.end();
}

} // namespace fin
