#include "queries/RunWatch.h"

#include "db/Database.h"
#include "queries/QueryScreen.h"
#include "services/ModCMDFoc.h"
#include "services/ModFormata.h"

#include <QApplication>
#include <QKeyEvent>

#include <utility>

namespace fin {

namespace {

int g_interval = 100;   // milliseconds

} // namespace

QString RowsReadText(int rows)
{
    return rows == 1 ? QStringLiteral("1 linha lida")
                     : FormatNumber(rows, QStringLiteral("#,###,###,##0")) + QStringLiteral(" linhas lidas");
}

QString RunStoppedText(int rows)
{
    return QStringLiteral("Consulta interrompida - ") + RowsListedText(rows);
}

int RunWatch::setPollInterval(int milliseconds)
{
    return std::exchange(g_interval, std::max(0, milliseconds));
}

RunWatch::RunWatch(QWidget* window, Database& db) : m_window(window), m_db(db)
{
    m_sinceLook.start();
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
    // Asked by the engine between its steps, before the first row too.
    m_db.setProgressCallback([this] {
        if (m_sinceLook.elapsed() >= g_interval)
            look();
        return m_stop;
    });
}

RunWatch::~RunWatch()
{
    m_db.setProgressCallback({});
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool RunWatch::look()
{
    if (m_sinceLook.elapsed() < g_interval)
        return m_stop;
    // The status line is written only when the count changed (not while the
    // engine sorts, before the first row); the events let through paint it.
    if (m_window && m_rows != m_shownRows) {
        ShowStatus(m_window, RowsReadText(m_rows), false);
        m_shownRows = m_rows;
    }
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    m_sinceLook.start();
    return m_stop;
}

bool RunWatch::eventFilter(QObject* watched, QEvent* event)
{
    // A message box shown meanwhile keeps its own keys and clicks.
    const bool modal = qobject_cast<QApplication*>(QCoreApplication::instance()) && QApplication::activeModalWidget();
    switch (event->type()) {
    case QEvent::KeyPress:
        if (modal)
            break;
        // Esc anywhere stops the run.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            m_stop = true;
        return true;
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Shortcut:
        // Nothing else is started meanwhile: no sorting of the grid being
        // filled, no statement on the connection that is running one.
        if (!modal)
            return true;
        break;
    default:
        break;
    }
    // The window cannot close while its row loop is on the stack.
    if (event->type() == QEvent::Close && watched->isWidgetType() && m_window) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget == m_window || widget->isAncestorOf(m_window)) {
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace fin
