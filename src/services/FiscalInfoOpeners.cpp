/*
 * Opens the receivable or payable viewer by its registered name, both through showModal, which
 * adds the caller's window name to its own copy of the key.
 */
#include "services/FiscalInfoOpeners.h"

#include "services/WindowOpeners.h"

#include <QDialog>
#include <memory>

namespace fin {

namespace {

bool showModal(const QString& viewer, const QString& callerName, QVariantMap key)
{
    key.insert(QStringLiteral("txtForm"), callerName);
    std::unique_ptr<QWidget> window(CreateWindow(viewer, key));
    if (!window)
        return false;
    // exec blocks until the dialog closes, and the pointer then deletes it; any other widget is
    // released because it must outlive this call.
    if (auto* dialog = qobject_cast<QDialog*>(window.get()))
        dialog->exec();
    else
        window.release()->show();
    return true;
}

} // namespace

bool ShowReceivableInfo(const QString& callerName, const QVariantMap& key)
{
    return showModal(QStringLiteral("frmConsRecInfoF"), callerName, key);
}

bool ShowPayableInfo(const QString& callerName, const QVariantMap& key)
{
    return showModal(QStringLiteral("frmConsPagInfoFP"), callerName, key);
}

} // namespace fin
