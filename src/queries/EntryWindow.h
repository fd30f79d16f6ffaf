#pragma once
// The frame of the windows that keep a log of their own (an entry window): the
// entry fields checked in a fixed order, a row of the log chosen for a change
// or a delete, and the writes. Each write is one statement inside a
// transaction of the shared Workspace; a refusal of the database (a lock, a
// duplicate key, a row other rows refer to) is answered in the window's own
// words, anything else goes to ShowError, and every failure rolls back, so
// nothing is written half. After a write the window reads its log again.
#include <QString>
#include <QStringList>
#include <functional>

namespace fin {

// One check of the entry fields: the field it belongs to (the focus goes
// back there) and the message of its failure (empty when it passes).
struct EntryCheck {
    QString field;
    std::function<QString()> check;
};

// The first failing check, in order.
struct EntryCheckFailure {
    QString field;
    QString message;
    bool failed() const { return !message.isEmpty(); }
};
EntryCheckFailure RunEntryChecks(const QList<EntryCheck>& checks);

// What a write says when the database refuses it. An empty text falls back to
// the error box.
struct EntryWriteMessages {
    QString locked;           // another user holds the row
    QString duplicate;        // a row with the same key exists
    QString referenced;       // other rows refer to the row
    QString errorContext;     // the error box's context line for any other error
};

enum class EntryWriteResult { Written, Refused, Failed };

// Runs `sql` as the one statement of a transaction of session().workspace.
// On any failure the transaction is rolled back and the message shown.
EntryWriteResult RunEntryWrite(const QString& sql, const EntryWriteMessages& messages);

// The row of the log chosen for "&Alterar" / "&Excluir": -1 while none is.
// The window enables both buttons from `chosen()`.
class ChosenRow {
public:
    void choose(int row) { m_row = row; }
    void clear() { m_row = -1; }
    int row() const { return m_row; }
    bool chosen() const { return m_row >= 0; }

private:
    int m_row = -1;
};

} // namespace fin
