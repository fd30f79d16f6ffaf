/*
 * Builds a listing report small enough to check by hand, and the helper that fills its tables. The
 * definition and layout go to the ListingReport constructor; statement then makes one SELECT from
 * the parameters, prepareRecords finds its columns, readListingRow turns a record into level keys,
 * labels and an amount, and printDetail prints it. Column positions and the converted amount are
 * kept in members, so prepareRecords has to run before the first record and readListingRow before
 * the printDetail of the same record. Unit, partner and date keep this order in the keys, the
 * labels and the print columns.
 */
#pragma once
// A small listing report for the listing frame's own tests: receivable
// instalments of company 01 by unit, partner and the basis date, one amount
// converted into txtMoeda, one total, a history option.
#include "db/LedgerRules.h"
#include "queries/FrameTestScreen.h"
#include "reports/ListingReport.h"
#include "services/ModFormata.h"
#include "services/ModTabelas.h"

#include <cmath>

namespace fin::test {

inline ScreenDefinition listingTestDefinition()
{
    ScreenDefinition d;
    d.formName = QStringLiteral("frmTstListagem");
    d.title = QStringLiteral("Teste da Listagem");
    d.reportTitle = QStringLiteral("LISTAGEM DE TESTE");
    d.ranges = {ranges::unit(QStringLiteral("Unidade inicial deve ser menor que final"))};
    d.currency = CurrencyParam{};
    PeriodParam period;
    // The basis column goes into the SQL as it is, so the side here has to match the receivable
    // tables that statement selects from.
    period.bases = StandardDateBases(LedgerSide::receivable());
    d.period = period;
    // Column 59 is also where printDetail ends the amount, so the total stands under its figures.
    d.totals = {TotalDef{QStringLiteral("txtTotal"), QStringLiteral("Valor"), 59}};
    return d;
}

inline ListingLayout listingTestLayout(ListingLayout::Ordering ordering = ListingLayout::Ordering::Options)
{
    ListingLayout l;
    l.ordering = ordering;
    l.history = true;
    // The names follow the order of row.keys in readListingRow. With the Options ordering, levels
    // stays as ListingLayout builds it.
    if (ordering == ListingLayout::Ordering::Lists)
        l.levels = {QStringLiteral("Unidade"), QStringLiteral("Empresa"), QStringLiteral("Data")};
    return l;
}

class ListingTestScreen : public ListingReport {
public:
    explicit ListingTestScreen(ListingLayout layout = listingTestLayout())
        : ListingReport(listingTestDefinition(), std::move(layout))
    {
    }

    // Test hooks.
    QString sqlOverride;                    // replaces the statement when set
    std::function<void(int)> onRecord;      // called before each record is read (0, 1, ...)
    bool partnerNames = false;              // partner labels through GetPartnerName

    // Lets a test read the SQL without running the report; sqlOverride applies here too.
    QString statementFor(const QueryContext& c) const { return statement(c); }

protected:
    QString statement(const QueryContext& c) const override
    {
        // The replacement is returned untouched, without company, range, period or ordering. It
        // still has to name its columns as the SELECT below does, since prepareRecords looks them
        // up by name.
        if (!sqlOverride.isEmpty())
            return sqlOverride;
        const LedgerRules rules(LedgerSide::receivable(), c.dialect);
        // Needs a chosen basis in the context. The same column is selected as Data, filtered by
        // the period and offered to the ordering, so all three speak of one date.
        const QString basis = c.basis()->column;
        // The partner's two columns form one entry of the ordering, so they move together when the
        // order changes. Numero comes last to give records with equal levels a fixed order.
        return QStringLiteral("SELECT PARCELAR.CodigoUnidade AS Unidade, DOCUMENTOR.TipoEmpresa AS TipoEmpresa, "
                              "DOCUMENTOR.CodigoEmpresa AS CodigoEmpresa, ")
            + basis + QStringLiteral(" AS Data, PARCELAR.Numero AS Numero, DOCUMENTOR.Moeda AS Moeda, "
                                     "PARCELAR.Valor AS Valor FROM PARCELAR, DOCUMENTOR WHERE ")
            + andJoin({rules.documentJoin(), QStringLiteral("PARCELAR.CodigoEmp = ") + c.text(session().CompanyCode),
                       c.range(QStringLiteral("Unidade"), QStringLiteral("PARCELAR.CodigoUnidade")),
                       c.period(basis)})
            + QStringLiteral(" ORDER BY ")
            + orderBy(c.params, {QStringLiteral("PARCELAR.CodigoUnidade"),
                                 QStringLiteral("DOCUMENTOR.TipoEmpresa, DOCUMENTOR.CodigoEmpresa"), basis})
            + QStringLiteral(", PARCELAR.Numero");
    }

    void prepareRecords(const Recordset& rs, const QueryContext&) override
    {
        m_unit = RowFill::field(rs, QStringLiteral("Unidade"));
        m_type = RowFill::field(rs, QStringLiteral("TipoEmpresa"));
        m_code = RowFill::field(rs, QStringLiteral("CodigoEmpresa"));
        m_date = RowFill::field(rs, QStringLiteral("Data"));
        m_number = RowFill::field(rs, QStringLiteral("Numero"));
        m_currency = RowFill::field(rs, QStringLiteral("Moeda"));
        m_value = RowFill::field(rs, QStringLiteral("Valor"));
        // Starts the count again for each record set, so onRecord gets 0 for the first record of a
        // second run too.
        m_records = 0;
    }

    ListingRow readListingRow(const Recordset& rs) override
    {
        // The hook gets the number before it is raised and runs before any field of the record is
        // read.
        if (onRecord)
            onRecord(m_records);
        ++m_records;
        const QString type = rs.text(m_type).trimmed();
        const QString code = rs.text(m_code).trimmed();
        QString partner = type + u'-' + code;
        if (partnerNames)
            partner += u' ' + GetPartnerName(type, code, QStringLiteral("A"));
        // The fraction of a day serial is the time, so 45000.75 becomes 45000 and instalments of
        // one day share a level whatever their hour. A null date takes serial 0.
        const QDate day = fromDaySerial(std::floor(rs.daySerial(m_date).value_or(0))).date();
        ListingRow row;
        // Keys decide the breaks and labels are what is printed: type C with code 00001 has the
        // key C00001 and the label C-00001. The date key puts the year first, so its text order is
        // also its date order.
        row.keys = {rs.text(m_unit).trimmed(), type + code, FormatDate(day, QStringLiteral("YYYYMMDD"))};
        row.labels = {rs.text(m_unit).trimmed(), partner, FormatDate(day)};
        // Kept for printDetail, which has only the record set and the event. An empty result goes
        // into the row empty, while the printed line shows it as zero.
        m_amount = convert(rs.number(m_value), rs.text(m_currency));
        row.amounts = {m_amount};
        return row;
    }

    // Level values at 0, 10 and 30 (when shown), the number at 42, the amount ending at 59.
    void printDetail(const Recordset& rs, const BreakEvent& detail, PrintContext& context) override
    {
        const QList<bool> shown = shownLevels(detail, context, 1);
        static const int columns[] = {0, 10, 30};
        PrintLine line;
        // Print columns are fixed by key, and breakLevel finds the break that holds that key's
        // label.
        for (int level = 0; level < 3; ++level)
            if (shown[level])
                line.at(columns[level], breaks().label(breakLevel(level)));
        line.at(42, rs.text(m_number).trimmed());
        line.right(59, FormatNumber(m_amount.value_or(0), QStringLiteral("###,###,##0.00")));
        context.line(line);
    }

private:
    int m_unit = -1, m_type = -1, m_code = -1, m_date = -1, m_number = -1, m_currency = -1, m_value = -1;
    int m_records = 0;
    std::optional<double> m_amount;
};

// One instalment of company 01 and its document (addInstalment), for partner C-`partner`.
inline void addListed(TempDatabase& db, const QString& unit, const QString& partner, const QString& number,
                      const QDate& due, double value, const QString& currency = QStringLiteral("R$"))
{
    addInstalment(db, unit, QStringLiteral("DUP"), number, QDateTime(due, QTime(10, 0)), value, currency);
    // The update goes by number alone, so numbers must differ within one database: adding number 1
    // for partner 00001 and again for 00002 would leave both documents with 00002.
    db.db().execute(QStringLiteral("UPDATE DOCUMENTOR SET CodigoEmpresa = ? WHERE TRIM(Numero) = ?"),
                    {partner, number});
}

} // namespace fin::test
