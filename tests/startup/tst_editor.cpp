// The settings editor and the splash window.
#include "services/Cp1252.h"
#include "services/ModSistema.h"
#include "startup/frmConfiguracao.h"
#include "startup/frmSplash.h"
#include "startup/modGeral.h"

#include "support/MessageRecorder.h"

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace fin;
using fin::test::MessageRecorder;

class tst_editor : public QObject {
    Q_OBJECT
    QTemporaryDir m_tmp;

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_tmp.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    static QByteArray contentOf(const QString& path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

private slots:
    void onlyTheConnectionString()
    {
        const QString path = write(QStringLiteral("ONE.INI"), encodeCp1252(QStringLiteral("String de Conexão=DSN=A\r\n")));
        MessageRecorder rec;
        SettingsEditor e;
        QVERIFY(e.load(path));
        QCOMPARE(e.values(), (ConnectionSettings{QString(), QStringLiteral("DSN=A"), QString(), QString()}));
        QVERIFY(rec.texts().isEmpty());
    }

    void unreadableFileKeepsTheValues()
    {
        const QString path = write(QStringLiteral("KEEP.INI"), "Servidor de Dados SQL=ORACLE\r\nString de Conex\xE3o=DSN=K\r\n");
        MessageRecorder rec;
        SettingsEditor e;
        QVERIFY(e.load(path));
        QVERIFY(!e.load(m_tmp.filePath(QStringLiteral("NONE.INI"))));
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("Arquivo inválido")});
        QCOMPARE(e.path(), path);
        QCOMPARE(e.values().serverKind, QStringLiteral("ORACLE"));
    }

    void roundTripAndMaskedPassword()
    {
        const QString path = write(QStringLiteral("RT.INI"), QByteArray());
        SettingsEditor e;
        QVERIFY(e.load(path));
        MessageRecorder rec;
        QVERIFY(e.save(QStringLiteral("SQLSERVER"), QStringLiteral("DSN=FIN;UID=fin;PWD=segredo"), QStringLiteral(","),
                       QStringLiteral("Rotina Específica")));
        QCOMPARE(e.values(), (ConnectionSettings{QStringLiteral("SQLSERVER"), QStringLiteral("DSN=FIN;UID=fin;PWD=segredo"),
                                                 QStringLiteral(","), QStringLiteral("Rotina Especfica")}));
        QVERIFY(!e.shownConnection().contains(QStringLiteral("segredo")));

        // Saving the masked field back keeps the real password.
        SettingsEditor again;
        QVERIFY(again.load(path));
        QCOMPARE(again.values(), e.values());
        QVERIFY(again.save(QStringLiteral("ORACLE"), again.shownConnection(), QStringLiteral("."), QString()));
        QCOMPARE(readConnectionFile(path)->connectionString, QStringLiteral("DSN=FIN;UID=fin;PWD=segredo"));
        // Another part edited, the password left masked: the real password stays.
        QVERIFY(again.save(QStringLiteral("ORACLE"), QString(again.shownConnection()).replace(QStringLiteral("FIN;"), QStringLiteral("NOVO;")),
                           QStringLiteral("."), QString()));
        QCOMPARE(readConnectionFile(path)->connectionString, QStringLiteral("DSN=NOVO;UID=fin;PWD=segredo"));
        // A braced password holding ";" and "}}" comes back whole.
        QVERIFY(again.save(QStringLiteral("ORACLE"), QStringLiteral("DSN=B;Password={a;b}}c};UID=u"), QString(), QString()));
        QCOMPARE(again.shownConnection(), QStringLiteral("DSN=B;Password=****;UID=u"));
        QVERIFY(again.save(QStringLiteral("ORACLE"), QStringLiteral("DSN=C;Password=****;UID=u"), QString(), QString()));
        QCOMPARE(readConnectionFile(path)->connectionString, QStringLiteral("DSN=C;Password={a;b}}c};UID=u"));
        // An edited field is written as typed.
        QVERIFY(again.save(QStringLiteral("ORACLE"), QStringLiteral("DSN=OUTRO;PWD=nova"), QStringLiteral(".,"), QString()));
        QCOMPARE(contentOf(path), QByteArray("Servidor de Dados SQL=ORACLE\r\nString de Conex\xE3o=DSN=OUTRO;PWD=nova\r\n"
                                             "Separador Decimal=.\r\nRotinas Espec\xED" "ficas=\r\n"));
        QVERIFY(rec.texts().isEmpty());
    }

    void emptyConnectionIsRefused()
    {
        const QString path = write(QStringLiteral("E.INI"), "String de Conex\xE3o=DSN=A\r\n");
        SettingsEditor e;
        QVERIFY(e.load(path));
        MessageRecorder rec;
        QVERIFY(!e.save(QStringLiteral("ORACLE"), QStringLiteral(" \t"), QString(), QString()));
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("Informe o string de conexão para o Banco de Dados")});
        QCOMPARE(readConnectionFile(path)->connectionString, QStringLiteral("DSN=A"));
    }

    void failedWriteShowsTheErrorBox()
    {
        SettingsEditor e;
        const QString dir = m_tmp.filePath(QStringLiteral("gone"));
        QDir().mkpath(dir);
        const QString path = write(QStringLiteral("gone/G.INI"), "String de Conex\xE3o=DSN=A\r\n");
        QVERIFY(e.load(path));
        QDir(dir).removeRecursively();
        MessageRecorder rec;
        QVERIFY(!e.save(QStringLiteral("ORACLE"), QStringLiteral("DSN=B"), QString(), QString()));
        QCOMPARE(rec.count(), 1);
        QVERIFY(rec.lastText().contains(QStringLiteral("Error #")));
    }

    void windowReadsAndWrites()
    {
        const QString path = write(QStringLiteral("W.INI"),
                                   "Servidor de Dados SQL=ORACLE\r\nString de Conex\xE3o=DSN=W;PWD=oculta\r\n"
                                   "Separador Decimal=,\r\nRotinas Espec\xED" "ficas=R\r\n");
        MessageRecorder rec;
        frmConfiguracao w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Configurações"));
        w.openFile(path);
        QCOMPARE(w.txtServidor->text(), QStringLiteral("ORACLE"));
        QVERIFY(!w.txtConexao->text().contains(QStringLiteral("oculta")));
        QCOMPARE(w.txtIndicativo->text(), QStringLiteral(","));
        QCOMPARE(w.txtRotEsp->text(), QStringLiteral("R"));
        // The decimal separator takes one character.
        w.txtIndicativo->clear();
        QTest::keyClicks(w.txtIndicativo, QStringLiteral(".,;"));
        QCOMPARE(w.txtIndicativo->text(), QStringLiteral("."));
        w.cmdAltera->click();
        QVERIFY(rec.texts().isEmpty());
        QCOMPARE(*readConnectionFile(path), (ConnectionSettings{QStringLiteral("ORACLE"), QStringLiteral("DSN=W;PWD=oculta"),
                                                                QStringLiteral("."), QStringLiteral("R")}));
        w.openFolder(m_tmp.filePath(QStringLiteral("nao-existe")));
        QCOMPARE(rec.count(), 1);
        QVERIFY(rec.lastText().startsWith(QStringLiteral("Dispositivo não esta pronto: ")));
    }

    void splashPicture()
    {
        const QPixmap pix = frmSplash::picture();
        QCOMPARE(pix.size(), QSize(240, 180));
        frmSplash splash;
        QCOMPARE(splash.cursor().shape(), Qt::WaitCursor);
        splash.showNow();
        QVERIFY(splash.isVisible());
        QWidget main;
        main.show();
        splash.finish(&main);
        QTRY_VERIFY(!splash.isVisible());
    }
};

QTEST_MAIN(tst_editor)
#include "tst_editor.moc"
