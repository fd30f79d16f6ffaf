// The company scope as text for every server kind, and by execution over a
// fixture of permissions and instalments of three companies.
#include "db/CompanyScope.h"
#include "db/Database.h"
#include "db/Schema.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace fin;

// Lets QVariant carry a ScopeMode, which addColumn and QFETCH need. It must stand outside any
// namespace and before the first use.
Q_DECLARE_METATYPE(ScopeMode)

class TestCompanyScope : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Declared after `dir`, so it is destroyed first and the database file is closed before its
    // folder is removed.
    std::unique_ptr<Database> db;

private slots:
    // Runs once before the tests. They only read these rows, so their order does not matter.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        db = Database::open(QStringLiteral("Driver=SQLite3;Database=") + dir.filePath("scope.db"), OpenMode::Create);
        createSchema(*db);
        // CONSULTA may see 01 and 02, and ADMIN all three. CONSULTAX has only 03 and begins with
        // CONSULTA, so a comparison by prefix would show up as a wrong row.
        const QList<std::pair<const char*, const char*>> permissions{
            {"01", "CONSULTA"}, {"02", "CONSULTA"}, {"01", "ADMIN"}, {"02", "ADMIN"}, {"03", "ADMIN"},
            {"03", "CONSULTAX"}};
        for (const auto& [company, user] : permissions)
            insertRow(*db, "PERMISSAO", {{"CodigoEmp", company}, {"Matricula", user}});
        // Two instalments in company 01, one in each of 02 and 03.
        const QList<std::pair<const char*, const char*>> instalments{{"01", "1"}, {"01", "2"}, {"02", "3"}, {"03", "4"}};
        for (const auto& [company, numero] : instalments)
            insertRow(*db, "PARCELAR", {{"CodigoEmp", company}, {"CodigoUnidade", "U1"}, {"CodigoDocumento", "DUP"},
                                        {"Serie", "1"}, {"Numero", numero}, {"Parcela", "01"}, {"Valor", 10.0}});
    }

    void asText_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("user");
        QTest::addColumn<ScopeMode>("mode");
        QTest::addColumn<QString>("expected");
        // The user code is padded to 15: eight letters and seven blanks.
        const QString permitted = QStringLiteral(
            "PERMISSAO.CODIGOEMP = PARCELAR.CodigoEmp AND PERMISSAO.MATRICULA = 'CONSULTA       '");
        // These values hold neither quote nor backslash, so the same text is expected under each
        // kind.
        for (const char* kind : {"SQLSERVER", "SYBASESRV", "SYBASEANY", "ORACLE", "OTHER"}) {
            QTest::addRow("%s group", kind) << kind << "CONSULTA" << ScopeMode::Group << permitted;
            QTest::addRow("%s company", kind) << kind << "CONSULTA" << ScopeMode::Company
                                              << "PARCELAR.CodigoEmp = '02' AND " + permitted;
        }
        // Padding counts the characters of the value, not of the literal: O'NEIL has six and gets
        // nine blanks, although the doubled quote makes the text one longer.
        QTest::newRow("quote doubled") << "ORACLE" << "O'NEIL" << ScopeMode::Group
                                       << "PERMISSAO.CODIGOEMP = PARCELAR.CodigoEmp AND PERMISSAO.MATRICULA = 'O''NEIL         '";
        QTest::newRow("backslash doubled under SYBASEANY")
            << "SYBASEANY" << "A\\B" << ScopeMode::Group
            << "PERMISSAO.CODIGOEMP = PARCELAR.CodigoEmp AND PERMISSAO.MATRICULA = 'A\\\\B            '";
    }
    void asText()
    {
        QFETCH(QString, kind);
        QFETCH(QString, user);
        QFETCH(ScopeMode, mode);
        QFETCH(QString, expected);
        const CompanyScope scope(Dialect(kind), user, QStringLiteral("02"), mode);
        QCOMPARE(scope.condition(QStringLiteral("PARCELAR.CodigoEmp")), expected);
        // The fragment brings its own " AND ", so it can only follow a condition already in the
        // WHERE clause.
        QCOMPARE(scope.fragment(QStringLiteral("PARCELAR.CodigoEmp")), " AND " + expected);
        QCOMPARE(CompanyScope::fromItem(), QStringLiteral("PERMISSAO"));
    }

    // The instalments a scope lets through, by their number: every one of a
    // permitted company once, none of another.
    void byExecution_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("current");
        QTest::addColumn<ScopeMode>("mode");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("group: the permitted companies") << "CONSULTA" << "01" << ScopeMode::Group
                                                        << QStringList{"1", "2", "3"};
        QTest::newRow("company: the current one only") << "CONSULTA" << "02" << ScopeMode::Company
                                                       << QStringList{"3"};
        // Company 03 exists and has instalment 4, but CONSULTA has no permission for it: naming it
        // as the current company must not be enough.
        QTest::newRow("company not permitted") << "CONSULTA" << "03" << ScopeMode::Company << QStringList{};
        // ADMIN has three permission rows. Each instalment must join only the one of its own
        // company, or the numbers would repeat.
        QTest::newRow("every company, each row once") << "ADMIN" << "01" << ScopeMode::Group
                                                      << QStringList{"1", "2", "3", "4"};
        QTest::newRow("no permission, group") << "NINGUEM" << "01" << ScopeMode::Group << QStringList{};
        QTest::newRow("no permission, company") << "NINGUEM" << "01" << ScopeMode::Company << QStringList{};
        QTest::newRow("a user whose name begins another's") << "CONSULT" << "01" << ScopeMode::Group
                                                            << QStringList{};
        // The whole text must stay one user name. If its first quote ended the literal, the OR
        // would let rows through.
        QTest::newRow("quotes in the user") << "X' OR '1'='1" << "01" << ScopeMode::Group << QStringList{};
    }
    void byExecution()
    {
        QFETCH(QString, user);
        QFETCH(QString, current);
        QFETCH(ScopeMode, mode);
        QFETCH(QStringList, expected);
        const CompanyScope scope(Dialect("ORACLE"), user, current, mode);
        // The fragment refers to PERMISSAO, so fromItem() must be in the FROM list, and the column
        // is passed with the alias used here. The order is by text, which suits the one-digit
        // numbers.
        Recordset rs = db->query("SELECT P.Numero FROM PARCELAR P, " + CompanyScope::fromItem() + " WHERE P.Valor > 0"
                                 + scope.fragment("P.CodigoEmp") + " ORDER BY 1");
        QStringList numbers;
        while (rs.next())
            numbers << rs.text(0).trimmed();
        QCOMPARE(numbers, expected);
    }
};

QTEST_GUILESS_MAIN(TestCompanyScope)
#include "tst_companyscope.moc"
