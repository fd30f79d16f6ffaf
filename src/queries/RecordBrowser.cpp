/*
 * Finds one record by a typed key or as the neighbour of the key on screen, and keeps it with its
 * formatted values and grids. Both routes build a statement from the derived class's SELECT and
 * end in readRecord(), which takes the first row, replaces the stored record, fills the bound
 * values and then calls loaded() for the derived ones. A record is replaced only once a row has
 * been found, so a step past either end leaves the current one in place, while a failed load
 * clears it. Key values pass through filled() before they are compared or put into SQL, so typed
 * and stored keys agree.
 */
#include "queries/RecordBrowser.h"

#include "db/Database.h"
#include "db/Schema.h"
#include "pickers/ViewerSupport.h"
#include "platform/Messages.h"
#include "services/ModFormata.h"
#include "services/ModGrid.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"

#include <cmath>

namespace fin {

QString BrowserRecord::text(const QString& alias) const
{
    const QVariant v = value(alias);
    return v.isNull() ? QString() : v.toString().trimmed();
}

double BrowserRecord::number(const QString& alias) const
{
    return ToNumber(value(alias));
}

// The column may arrive as a date, a day serial or text, depending on how the statement produced
// it. Numeric text is tried as a serial before ISO, so "45000" is a day count; text that is
// neither gives an invalid date.
QDateTime BrowserRecord::dateTime(const QString& alias) const
{
    const QVariant v = value(alias);
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QDate:
        return v.toDate().startOfDay();
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return fromDaySerial(v.toDouble());
    default:
        break;
    }
    const QString t = v.toString().trimmed();
    if (t.isEmpty())
        return {};
    bool ok = false;
    const double serial = t.toDouble(&ok);
    if (ok)
        return fromDaySerial(serial);
    return QDateTime::fromString(t, Qt::ISODate);
}

QString FormatValue(const QVariant& value, ValueMask mask)
{
    // A null shows as zero under the numeric masks ("0.00" for Amount) and as blank under the
    // others. The nested call passes a real 0.0, so it recurses only once.
    if (!value.isValid() || value.isNull())
        return mask == ValueMask::Amount || mask == ValueMask::Count || mask == ValueMask::Percent
            ? FormatValue(0.0, mask) : QString();
    switch (mask) {
    case ValueMask::Text:
        return value.toString().trimmed();
    case ValueMask::Date:
    case ValueMask::DateTime: {
        // A throwaway record lends its dateTime() conversion. The field name must be upper case
        // because value() upper-cases the alias it looks up.
        BrowserRecord r;
        r.fields.insert(QStringLiteral("V"), value);
        return FormatDate(r.dateTime(QStringLiteral("V")),
                          mask == ValueMask::Date ? QStringLiteral("DD/MM/YYYY") : QStringLiteral("DD/MM/YYYY HH:MM"));
    }
    case ValueMask::Amount:
        return FormatNumber(ToNumber(value), QStringLiteral("###,###,##0.00"));
    case ValueMask::Count:
        return FormatNumber(ToNumber(value), QStringLiteral("###,###,##0"));
    case ValueMask::Percent:
        return FormatNumber(ToNumber(value), QStringLiteral("##0.00"));
    }
    return value.toString();
}

RecordBrowser::RecordBrowser(const Dialect& dialect) : m_dialect(dialect) {}

RecordBrowser::~RecordBrowser() = default;

KeyCheck RecordBrowser::checkField(int, QString&, const QStringList&)
{
    return KeyCheck::ok();
}

// With width 5, "12" becomes "00012", while "1A" and entries already 5 or longer are only trimmed.
// An empty value stays empty, which stepKey() relies on to recognise a blank field.
QString RecordBrowser::filled(int index, const QString& value) const
{
    const QList<BrowserKeyField> fields = keyFields();
    QString v = value.trimmed();
    if (index < 0 || index >= fields.size())
        return v;
    const BrowserKeyField& f = fields[index];
    if (f.fill == BrowserKeyField::Fill::Zeros && !v.isEmpty() && v.size() < f.width) {
        bool digits = true;
        for (QChar c : v)
            digits = digits && c.isDigit();
        if (digits)
            v = v.rightJustified(f.width, u'0');
    }
    return v;
}

QString RecordBrowser::loadStatement(const QStringList& values) const
{
    const QList<BrowserKeyField> fields = keyFields();
    QStringList conditions{companyColumn() + QStringLiteral(" = ") + text(session().CompanyCode)};
    // A value missing from the list counts as empty and is compared as blanks of the field's
    // width.
    for (int i = 0; i < fields.size(); ++i)
        conditions << keyQualifier() + fields[i].column + QStringLiteral(" = ")
                          + text(padCode(filled(i, values.value(i)), fields[i].width));
    return selectStatement() + QStringLiteral(" AND ") + conditions.join(QStringLiteral(" AND "));
}

QString RecordBrowser::stepKey(StepDirection direction, const QStringList& screenKey) const
{
    const QList<BrowserKeyField> fields = keyFields();
    // Tells whether the screen still shows the loaded record's key. For a record "01" with a blank
    // 3-wide series, going back must compare with "01" and three blanks; a high value such as
    // "ZZZ" would find that same record again.
    bool loadedKey = hasRecord();
    for (int i = 0; i < fields.size() && loadedKey; ++i)
        loadedKey = filled(i, screenKey.value(i)) == m_record.key.value(i);
    QString key;
    for (int i = 0; i < fields.size(); ++i) {
        QString v = filled(i, screenKey.value(i));
        if (v.isEmpty() && direction == StepDirection::Previous && !loadedKey)
            v = fields[i].highValue;
        // Padding each part keeps the columns aligned in the concatenation; without it "1" + "23"
        // and "12" + "3" would compare as equal.
        key += padCode(v, fields[i].width);
    }
    return key;
}

// The strict comparison leaves out the current key, and the order follows the same columns in the
// direction of travel, so the first row is the nearest neighbour. Going back, every column needs
// its own DESC, or the first row would be the wrong one.
QString RecordBrowser::stepStatement(StepDirection direction, const QStringList& screenKey) const
{
    const QList<BrowserKeyField> fields = keyFields();
    QList<std::pair<QString, int>> columns;
    QStringList order{companyColumn()};
    const QString descending = direction == StepDirection::Previous ? QStringLiteral(" DESC") : QString();
    order[0] += descending;
    for (const BrowserKeyField& f : fields) {
        columns.append({keyQualifier() + f.column, f.width});
        order << keyQualifier() + f.column + descending;
    }
    return selectStatement() + QStringLiteral(" AND ") + companyColumn() + QStringLiteral(" = ")
        + text(session().CompanyCode) + QStringLiteral(" AND ") + m_dialect.concatCast(columns)
        + (direction == StepDirection::Previous ? QStringLiteral(" < ") : QStringLiteral(" > "))
        + text(stepKey(direction, screenKey)) + QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
}

int RecordBrowser::checkAll(QStringList& values)
{
    const int n = int(keyFields().size());
    while (values.size() < n)
        values << QString();
    for (int i = 0; i < n; ++i) {
        // The value is filled in place first, so a check sees its own and earlier fields
        // normalised but later ones still as typed.
        values[i] = filled(i, values[i]);
        const KeyCheck check = checkField(i, values[i], values);
        if (check.message.isEmpty())
            continue;
        showMessage(check.message, MsgIcon::Warning);
        if (check.failed())
            return i;
    }
    return -1;
}

// The list is taken by value, so changes made by the checks reach the statement but not the
// caller's copy.
bool RecordBrowser::load(QStringList values)
{
    if (checkAll(values) >= 0) {
        clear();
        return false;
    }
    try {
        if (readRecord(loadStatement(values)))
            return true;
    } catch (const DbError& e) {
        ShowError(e);
        clear();
        return false;
    }
    clear();
    showMessage(notFoundMessage(), MsgIcon::Warning);
    return false;
}

// Unlike load(), this runs no field checks and shows no message when there is no neighbour.
bool RecordBrowser::step(StepDirection direction, const QStringList& screenKey)
{
    try {
        return readRecord(stepStatement(direction, screenKey));
    } catch (const DbError& e) {
        ShowError(e);
        return false;
    }
}

bool RecordBrowser::readRecord(const QString& sql)
{
    BrowserRecord r = firstRow(sql);
    if (r.fields.isEmpty())
        return false;
    // Each key column must be in the SELECT under its declared name, since the key is read back
    // from the row.
    for (const BrowserKeyField& f : keyFields())
        r.key << r.text(f.column);
    m_record = std::move(r);
    m_shown.clear();
    clearGrids();
    // Bound values go in before loaded() runs, so a derived value set there under the same name
    // wins. Values without an alias are left to it.
    for (const ShownGroup& g : shownGroups())
        for (const ShownValue& v : g.values)
            if (!v.alias.isEmpty())
                m_shown.insert(v.name, FormatValue(m_record.value(v.alias), v.mask));
    loaded();
    return true;
}

BrowserRecord RecordBrowser::firstRow(const QString& sql) const
{
    BrowserRecord r;
    Recordset rs = session().db().query(sql);
    if (!rs.next())
        return r;
    // Names are upper-cased to match the lookup in value(); if two columns share a name, the later
    // one is kept.
    for (int i = 0; i < rs.fieldCount(); ++i)
        r.fields.insert(rs.fieldName(i).toUpper(), rs.value(i));
    return r;
}

void RecordBrowser::clear()
{
    m_record = {};
    m_shown.clear();
    clearGrids();
}

// The model is not owned here and is used through a plain pointer on every clear and fill, so it
// must outlive its use by the browser.
void RecordBrowser::useGrid(const QString& name, GridModel* model)
{
    m_grids.insert(name, model);
}

// Creates a model on first request when none was lent; m_ownGrids keeps it alive behind the plain
// pointer. A name not declared in grids() gets a model without a format.
GridModel* RecordBrowser::grid(const QString& name)
{
    if (GridModel* m = m_grids.value(name))
        return m;
    auto own = std::make_shared<GridModel>();
    for (const BrowserGrid& g : grids())
        if (g.name == name)
            own->setFormat(g.format);
    m_ownGrids << own;
    m_grids.insert(name, own.get());
    return own.get();
}

void RecordBrowser::clearGrids()
{
    for (const BrowserGrid& g : grids())
        grid(g.name)->clear();
}

int RecordBrowser::fillGrid(const QString& name, const QString& sql, RecordBinding binding)
{
    GridModel* m = grid(name);
    m->clear();
    m->setCapacity(GridCapacity());
    return FillGridFromSql(*m, sql, std::move(binding), kCapacityPlain);
}

bool RecordBrowser::printSheet(QWidget* window)
{
    if (!hasRecord())
        return false;
    ViewerPrint print(window, sheetTitle(), QString(), sheetTitle(), {}, PageOrientation::Landscape);
    if (!print.begin())
        return false;
    for (const QString& line : sheetLines()) {
        // A stop ends the lines early, but end() still runs to finish the job and give the result.
        print.line(line);
        if (print.stopped())
            break;
    }
    return print.end();
}

} // namespace fin
