/*
 * Marks the focused control of a window, writes its hint line, switches its standard buttons and
 * shows the busy pointer during long runs. The marking state lives in dynamic properties: the
 * window remembers its marked control, and the control its former palette. ControlGotFocus can
 * therefore move the mark to another control even when ControlLostFocus did not run in between.
 * BusyOperation joins the button and pointer functions for one scope, while the nesting count is
 * one per process, not per window.
 */
#include "services/ModCMDFoc.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace fin {

namespace {

constexpr char kMarkedControl[] = "finMarkedControl";
constexpr char kNormalPalette[] = "finNormalPalette";
constexpr char kHadOwnPalette[] = "finHadOwnPalette";
constexpr int kOperationGroup = 6;   // cmdIncluir .. cmdGeraArq

// Counts the open BeginOperation calls, so that a surplus EndOperation returns early and does not
// pop an override cursor that was set elsewhere.
int& operationDepth()
{
    static int depth = 0;
    return depth;
}

QLabel* hintLine(QWidget* window)
{
    return window ? window->findChild<QLabel*>(QString::fromUtf8(kHintLineName)) : nullptr;
}

// The control of the window that has the focus.
QWidget* focusedControl(QWidget* window)
{
    QWidget* w = QApplication::focusWidget();
    if (w && (w == window || window->isAncestorOf(w)))
        return w;
    // With the application's focus in another window, this falls back to the child that last had
    // the focus here; it may be null.
    return window->focusWidget();
}

void selectAllText(QWidget* w)
{
    if (auto* line = qobject_cast<QLineEdit*>(w))
        line->selectAll();   // a masked field: its whole mask
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
        spin->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    else if (auto* text = qobject_cast<QTextEdit*>(w))
        text->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        plain->selectAll();
}

void restoreColours(QWidget* w)
{
    // A valid saved palette is the sign that the control is marked, so calling this on an unmarked
    // control changes nothing.
    if (!w || !w->property(kNormalPalette).isValid())
        return;
    if (w->property(kHadOwnPalette).toBool())
        w->setPalette(w->property(kNormalPalette).value<QPalette>());
    else
        w->setPalette(QPalette());
    // Setting an invalid QVariant removes a dynamic property, which makes the control count as
    // unmarked again.
    w->setProperty(kNormalPalette, {});
    w->setProperty(kHadOwnPalette, {});
}

QList<QAbstractButton*> buttons(QWidget* window, bool withLeaveGroup)
{
    QList<QAbstractButton*> out;
    const QStringList names = standardButtonNames();
    for (qsizetype i = 0; i < names.size(); ++i) {
        // Relies on the order of standardButtonNames: indexes 0 to 5 are the operation group, so
        // without the leave group the loop stops at cmdLimpar, index 6.
        if (i >= kOperationGroup && !withLeaveGroup)
            break;
        if (auto* b = window->findChild<QAbstractButton*>(names[i]))
            out.append(b);
    }
    return out;
}

} // namespace

void ShowStatus(QWidget* window, const QString& text, bool repaint)
{
    QLabel* line = hintLine(window);
    if (!line)
        return;
    line->setText(text);
    if (repaint)
        line->repaint();
}

QString StatusText(QWidget* window)
{
    const QLabel* line = hintLine(window);
    return line ? line->text() : QString();
}

QStringList standardButtonNames()
{
    return {QStringLiteral("cmdIncluir"), QStringLiteral("cmdAlterar"), QStringLiteral("cmdExcluir"),
            QStringLiteral("cmdConsultar"), QStringLiteral("cmdImprimir"), QStringLiteral("cmdGeraArq"),
            QStringLiteral("cmdLimpar"), QStringLiteral("cmdFim"), QStringLiteral("cmdAnterior"),
            QStringLiteral("cmdPróximo")};
}

void ControlGotFocus(const QString& hint, QWidget* window)
{
    if (!window)
        return;
    if (QLabel* label = hintLine(window))
        label->setText(hint);
    QWidget* control = focusedControl(window);
    if (!control || control == window)
        return;
    // The QPointer reads as null if the marked control has been deleted since, and the restore is
    // then skipped.
    const auto previous = window->property(kMarkedControl).value<QPointer<QWidget>>();
    if (previous && previous != control)
        restoreColours(previous);
    // A grid is not marked by colour: its rows carry their own background
    // colours, text in the highlight colour would be unreadable on them, and a
    // palette set on the view reaches its headings too. A grid shows where the
    // focus is by its current cell and selection.
    const bool marked = !qobject_cast<QAbstractItemView*>(control);
    // A second call for the same control must not save again: it would store the highlight colours
    // as the normal ones.
    if (marked && !control->property(kNormalPalette).isValid()) {
        // Read before setPalette below, which sets this attribute itself; restoreColours uses it
        // to choose between the saved palette and an empty one that lets the control inherit
        // again.
        control->setProperty(kHadOwnPalette, control->testAttribute(Qt::WA_SetPalette));
        control->setProperty(kNormalPalette, control->palette());
        QPalette p = control->palette();
        const QColor highlight = p.color(QPalette::Highlight);
        p.setColor(QPalette::Text, highlight);
        p.setColor(QPalette::WindowText, highlight);
        p.setColor(QPalette::ButtonText, highlight);
        control->setPalette(p);
    }
    window->setProperty(kMarkedControl, QVariant::fromValue(QPointer<QWidget>(control)));
    selectAllText(control);
}

void ControlLostFocus(QWidget* window)
{
    if (!window)
        return;
    restoreColours(window->property(kMarkedControl).value<QPointer<QWidget>>());
    window->setProperty(kMarkedControl, {});
    if (QLabel* label = hintLine(window))
        label->clear();
}

void DisableButtons(const QString& mode, QWidget* window)
{
    if (!window)
        return;
    for (QAbstractButton* b : buttons(window, mode != QLatin1String("S")))
        b->setEnabled(false);
}

// Also enables buttons that were disabled before a run began; BusyOperation restores just those it
// found enabled.
void EnableButtons(QWidget* window)
{
    if (!window)
        return;
    for (QAbstractButton* b : buttons(window, true))
        b->setEnabled(true);
}

void BeginOperation(QWidget*)
{
    ++operationDepth();
    // Without a GUI application there is no pointer to change, but the nesting count still moves.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void EndOperation(QWidget*)
{
    if (operationDepth() == 0)
        return;
    --operationDepth();
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
}

QString EscapeBackslashes(const QString& text)
{
    QString out = text;
    return out.replace(u'\\', QStringLiteral("\\\\"));
}

QString CleanPath(const QString& path)
{
    QString p = path.trimmed();
    // A network path ("\\server\share", stored either as it is or escaped
    // "\\\\server\\share") keeps its leading pair.
    QString prefix;
    // Example: "\\\\server\\share" loses its four leading backslashes, the rest becomes
    // "server\share", and the prefix makes it "\\server\share".
    if (p.startsWith(QStringLiteral("\\\\"))) {
        prefix = QStringLiteral("\\\\");
        qsizetype n = 0;
        while (n < p.size() && p.at(n) == u'\\')
            ++n;
        p.remove(0, n);
    }
    // One pass can leave pairs behind: four backslashes become two, and the next pass makes them
    // one.
    while (p.contains(QStringLiteral("\\\\")))
        p.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return prefix + p;
}

BusyOperation::BusyOperation(QWidget* window, const QString& mode) : m_window(window)
{
    // The list must be taken before DisableButtons, when the enabled states can still be read. In
    // a nested run over the same buttons the inner list stays empty, so they remain disabled until
    // the outer run ends.
    if (window)
        for (QAbstractButton* b : buttons(window, mode != QLatin1String("S")))
            if (b->isEnabled())
                m_disabled.append(b);
    DisableButtons(mode, window);
    BeginOperation(window);
}

BusyOperation::~BusyOperation()
{
    EndOperation(m_window);
    // A button deleted during the run reads as null here and is skipped.
    for (const QPointer<QAbstractButton>& b : m_disabled)
        if (b)
            b->setEnabled(true);
}

} // namespace fin
