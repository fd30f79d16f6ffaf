/*
 * Finds the SQLite ODBC driver and writes an odbc.ini through which a test reaches its database by
 * data source name.
 */
#include "OdbcFixture.h"

#include "db/EmbeddedEngine.h"

#include <QDir>
#include <QFile>

namespace fin::test {

QString sqliteOdbcLibrary()
{
    // The first folder that holds the library wins.
    for (const char* folder : {"/usr/lib/x86_64-linux-gnu/odbc/", "/usr/lib/aarch64-linux-gnu/odbc/", "/usr/lib/odbc/"}) {
        const QString library = QLatin1String(folder) + QLatin1String("libsqlite3odbc.so");
        if (QFile::exists(library))
            return library;
    }
    return {};
}

bool writeSqliteDataSource(const QString& folder, const QString& dsn, const QString& databaseFile)
{
    const QString library = sqliteOdbcLibrary();
    const QString extension = embedded::oracleExtensionPath();
    // Checked before the file is opened, so without driver or extension no odbc.ini is written and
    // ODBCINI keeps its value.
    if (library.isEmpty() || extension.isEmpty())
        return false;
    const QString path = QDir(folder).filePath(QStringLiteral("odbc.ini"));
    QFile ini(path);
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    ini.write(QStringLiteral("[%1]\nDescription=Demonstração\nDriver=%2\nDatabase=%3\nLoadExt=%4\nTimeout=5000\n")
                  .arg(dsn, library, databaseFile, extension)
                  .toUtf8());
    // Closing flushes the text before ODBCINI names the file. The variable stays set after the
    // call.
    ini.close();
    qputenv("ODBCINI", QFile::encodeName(path));
    return true;
}

} // namespace fin::test
