#pragma once
// The program's own settings (not the connection settings files): an INI file
// at $FIN_SETTINGS_FILE, else ~/.config/finconsulta/finconsulta.ini.
// Every owner reads its keys through value() with its default next to the call.
#include <QString>
#include <QVariant>

namespace fin {

class ProgramSettings {
public:
    static QString filePath();
    static void setFilePath(const QString& path);   // tests and --settings
    static QVariant value(const QString& key, const QVariant& defaultValue = {});
    static void setValue(const QString& key, const QVariant& value);
    static void remove(const QString& key);
};

} // namespace fin
