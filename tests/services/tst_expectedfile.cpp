// The expected-file facility of the tests: a missing file fails and is not
// created, a difference fails with a short diff, FIN_UPDATE_EXPECTED=1 writes
// instead; the renderings keep everything that tells two outputs apart.
#include "support/ExpectedFile.h"

#include "platform/Grid.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

QString readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<none>");
}

// Undoes StatementLines: the inserted line breaks are its only change.
QString joined(const QString& lines)
{
    // Removing works in place, so it runs on a copy of the const argument.
    return QString(lines).remove(u'\n');
}

} // namespace

// The tests share no members; the one thing that could pass from one to another is the environment
// variable, which belongs to the whole process.
class TestExpectedFile : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test function and each data row, also after a failed check, so an update
    // mode switched on by one test can't reach the next.
    void cleanup()
    {
        qunsetenv("FIN_UPDATE_EXPECTED");
    }

    // The steps build on each other through one path: absent, created, compared, then rewritten.
    // Moving a step changes which message and which content the later ones meet.
    void missingDifferentAndUpdated()
    {
        QTemporaryDir dir;
        // Only the temporary folder exists at this point, not "suite", so the later update must
        // create the folder as well as the file.
        const QString path = dir.filePath(QStringLiteral("suite/case.txt"));

        ExpectedCheck r = CheckExpectedFile(path, QStringLiteral("um\n"));
        QVERIFY(!r.ok);
        QVERIFY2(r.message.contains(QStringLiteral("FIN_UPDATE_EXPECTED=1")), qPrintable(r.message));
        QVERIFY(!QFile::exists(path));

        qputenv("FIN_UPDATE_EXPECTED", "1");
        // Has to come before the call that logs. A message announced here that never arrives fails
        // the test, so this also checks that a new file is reported as created.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("FIN_UPDATE_EXPECTED: created .*case\\.txt")));
        QVERIFY(CheckExpectedFile(path, QStringLiteral("um\ndois\n")).ok);
        QCOMPARE(readFile(path), QStringLiteral("um\ndois\n"));

        // Any other value of the variable is a normal run.
        qputenv("FIN_UPDATE_EXPECTED", "0");
        QVERIFY(CheckExpectedFile(path, QStringLiteral("um\ndois\n")).ok);
        // One call checks both the report and the absence of writing: the stored text read back
        // below must still be the old one.
        r = CheckExpectedFile(path, QStringLiteral("um\nDOIS\n"));
        QVERIFY(!r.ok);
        QVERIFY2(r.message.contains(QStringLiteral("-dois\n+DOIS")), qPrintable(r.message));
        QCOMPARE(readFile(path), QStringLiteral("um\ndois\n"));

        // A trailing line break is a difference too.
        QVERIFY(!CheckExpectedFile(path, QStringLiteral("um\ndois")).ok);

        qputenv("FIN_UPDATE_EXPECTED", "1");
        // The file exists by now, so the report must say rewrote instead of created.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("FIN_UPDATE_EXPECTED: rewrote .*case\\.txt")));
        QVERIFY(CheckExpectedFile(path, QStringLiteral("um\nDOIS\n")).ok);
        QCOMPARE(readFile(path), QStringLiteral("um\nDOIS\n"));
    }

    void shortDiff_data()
    {
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("diff");
        QTest::newRow("one line changed, context around")
            << "a\nb\nc\nd\ne\nf\ng\nh" << "a\nb\nc\nd\nE\nf\ng\nh"
            << "--- expected\n+++ actual\n@@ -2,7 +2,7 @@\n b\n c\n d\n-e\n+E\n f\n g\n h";
        QTest::newRow("lines added at the end") << "a\nb" << "a\nb\nc\nd"
                                                << "--- expected\n+++ actual\n@@ -1,2 +1,4 @@\n a\n b\n+c\n+d";
        // The cut counts added and removed lines separately: "-x" doesn't use up any of the three
        // "+" lines. The header still gives the full five.
        QTest::newRow("long block cut")
            << "x" << "1\n2\n3\n4\n5"
            << "--- expected\n+++ actual\n@@ -1,1 +1,5 @@\n-x\n+1\n+2\n+3\n+ ... 2 more";
    }
    void shortDiff()
    {
        QFETCH(QString, expected);
        QFETCH(QString, actual);
        QFETCH(QString, diff);
        // The rows are written for three context lines and at most three shown lines of a block;
        // other limits need other expected texts.
        QCOMPARE(ShortDiff(expected, actual, 3, 3), diff);
    }

    void statementLines_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("lines");
        // Each break goes in front of an existing blank, so continued lines begin with one. "1,2"
        // stays whole because no blank follows its comma.
        QTest::newRow("clauses and select list")
            << "SELECT A AS X, SUM(B, C) AS Y FROM T, U WHERE T.K = U.K AND T.V >= '1' OR T.W IS NULL "
               "GROUP BY A, B ORDER BY 1,2 ASC"
            << "SELECT A AS X,\n SUM(B, C) AS Y\n FROM T,\n U\n WHERE T.K = U.K\n AND T.V >= '1'\n OR T.W IS NULL\n"
               " GROUP BY A,\n B\n ORDER BY 1,2 ASC";
        // The doubled quote in 'o''k, a' must not end the string, or the comma after it would be
        // taken for a separator.
        QTest::newRow("nothing inside parentheses or quotes")
            << "SELECT 1 FROM T WHERE EXISTS (SELECT 1 FROM U WHERE A AND B) AND N = 'X, Y AND Z' AND M = 'o''k, a'"
            << "SELECT 1\n FROM T\n WHERE EXISTS (SELECT 1 FROM U WHERE A AND B)\n AND N = 'X, Y AND Z'\n AND M = 'o''k, a'";
        QTest::newRow("lower case keywords") << "select a from t where x and y" << "select a\n from t\n where x\n and y";
    }
    void statementLines()
    {
        QFETCH(QString, sql);
        QFETCH(QString, lines);
        QCOMPARE(StatementLines(sql), lines);
        // Joining must give back the exact statement, which proves that no blank was dropped or
        // added. The samples hold no line breaks of their own, since joining would remove those
        // too.
        QCOMPARE(joined(StatementLines(sql)), sql);
    }

    void exportText()
    {
        // "Aç" in Windows-1252, a quoted cell with a line break, an undefined byte, a lone CR.
        const QByteArray bytes("A\xE7;\"x\ny\"\r\n\x81\rz\r\n");
        // CR LF becomes a plain line break, while a lone LF or CR is spelled out, so different
        // line ends can't render alike.
        QCOMPARE(ExportText(bytes), QStringLiteral("Aç;\"x<0x0A>y\"\n<0x81><0x0D>z\n"));
    }

    void pagesAndGrid()
    {
        // Trailing blanks are cut, but leading blanks and empty lines stay because they are part
        // of the layout. Pages count from 1.
        QCOMPARE(PagesText({{"TÍTULO   ", "", "  linha  "}, {"x"}}),
                 QStringLiteral("=== página 1 ===\nTÍTULO\n\n  linha\n=== página 2 ===\nx\n"));

        GridModel m;
        m.setColumns({GridColumn{QStringLiteral("Código"), Qt::AlignLeft, CellKind::Text, {}},
                      GridColumn{QStringLiteral("Valor"), Qt::AlignRight, CellKind::Number, {}}});
        // One colour for each rendering: a known one gives its name, another valid one its hex
        // value, and an invalid one "-".
        for (const QColor& colour : {rowcolor::Overdue, QColor(1, 2, 3), QColor()}) {
            QVERIFY(m.beginRow());
            m.setText(0, QStringLiteral("A"));
            m.setNumber(1, 1234.5);
            m.setRowColor(colour);
            m.setHidden(QStringLiteral("Moeda"), QStringLiteral("USD"));
            m.endRow();
        }
        // The total row gets no hidden value and no number, so both print empty but keep their
        // separators.
        m.appendTotalRow(QStringLiteral("Total"));
        m.flush();
        QCOMPARE(GridText(m, {QStringLiteral("Moeda")}),
                 QStringLiteral("colunas: Código | Valor\n"
                                "[vencida] A | 1.234,50 || Moeda=USD\n"
                                "[#010203] A | 1.234,50 || Moeda=USD\n"
                                "[-] A | 1.234,50 || Moeda=USD\n"
                                "[total] Total |  || Moeda=\n"));
    }
};

QTEST_MAIN(TestExpectedFile)
#include "tst_expectedfile.moc"
