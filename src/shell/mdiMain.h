#pragma once
// The program's main window: an MDI frame whose menu tree opens every window.
#include <QMainWindow>

class QMdiArea;

namespace fin {

class mdiMain : public QMainWindow {
    Q_OBJECT
public:
    explicit mdiMain(QWidget* parent = nullptr);
    QMdiArea* mdiArea() const { return m_area; }
    // Runs what each activation of the window does (caption, authorisations ...).
    void activate();

private:
    QMdiArea* m_area;
};

} // namespace fin
