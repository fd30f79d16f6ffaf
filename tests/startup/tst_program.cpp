// The program as a whole: what it sets on the application before its first
// window, and how the real program ends, run as its own process.
#include "platform/Messages.h"
#include "startup/modGeral.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace fin;

class tst_program : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // Runs the program offscreen with the test hook that answers every message
    // box (its text to standard error) and closes each main window once shown.
    static QProcess* run(const QStringList& arguments)
    {
        auto* p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("FIN_CLOSE_WHEN_SHOWN"), QStringLiteral("1"));
        p->setProcessEnvironment(env);
        p->start(QStringLiteral(FIN_BINARY_DIR "/finconsulta"), arguments);
        return p;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString db = m_dir.filePath(QStringLiteral("demo.db"));
        QProcess generator;
        generator.start(QStringLiteral(FIN_BINARY_DIR "/finconsulta-demo"), {db, QStringLiteral("--instalments"), QStringLiteral("20")});
        QVERIFY2(generator.waitForFinished(120000) && generator.exitCode() == 0, generator.readAllStandardError().constData());
        QVERIFY(writeConnectionFile(m_dir.filePath(QStringLiteral("DEMO.INI")),
                                    {QStringLiteral("ORACLE"), QStringLiteral("Driver=SQLite3;Database=") + db, QStringLiteral("."), {}}));
    }

    // Every way out once a connection is open ends normally, never in a crash of
    // the connection outliving Qt's SQL drivers.
    void endsWithoutACrash_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("main window closed") << QStringList{"ADMIN", "01", "DEMO.INI"} << 0 << "";
        QTest::newRow("first company, main window closed") << QStringList{"admin", "", "DEMO.INI"} << 0 << "";
        QTest::newRow("refused start, connection open") << QStringList{"NINGUEM", "01", "DEMO.INI"} << 1
                                                         << "message: Usuário não cadastrado";
        QTest::newRow("refused start, company not permitted") << QStringList{"CONSULTA", "03", "DEMO.INI"} << 1
                                                               << "message: Verifique parâmetros de conexão e permissão de acesso.";
        QTest::newRow("a device as the file") << QStringList{"ADMIN", "01", "/dev/zero"} << 1 << "message: Arquivo inválido";
        QTest::newRow("sign-in window closed") << QStringList{} << 0 << "";
    }
    void endsWithoutACrash()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        arguments.prepend(m_dir.path());
        arguments.prepend(QStringLiteral("--connections"));
        arguments.prepend(QStringLiteral("--settings"));
        arguments.insert(1, m_dir.filePath(QStringLiteral("program.ini")));
        std::unique_ptr<QProcess> p(run(arguments));
        QVERIFY2(p->waitForFinished(60000), "the program did not end");
        const QString err = QString::fromUtf8(p->readAllStandardError());
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QVERIFY2(!err.contains(QStringLiteral("Error #")), qPrintable(err));
        if (!message.isEmpty())
            QVERIFY2(err.contains(message), qPrintable(err));
        QTEST(p->exitCode(), "exitCode");
    }

    void preparesTheApplication()
    {
        prepareApplication();
        // The display name stays unset, so that Qt appends nothing to the window titles.
        QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
        QVERIFY(QGuiApplication::applicationDisplayName() != programTitle());
        // Qt's own buttons speak Portuguese.
        QVERIFY2(loadQtTranslations(), qPrintable(QLibraryInfo::path(QLibraryInfo::TranslationsPath)
                                                  + QStringLiteral("/qtbase_pt_BR.qm is missing (scripts/setup installs it)")));
        QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Close);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text().remove(u'&'), QStringLiteral("Cancelar"));
        QCOMPARE(box.button(QDialogButtonBox::Close)->text().remove(u'&'), QStringLiteral("Fechar"));
    }
};

QTEST_MAIN(tst_program)
#include "tst_program.moc"
