#pragma once
// Other programs and documents: a program is started detached with an argument
// list (never a shell command line); a document opens through the desktop's
// opener after a check that the file exists. Tests install a hook that records
// the launches instead of running them.
#include <QString>
#include <QStringList>
#include <functional>

namespace fin {

struct LaunchRequest {
    enum Kind { Program, Document };
    Kind kind = Program;
    QString program;        // Program: the executable; Document: the file path
    QStringList arguments;
    QString workingDirectory;
};

// Returns whether the launch succeeded.
using LaunchHook = std::function<bool(const LaunchRequest&)>;

namespace ExternalProgram {

// False when the program is empty or cannot be started.
bool start(const QString& program, const QStringList& arguments = {},
           const QString& workingDirectory = {});
// False when the path is empty, names no existing file or the opener fails.
bool openDocument(const QString& path);

LaunchHook setHook(LaunchHook hook);   // empty: real launches; returns the previous hook

} // namespace ExternalProgram
} // namespace fin
