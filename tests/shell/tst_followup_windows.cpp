// The follow-up windows reached the way a user reaches them, on the demo
// database: "8.1.1.5- Histórico da Empresa" from the main window's menu
// (query, print, export), the entry window through its opener writing the
// log (on a copy of the demo database), and the registration sheet from the
// partner picker's "&Dados Cadastrais" and through its opener.
#include "pickers/DialogConventions.h"
#include "pickers/frmBuscaCFT.h"
#include "platform/Grid.h"
#include "platform/MaskedEdit.h"
#include "platform/PrintJob.h"
#include "queries/QueryScreen.h"
#include "queries/FrameView.h"
#include "queries/followup/frmConsEmpDetalhe.h"
#include "queries/followup/frmMovRecAco.h"
#include "services/SessionParams.h"
#include "services/WindowOpeners.h"
#include "shell/mdiMain.h"
#include "support/Fixture.h"
#include "support/MessageRecorder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

// Copies the currency and short name of company 01 into the session. A failed QVERIFY leaves this
// helper alone, not the test that called it: the test is marked as failed but runs on with the
// fields unset.
void companyFromRow()
{
    Recordset rs = session().db().query(QStringLiteral("SELECT MoedaPadrao, NomeAbrev FROM EMPRESA WHERE Codigo = '01'"));
    QVERIFY(rs.next());
    session().DefaultCurrency = rs.text(QStringLiteral("MoedaPadrao")).trimmed();
    session().CompanyShortName = rs.text(QStringLiteral("NomeAbrev")).trimmed();
}

// The first customer of the demo log.
std::pair<QString, QString> loggedCustomer()
{
    // The ORDER BY makes the choice repeatable: the lowest type comes first, then the lowest code
    // within it.
    Recordset rs = session().db().query(QStringLiteral(
        "SELECT TIPOEMPRESA, CODIGOEMPRESA FROM HISTCOBRANCA ORDER BY TIPOEMPRESA, CODIGOEMPRESA"));
    // An empty log gives two empty strings, so a caller can tell from an empty type that there is
    // no partner to open a window with.
    return rs.next() ? std::pair{rs.text(0).trimmed(), rs.text(1).trimmed()} : std::pair{QString(), QString()};
}

} // namespace

// The tests share no fields. Each opens its own session and fills in the company, and drives the
// windows through their object names, so renaming a widget breaks these tests even if the program
// still works.
class TestFollowupWindows : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function, also after one that stopped at a failed check,
    // so no session reaches the next test.
    void cleanup() { resetSession(); }

    void historyFromTheMenu()
    {
        DemoDatabase::openSession();
        companyFromRow();
        MessageRecorder messages;
        mdiMain main;
        main.show();
        main.activate();
        // Drops the boxes raised while the main window started, so that the check for no messages
        // further down speaks for the query alone.
        messages.clear();
        QAction* action = main.menuAction(QStringLiteral("mnuConEmpHis"));
        QVERIFY(action && action->isEnabled());
        action->trigger();
        QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
        QVERIFY(sub);
        auto* w = qobject_cast<QueryScreenView*>(sub->widget());
        QVERIFY(w);
        QCOMPARE(w->objectName(), QStringLiteral("frmConEmpHis"));
        QVERIFY(w->windowTitle().startsWith(QStringLiteral("Histórico de Empresas - ")));
        // Asks for the concluded entries as well. The two values expected in column 8 and the
        // heading of the printed report both depend on this tick.
        w->findChild<QCheckBox*>(QStringLiteral("chkConcluido"))->setChecked(true);
        w->findChild<QPushButton*>(QStringLiteral("cmdConsultar"))->click();
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u'|')));
        GridModel* model = w->grid()->gridModel();
        QVERIFY(model->dataRowCount() > 0);
        // A set folds repeated values, so the number of rows does not matter. Rows with N, N, S
        // give {"S", "N"} and pass; rows with N alone, or with a third value, fail.
        QSet<QString> concluded;
        for (int r = 0; r < model->dataRowCount(); ++r)
            concluded << model->cellText(r, 8);
        QCOMPARE(concluded, (QSet<QString>{"S", "N"}));

        PrintJob::setRecorderMode(true);
        QVERIFY(w->queryLogic().print());
        // Switched off before the pages are checked, because a failed check returns at once. The
        // recorded pages can still be read afterwards through lastRecording().
        PrintJob::setRecorderMode(false);
        const PrintJob::RecordedPages pages = PrintJob::lastRecording();
        QVERIFY(!pages.isEmpty());
        QVERIFY(pages.first().join(u'\n').contains(
            QStringLiteral("ACOMPANHAMENTO DE EMPRESA - LANÇAMENTOS EM ABERTO E CONCLUÍDOS")));

        bool exported = false;
        // Stands in for the real export and notes whether the request carries this very grid model
        // and the window's name. It holds `exported` and `model` by reference.
        setGridExporter([&](const GridExportRequest& r) { exported = r.model == model && r.formName == u"frmConEmpHis"; });
        QVERIFY(w->queryLogic().exportGrid());
        QVERIFY(exported);
        // Takes the lambda out again before the local variables it refers to go out of scope; a
        // later export would otherwise reach dead references.
        setGridExporter({});
    }

    // Opened by name with a partner, the entry window shows its log and writes a contact.
    void entryWindowThroughItsOpener()
    {
        // Declared before the windows, so the folder with the copied database is removed after
        // they are destroyed at the end of the function.
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("demo.db"));
        QVERIFY(QFile::copy(DemoDatabase::path(), copy));
        openSessionOn(copy, QStringLiteral("ADMIN"), QStringLiteral("01"));
        companyFromRow();
        const auto [type, code] = loggedCustomer();
        QVERIFY(!type.isEmpty());
        MessageRecorder messages;
        mdiMain main;
        main.show();
        main.activate();
        messages.clear();
        // The opener takes the start values by name. The checks that follow show that the widget
        // it returns is the active child of the main window and that xChamada arrived in its
        // field.
        QWidget* opened = OpenWindow(QStringLiteral("frmMovRecAco"),
                                     {{"TipoEmpresa", type}, {"CodigoEmpresa", code}, {"xChamada", "Consulta Situação"}});
        auto* w = qobject_cast<frmMovRecAco*>(opened);
        QVERIFY(w);
        QCOMPARE(main.mdiArea()->activeSubWindow()->widget(), opened);
        QVERIFY(w->windowTitle().startsWith(QStringLiteral("Histórico de Cobrança da Empresa - ")));
        QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("xChamada"))->text(), QStringLiteral("Consulta Situação"));
        QVERIFY(!w->findChild<QLabel*>(QStringLiteral("lblNomeEmpresa"))->text().isEmpty());
        // The yardstick for the whole test: the count must be one higher after the entry is
        // written and back at this value after it is deleted.
        const int before = w->grid()->gridModel()->rowCount();
        QVERIFY(before > 0);
        // No row is chosen yet, so there is nothing to change or delete. The click on a row
        // further down is what enables the change button.
        QVERIFY(!w->button(QStringLiteral("cmdAlterar"))->isEnabled());
        QVERIFY(!w->button(QStringLiteral("cmdExcluir"))->isEnabled());

        w->findChild<MaskedEdit*>(QStringLiteral("txtDataIni"))->setText(DemoDatabase::today().toString("dd/MM/yyyy"));
        // This time also serves as the key by which the new row is found again. The search takes
        // the first match, so no other entry of the log may start at 23:58.
        w->findChild<MaskedEdit*>(QStringLiteral("txtInicio"))->setText(QStringLiteral("23:58"));
        w->findChild<QLineEdit*>(QStringLiteral("txtStatus"))->setText(QStringLiteral("01"));
        w->findChild<QLineEdit*>(QStringLiteral("txtResponsavel"))->setText(QStringLiteral("ADMIN"));
        w->findChild<QLineEdit*>(QStringLiteral("txtContato"))->setText(QStringLiteral("Contato da tela"));
        w->findChild<QPlainTextEdit*>(QStringLiteral("txtHistorico"))->setPlainText(QStringLiteral("Linha um\nLinha dois"));
        w->button(QStringLiteral("cmdIncluir"))->click();
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u'|')));
        QCOMPARE(w->grid()->gridModel()->rowCount(), before + 1);
        // The fields are emptied after writing. This also gives weight to the later check of the
        // same field: its text can then come from the clicked row alone.
        QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("txtContato"))->text(), QString());

        // A click chooses the row: its contact in the fields, change and delete enabled.
        const int row = [&] {
            for (int r = 0; r < w->grid()->gridModel()->rowCount(); ++r)
                if (w->grid()->gridModel()->cellText(r, MovRecAco::ColHora) == u"23:58")
                    return r;
            // Reports a missing row as -1, because QVERIFY returns without a value and cannot
            // stand in a lambda that returns int. The check after it stops the test before the
            // number is used as an index.
            return -1;
        }();
        QVERIFY(row >= 0);
        const QModelIndex index = w->grid()->model()->index(row, MovRecAco::ColContato);
        // The click goes to the viewport, since that is where an item view receives the mouse and
        // what the coordinates of visualRect() refer to.
        QTest::mouseClick(w->grid()->viewport(), Qt::LeftButton, {}, w->grid()->visualRect(index).center());
        QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("txtContato"))->text(), QStringLiteral("Contato da tela"));
        QVERIFY(w->button(QStringLiteral("cmdAlterar"))->isEnabled());
        // Choosing a row locks its start time, while the change button opens.
        QVERIFY(!w->findChild<MaskedEdit*>(QStringLiteral("txtInicio"))->isEnabled());
        // The answer has to be set before the click: click() runs the whole deletion before it
        // returns, which leaves no later moment to answer the question.
        messages.answer(MsgAnswer::Yes);
        w->button(QStringLiteral("cmdExcluir"))->click();
        QCOMPARE(w->grid()->gridModel()->rowCount(), before);

        // "&Fim" closes the window's frame, and the program goes on.
        w->button(QStringLiteral("cmdFim"))->click();
        // Closing may finish in later events, so the check runs the event loop and tries again
        // until the list is empty or the time limit is reached.
        QTRY_VERIFY(main.mdiArea()->subWindowList().isEmpty());
        QVERIFY(main.isVisible());
    }

    // "&Dados Cadastrais" of the partner picker shows the sheet of the chosen partner.
    void sheetFromThePartnerPicker()
    {
        DemoDatabase::openSession();
        companyFromRow();
        MessageRecorder messages;
        QWidget caller;
        frmBuscaCFT picker(&caller);
        QVERIFY(picker.search() > 0);
        picker.grid()->setCurrentIndex(picker.model()->index(0, 0));
        QString legalName, shownType;
        // Stays -1 if the timer below never finds the sheet. Zero is a valid result for a partner
        // without addresses, so the check asks for zero or more.
        int addresses = -1;
        // Must be started before showPartnerSheet(), which does not return while the modal sheet
        // is open. The zero timer fires inside the sheet's event loop and works it from there.
        // Values are copied out and checked later, because a failed QVERIFY in here would leave
        // the lambda and not the test.
        QTimer::singleShot(0, [&] {
            auto* sheet = qobject_cast<frmConsEmpDetalhe*>(QApplication::activeModalWidget());
            if (!sheet)
                return;
            legalName = sheet->field(QStringLiteral("lblRazaoSocial"))->text();
            shownType = sheet->field(QStringLiteral("lblTipo"))->text() + sheet->field(QStringLiteral("lblCodigo"))->text();
            addresses = sheet->model()->rowCount();
            PrintJob::setRecorderMode(true);
            sheet->printButton()->click();
            PrintJob::setRecorderMode(false);
            // Ends the modal loop, so it comes last, after the sheet has been read and printed.
            // Without it showPartnerSheet() would not return and the test would hang.
            sheet->backButton()->click();
        });
        picker.showPartnerSheet();
        // Type and code are joined on both sides, as in "C" and "00001" giving "C00001", so one
        // comparison covers the whole key of the chosen row.
        QCOMPARE(shownType, picker.partnerAt(0).type + picker.partnerAt(0).code);
        QVERIFY(!legalName.isEmpty());
        QVERIFY(addresses >= 0);
        QCOMPARE(PrintJob::lastRecording().size(), 1);
        // Only the orientation question, when the settings print in portrait.
        QStringList texts = messages.texts();
        texts.removeIf([](const QString& t) { return t.startsWith(u"A impressora esta configurada"); });
        QVERIFY2(texts.isEmpty(), qPrintable(texts.join(u'|')));
    }

    // "&Dados Cadastrais" of the partner position by code opens the sheet of its partner.
    void sheetFromThePartnerPosition()
    {
        DemoDatabase::openSession();
        companyFromRow();
        MessageRecorder messages;
        mdiMain main;
        main.show();
        main.activate();
        messages.clear();
        QAction* action = main.menuAction(QStringLiteral("mnuConEmpPosII"));
        QVERIFY(action && action->isEnabled());
        action->trigger();
        QWidget* position = main.mdiArea()->activeSubWindow()->widget();
        QCOMPARE(position->objectName(), QStringLiteral("frmConEmpPosII"));
        // Typed without leading zeros on purpose: the "1" has to reach the sheet as partner
        // C00001, with the code filled up to five digits.
        position->findChild<QLineEdit*>(QStringLiteral("txtCódigoEmpresaInicial"))->setText(QStringLiteral("1"));
        auto* details = position->findChild<QPushButton*>(QStringLiteral("cmdDadosCadastrais"));
        QVERIFY(details);
        details->click();
        auto* sheet = qobject_cast<frmConsEmpDetalhe*>(main.mdiArea()->activeSubWindow()->widget());
        QVERIFY(sheet);
        QCOMPARE(sheet->field(QStringLiteral("lblTipo"))->text() + sheet->field(QStringLiteral("lblCodigo"))->text(),
                 QStringLiteral("C00001"));
        QVERIFY(!sheet->field(QStringLiteral("lblRazaoSocial"))->text().isEmpty());
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u'|')));
    }

    // Opened by name with a partner and the group scope (the partner positions' way).
    void sheetThroughItsOpener()
    {
        DemoDatabase::openSession();
        companyFromRow();
        const auto [type, code] = loggedCustomer();
        MessageRecorder messages;
        // CreateWindow is used while there is no main window to hold the sheet, so the unique_ptr
        // owns it and destroys it at the end of the test.
        std::unique_ptr<QWidget> w(CreateWindow(QStringLiteral("frmConsEmpDetalhe"),
                                                {{"TipoEmpresa", type}, {"CodigoEmpresa", code}, {"Grupo", true}}));
        auto* sheet = qobject_cast<frmConsEmpDetalhe*>(w.get());
        QVERIFY(sheet);
        QVERIFY(sheet->windowTitle().startsWith(QStringLiteral(" Consulta Dados Cadastrais da Empresa - ")));
        // This title follows from passing Grupo as true, and shows that the scope reached the
        // sheet along with the partner.
        QCOMPARE(sheet->sheet().receivableTitle(), QStringLiteral("Contas a Receber no Grupo"));
        QVERIFY(!sheet->field(QStringLiteral("lblRecUltRegData"))->text().isEmpty());
        QVERIFY(!sheet->field(QStringLiteral("lblRecUltRegValor"))->text().isEmpty());
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u'|')));

        // As a child of the main window, "&Fim" closes it with its frame.
        mdiMain main;
        main.show();
        main.activate();
        QWidget* child = OpenWindow(QStringLiteral("frmConsEmpDetalhe"), {{"TipoEmpresa", type}, {"CodigoEmpresa", code}});
        QVERIFY(qobject_cast<frmConsEmpDetalhe*>(child));
        // Counts the child alone: the sheet created earlier is still alive but was never placed in
        // this main window.
        QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
        qobject_cast<frmConsEmpDetalhe*>(child)->backButton()->click();
        QTRY_COMPARE(main.mdiArea()->subWindowList().size(), 0);
    }
};

// Builds main() with a QApplication, which widgets need. The .moc file has to be included after it
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestFollowupWindows)
#include "tst_followup_windows.moc"
