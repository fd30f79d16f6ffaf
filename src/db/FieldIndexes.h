#pragma once
// The indexes of a statement's fields, looked up by name once before the row
// loop, so that each row reads its fields by position (no name lookup per row).
#include "db/Database.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace fin {

// What a name the statement does not return gives.
enum class MissingField {
    Fail,     // DbError "Campo não encontrado: <name>"
    Absent,   // index -1: the reader leaves what it fills empty
};

// The index of one field; throws DbError "Campo não encontrado: " + name
// (source `source`) when the statement has no such field.
int RequiredField(const Recordset& rs, const QString& name, const QString& source = QStringLiteral("Recordset"));

// The indexes of `names` in `rs`, in their order.
class FieldIndexes {
public:
    FieldIndexes() = default;
    FieldIndexes(const Recordset& rs, const QStringList& names, MissingField missing = MissingField::Fail,
                 const QString& source = QStringLiteral("Recordset"));

    int size() const { return int(m_indexes.size()); }
    // The index of the i-th name; -1 for an absent one (MissingField::Absent).
    int operator[](int i) const { return m_indexes.at(i); }
    bool has(int i) const { return m_indexes.at(i) >= 0; }
    const QList<int>& indexes() const { return m_indexes; }

private:
    QList<int> m_indexes;
};

} // namespace fin
