#pragma once
// Rescaling of a window to the screen against the design resolution.
#include <QSize>

class QWidget;

namespace fin {

inline constexpr QSize kDesignResolution{1024, 768};
// Dynamic property that holds a control's design geometry:
// "Left|Top|Width|Height|FontSize", numbers written "#####0.00" ("." decimal).
inline constexpr char kDesignGeometryProperty[] = "designGeometry";

// Scales the window and its controls from their design geometry and font size
// by the ratio of the screen's available size to the design resolution.
// The design values are stored once, so a second call starts from them again.
// Controls placed by a layout keep their place and get only their font scaled.
// Does nothing when session().AdjustResolution is "N".
void RescaleForm(QWidget* window);

} // namespace fin
