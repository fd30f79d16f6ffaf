/*
 * Asks for a file or folder: the three public functions each fill a request and pass it to ask(),
 * which hands it to the installed hook or opens the matching Qt dialog.
 */
#include "platform/FileDialogs.h"

#include <QFileDialog>

namespace fin::FileDialogs {

namespace {

FileDialogHook& hook()
{
    static FileDialogHook h;
    return h;
}

QString ask(QWidget* parent, const FileDialogRequest& r)
{
    if (hook())
        return hook()(r);
    switch (r.kind) {
    case FileDialogRequest::SaveFile:
        return QFileDialog::getSaveFileName(parent, r.caption, r.startPath, r.filter);
    case FileDialogRequest::OpenFile:
        return QFileDialog::getOpenFileName(parent, r.caption, r.startPath, r.filter);
    // Folder leaves the switch so that the function ends in a return whatever the kind; its
    // request has an empty filter, since the folder dialog takes none.
    case FileDialogRequest::Folder:
        break;
    }
    return QFileDialog::getExistingDirectory(parent, r.caption, r.startPath);
}

} // namespace

QString saveFile(QWidget* parent, const QString& caption, const QString& startPath, const QString& filter)
{
    return ask(parent, {FileDialogRequest::SaveFile, caption, startPath, filter});
}

QString openFile(QWidget* parent, const QString& caption, const QString& startPath, const QString& filter)
{
    return ask(parent, {FileDialogRequest::OpenFile, caption, startPath, filter});
}

QString chooseFolder(QWidget* parent, const QString& caption, const QString& startPath)
{
    return ask(parent, {FileDialogRequest::Folder, caption, startPath, {}});
}

FileDialogHook setHook(FileDialogHook h)
{
    return std::exchange(hook(), std::move(h));
}

} // namespace fin::FileDialogs
