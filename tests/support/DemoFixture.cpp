/*
 * Generates one demo database in a temporary directory on first use and gives tests its path,
 * connection string and reference date.
 */
#include "Fixture.h"

#include "demo/DemoData.h"

#include <QTemporaryDir>

namespace fin::test {

namespace {

struct BuiltDemo {
    QTemporaryDir dir;
    QString path;
    // Captured once, so tests that run past midnight still get the date the data was generated
    // for.
    QDate today = QDate::currentDate();

    BuiltDemo()
    {
        if (!dir.isValid())
            throw DbError({0, QStringLiteral("Pasta temporária indisponível"), QStringLiteral("Fixture")});
        path = dir.filePath(QStringLiteral("demo.db"));
        demo::Options options;
        options.today = today;
        demo::generate(path, options);
    }
};

// If the constructor throws, the static stays uninitialised and the next call tries again.
const BuiltDemo& built()
{
    static const BuiltDemo demo;
    return demo;
}

} // namespace

QString DemoDatabase::path() { return built().path; }
QString DemoDatabase::connectionString() { return QStringLiteral("Driver=SQLite3;Database=") + built().path; }
QDate DemoDatabase::today() { return built().today; }

void DemoDatabase::openSession(const QString& userId, const QString& companyCode)
{
    openSessionOn(path(), userId, companyCode);
}

} // namespace fin::test
