#pragma once
// Records the message boxes shown while it lives and answers them: answers
// queued with answer() first, then "Ok" (Yes for a yes/no question). Restores
// the previous message handler when it goes.
#include "platform/Messages.h"

#include <QList>
#include <QQueue>
#include <QStringList>

namespace fin::test {

class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    void answer(MsgAnswer next) { m_answers.enqueue(next); }
    const QList<MsgRequest>& requests() const { return m_requests; }
    QStringList texts() const;
    qsizetype count() const { return m_requests.size(); }
    QString lastText() const { return m_requests.isEmpty() ? QString() : m_requests.last().text; }
    void clear() { m_requests.clear(); }

private:
    QList<MsgRequest> m_requests;
    QQueue<MsgAnswer> m_answers;
    MsgHandler m_previous;
};

} // namespace fin::test
