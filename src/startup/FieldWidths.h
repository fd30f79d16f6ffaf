#pragma once
// Widths of the start-up windows' fields and hint lines, taken from what they
// hold and measured in their own font (after any rescaling), so that a code,
// a name or a hint is never cut off whatever the font and the screen.
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace fin {

// The property under which each field of these windows keeps its hint text.
inline constexpr char kHintProperty[] = "hint";

// A field at least wide enough for `characters` of its widest character ("W"),
// as a typed code or password is (frame and margins included).
void fitCodeField(QLineEdit* edit, int characters);
// A field or label at least wide enough for `characters` of average text, as a name is.
void fitTextField(QWidget* widget, int characters);
// A combo box wide enough for a code of `characters` plus its arrow.
void fitCodeField(QComboBox* combo, int characters);
// The hint line at least as wide as the longest hint of the window's fields and `others`.
void fitHintLine(QLabel* hintLine, const QWidget* window, const QStringList& others = {});

} // namespace fin
