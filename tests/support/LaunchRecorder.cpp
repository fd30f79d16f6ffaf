/*
 * Installs a launch hook that captures this recorder, so the destructor must put the earlier hook
 * back.
 */
#include "LaunchRecorder.h"

namespace fin::test {

LaunchRecorder::LaunchRecorder()
{
    m_previous = ExternalProgram::setHook([this](const LaunchRequest& request) {
        m_launches.append(request);
        return m_result;
    });
}

LaunchRecorder::~LaunchRecorder()
{
    ExternalProgram::setHook(m_previous);
}

} // namespace fin::test
