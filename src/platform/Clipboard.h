#pragma once
// The system clipboard (text only).
#include <QString>

namespace fin::Clipboard {

void setText(const QString& text);   // replaces what was there
QString text();

} // namespace fin::Clipboard
