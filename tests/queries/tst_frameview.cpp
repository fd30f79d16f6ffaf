// The frame's view, offscreen: the panel built from the declarations, hints,
// "&Consultar" through the widgets, "&Limpar", F2 and the buttons' states.
#include "queries/FrameTestScreen.h"
#include "queries/FrameView.h"

#include "platform/MaskedEdit.h"
#include "services/ProgramSettings.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace fin;
using namespace fin::test;

class TestFrameView : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TempDatabase> m_db;

    template <class T>
    static T* child(QWidget& w, const QString& name)
    {
        T* c = w.findChild<T*>(name);
        if (!c)
            qFatal("no widget %s", qPrintable(name));
        return c;
    }

private slots:
    void initTestCase() { ProgramSettings::setFilePath(m_dir.filePath(QStringLiteral("settings.ini"))); }

    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        addCurrencies(*m_db);
        session().UserId = QStringLiteral("ADMIN");
    }

    void cleanup()
    {
        setPickerOpener(LookupKind::CodeName, {});
        m_db.reset();
    }

    void panelFromDeclarationsAndQueryThroughWidgets()
    {
        addInstalment(*m_db, QStringLiteral("U1"), QStringLiteral("DUP"), QStringLiteral("1"),
                      QDateTime(QDate::currentDate().addDays(-2), QTime(8, 0)), 12.5);
        addInstalment(*m_db, QStringLiteral("U2"), QStringLiteral("DUP"), QStringLiteral("2"),
                      QDateTime(QDate::currentDate().addDays(2), QTime(8, 0)), 7.5);
        QueryScreenView view(std::make_unique<FrameTestScreen>());
        view.show();
        QVERIFY(view.windowTitle().startsWith(QStringLiteral("Teste do Quadro - ADMIN (TESTE) - ")));
        QCOMPARE(handover().CurrentFormName, QStringLiteral("frmTstFrame"));
        QCOMPARE(child<QLineEdit>(view, QStringLiteral("txtUnidadeFinal"))->text(), QStringLiteral("ZZZZZZZZ"));
        QCOMPARE(child<QLineEdit>(view, QStringLiteral("txtUnidadeFinal"))->maxLength(), 8);
        QCOMPARE(child<QLineEdit>(view, QStringLiteral("txtMoeda"))->text(), QStringLiteral("R$"));
        QVERIFY(child<QCheckBox>(view, QStringLiteral("chkTipoRec(0)"))->isChecked());
        QVERIFY(child<QRadioButton>(view, QStringLiteral("optData(0)"))->isChecked());
        QCOMPARE(child<QLabel>(view, QStringLiteral("lblDataInicial"))->text(), QStringLiteral("Vencimento"));
        QVERIFY(qobject_cast<MaskedEdit*>(view.field(QStringLiteral("txtInicial"))));

        // Hints follow the focus; the date hint follows the chosen basis.
        QApplication::setActiveWindow(&view);
        child<QRadioButton>(view, QStringLiteral("optData(1)"))->setChecked(true);
        QCOMPARE(child<QLabel>(view, QStringLiteral("lblDataInicial"))->text(), QStringLiteral("Emissão"));
        view.field(QStringLiteral("txtInicial"))->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(view.hintLine()->text(), QStringLiteral("Informe a data Emissão inicial. F2 - Consulta Calendário."));
        child<QPushButton>(view, QStringLiteral("cmdConsultar"))->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(view.hintLine()->text(), QStringLiteral("Inicia a consulta com os parâmetros solicitados"));
        child<QRadioButton>(view, QStringLiteral("optData(0)"))->setChecked(true);

        MessageRecorder messages;
        child<QLineEdit>(view, QStringLiteral("txtUnidadeInicial"))->setText(QStringLiteral("u3"));
        child<QLineEdit>(view, QStringLiteral("txtUnidadeFinal"))->setText(QStringLiteral("u2"));
        QTest::mouseClick(child<QPushButton>(view, QStringLiteral("cmdConsultar")), Qt::LeftButton);
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Unidade inicial deve ser menor ou igual a final.")});
        QVERIFY(child<QPushButton>(view, QStringLiteral("cmdConsultar"))->isEnabled());
        QVERIFY(child<QPushButton>(view, QStringLiteral("cmdLimpar"))->isEnabled());
        messages.clear();

        child<QLineEdit>(view, QStringLiteral("txtUnidadeInicial"))->setText(QStringLiteral("u2"));
        child<QLineEdit>(view, QStringLiteral("txtUnidadeFinal"))->setText(QStringLiteral("ZZZZZZZZ"));
        QTest::mouseClick(child<QPushButton>(view, QStringLiteral("cmdConsultar")), Qt::LeftButton);
        QCOMPARE(messages.count(), 0);
        QCOMPARE(view.grid()->gridModel()->dataRowCount(), 1);
        QCOMPARE(view.grid()->cellText(0, 3), QStringLiteral("7,50"));
        QCOMPARE(child<QLabel>(view, QStringLiteral("txtTotalB"))->text(), QStringLiteral("7,50"));
        QVERIFY(child<QPushButton>(view, QStringLiteral("cmdGeraArq"))->isEnabled());

        QTest::mouseClick(child<QPushButton>(view, QStringLiteral("cmdLimpar")), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(view, QStringLiteral("txtUnidadeInicial"))->text(), QString());
        QCOMPARE(view.grid()->gridModel()->rowCount(), 0);
        QCOMPARE(child<QLabel>(view, QStringLiteral("txtTotalB"))->text(), QStringLiteral("0,00"));

        QTest::mouseClick(child<QPushButton>(view, QStringLiteral("cmdGeraArq")), Qt::LeftButton);
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Dados insuficientes para gerar arquivo")});
    }

    void f2OnAFieldUsesTheScreensLookup()
    {
        QueryScreenView view(std::make_unique<FrameTestScreen>());
        view.show();
        QApplication::setActiveWindow(&view);
        QString shown;
        setPickerOpener(LookupKind::CodeName, [&](const LookupRequest& r) {
            shown = handover().DialogCaption;
            LookupWriteBack(r.field, QStringLiteral("US$"));
        });
        QLineEdit* currency = child<QLineEdit>(view, QStringLiteral("txtMoeda"));
        currency->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(currency, Qt::Key_F2);
        QCOMPARE(shown, QStringLiteral("Selecione uma Moeda"));
        QCOMPARE(currency->text(), QStringLiteral("US$"));
        // A field without a lookup: nothing happens.
        shown.clear();
        QLineEdit* unit = child<QLineEdit>(view, QStringLiteral("txtUnidadeInicial"));
        unit->setFocus();
        QTest::keyClick(unit, Qt::Key_F2);
        QVERIFY(shown.isEmpty());
        QCOMPARE(unit->text(), QString());
    }
};

QTEST_MAIN(TestFrameView)
#include "tst_frameview.moc"
