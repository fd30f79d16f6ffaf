/*
 * Reads and writes the program's options in an INI file, opening a fresh QSettings for each call,
 * so a path given to setFilePath() takes effect at the next read or write and no settings object
 * outlives its call.
 */
#include "services/ProgramSettings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace fin {

namespace {
QString& overridePath()
{
    static QString p;
    return p;
}
}

QString ProgramSettings::filePath()
{
    if (!overridePath().isEmpty())
        return overridePath();
    const QString env = qEnvironmentVariable("FIN_SETTINGS_FILE");
    // An empty variable counts as unset, and the path under the home folder applies.
    if (!env.isEmpty())
        return env;
    return QDir::homePath() + QStringLiteral("/.config/finconsulta/finconsulta.ini");
}

void ProgramSettings::setFilePath(const QString& path) { overridePath() = path; }

QVariant ProgramSettings::value(const QString& key, const QVariant& defaultValue)
{
    QSettings s(filePath(), QSettings::IniFormat);
    return s.value(key, defaultValue);
}

void ProgramSettings::setValue(const QString& key, const QVariant& value)
{
    QSettings s(filePath(), QSettings::IniFormat);
    s.setValue(key, value);
}

void ProgramSettings::remove(const QString& key)
{
    QSettings s(filePath(), QSettings::IniFormat);
    s.remove(key);
}

} // namespace fin
