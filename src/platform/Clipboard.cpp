/*
 * Reads and writes the desktop clipboard through Qt, with an empty text or no effect when there is
 * none.
 */
#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace fin::Clipboard {

void setText(const QString& text)
{
    if (QClipboard* c = QGuiApplication::clipboard())
        c->setText(text);
}

QString text()
{
    QClipboard* c = QGuiApplication::clipboard();
    return c ? c->text() : QString();
}

} // namespace fin::Clipboard
