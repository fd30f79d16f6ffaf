#pragma once
// The splash window: the program's picture (drawn in code), the maker's line
// and the version, with the busy pointer, while start-up connects.
#include <QSplashScreen>

namespace fin {

class frmSplash : public QSplashScreen {
    Q_OBJECT
public:
    frmSplash();
    // The 240 by 180 picture with the maker's line and the version written on it.
    static QPixmap picture();
    // Shows the window and lets it paint before start-up goes on.
    void showNow();
};

} // namespace fin
