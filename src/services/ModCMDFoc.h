#pragma once
// Focus, hint line and button states shared by every window, and the
// backslash handling of texts and paths.
#include <QString>
#include <QStringList>
#include <QList>
#include <QPointer>

class QWidget;
class QAbstractButton;

namespace fin {

// The hint line of a window: a QLabel with this object name.
inline constexpr char kHintLineName[] = "lblComentário";

// The standard buttons, found on a window by object name, in this order.
// The first six form the operation group; the last four the leave and
// navigation group.
QStringList standardButtonNames();

// Writes the hint into the window's hint line (when it has one), gives the
// focused control of the window the highlight colour as text colour and
// selects its whole text. A grid (any item view) keeps its palette: its rows
// keep their colours and its text stays readable.
void ControlGotFocus(const QString& hint, QWidget* window);
// Gives the control marked by ControlGotFocus its own colours back and clears the hint line.
void ControlLostFocus(QWidget* window);

// The status line of a window is its hint line: a run's progress and outcome
// ("Página 12", "Arquivo ... gravado: 1.234 linhas", "258.018 linhas listadas")
// are written there and stay until the next hint. `repaint` paints the line at
// once, for callers inside a long loop. Does nothing for a window without one.
void ShowStatus(QWidget* window, const QString& text, bool repaint = false);
// The text the window's status line shows now (empty without one).
QString StatusText(QWidget* window);

// Disables the standard buttons the window has. Mode "S" keeps the leave and
// navigation group (cmdLimpar, cmdFim, cmdAnterior, cmdPróximo) as it is; any
// other mode ("N", which every query and print run passes) disables it too,
// so that a window cannot be cleared or closed while its run is under way.
void DisableButtons(const QString& mode, QWidget* window);
// Enables every standard button the window has.
void EnableButtons(QWidget* window);

// Busy pointer for a long operation. Calls nest; EndOperation without a
// matching BeginOperation does nothing.
void BeginOperation(QWidget* window);
void EndOperation(QWidget* window);

// Every "\" doubled (text values of statements for a server that reads "\" as an escape).
// SqlText already doubles them under "SYBASEANY" and a bound parameter needs none:
// apply it only to text that reaches a statement by neither.
QString EscapeBackslashes(const QString& text);
// A folder or file path read from the database, ready for use: blank padding
// trimmed and doubled backslashes made single, except that a network path
// keeps its leading "\\". Paths without backslashes come back unchanged.
QString CleanPath(const QString& path);

// A query or print run: disables the buttons (mode as DisableButtons) and shows
// the busy pointer; on leaving the scope, by any path including an exception,
// ends the operation and gives each button it disabled its enabled state back.
class BusyOperation {
public:
    explicit BusyOperation(QWidget* window, const QString& mode = QStringLiteral("N"));
    ~BusyOperation();
    BusyOperation(const BusyOperation&) = delete;
    BusyOperation& operator=(const BusyOperation&) = delete;

private:
    QPointer<QWidget> m_window;
    QList<QPointer<QAbstractButton>> m_disabled;
};

} // namespace fin
