/*
 * Opens an embedded SQLite file as the connection of the shared session and offers row helpers on
 * it. TempDatabase owns only the folder and the path; its connection, user and company live in
 * fin::session(), so two instances alive at once would share the later one's state.
 */
#include "Fixture.h"

#include "db/Schema.h"
#include "services/SessionParams.h"

namespace fin::test {

namespace {

QString embeddedConnection(const QString& path)
{
    return QStringLiteral("Driver=SQLite3;Database=") + path;
}

} // namespace

void openSessionOn(const QString& path, const QString& userId, const QString& companyCode, OpenMode mode)
{
    // Reset first, so nothing a previous test put in the session carries over.
    resetSession();
    SessionParams& s = session();
    s.ServerKind = QStringLiteral("ORACLE");
    s.ConnectionString = embeddedConnection(path);
    s.DecimalSeparator = QStringLiteral(",");
    s.UserId = userId;
    s.CompanyCode = companyCode;
    s.setDatabase(Database::open(s.ConnectionString, mode));
}

TempDatabase::TempDatabase(const QString& userId, const QString& companyCode)
{
    if (!m_dir.isValid())
        throw DbError({0, QStringLiteral("Pasta temporária indisponível"), QStringLiteral("Fixture")});
    m_path = m_dir.filePath(QStringLiteral("test.db"));
    openSessionOn(m_path, userId, companyCode, OpenMode::Create);
    createSchema(db());
}

TempDatabase::~TempDatabase()
{
    // Runs before m_dir is destroyed, so the session lets go of the file before QTemporaryDir
    // removes the folder.
    resetSession();
}

QString TempDatabase::path() const { return m_path; }
QString TempDatabase::connectionString() const { return embeddedConnection(m_path); }
Database& TempDatabase::db() const { return session().db(); }

void TempDatabase::setUserId(const QString& userId) { session().UserId = userId; }
void TempDatabase::setCompanyCode(const QString& companyCode) { session().CompanyCode = companyCode; }

void TempDatabase::insert(const QString& table, const QVariantMap& values) const
{
    insertRow(db(), table, values);
}

int TempDatabase::count(const QString& table, const QString& where, const QVariantList& binds) const
{
    // `table` and `where` go into the statement as text; only the values in `binds` are bound.
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + table;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    Recordset rs = db().query(sql, binds);
    return rs.next() ? int(rs.number(0)) : 0;
}

} // namespace fin::test
