// The settings editor and the splash window.
#include "services/Cp1252.h"
#include "services/ModSistema.h"
#include "startup/frmConfiguracao.h"
#include "startup/frmSplash.h"
#include "startup/modGeral.h"

#include "support/MessageRecorder.h"

#include <QFile>
#include <QFileSystemModel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTreeView>
#include <QImage>
#include <QListView>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

using namespace fin;
using fin::test::MessageRecorder;

namespace {

// Limits the size of the files this process writes (writes beyond it fail with
// EFBIG, as on a full disk) while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    rlimit m_old{};
    void (*m_signal)(int) = nullptr;
};

} // namespace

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

    // A nearly full disk, as a file size limit on this process: a large file is
    // written only in part, a small one is refused after its first bytes. Either
    // way the old file stays whole and the error box gives the system's reason.
    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("routinesLength");
        QTest::addColumn<int>("limit");
        QTest::newRow("short write") << 20000 << 4096;
        QTest::newRow("small file refused") << 10 << 40;
    }
    void fullDiskKeepsTheOldFile()
    {
        QFETCH(int, routinesLength);
        QFETCH(int, limit);
        const QByteArray old = "Servidor de Dados SQL=ORACLE\r\nString de Conex\xE3o=DSN=VELHA\r\n";
        const QString path = write(QStringLiteral("FULL.INI"), old);
        SettingsEditor e;
        QVERIFY(e.load(path));
        MessageRecorder rec;
        bool saved = true;
        {
            const FileSizeLimit full(limit);
            saved = e.save(QStringLiteral("ORACLE"), QStringLiteral("DSN=NOVA"), QStringLiteral("."),
                           QString(routinesLength, QLatin1Char('R')));
        }
        QVERIFY(!saved);
        QCOMPARE(contentOf(path), old);
        QCOMPARE(rec.count(), 1);
        QVERIFY(rec.lastText().contains(QStringLiteral("Error #")));
        QVERIFY(rec.lastText().contains(QString::fromLocal8Bit(std::strerror(EFBIG))));   // the system's reason
        QCOMPARE(e.values().connectionString, QStringLiteral("DSN=VELHA"));
        // No temporary file is left beside it.
        QCOMPARE(QDir(m_tmp.path()).entryList({QStringLiteral("FULL.INI*")}, QDir::Files), QStringList{QStringLiteral("FULL.INI")});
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

    // The folder tree opens at the connections folder: expanded down to it, on it
    // and showing it, also once the folders above it have filled and sorted in
    // the background. It stops following once the user scrolls the tree.
    void treeOpensAtTheConnectionsFolder()
    {
        QTemporaryDir deep;
        const QString parent = deep.filePath(QStringLiteral("a/b"));
        const QString folder = parent + QStringLiteral("/conexoes");
        QVERIFY(QDir().mkpath(folder));
        // Siblings sorted before it, enough to push it out of a freshly sorted view.
        for (int i = 0; i < 60; ++i)
            QVERIFY(QDir().mkpath(parent + QStringLiteral("/aa%1").arg(i, 2, 10, QLatin1Char('0'))));
        setConnectionsFolder(folder);
        frmConfiguracao w;
        auto* model = static_cast<QFileSystemModel*>(w.DirLocal->model());
        QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY(loaded.contains(QVariantList{parent}));
        // The loaded folders are sorted a moment later: wait for it rather than
        // for a fixed time, which a loaded machine can overrun.
        QTRY_COMPARE(model->filePath(w.DirLocal->currentIndex()), folder);
        const QModelIndex at = model->index(folder);
        for (QModelIndex up = at.parent(); up.isValid(); up = up.parent())
            QVERIFY2(w.DirLocal->isExpanded(up), qPrintable(model->filePath(up)));
        QTRY_VERIFY(w.DirLocal->viewport()->rect().contains(w.DirLocal->visualRect(model->index(folder))));
        QCOMPARE(w.FileLocal->rootIndex().data(QFileSystemModel::FilePathRole).toString(), folder);

        w.DirLocal->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
        emit model->layoutChanged();
        QCoreApplication::processEvents();
        QCOMPARE(w.DirLocal->verticalScrollBar()->value(), 0);
        setConnectionsFolder(QString());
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
