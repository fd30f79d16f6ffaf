#pragma once
// File and folder choice. Tests install a hook that answers in place of the dialog.
#include <QString>
#include <functional>

class QWidget;

namespace fin {

struct FileDialogRequest {
    enum Kind { SaveFile, OpenFile, Folder };
    Kind kind = OpenFile;
    QString caption;
    QString startPath;
    QString filter;     // "Texto (*.txt);;Todos (*)"
};

// The chosen path, or an empty text when the user cancels.
using FileDialogHook = std::function<QString(const FileDialogRequest&)>;

namespace FileDialogs {

QString saveFile(QWidget* parent, const QString& caption, const QString& startPath = {},
                 const QString& filter = {});
QString openFile(QWidget* parent, const QString& caption, const QString& startPath = {},
                 const QString& filter = {});
QString chooseFolder(QWidget* parent, const QString& caption, const QString& startPath = {});

// Replaces the dialogs (tests); an empty hook restores them. Returns the previous one.
FileDialogHook setHook(FileDialogHook hook);

} // namespace FileDialogs
} // namespace fin
