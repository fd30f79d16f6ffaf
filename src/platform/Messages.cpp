/*
 * Shows a text with one "OK" button or a question with two buttons, and reports the answer. Both
 * public calls fill a MsgRequest and pass it to show(), which tries the installed handler first,
 * then the case of no QApplication, then a real modal box. The handler is one process-wide value
 * shared by all callers.
 */
#include "platform/Messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace fin {

namespace {

// A function-local static is built on first use, so a handler can be installed even during static
// initialisation.
MsgHandler& handler()
{
    static MsgHandler h;
    return h;
}

QMessageBox::Icon boxIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Information: break;
    }
    return QMessageBox::Information;
}

MsgAnswer show(const MsgRequest& request, QWidget* parent)
{
    if (handler())
        return handler()(request);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return request.yesNo ? MsgAnswer::No : MsgAnswer::Ok;   // no window system: nothing to show

    QMessageBox box(boxIcon(request.icon), request.title, request.text, QMessageBox::NoButton,
                    parent ? parent : QApplication::activeWindow());
    if (!request.yesNo) {
        box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.exec();
        return MsgAnswer::Ok;
    }
    QPushButton* yes = box.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    // Escape or closing the box counts as "Não", while Enter takes the default "Sim".
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes ? MsgAnswer::Yes : MsgAnswer::No;
}

} // namespace

MsgAnswer showMessage(const QString& text, MsgIcon icon, const QString& title, QWidget* parent)
{
    show({text, title.isEmpty() ? programTitle() : title, icon, false}, parent);
    return MsgAnswer::Ok;
}

MsgAnswer askYesNo(const QString& text, const QString& title, QWidget* parent)
{
    MsgAnswer a = show({text, title.isEmpty() ? programTitle() : title, MsgIcon::Question, true}, parent);
    // A handler may return any MsgAnswer; Ok and Cancel become No here.
    return a == MsgAnswer::Yes ? MsgAnswer::Yes : MsgAnswer::No;
}

MsgHandler setMessageHandler(MsgHandler h)
{
    return std::exchange(handler(), std::move(h));
}

QString programTitle()
{
    return QStringLiteral("Consultas Financeiras");
}

} // namespace fin
