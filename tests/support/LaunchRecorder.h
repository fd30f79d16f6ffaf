#pragma once
// Records the programs and documents launched while it lives instead of
// running them; every launch succeeds unless setResult(false). Restores the
// previous launch hook when it goes.
#include "platform/ExternalProgram.h"

#include <QList>

namespace fin::test {

class LaunchRecorder {
public:
    LaunchRecorder();
    ~LaunchRecorder();
    LaunchRecorder(const LaunchRecorder&) = delete;
    LaunchRecorder& operator=(const LaunchRecorder&) = delete;

    void setResult(bool ok) { m_result = ok; }
    const QList<LaunchRequest>& launches() const { return m_launches; }

private:
    QList<LaunchRequest> m_launches;
    bool m_result = true;
    LaunchHook m_previous;
};

} // namespace fin::test
