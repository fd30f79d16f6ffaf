/*
 * Turns field names into positions through Recordset::fieldIndex(); a negative result either
 * throws a DbError or is stored as it came, which keeps every position aligned with its name.
 */
#include "db/FieldIndexes.h"

namespace fin {

int RequiredField(const Recordset& rs, const QString& name, const QString& source)
{
    const int i = rs.fieldIndex(name);
    if (i < 0)
        throw DbError(ErrorInfo{-1, QStringLiteral("Campo não encontrado: ") + name, source});
    return i;
}

FieldIndexes::FieldIndexes(const Recordset& rs, const QStringList& names, MissingField missing, const QString& source)
{
    m_indexes.reserve(names.size());
    for (const QString& name : names)
        m_indexes << (missing == MissingField::Fail ? RequiredField(rs, name, source) : rs.fieldIndex(name));
}

} // namespace fin
