/*
 * Pads and quotes the user and company once, in the constructor, so that building a condition is
 * plain text joining around the caller's column name.
 */
#include "db/CompanyScope.h"

#include "db/Schema.h"

namespace fin {

namespace {

QString permissionLiteral(const Dialect& d, const char* column, const QString& value)
{
    // The width is looked up by column name, so the names the constructor passes must be
    // PERMISSAO's own.
    return d.sqlText(padCode(value, columnWidth(QStringLiteral("PERMISSAO"), QLatin1String(column))));
}

} // namespace

CompanyScope::CompanyScope(const Dialect& dialect, const QString& userId, const QString& currentCompany,
                           ScopeMode mode)
    : m_user(permissionLiteral(dialect, "Matricula", userId)),
      m_company(permissionLiteral(dialect, "CodigoEmp", currentCompany)),
      m_mode(mode)
{
}

QString CompanyScope::condition(const QString& companyColumn) const
{
    QString s;
    if (m_mode == ScopeMode::Company)
        s = companyColumn + QStringLiteral(" = ") + m_company + QStringLiteral(" AND ");
    // The column enters as written: a bare CodigoEmp would be ambiguous beside PERMISSAO's, so
    // callers qualify it with its table.
    return s + QStringLiteral("PERMISSAO.CODIGOEMP = ") + companyColumn + QStringLiteral(" AND PERMISSAO.MATRICULA = ")
        + m_user;
}

QString CompanyScope::fragment(const QString& companyColumn) const
{
    // Fits only after an earlier condition in the WHERE clause.
    return QStringLiteral(" AND ") + condition(companyColumn);
}

} // namespace fin
