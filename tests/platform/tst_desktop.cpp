// Message boxes, clipboard, file choice, external programs and the program's locale.
#include "platform/AppLocale.h"
#include "platform/Clipboard.h"
#include "platform/ExternalProgram.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "support/LaunchRecorder.h"
#include "support/MessageRecorder.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace fin;

class TestDesktop : public QObject {
    Q_OBJECT
private slots:
    void recorderAnswersAndRestores()
    {
        // Recorders nest: the inner one takes the requests while it lives, and leaving the block
        // hands them back to the outer one, which therefore sees "Depois" alone.
        test::MessageRecorder outer;
        {
            test::MessageRecorder inner;
            // Answers queue up and each serves one question, so the second question gets the
            // default.
            inner.answer(MsgAnswer::No);
            QCOMPARE(askYesNo("Confirma?"), MsgAnswer::No);
            QCOMPARE(askYesNo("De novo?"), MsgAnswer::Yes);   // queue empty: Yes
            QCOMPARE(showMessage("Aviso", MsgIcon::Warning, "Título"), MsgAnswer::Ok);
            QCOMPARE(inner.texts(), (QStringList{"Confirma?", "De novo?", "Aviso"}));
            QVERIFY(inner.requests()[0].yesNo);
            QCOMPARE(inner.requests()[0].title, programTitle());
            QCOMPARE(inner.requests()[2].title, "Título");
            QCOMPARE(inner.requests()[2].icon, MsgIcon::Warning);
        }
        showMessage("Depois");
        QCOMPARE(outer.texts(), QStringList{"Depois"});
        outer.answer(MsgAnswer::Cancel);
        QCOMPARE(askYesNo("Fechou a caixa"), MsgAnswer::No);   // anything but Yes is No
    }

    void programTitle_() { QCOMPARE(programTitle(), "Consultas Financeiras"); }

    void launches()
    {
        test::LaunchRecorder rec;
        QTemporaryDir dir;
        const QString doc = dir.filePath("anexo.pdf");
        QFile f(doc);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();

        // Each refused request must stop before the launcher, which is why the record is still
        // empty after all four.
        QVERIFY(!ExternalProgram::openDocument(dir.filePath("falta.pdf")));
        QVERIFY(!ExternalProgram::openDocument({}));
        QVERIFY(!ExternalProgram::openDocument(dir.path()));   // a folder is no document
        QVERIFY(!ExternalProgram::start("  "));
        QVERIFY(rec.launches().isEmpty());

        QVERIFY(ExternalProgram::openDocument(doc));
        // The second argument holds a space and a semicolon and must arrive as one argument,
        // unchanged, with no shell splitting it.
        QVERIFY(ExternalProgram::start("galculator", {"--x", "a b; rm -rf /"}, dir.path()));
        QCOMPARE(rec.launches().size(), 2);
        QCOMPARE(rec.launches()[0].kind, LaunchRequest::Document);
        QCOMPARE(rec.launches()[0].program, QFileInfo(doc).absoluteFilePath());
        QCOMPARE(rec.launches()[1].kind, LaunchRequest::Program);
        QCOMPARE(rec.launches()[1].arguments, (QStringList{"--x", "a b; rm -rf /"}));
        QCOMPARE(rec.launches()[1].workingDirectory, dir.path());

        // The file still exists, so the false here comes from the launch itself and must be passed
        // on to the caller.
        rec.setResult(false);
        QVERIFY(!ExternalProgram::openDocument(doc));
    }

    void fileDialogHook()
    {
        QList<FileDialogRequest> asked;
        // Answers a folder request with a path and any other kind with an empty string, which
        // saveFile passes back unchanged.
        FileDialogs::setHook([&](const FileDialogRequest& r) {
            asked.append(r);
            return r.kind == FileDialogRequest::Folder ? QString("/tmp") : QString();
        });
        QCOMPARE(FileDialogs::chooseFolder(nullptr, "Pasta", "/home"), "/tmp");
        QCOMPARE(FileDialogs::saveFile(nullptr, "Salvar", "/tmp/a.txt", "Texto (*.txt)"), QString());
        // The hook holds a reference to the local list, so it has to be removed before this
        // function returns.
        FileDialogs::setHook({});
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[1].kind, FileDialogRequest::SaveFile);
        QCOMPARE(asked[1].filter, "Texto (*.txt)");
        QCOMPARE(asked[0].startPath, "/home");
    }

    void clipboard()
    {
        // The tab and the trailing carriage return have to survive the round trip.
        Clipboard::setText("a\tb\r");
        QCOMPARE(Clipboard::text(), "a\tb\r");
    }

    void locale()
    {
        // A default-constructed QLocale copies the default locale at that moment, so the
        // installation has to come first.
        installProgramLocale();
        const QLocale l;
        QCOMPARE(l.decimalPoint(), ",");
        QCOMPARE(l.groupSeparator(), ".");
        QCOMPARE(l.dateFormat(QLocale::ShortFormat), QString(kShortDateFormat));
        // 5 March tells day and month apart: a month-first format would give 03/05/2024.
        QCOMPARE(l.toString(QDate(2024, 3, 5), QLocale::ShortFormat), "05/03/2024");
        QCOMPARE(l.toString(1234567.5, 'f', 2), "1.234.567,50");
    }
};

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
