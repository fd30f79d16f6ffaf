#include "shell/mdiMain.h"

#include "services/SessionParams.h"

#include <QMdiArea>

namespace fin {

mdiMain::mdiMain(QWidget* parent) : QMainWindow(parent), m_area(new QMdiArea(this))
{
    setObjectName(QStringLiteral("mdiMain"));
    setCentralWidget(m_area);
    resize(1024, 720);
}

void mdiMain::activate()
{
    setWindowTitle(session().CompanyName);
}

} // namespace fin
