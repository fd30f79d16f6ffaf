#pragma once
// Enter on a focused button presses it, in every window and dialog of the
// program. Qt presses a push button on Enter only when it is a default button;
// the windows switch that off so that Enter in a field does not press a button
// behind it, which left Enter on the focused button itself doing nothing.
// One application-wide filter gives every window the same keyboard rule; a
// second gives the keyboard back to a window when a dialog over it closes.

namespace fin {

// Installs the filter on the running application; calling it again does nothing.
// Enter or Return (keypad too, without Ctrl, Alt or Meta) on an enabled, visible
// push or tool button clicks it once; the key goes no further.
void installEnterPressesButtons();

// Installs the filter that gives the keyboard back when a dialog closes: the
// modal dialog still open, else the window the dialog belongs to, is made
// active again unless another window already is. Calling it again does nothing.
void installFocusReturnsToOpener();

} // namespace fin
