/*
 * Starts programs and opens documents, refusing a blank program or a path that is no file; a hook
 * set by setHook() takes the request in place of the system.
 */
#include "platform/ExternalProgram.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace fin::ExternalProgram {

namespace {

LaunchHook& hook()
{
    static LaunchHook h;
    return h;
}

} // namespace

bool start(const QString& program, const QStringList& arguments, const QString& workingDirectory)
{
    if (program.trimmed().isEmpty())
        return false;
    LaunchRequest r{LaunchRequest::Program, program, arguments, workingDirectory};
    if (hook())
        return hook()(r);
    return QProcess::startDetached(program, arguments, workingDirectory);
}

bool openDocument(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return false;
    // The absolute path keeps the URL independent of the current directory, and the hook sees the
    // same path as the opener.
    LaunchRequest r{LaunchRequest::Document, info.absoluteFilePath(), {}, {}};
    if (hook())
        return hook()(r);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(r.program));
}

LaunchHook setHook(LaunchHook h)
{
    return std::exchange(hook(), std::move(h));
}

} // namespace fin::ExternalProgram
