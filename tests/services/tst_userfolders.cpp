// The folder remembered per company, user and option, the folder part of a
// path and the check of a folder before a file choice starts there.
#include "db/Database.h"
#include "services/ModHelp.h"
#include "services/ModImpInt.h"
#include "services/SessionParams.h"
#include "support/Fixture.h"
#include "support/MessageRecorder.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace fin;
using fin::test::MessageRecorder;
using fin::test::TempDatabase;

// Saves folders into PARAMIMPINT of a temporary database through SaveUserFolder and reads them
// back through GetUserFolder, which looks them up for the session's company and user.
// UserFolderOrProgramFolder sits on top and is expected to give ProgramFolder when nothing is
// stored or the stored folder is gone. The tests of failures provoke them with a dropped table and
// a second connection, then count the boxes shown and check that no transaction stays open.
// GetPathFolder and IsUsableFolder are tested on plain paths without a database.
class TestUserFolders : public QObject {
    Q_OBJECT

private slots:
    // Keeps the wait short when lockedRowIsReportedAndNothingWritten runs into the lock of its
    // second connection.
    void initTestCase() { Database::setBusyTimeoutMs(50); }

    void remembersPerCompanyUserAndOption()
    {
        TempDatabase db(QStringLiteral("JOAO"), QStringLiteral("01"));
        MessageRecorder boxes;
        QTemporaryDir a, b;

        QCOMPARE(GetUserFolder(kUserFolderGridExport), QString());
        QCOMPARE(UserFolderOrProgramFolder(kUserFolderGridExport), ProgramFolder());

        // The same company, user and option twice: the second save has to replace a with b, so the
        // count stays 1.
        QVERIFY(SaveUserFolder(a.path(), kUserFolderGridExport, QStringLiteral("JOAO")));
        QVERIFY(SaveUserFolder(b.path(), kUserFolderGridExport, QStringLiteral("JOAO")));
        QCOMPARE(db.count(QStringLiteral("PARAMIMPINT")), 1);
        QCOMPARE(GetUserFolder(kUserFolderGridExport), b.path());
        QCOMPARE(UserFolderOrProgramFolder(kUserFolderGridExport), b.path());

        // Two keys that differ from the first in one part each, the option and then the user.
        // JOAO's grid export must still read b afterwards.
        QVERIFY(SaveUserFolder(a.path(), kUserFolderFollowUp, QStringLiteral("JOAO")));
        QVERIFY(SaveUserFolder(a.path(), kUserFolderGridExport, QStringLiteral("MARIA")));
        QCOMPARE(GetUserFolder(kUserFolderGridExport), b.path());
        QCOMPARE(GetUserFolder(kUserFolderFollowUp), a.path());

        // Reading follows the session: MARIA sees her own a, and company 02 has no row, so the
        // result is empty. The count of 3 shows that the lookups added nothing.
        db.setUserId(QStringLiteral("MARIA"));
        QCOMPARE(GetUserFolder(kUserFolderGridExport), a.path());
        db.setCompanyCode(QStringLiteral("02"));
        QCOMPARE(GetUserFolder(kUserFolderGridExport), QString());
        QCOMPARE(db.count(QStringLiteral("PARAMIMPINT")), 3);
        QCOMPARE(boxes.count(), 0);
    }

    void deletedFolderIsNotUsed()
    {
        TempDatabase db;
        MessageRecorder boxes;
        QString gone;
        {
            // QTemporaryDir removes its directory at the end of this block, so the path is valid
            // when saved and gone when read.
            QTemporaryDir dir;
            gone = dir.path();
            QVERIFY(SaveUserFolder(gone, kUserFolderGridExport, session().UserId));
        }
        // The stored text comes back even though the folder no longer exists; the check on disk
        // belongs to UserFolderOrProgramFolder.
        QCOMPARE(GetUserFolder(kUserFolderGridExport), gone);
        QVERIFY(!IsUsableFolder(gone));
        QCOMPARE(UserFolderOrProgramFolder(kUserFolderGridExport), ProgramFolder());
    }

    // Under "SYBASEANY" the literal doubles each backslash once (the server reads
    // it as an escape); the folder read back passes through CleanPath.
    void backslashesAndQuotesInTheStatement_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("literal");
        QTest::newRow("ORACLE") << "ORACLE" << R"('/srv/o''brien\dados')";
        QTest::newRow("SQLSERVER") << "SQLSERVER" << R"('/srv/o''brien\dados')";
        QTest::newRow("SYBASEANY") << "SYBASEANY" << R"('/srv/o''brien\\dados')";
    }
    void backslashesAndQuotesInTheStatement()
    {
        QFETCH(QString, kind);
        QFETCH(QString, literal);
        TempDatabase db;
        MessageRecorder boxes;
        // Set before the saves, because the form of the literal depends on it.
        session().ServerKind = kind;
        const QString folder = QStringLiteral(R"(/srv/o'brien\dados)");

        StatementLog::setEnabled(true);
        StatementLog::clear();
        // The first save finds no row and inserts; the second finds it and updates. Both
        // statements are needed for the checks below.
        QVERIFY(SaveUserFolder(folder, kUserFolderGridExport, session().UserId));
        QVERIFY(SaveUserFolder(folder, kUserFolderGridExport, session().UserId));
        const QStringList statements = StatementLog::statements();
        StatementLog::setEnabled(false);

        // Gives the first logged statement that starts with the verb, or an empty string, which
        // then fails the contains check.
        const auto written = [&](const QString& verb) {
            for (const QString& s : statements)
                if (s.startsWith(verb))
                    return s;
            return QString();
        };
        QVERIFY2(written("INSERT").contains(literal), qPrintable(written("INSERT")));
        QVERIFY2(written("UPDATE").contains(QStringLiteral("LOCALANEXO = ") + literal), qPrintable(written("UPDATE")));
        QCOMPARE(GetUserFolder(kUserFolderGridExport), folder);
        QCOMPARE(db.count(QStringLiteral("PARAMIMPINT")), 1);
        QCOMPARE(boxes.count(), 0);
    }

    void readAndWriteFailuresAreShown()
    {
        TempDatabase db;
        MessageRecorder boxes;
        db.db().execute(QStringLiteral("DROP TABLE PARAMIMPINT"));

        // A failed read returns the same empty string as a folder never saved; only the box tells
        // them apart.
        QCOMPARE(GetUserFolder(kUserFolderGridExport), QString());
        QCOMPARE(boxes.count(), 1);
        QVERIFY(boxes.lastText().startsWith(QStringLiteral("Erro na obtenção do Diretório padrão do usuário")));

        boxes.clear();
        QVERIFY(!SaveUserFolder(QStringLiteral("/tmp"), kUserFolderGridExport, session().UserId));
        QCOMPARE(boxes.count(), 1);
        QVERIFY(boxes.lastText().startsWith(QStringLiteral("Erro na obtenção do Diretório padrão do usuário")));
        QVERIFY(!db.db().inTransaction());
    }

    void lockedRowIsReportedAndNothingWritten()
    {
        TempDatabase db;
        MessageRecorder boxes;
        // The uncommitted insert holds the write lock. Its key (company 99) differs from the one
        // saved below, so the save fails on the lock and not on a duplicate.
        const auto other = Database::open(db.connectionString());
        other->beginTrans();
        other->execute(QStringLiteral("INSERT INTO PARAMIMPINT (CodigoEmp, CodigoMatricula, OPCAO, LOCALANEXO) "
                                      "VALUES ('99', 'X', 'Y', '/')"));

        QVERIFY(!SaveUserFolder(QStringLiteral("/tmp"), kUserFolderGridExport, session().UserId));
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(boxes.texts().first(),
                 QStringLiteral("Impossível gravar dados, Registro está bloqueado por outro usuário"));
        // Rolled back before counting, so the other connection's row is gone and 0 proves that the
        // save left nothing.
        other->rollback();
        QCOMPARE(db.count(QStringLiteral("PARAMIMPINT")), 0);
        QVERIFY(!db.db().inTransaction());
    }

    void folderPartOfAPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        // The result is the text before the last "/", except that the root keeps its slash.
        // Without any "/" it is empty, which is why the backslash path gives nothing.
        QTest::newRow("file in a folder") << "/home/ana/export/frmConRecPos.csv" << "/home/ana/export";
        QTest::newRow("file at the root") << "/dados.txt" << "/";
        QTest::newRow("folder with a trailing slash") << "/home/ana/" << "/home/ana";
        QTest::newRow("relative") << "export/x.csv" << "export";
        QTest::newRow("bare name") << "dados.txt" << "";
        QTest::newRow("drive letter path") << R"(C:\Temp\dados.txt)" << "";
        QTest::newRow("empty") << "" << "";
    }
    void folderPartOfAPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QCOMPARE(GetPathFolder(path), folder);
    }

    void usableFolders()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("a.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(IsUsableFolder(dir.path()));
        QVERIFY(IsUsableFolder(QStringLiteral("/")));
        QVERIFY(!IsUsableFolder(dir.filePath(QStringLiteral("a.txt"))));
        QVERIFY(!IsUsableFolder(dir.filePath(QStringLiteral("nada"))));
        // "." is an existing directory and is still refused, so existing is not enough: a relative
        // path does not count.
        QVERIFY(!IsUsableFolder(QStringLiteral(".")));
        QVERIFY(!IsUsableFolder(QStringLiteral(R"(C:\Temp)")));
        QVERIFY(!IsUsableFolder(QString()));
    }
};

QTEST_GUILESS_MAIN(TestUserFolders)
#include "tst_userfolders.moc"
