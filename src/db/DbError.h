#pragma once
// The error every database operation throws: number, description and source,
// as the error box shows them. `locked` marks a write refused because another
// connection holds the record (SQLite busy, a server's lock error);
// `refusal` says more generally why the database refused a write (a lock, a
// duplicate key, a row that other rows refer to), so that a window can answer
// each in its own words.
#include <QString>
#include <stdexcept>

namespace fin {

// Why the database refused a statement, where a window answers in its own words.
enum class Refusal {
    None,            // any other error
    Lock,            // another connection holds the record: the write may succeed later
    DuplicateKey,    // a row with the same primary or unique key exists
    Referenced,      // other rows refer to the row (a delete or key change refused)
};

struct ErrorInfo {
    long number = 0;
    QString description;
    QString source;
};

class DbError : public std::runtime_error {
public:
    DbError(ErrorInfo info, bool locked = false)
        : DbError(std::move(info), locked ? Refusal::Lock : Refusal::None) {}
    DbError(ErrorInfo info, Refusal refusal)
        : std::runtime_error(info.description.toStdString()), m_info(std::move(info)), m_refusal(refusal) {}
    const ErrorInfo& info() const { return m_info; }
    bool isLocked() const { return m_refusal == Refusal::Lock; }
    Refusal refusal() const { return m_refusal; }

private:
    ErrorInfo m_info;
    Refusal m_refusal;
};

} // namespace fin
