#pragma once
// The error every database operation throws: number, description and source,
// as the error box shows them. `locked` marks a write refused because another
// connection holds the record (SQLite busy, a server's lock error).
#include <QString>
#include <stdexcept>

namespace fin {

struct ErrorInfo {
    long number = 0;
    QString description;
    QString source;
};

class DbError : public std::runtime_error {
public:
    DbError(ErrorInfo info, bool locked = false)
        : std::runtime_error(info.description.toStdString()), m_info(std::move(info)), m_locked(locked) {}
    const ErrorInfo& info() const { return m_info; }
    bool isLocked() const { return m_locked; }

private:
    ErrorInfo m_info;
    bool m_locked;
};

} // namespace fin
