/*
 * Installs a message handler that captures this recorder, so the destructor must put the earlier
 * one back.
 */
#include "MessageRecorder.h"

namespace fin::test {

MessageRecorder::MessageRecorder()
{
    m_previous = setMessageHandler([this](const MsgRequest& request) {
        m_requests.append(request);
        // Queued answers are used in order, whatever kind of question is asked.
        if (!m_answers.isEmpty())
            return m_answers.dequeue();
        return request.yesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
    });
}

MessageRecorder::~MessageRecorder()
{
    setMessageHandler(m_previous);
}

QStringList MessageRecorder::texts() const
{
    QStringList out;
    for (const MsgRequest& r : m_requests)
        out.append(r.text);
    return out;
}

} // namespace fin::test
