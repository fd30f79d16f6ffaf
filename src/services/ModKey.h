#pragma once
// Hand-back of a picker to its calling window.
class QWidget;

namespace fin {

// Confirms the value just written into the caller's field and moves on, as if
// the user had typed it and pressed Enter: a line edit emits returnPressed and
// editingFinished (a combo box or spin box its own line edit), then the focus
// goes to the next field of the window in tab order. Screens therefore must not
// move the focus themselves on these signals.
void SendKeyStroke(QWidget* field);

} // namespace fin
