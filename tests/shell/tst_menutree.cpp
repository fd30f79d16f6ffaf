// The menu table: function codes, numbering, captions of the menu bar and the
// window registry.
#include "shell/MenuTree.h"

#include <QSet>
#include <QWidget>
#include <QtTest>

using namespace fin;

// Walks the table that menuTree() returns and checks the helpers that turn a menu number into a
// code, a help context or a looked-up parent. Two tests read the whole table row by row, so a new,
// moved or renumbered item shows up here. The registry test is the one that changes shared state,
// and it puts that state back itself.
class tst_menutree : public QObject {
    Q_OBJECT
private slots:
    void functionCode_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("helpContext");
        QTest::newRow("top menu") << "8.1" << "81      " << 81;
        QTest::newRow("8.1.1.10") << "8.1.1.10" << "81110   " << 81110;
        QTest::newRow("8.1.2.1") << "8.1.2.1" << "8121    " << 8121;
        QTest::newRow("8.1.2.10") << "8.1.2.10" << "81210   " << 81210;
        QTest::newRow("unnumbered") << "" << "" << 0;
    }
    void functionCode()
    {
        QFETCH(QString, number);
        QFETCH(QString, code);
        QFETCH(int, helpContext);
        QCOMPARE(FunctionCode(number), code);
        QCOMPARE(HelpContext(number), helpContext);
    }

    // Every numbered item has a unique code, its caption starts with its number,
    // its parent is the submenu of the number one level up, and submenus carry "&".
    void numberedItemsAreConsistent()
    {
        QSet<QString> codes, names;
        int numbered = 0;
        for (const MenuItem& item : menuTree()) {
            const QString name = QLatin1String(item.name);
            QVERIFY2(!names.contains(name), item.name);
            names.insert(name);
            QVERIFY(name.startsWith(QLatin1String("mnu")));
            QVERIFY(item.parent[0] == '\0' || findMenuItem(QLatin1String(item.parent)));
            // Compares two truths, so it holds both ways: a Window item names a "frm" window, and
            // no other item does.
            QCOMPARE(item.command == MenuCommand::Window, QLatin1String(item.window).startsWith(QLatin1String("frm")));
            const QString number = QLatin1String(item.number);
            if (number.isEmpty())
                continue;
            ++numbered;
            QVERIFY2(!codes.contains(FunctionCode(number)), item.number);
            codes.insert(FunctionCode(number));
            QVERIFY2(QString::fromUtf8(item.caption).startsWith(number + QStringLiteral("- ")), item.caption);
            const QString parentNumber = number.section(u'.', 0, -2);
            if (number.count(u'.') > 1)
                QCOMPARE(QLatin1String(findMenuItem(QLatin1String(item.parent))->number), parentNumber);
            else
                QCOMPARE(QLatin1String(item.parent), QLatin1String(""));
            if (item.command == MenuCommand::Submenu)
                QVERIFY(QString::fromUtf8(item.caption).contains(u'&'));
        }
        // Fixed total: adding or removing a numbered item means changing it.
        QCOMPARE(numbered, 99);
        QVERIFY(codes.contains(QStringLiteral("81328   ")));
        QVERIFY(codes.contains(QStringLiteral("8228    ")));
    }

    void menuBarOrder()
    {
        QStringList top;
        for (const MenuItem& item : menuTree())
            if (item.parent[0] == '\0')
                top << QString::fromUtf8(item.caption);
        QCOMPARE(top, (QStringList{"8.1- &Consulta", "8.2- &Relatório", "C&otação", "C&alculadora", "&EMail",
                                   "&Janela", "&?", "&Voltar", "&Sair"}));
    }

    void registry()
    {
        const QString name = QStringLiteral("frmConRecPos");
        QVERIFY(!isWindowRegistered(name));
        QCOMPARE(createWindow(name), nullptr);
        registerWindow(name, [] { return new QWidget; });
        QVERIFY(isWindowRegistered(name));
        std::unique_ptr<QWidget> w(createWindow(name));
        QVERIFY(w);
        // An empty function takes the name out again, which leaves the registry as the first check
        // found it.
        registerWindow(name, {});
        QVERIFY(!isWindowRegistered(name));
    }
};

QTEST_MAIN(tst_menutree)
#include "tst_menutree.moc"
