#pragma once
// The company scope of the group screens and their drill-downs: a statement
// counts only the rows of companies the user may see, by joining PERMISSAO on
// the row's company for the user; in the company mode ("Empresa") the row's
// company must also be the current one, in the group mode ("Grupo") nothing
// more is added. PERMISSAO's key is company and user, so the join adds at most
// one row per row and never repeats one.
#include "db/Dialect.h"

#include <QString>

namespace fin {

// The scope option of the screens: index 0 "Grupo", index 1 "Empresa".
enum class ScopeMode { Group, Company };

class CompanyScope {
public:
    // The user and company are padded to the widths of PERMISSAO's columns and
    // enter the text as literals of the dialect.
    CompanyScope(const Dialect& dialect, const QString& userId, const QString& currentCompany, ScopeMode mode);

    ScopeMode mode() const { return m_mode; }
    // The table the conditions need in the statement's FROM list.
    static QString fromItem() { return QStringLiteral("PERMISSAO"); }
    // The conditions on the row's company column ("PARCELAR.CodigoEmp"), without
    // a leading " AND ": in the company mode first the row's company = the current
    // one, then PERMISSAO.CODIGOEMP = the row's company and PERMISSAO.MATRICULA = the user.
    QString condition(const QString& companyColumn) const;
    // " AND " + condition(companyColumn).
    QString fragment(const QString& companyColumn) const;

private:
    QString m_user;      // literals
    QString m_company;
    ScopeMode m_mode;
};

} // namespace fin
