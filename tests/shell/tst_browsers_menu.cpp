// The three browsers reached the way a user reaches them: the main window's
// menu on the demo database, a key typed (Enter loads it), "&Próximo" and
// "&Anterior", every viewer opened from its button, the sheet printed.
#include "platform/Grid.h"
#include "platform/PrintJob.h"
#include "services/SessionParams.h"
#include "shell/mdiMain.h"
#include "support/Fixture.h"
#include "support/MessageRecorder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

// Closes every modal dialog that opens while it lives, noting its name and
// the rows of its first grid.
class ModalCloser {
public:
    // A modal dialog runs its own event loop, and the click that opened it does not return until
    // it closes. The timer keeps firing inside that loop, so it can close the dialog while the
    // test is still waiting in the click. An instance therefore has to exist before the first
    // dialog opens.
    ModalCloser()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // With no modal window, or one whose name starts with "qt_", the tick does nothing and
            // the next one looks again 10 ms later.
            QWidget* w = QApplication::activeModalWidget();
            if (!w || w->objectName().startsWith(u"qt_"))
                return;
            const Grid* grid = w->findChild<Grid*>();
            // -1 stands for a dialog without a grid, 0 for a grid without rows; the tests treat
            // the two differently. The entry is taken before close(), while the dialog and its
            // grid are certain to exist.
            shown << std::pair{w->objectName(), grid ? grid->gridModel()->rowCount() : -1};
            w->close();
        });
        m_timer.start();
    }
    // Kept in the order of opening, which lets a test match entry i with the button it clicked
    // i-th.
    QList<std::pair<QString, int>> shown;

private:
    // Stops when the closer is destroyed; a modal dialog opened after that would block the test.
    QTimer m_timer;
};

// The first key of the demo database that the query finds, as the key fields take it.
QStringList demoKey(const QString& sql)
{
    // Only the first row is used, so the ORDER BY in the caller's query decides which record is
    // taken. No row gives an empty list, which callers must check before they index it.
    Recordset rs = session().db().query(sql);
    if (!rs.next())
        return {};
    QStringList key;
    for (int i = 0; i < rs.fieldCount(); ++i)
        key << rs.text(i).trimmed();
    return key;
}

// names and key run in parallel: column i of the query goes into field i, so the SELECT must list
// its columns in the order of the fields, and key must not be shorter than names. A failing
// QVERIFY2 here leaves only this helper; the calling test goes on, though it is already marked as
// failed.
void typeKey(QWidget* window, const QStringList& names, const QStringList& key)
{
    for (int i = 0; i < names.size(); ++i) {
        QWidget* field = window->findChild<QWidget*>(names[i]);
        QVERIFY2(field, qPrintable(names[i]));
        // The "txt" names do not tell the kind of widget, so it is asked at run time: a combo box
        // takes the value as its current text, anything else must be a line edit.
        if (auto* combo = qobject_cast<QComboBox*>(field))
            combo->setCurrentText(key[i]);
        else
            qobject_cast<QLineEdit*>(field)->setText(key[i]);
    }
    // Return is sent only after all the fields are filled, so the load sees the whole key.
    QWidget* last = window->findChild<QWidget*>(names.last());
    last->setFocus();
    QTest::keyClick(last, Qt::Key_Return);
}

} // namespace

// init() and cleanup() wrap each test function and also each data row, so the three browsers start
// from a newly opened session each. browsersFromTheMenu takes one browser per row through its
// whole life, while f2OnTheKeyFields uses the first of them for its pickers.
class TestBrowsersMenu : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        DemoDatabase::openSession();
        // Fills the session's company fields from the row of company 01. next() must succeed
        // before the columns can be read.
        Recordset rs = session().db().query(QStringLiteral("SELECT MoedaPadrao, NomeAbrev, Nome FROM EMPRESA WHERE Codigo = '01'"));
        QVERIFY(rs.next());
        session().DefaultCurrency = rs.text(QStringLiteral("MoedaPadrao")).trimmed();
        session().CompanyShortName = rs.text(QStringLiteral("NomeAbrev")).trimmed();
        session().CompanyName = rs.text(QStringLiteral("Nome")).trimmed();
        // Print jobs are recorded from here on, which is what lets the test read the printed sheet
        // through lastRecording().
        PrintJob::setRecorderMode(true);
    }
    void cleanup()
    {
        // Qt Test runs this after a failed test too, so recorder mode and the session do not leak
        // into the next row.
        PrintJob::setRecorderMode(false);
        resetSession();
    }

    void browsersFromTheMenu_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("keySql");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QStringList>("viewers");
        // Finds an instalment with rows in every table named in an EXISTS, so that one key can
        // serve all the buttons of its row. DOCANEXOR is matched without Parcela, so an entry for
        // the document is enough. The five columns follow the order of the key fields, and the
        // ORDER BY makes the choice the same in each run.
        const QString recKey = QStringLiteral(
            "SELECT P.CodigoUnidade, P.CodigoDocumento, P.Serie, P.Numero, P.Parcela FROM PARCELAR P, DOCUMENTOR D "
            "WHERE P.CodigoEmp = '01' AND D.CodigoEmp = P.CodigoEmp AND D.CodigoUnidade = P.CodigoUnidade "
            "AND D.CodigoDocumento = P.CodigoDocumento AND D.Serie = P.Serie AND D.Numero = P.Numero AND D.Manual = 'N' "
            "AND EXISTS (SELECT 1 FROM REMESSAR R WHERE R.CodigoEmp = P.CodigoEmp AND R.CodigoUnidade = P.CodigoUnidade "
            "AND R.CodigoDocumento = P.CodigoDocumento AND R.Serie = P.Serie AND R.Numero = P.Numero AND R.Parcela = P.Parcela) "
            "AND EXISTS (SELECT 1 FROM LOGTITULO L WHERE L.CodigoEmp = P.CodigoEmp AND L.CodigoUnidade = P.CodigoUnidade "
            "AND L.CodigoDocumento = P.CodigoDocumento AND L.Serie = P.Serie AND L.Numero = P.Numero AND L.Parcela = P.Parcela) "
            "AND EXISTS (SELECT 1 FROM InfoFiscalR I WHERE I.CodigoEmp = P.CodigoEmp AND I.CodigoUnidade = P.CodigoUnidade "
            "AND I.CodigoDocumento = P.CodigoDocumento AND I.Serie = P.Serie AND I.Numero = P.Numero AND I.Parcela = P.Parcela) "
            "AND EXISTS (SELECT 1 FROM DOCANEXOR A WHERE A.CodigoEmp = P.CodigoEmp AND A.CodigoUnidade = P.CodigoUnidade "
            "AND A.CodigoDocumento = P.CodigoDocumento AND A.Serie = P.Serie AND A.Numero = P.Numero) ORDER BY 1, 2, 3, 4, 5");
        // The same idea with a key of seven parts, as TipoEmpresa and CodigoEmpresa belong to it.
        // DOCIMPOSTOP is matched through its columns ending in R, apart from CodigoEmp, and
        // without the instalment.
        const QString payKey = QStringLiteral(
            "SELECT P.CodigoUnidade, P.TipoEmpresa, P.CodigoEmpresa, P.CodigoDocumento, P.Serie, P.Numero, P.Parcela "
            "FROM PARCELAP P, DOCUMENTOP D WHERE P.CodigoEmp = '01' AND D.CodigoEmp = P.CodigoEmp "
            "AND D.CodigoUnidade = P.CodigoUnidade AND D.TipoEmpresa = P.TipoEmpresa AND D.CodigoEmpresa = P.CodigoEmpresa "
            "AND D.CodigoDocumento = P.CodigoDocumento AND D.Serie = P.Serie AND D.Numero = P.Numero AND D.Manual = 'N' "
            "AND EXISTS (SELECT 1 FROM REMESSAP R WHERE R.CodigoEmp = P.CodigoEmp AND R.CodigoUnidade = P.CodigoUnidade "
            "AND R.TipoEmpresa = P.TipoEmpresa AND R.CodigoEmpresa = P.CodigoEmpresa AND R.CodigoDocumento = P.CodigoDocumento "
            "AND R.Serie = P.Serie AND R.Numero = P.Numero AND R.Parcela = P.Parcela) "
            "AND EXISTS (SELECT 1 FROM LOGTITULO L WHERE L.CodigoEmp = P.CodigoEmp AND L.CodigoUnidade = P.CodigoUnidade "
            "AND L.TipoEmpresa = P.TipoEmpresa AND L.CodigoEmpresa = P.CodigoEmpresa AND L.CodigoDocumento = P.CodigoDocumento "
            "AND L.Serie = P.Serie AND L.Numero = P.Numero AND L.Parcela = P.Parcela) "
            "AND EXISTS (SELECT 1 FROM DOCIMPOSTOP T WHERE T.CodigoEmp = P.CodigoEmp AND T.CodigoUnidadeR = P.CodigoUnidade "
            "AND T.TipoEmpresaR = P.TipoEmpresa AND T.CodigoEmpresaR = P.CodigoEmpresa AND T.CodigoDocumentoR = P.CodigoDocumento "
            "AND T.SerieR = P.Serie AND T.NumeroR = P.Numero) ORDER BY 1, 2, 3, 4, 5, 6, 7");
        // Here the key stops at the document, so no Parcela is compared and a row for any
        // instalment satisfies an EXISTS. Manual may be N or P, where the two queries above accept
        // N only.
        const QString docKey = QStringLiteral(
            "SELECT D.CodigoUnidade, D.CodigoDocumento, D.Serie, D.Numero FROM DOCUMENTOR D WHERE D.CodigoEmp = '01' "
            "AND D.Manual IN ('N', 'P') "
            "AND EXISTS (SELECT 1 FROM REMESSAR R WHERE R.CodigoEmp = D.CodigoEmp AND R.CodigoUnidade = D.CodigoUnidade "
            "AND R.CodigoDocumento = D.CodigoDocumento AND R.Serie = D.Serie AND R.Numero = D.Numero) "
            "AND EXISTS (SELECT 1 FROM LOGTITULO L WHERE L.CodigoEmp = D.CodigoEmp AND L.CodigoUnidade = D.CodigoUnidade "
            "AND L.CodigoDocumento = D.CodigoDocumento AND L.Serie = D.Serie AND L.Numero = D.Numero) "
            "AND EXISTS (SELECT 1 FROM InfoFiscalR I WHERE I.CodigoEmp = D.CodigoEmp AND I.CodigoUnidade = D.CodigoUnidade "
            "AND I.CodigoDocumento = D.CodigoDocumento AND I.Serie = D.Serie AND I.Numero = D.Numero) ORDER BY 1, 2, 3, 4");
        // In each row buttons[i] opens viewers[i], so both lists need the same length and order;
        // here cmdAnexo, the fifth, opens frmGridAnexos. The fields must follow the columns of the
        // key query in the same way.
        QTest::newRow("8.1.3.13") << "mnuConRecRed" << "frmConRecRed"
                                  << QStringList{"txtUnidade", "txtDocumento", "txtSérie", "txtNúmero", "txtParcela"} << recKey
                                  << QStringList{"cmdConsultaEDI", "cmdConsultaImp", "cmdInfoFiscal", "cmdDocOrigem", "cmdAnexo", "cmdLog"}
                                  << QStringList{"frmConsRegEDI", "frmConImpRet", "frmConsRecInfoF", "frmConsRegNf", "frmGridAnexos", "frmGridLog"};
        QTest::newRow("8.1.2.12") << "mnuConPagRed" << "frmConPagRed"
                                  << QStringList{"txtUnidade", "txtTipoEmpresa", "txtCódigoEmpresa", "txtDocumento", "txtSérie",
                                                 "txtNúmero", "txtParcela"}
                                  << payKey
                                  << QStringList{"cmdConsultaEDI", "cmdConsultaImp", "cmdInfoFiscal", "cmdDocOrigem", "cmdLog", "cmdImpostos"}
                                  << QStringList{"frmConsRegEDI", "frmConImpRet", "frmConsPagInfoFP", "frmConsRegNrm", "frmGridLog", "frmConsTitulos"};
        // The trailing "*" in "frmConsReg*" accepts any form whose name starts that way, such as
        // frmConsRegNf or frmConsRegNrm.
        QTest::newRow("8.1.3.24") << "mnuConRecDrp" << "frmConRecDrp"
                                  << QStringList{"txtUnidade", "txtDocumento", "txtSérie", "txtNúmero"} << docKey
                                  << QStringList{"cmdConsultaEDI", "cmdInfoFiscal", "cmdDocOrigem", "cmdLog"}
                                  << QStringList{"frmConsRegEDI", "frmConsRecInfoF", "frmConsReg*", "frmGridLog"};
    }

    void browsersFromTheMenu()
    {
        QFETCH(QString, item);
        QFETCH(QString, form);
        QFETCH(QStringList, fields);
        QFETCH(QString, keySql);
        QFETCH(QStringList, buttons);
        QFETCH(QStringList, viewers);
        // Built before the main window, so that boxes shown while it starts are caught as well.
        // They are cleared below, and from there any box up to the printing fails the test.
        MessageRecorder messages;
        mdiMain main;
        main.show();
        main.activate();
        messages.clear();

        QAction* action = main.menuAction(item);
        QVERIFY(action && action->isEnabled());
        action->trigger();
        QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
        QVERIFY(sub);
        QWidget* w = sub->widget();
        QCOMPARE(w->objectName(), form);
        QVERIFY(w->windowTitle().contains(QStringLiteral("Compromisso Detalhado")));
        // Nothing loaded: the record's buttons wait.
        QVERIFY(!w->findChild<QPushButton*>(QStringLiteral("cmdImprimir"))->isEnabled());

        // "&Próximo" on the empty window shows the first record, "&Anterior" the one before the next.
        w->findChild<QPushButton*>(QStringLiteral("cmdPróximo"))->click();
        // The last key field is read through a cast to QLineEdit, so the last name in each row has
        // to be a line edit. Text in it shows that a record was loaded.
        const QString first = qobject_cast<QLineEdit*>(w->findChild<QWidget*>(fields.last()))->text();
        QVERIFY(!first.isEmpty());
        QVERIFY(!w->findChild<QLabel*>(QStringLiteral("lblNomeEmpresa"))->text().isEmpty());
        // From the first record to the second and back, so the field must hold the first value
        // again.
        w->findChild<QPushButton*>(QStringLiteral("cmdPróximo"))->click();
        w->findChild<QPushButton*>(QStringLiteral("cmdAnterior"))->click();
        QCOMPARE(qobject_cast<QLineEdit*>(w->findChild<QWidget*>(fields.last()))->text(), first);
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u'|')));

        // A record chosen for its related rows, not the one reached by browsing; typing its key
        // replaces what the window shows.
        const QStringList key = demoKey(keySql);
        QVERIFY2(!key.isEmpty(), "the demo database has a record with every viewer's rows");
        typeKey(w, fields, key);
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u'|')));
        QVERIFY(w->findChild<QPushButton*>(QStringLiteral("cmdImprimir"))->isEnabled());
        QVERIFY(!w->findChild<QLabel*>(QStringLiteral("lblTotalParcelas"))->text().isEmpty());

        // Created only now, so its list holds nothing but the viewers opened by the loop below.
        // Each click() returns once the closer has shut that viewer, which keeps the viewers from
        // overlapping.
        ModalCloser closer;
        for (const QString& name : buttons) {
            QPushButton* button = w->findChild<QPushButton*>(name);
            // click() on a disabled button does nothing, so this check names the button instead of
            // leaving only a wrong count later.
            QVERIFY2(button && button->isEnabled(), qPrintable(name));
            button->click();
        }
        // Compared before the loop, which indexes closer.shown by the positions of viewers. A
        // button that opened nothing, or two dialogs, is caught here.
        QCOMPARE(closer.shown.size(), viewers.size());
        for (int i = 0; i < viewers.size(); ++i) {
            const auto& [name, rows] = closer.shown[i];
            // For "frmConsReg*" chopped(1) drops the star and the name must start with
            // "frmConsReg"; other entries must match exactly.
            QVERIFY2(viewers[i].endsWith(u'*') ? name.startsWith(viewers[i].chopped(1)) : name == viewers[i], qPrintable(name));
            // Lets -1 pass, as a viewer may have no grid; an empty grid fails.
            QVERIFY2(rows != 0, qPrintable(name + QStringLiteral(" listed no row")));
        }
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u'|')));
        w->findChild<QPushButton*>(QStringLiteral("cmdImprimir"))->click();   // the orientation question is answered Yes
        QVERIFY(!PrintJob::lastRecording().isEmpty());
        QVERIFY(PrintJob::lastRecording().first().value(1).contains(form == u"frmConRecDrp" ? QStringLiteral("DOCUMENTO DETALHADO")
                                                                                           : QStringLiteral("COMPROMISSO DETALHADO")));
        messages.clear();

        // "&Limpar" drops the record: its buttons wait again.
        w->findChild<QPushButton*>(QStringLiteral("cmdLimpar"))->click();
        QVERIFY(!w->findChild<QPushButton*>(QStringLiteral("cmdImprimir"))->isEnabled());
        QVERIFY(w->findChild<QLabel*>(QStringLiteral("lblNomeEmpresa"))->text().isEmpty());

        // "&Fim" closes the browser's window, not the program.
        w->findChild<QPushButton*>(QStringLiteral("cmdFim"))->click();
        // Polls while events are processed, because the subwindow may leave the list only after
        // click() has returned.
        QTRY_VERIFY(main.mdiArea()->subWindowList().isEmpty());
        QVERIFY(main.isVisible());
    }

    // F2 on the key fields opens their pickers: the company's units, the numbers
    // of the typed unit, type and series.
    void f2OnTheKeyFields()
    {
        MessageRecorder messages;
        mdiMain main;
        main.show();
        main.activate();
        messages.clear();   // the demo user's notifications
        main.menuAction(QStringLiteral("mnuConRecRed"))->trigger();
        QWidget* w = main.mdiArea()->activeSubWindow()->widget();
        // Only three parts are fetched, since the number is what the second picker is to offer.
        const QStringList key = demoKey(QStringLiteral("SELECT CodigoUnidade, CodigoDocumento, Serie FROM DOCUMENTOR "
                                                       "WHERE CodigoEmp = '01' ORDER BY 1, 2, 3"));
        QVERIFY(!key.isEmpty());
        auto* unit = w->findChild<QLineEdit*>(QStringLiteral("txtUnidade"));
        // The texts are set without Return, so the pickers are tried on a typed key and not on a
        // loaded record.
        unit->setText(key[0]);
        w->findChild<QLineEdit*>(QStringLiteral("txtDocumento"))->setText(key[1]);
        w->findChild<QLineEdit*>(QStringLiteral("txtSérie"))->setText(key[2]);
        ModalCloser closer;
        // The narrow literals hold the "ú" as UTF-8 bytes, hence fromUtf8; the object name would
        // not be found otherwise.
        for (const char* name : {"txtUnidade", "txtNúmero"}) {
            QWidget* field = w->findChild<QWidget*>(QString::fromUtf8(name));
            field->setFocus();
            QTest::keyClick(field, Qt::Key_F2);
        }
        QCOMPARE(closer.shown.size(), 2);
        // Stricter than the check of the viewers: a picker without a grid reports -1 and fails
        // too.
        for (const auto& [name, rows] : closer.shown)
            QVERIFY2(rows > 0, qPrintable(name));
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u'|')));
    }
};

// Creates a QApplication, which the windows, clicks and keys of these tests need.
QTEST_MAIN(TestBrowsersMenu)
#include "tst_browsers_menu.moc"
