// Connection settings files, the settings-line routines and the start parameters.
#include "services/Cp1252.h"
#include "services/ProgramSettings.h"
#include "services/SessionParams.h"
#include "startup/modGeral.h"

#include "support/MessageRecorder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace fin;
using fin::test::MessageRecorder;

// Checks how connection settings files are cleaned, parsed, written, refused and loaded into the
// session, and how the start parameters are split. Most tests are pairs: a _data method fills a
// table, and the method of the same name runs once for each row of it. The session, the
// connections folder and the program settings are shared by the whole process, so init puts them
// back before every row. The temporary folder lasts for the whole run, and so do the files left in
// it; the tests therefore use different file names.
class tst_settings : public QObject {
    Q_OBJECT
    QTemporaryDir m_tmp;

    // Writes the bytes untouched, so that the caller decides on encoding and line ends. The file
    // is closed when the method returns, so its content is complete before a test reads the path.
    QString writeRaw(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_tmp.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        // Keeps the run away from the user's own program settings. It has to happen before the
        // first init, which already removes keys.
        ProgramSettings::setFilePath(m_tmp.filePath(QStringLiteral("program.ini")));
    }
    void init()
    {
        resetSession();
        setConnectionsFolder(QString());
        // These two keys are set by dbUserDefaultIsASetting and connectionFilesOfTheFolder. Left
        // in place, they would change the default user and the folder for the tests that follow.
        ProgramSettings::remove(QStringLiteral("Conexao/UsuarioPadrao"));
        ProgramSettings::remove(QStringLiteral("Pastas/Conexoes"));
    }

    void keepPrintableChars_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("plain") << "DSN=X;UID=a" << "DSN=X;UID=a";
        QTest::newRow("tab and cr") << "OR\tACLE\r" << "ORACLE";
        // The tilde is the last printable ASCII character (126) and has to stay; DEL (127), two
        // rows below, has to go.
        QTest::newRow("quote and tilde kept") << "a\"b~c" << "a\"b~c";
        // An accented letter is dropped, not replaced by its plain letter: "São" becomes "So". The
        // space between the words is kept.
        QTest::newRow("accents removed") << QStringLiteral("Específicas São") << "Especficas So";
        QTest::newRow("del and nbsp") << QStringLiteral("a\x7f\u00a0b") << "ab";
        QTest::newRow("empty") << "" << "";
    }
    void keepPrintableChars()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(KeepPrintableChars(in), out);
    }

    void getSettingValue_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("value");
        // Only the first equals sign separates key and value. A connection string has equals signs
        // of its own, and splitting at the last one would leave just "b".
        QTest::newRow("first equals splits") << "String de Conexão=DSN=A;UID=b" << "DSN=A;UID=b";
        // The value is cleaned as well: the tab and the carriage return go and the comma alone
        // remains.
        QTest::newRow("control char") << "Separador Decimal=\t,\r" << ",";
        // A line without an equals sign gives the same empty value as a key with nothing behind
        // it.
        QTest::newRow("no equals") << "Separador Decimal" << "";
        QTest::newRow("empty value") << "Rotinas Específicas=" << "";
    }
    void getSettingValue()
    {
        QFETCH(QString, line);
        QFETCH(QString, value);
        QCOMPARE(GetSettingValue(line), value);
    }

    void parse_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("routines");
        // One text for the three rows that follow, so that they differ only in encoding and line
        // ends and must give the same four values.
        const QString four = QStringLiteral("Servidor de Dados SQL=ORACLE\r\nString de Conexão=DSN=FIN;UID=u\r\n"
                                            "Separador Decimal=,\r\nRotinas Específicas=ROT1\r\n");
        QTest::newRow("utf-8") << four.toUtf8() << "ORACLE" << "DSN=FIN;UID=u" << "," << "ROT1";
        // Here the "ã" of "Conexão" is the single byte E3, where UTF-8 has the two bytes C3 A3.
        // The parser must tell the encodings apart, or the accented keys would not be found.
        QTest::newRow("windows-1252") << encodeCp1252(four) << "ORACLE" << "DSN=FIN;UID=u" << "," << "ROT1";
        // The byte order mark stands directly before the first key. If it were taken as part of
        // that key, the server kind would come out empty.
        QTest::newRow("utf-8 with bom, lf only") << QByteArray("\xEF\xBB\xBF") + QString(four).remove(u'\r').toUtf8()
                                                << "ORACLE" << "DSN=FIN;UID=u" << "," << "ROT1";
        QTest::newRow("tab inside value") << QByteArray("Servidor de Dados SQL=SQL\tSERVER\n") << "SQLSERVER" << "" << "" << "";
        // Cleaning applies to the value only: the key is still recognised with its accent, while
        // "Específica" loses its accented letter.
        QTest::newRow("accented value cleaned")
            << QStringLiteral("Rotinas Específicas=Rotina Específica\n").toUtf8() << "" << "" << "" << "Rotina Especfica";
        QTest::newRow("key without accent is not the key")
            << QByteArray("String de Conexao=DSN=X\nRotinas Especificas=R\n") << "" << "" << "" << "";
        QTest::newRow("key in another case is not the key") << QByteArray("servidor de dados sql=ORACLE\n") << "" << "" << "" << "";
        QTest::newRow("last of a twice given key") << QByteArray("Servidor de Dados SQL=ORACLE\nServidor de Dados SQL=SYBASEANY\n")
                                                   << "SYBASEANY" << "" << "" << "";
        QTest::newRow("other keys and sections ignored")
            << QByteArray("[Geral]\nOutra=1\nServidor de Dados SQL=ACCESS\n") << "ACCESS" << "" << "" << "";
    }
    void parse()
    {
        QFETCH(QByteArray, content);
        const ConnectionSettings s = parseConnectionSettings(content);
        // QTEST compares with the column of the current row that its second argument names, so the
        // expected values need no QFETCH. Keys absent from the content are expected as empty
        // strings.
        QTEST(s.serverKind, "server");
        QTEST(s.connectionString, "connection");
        QTEST(s.decimalSeparator, "decimal");
        QTEST(s.specificRoutines, "routines");
    }

    void dbUser_data()
    {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("user");
        QTest::newRow("followed by settings") << "DSN=FIN;UID=consulta;PWD=x" << "consulta";
        QTest::newRow("at the end") << "DSN=FIN;UID=consulta" << "consulta";
        // The key is found in either case, but the value keeps the case it was written in.
        QTest::newRow("lower case uid") << "DSN=FIN;uid=leitor;PWD=x" << "leitor";
        QTest::newRow("mixed case uid") << "Uid=Leitor" << "Leitor";
        // An empty UID counts as given and yields an empty user; the default is used only when the
        // string has no UID at all.
        QTest::newRow("empty uid") << "UID=;PWD=x" << "";
        QTest::newRow("no uid: the default") << "Driver=SQLite3;Database=/tmp/x.db" << "VOVU";
    }
    void dbUser()
    {
        QFETCH(QString, connection);
        QFETCH(QString, user);
        QCOMPARE(dbUserOf(connection), user);
    }
    // The setting replaces the default that dbUser expects without it, and a UID in the connection
    // string still goes before the setting.
    void dbUserDefaultIsASetting()
    {
        ProgramSettings::setValue(QStringLiteral("Conexao/UsuarioPadrao"), QStringLiteral("LEITOR"));
        QCOMPARE(dbUserOf(QStringLiteral("DSN=FIN")), QStringLiteral("LEITOR"));
        QCOMPARE(dbUserOf(QStringLiteral("DSN=FIN;UID=a")), QStringLiteral("a"));
    }

    void writeThenRead()
    {
        const QString path = m_tmp.filePath(QStringLiteral("RT.INI"));
        // The accent in the last value makes the round trip lossy on purpose: "Específica" is
        // written and read back as "Especfica", while the other three values return unchanged.
        const ConnectionSettings s{QStringLiteral("SYBASEANY"), QStringLiteral("DSN=A;UID=b;PWD=c"), QStringLiteral(","),
                                   QStringLiteral("Específica")};
        QVERIFY(writeConnectionFile(path, s));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Compared as raw bytes, since reading the file back would accept UTF-8 too. The expected
        // literal is split after \xED because the following f is a hexadecimal digit and would be
        // read as part of the escape.
        const QByteArray bytes = f.readAll();
        // Windows-1252 keys, CRLF line ends, the editor's order; values cleaned.
        QCOMPARE(bytes, QByteArray("Servidor de Dados SQL=SYBASEANY\r\nString de Conex\xE3o=DSN=A;UID=b;PWD=c\r\n"
                                   "Separador Decimal=,\r\nRotinas Espec\xED" "ficas=Especfica\r\n"));
        const auto back = readConnectionFile(path);
        QVERIFY(back);
        QCOMPARE(back->serverKind, s.serverKind);
        QCOMPARE(back->connectionString, s.connectionString);
        QCOMPARE(back->decimalSeparator, s.decimalSeparator);
        QCOMPARE(back->specificRoutines, QStringLiteral("Especfica"));
    }
    void failedWriteKeepsOldFile()
    {
        const QString dir = m_tmp.filePath(QStringLiteral("ro"));
        QDir().mkpath(dir);
        const QString path = dir + QStringLiteral("/OLD.INI");
        QVERIFY(writeConnectionFile(path, {QStringLiteral("ORACLE"), QStringLiteral("DSN=OLD"), {}, {}}));
        // Without the write right no file can be created or replaced in the folder, while the old
        // one can still be read.
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QString error;
        const bool written = writeConnectionFile(path, {QStringLiteral("ORACLE"), QStringLiteral("DSN=NEW"), {}, {}}, &error);
        // The rights come back before any check can leave the method; otherwise a failure would
        // keep the temporary folder from being removed.
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (written)
            QSKIP("the folder stays writable (running as root)");
        QVERIFY(!error.isEmpty());
        QCOMPARE(readConnectionFile(path)->connectionString, QStringLiteral("DSN=OLD"));
    }

    // Only a regular file of at most 1 MB that names a connection string is a
    // connection: anything else is "Arquivo inválido" and the session stays as it was.
    void unusableFilesAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("loads");
        // A kind that starts with a slash is used as the path itself. This device delivers bytes
        // without end, so reading it to the end would never finish.
        QTest::newRow("device") << "/dev/zero" << false;
        QTest::newRow("folder") << "folder" << false;
        QTest::newRow("pipe") << "pipe" << false;   // opening it would wait for a writer
        // Together with the next row this fixes the limit as inclusive: the maximum size loads,
        // one byte more does not.
        QTest::newRow("one byte over 1 MB") << "over" << false;
        QTest::newRow("exactly 1 MB") << "limit" << true;
        QTest::newRow("no connection-string key") << "nokey" << false;
        // The value in this file is a space and a tab, so a value that holds only blanks also
        // counts as no connection string.
        QTest::newRow("empty connection string") << "emptyvalue" << false;
        QTest::newRow("empty file") << "empty" << false;
    }
    void unusableFilesAreRefused()
    {
        QFETCH(QString, kind);
        QFETCH(bool, loads);
        const QString name = kind + QStringLiteral(".INI");
        QString path = m_tmp.filePath(name);
        // A complete, valid start for the padded files, so that their size is the only possible
        // reason for a refusal.
        const QByteArray line = encodeCp1252(QStringLiteral("Servidor de Dados SQL=ORACLE\r\nString de Conexão=DSN=X\r\n"));
        // Pads to exactly the wanted size: the two lines take 55 bytes, the filler takes size - 57
        // and the closing line end 2. The filler has no equals sign, so it adds no setting.
        const auto sized = [&](qint64 size) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QByteArray bytes = line;
            bytes.append(QByteArray(size - bytes.size() - 2, 'x')).append("\r\n");
            QCOMPARE(f.write(bytes), size);
        };
        if (kind.startsWith(u'/'))
            path = kind;
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        else if (kind == QLatin1String("pipe"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == QLatin1String("over"))
            sized(kMaxConnectionFileBytes + 1);
        else if (kind == QLatin1String("limit"))
            sized(kMaxConnectionFileBytes);
        else if (kind == QLatin1String("nokey"))
            writeRaw(name, "Servidor de Dados SQL=ORACLE\r\nSeparador Decimal=.\r\nString de Conexao=DSN=X\r\n");
        else if (kind == QLatin1String("emptyvalue"))
            writeRaw(name, encodeCp1252(QStringLiteral("Servidor de Dados SQL=ORACLE\r\nString de Conexão= \t\r\n")));
        else
            writeRaw(name, QByteArray());
        // A marker from an earlier connection: a refused file must leave it standing.
        session().ConnectionFile = QStringLiteral("ANTES.INI");
        MessageRecorder rec;
        QCOMPARE(LoadConnectionFile(path), loads);
        QCOMPARE(rec.texts(), loads ? QStringList{} : QStringList{QStringLiteral("Arquivo inválido")});
        // A loaded file is remembered by the name that was passed in, here the full path;
        // loadIntoSession passes a bare name and finds just that.
        QCOMPARE(session().ConnectionFile, loads ? path : QStringLiteral("ANTES.INI"));
        if (loads)
            QCOMPARE(session().ConnectionString, QStringLiteral("DSN=X"));
    }

    void connectionFilesOfTheFolder()
    {
        // A folder of its own, because the shared one already holds .INI files of other tests that
        // would appear in the list.
        QTemporaryDir dir;
        // Opening creates the files empty. They are listed all the same, so the list goes by name
        // and not by content.
        for (const char* name : {"B.INI", "a.ini", "notes.txt", "C.Ini"})
            QFile(dir.filePath(QLatin1String(name))).open(QIODevice::WriteOnly);
        QDir().mkdir(dir.filePath(QStringLiteral("SUB.INI")));
        ProgramSettings::setValue(QStringLiteral("Pastas/Conexoes"), dir.path());
        QCOMPARE(connectionsFolder(), dir.path());
        // The extension matches in any case, the folder SUB.INI is left out, and capitals sort
        // before small letters, which puts "a.ini" last.
        QCOMPARE(connectionFiles(), (QStringList{QStringLiteral("B.INI"), QStringLiteral("C.Ini"), QStringLiteral("a.ini")}));
        setConnectionsFolder(m_tmp.path());   // the command line wins over the setting
        QCOMPARE(connectionsFolder(), m_tmp.path());
        QCOMPARE(connectionFilePath(QStringLiteral("X.INI")), m_tmp.filePath(QStringLiteral("X.INI")));
        // Only a relative name is joined to the folder; an absolute path is returned as it is.
        QCOMPARE(connectionFilePath(QStringLiteral("/etc/Y.INI")), QStringLiteral("/etc/Y.INI"));
    }

    void loadIntoSession()
    {
        setConnectionsFolder(m_tmp.path());
        writeRaw(QStringLiteral("S.INI"), encodeCp1252(QStringLiteral(
            "Servidor de Dados SQL=SQLSERVER\r\nString de Conexão=DSN=S;UID=fin;PWD=p\r\nSeparador Decimal=.\r\n")));
        MessageRecorder rec;
        QVERIFY(LoadConnectionFile(QStringLiteral("S.INI")));
        // A reference to the live session, so the last check of this test would see a change made
        // by the second load.
        SessionParams& p = session();
        QCOMPARE(p.ConnectionFile, QStringLiteral("S.INI"));
        QCOMPARE(p.ServerKind, QStringLiteral("SQLSERVER"));
        QCOMPARE(p.ConnectionString, QStringLiteral("DSN=S;UID=fin;PWD=p"));
        QCOMPARE(p.DbUser, QStringLiteral("fin"));
        QCOMPARE(p.DecimalSeparator, QStringLiteral("."));
        QCOMPARE(p.SpecificRoutines, QString());
        QVERIFY(rec.texts().isEmpty());

        QVERIFY(!LoadConnectionFile(QStringLiteral("MISSING.INI")));
        // The recorder covers both loads. One text in all means that the successful load was
        // silent.
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("Arquivo inválido")});
        QCOMPARE(p.ConnectionFile, QStringLiteral("S.INI"));   // nothing changed
    }

    void startParameters_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("given");
        QTest::addColumn<bool>("error");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("file");
        // No arguments is neither a start nor an error: this combination leads to the sign-in
        // window.
        QTest::newRow("none: sign-in") << QStringList{} << false << false << "" << "" << "";
        QTest::newRow("three") << QStringList{"admin", "7", "DEMO.INI"} << true << false << "ADMIN" << "7" << "DEMO.INI";
        // An empty company still counts as an argument, so three are present and the start is
        // valid. With only two, as in the row "two", it is an error and no field is filled.
        QTest::newRow("empty company") << QStringList{"ADMIN", "", "DEMO.INI"} << true << false << "ADMIN" << "" << "DEMO.INI";
        QTest::newRow("with options") << QStringList{"--connections", "/tmp", "ADMIN", "01", "X.INI"} << true << false
                                      << "ADMIN" << "01" << "X.INI";
        QTest::newRow("two") << QStringList{"ADMIN", "01"} << false << true << "" << "" << "";
        QTest::newRow("unknown option") << QStringList{"--nada"} << false << true << "" << "" << "";
    }
    void startParameters()
    {
        QFETCH(QStringList, args);
        // The argument list begins with the program name, as the application's own does, so the
        // parser must not count it as the user.
        args.prepend(QStringLiteral("finconsulta"));
        const StartParameters sp = parseStartParameters(args);
        QTEST(sp.given, "given");
        QTEST(!sp.error.isEmpty(), "error");
        QTEST(sp.user, "user");
        QTEST(sp.company, "company");
        QTEST(sp.connectionFile, "file");
        // One row passes --connections /tmp; clearing the folder keeps that choice from what runs
        // next.
        setConnectionsFolder(QString());
    }
    // Help is returned as text in the result and does not count as a start, so the caller decides
    // what to do with it.
    void helpNamesTheLayout()
    {
        const StartParameters sp = parseStartParameters({QStringLiteral("finconsulta"), QStringLiteral("--help")});
        QVERIFY(!sp.given);
        QVERIFY(sp.output.contains(QStringLiteral("USUARIO EMPRESA ARQUIVO")));
        QVERIFY(sp.output.contains(QStringLiteral("--connections")));
    }
};

// A core application is enough here: no test creates a window, and the message texts go to the
// recorder.
QTEST_GUILESS_MAIN(tst_settings)
#include "tst_settings.moc"
