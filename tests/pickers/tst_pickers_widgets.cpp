// The pickers on screen (offscreen platform): F2 in a field of a small test
// screen opens the picker, a double-click on a row fills the field, cancel
// leaves it alone; the capacity message; the partner and document dialogs.
#include "pickers/DialogConventions.h"
#include "pickers/PickerRegistration.h"
#include "pickers/frmBuscaCFT.h"
#include "pickers/frmGridAll.h"
#include "pickers/frmGridDocumento.h"
#include "platform/Grid.h"
#include "services/ProgramSettings.h"
#include "services/SessionParams.h"
#include "support/Fixture.h"
#include "support/MessageRecorder.h"
#include "support/ScreenStub.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace fin;

namespace {

// The centre from visualRect is in viewport coordinates, which is why the events go to viewport()
// and not to the grid itself. The row must exist and be scrolled into view, otherwise the click
// misses it.
void doubleClickRow(Grid* grid, int row)
{
    // As the system delivers a double-click: press, release, then the double-click event.
    const QPoint cell = grid->visualRect(grid->model()->index(row, 0)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
}

} // namespace

// Each test slot builds its own temporary database, but handover() and ProgramSettings outlive a
// slot. A test that builds a picker directly therefore fills the handover fields it relies on
// first.
class TestPickerWidgets : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterPickers(); }
    // Qt Test runs this after each test, also after a failed one, so the limit of 2 set by
    // capacityMessage cannot cut short the lists of later tests.
    void cleanup() { ProgramSettings::remove(QStringLiteral("Consulta/CapacidadeGrade")); }
    void f2OpensCodePickerAndDoubleClickWrites();
    void cancelLeavesTheField();
    void capacityMessage();
    void secondRequestShowsOnlyItsRows();
    void partnerPickerFillsFinalPair();
    void documentPickerCheckGroup();
};

void TestPickerWidgets::f2OpensCodePickerAndDoubleClickWrites()
{
    test::TempDatabase t;
    test::MessageRecorder quiet;
    // The quote checks that a code survives the trip from table to field, the null name that it
    // shows as blank. Inserting this row before MATRIZ makes the expected order prove sorting by
    // code rather than by insertion.
    t.insert("UNIDADE", {{"CodigoEmp", "01"}, {"Codigo", "O'K"}, {"Nome", QVariant()}});
    t.insert("UNIDADE", {{"CodigoEmp", "01"}, {"Codigo", "MATRIZ"}, {"Nome", "Matriz"}});
    test::ScreenStub screen(QStringLiteral("frmConRecPos"), {"txtUnidadeInicial", "txtUnidadeFinal"});
    screen.focus("txtUnidadeInicial");
    QString title;
    int rows = 0;
    // The handler has to be armed before F2Lookup, which does not return until the dialog is
    // closed. Title and row count are copied to locals for the checks afterwards. A failing
    // QVERIFY in here leaves the lambda only, not the test function.
    test::whenModalOpen([&](QDialog* d) {
        auto* picker = qobject_cast<frmGridAll*>(d);
        QVERIFY(picker);
        title = picker->windowTitle();
        rows = picker->model()->rowCount();
        QCOMPARE(picker->model()->cellText(1, 1), QString());   // a null name is a blank
        doubleClickRow(picker->grid(), 0);   // rows in code order: "MATRIZ", "O'K"
    });
    // F2Lookup receives just the window and works on the field that has the focus, so focus() must
    // come first. True does not mean that a value was chosen: the cancelled lookup below returns
    // true as well.
    QVERIFY(F2Lookup(&screen.window));
    QCOMPARE(title, QStringLiteral("Selecione uma Unidade"));
    QCOMPARE(handover().DialogCaption, title);
    QCOMPARE(rows, 2);
    // Codes come back exactly as read (padded to their width), quotes included.
    QCOMPARE(screen.fields["txtUnidadeInicial"]->text().trimmed(), QStringLiteral("MATRIZ"));
    // The focus moved on, as after typing and confirming.
    QTRY_COMPARE(screen.window.focusWidget(), screen.fields["txtUnidadeFinal"]);

    screen.focus("txtUnidadeFinal");
    // Row 1 is the code with the quote, and the base class is enough here because only the grid is
    // needed.
    test::whenModalOpen([&](QDialog* d) { doubleClickRow(static_cast<PickerDialog*>(d)->grid(), 1); });
    QVERIFY(F2Lookup(&screen.window));
    QCOMPARE(screen.fields["txtUnidadeFinal"]->text().trimmed(), QStringLiteral("O'K"));
}

void TestPickerWidgets::cancelLeavesTheField()
{
    test::TempDatabase t;
    test::MessageRecorder quiet;
    t.insert("GRLAMOED", {{"AMOED_CODIGO", "US$"}, {"AMOED_DESCRICAO", "Dolar"}});
    test::ScreenStub screen(QStringLiteral("frmConRecPos"), {"txtMoeda", "txtOutro"});
    // The old text differs from the only row in the table, so a write on cancel would show.
    screen.fields["txtMoeda"]->setText(QStringLiteral("R$"));
    screen.focus("txtMoeda");
    test::whenModalOpen([&](QDialog* d) {
        auto* picker = static_cast<PickerDialog*>(d);
        // Reordering the rows before cancelling checks that neither step writes to the field.
        picker->model()->sort(1, Qt::DescendingOrder);
        picker->cancelButton()->click();
    });
    QVERIFY(F2Lookup(&screen.window));
    QCOMPARE(screen.fields["txtMoeda"]->text(), QStringLiteral("R$"));
    // Unlike after a double-click, the focus stays where it was.
    QCOMPARE(screen.window.focusWidget(), screen.fields["txtMoeda"]);
}

void TestPickerWidgets::capacityMessage()
{
    test::TempDatabase t;
    for (const char* c : {"A", "B", "C"})
        t.insert("BANCO", {{"CodigoEmp", "01"}, {"Codigo", c}, {"Nome", c}});
    // The limit and the handover fields must be in place before the picker is built, because
    // frmGridAll already holds its rows when its constructor returns. Three banks against a limit
    // of 2 leave two rows and raise the message.
    ProgramSettings::setValue(QStringLiteral("Consulta/CapacidadeGrade"), 2);
    test::MessageRecorder messages;
    handover().DialogCaption = QStringLiteral("Selecione um Banco");
    handover().DialogSql = QStringLiteral("SELECT Codigo, Nome FROM BANCO ORDER BY Codigo");
    QWidget caller;
    frmGridAll picker(&caller);
    QCOMPARE(picker.model()->rowCount(), 2);
    QVERIFY(messages.lastText().contains(
        QStringLiteral("Informação selecionada excede a capacidade da consulta, não será mostrada toda a informação")));

    // The filtering pickers ask the user to narrow the search.
    messages.clear();
    for (const char* c : {"00001", "00002", "00003"})
        t.insert("SUPAEMPR", {{"AEMPR_TIPO", "C"}, {"AEMPR_CODIGO", c}});
    frmBuscaCFT partners(&caller);
    // This picker loads on search(), which returns the number of rows kept, here 2 of 3. The
    // recorder was cleared above, so the message read next cannot be the one from the bank list.
    QCOMPARE(partners.search(), 2);
    QVERIFY(messages.lastText().contains(QStringLiteral(
        "Informação selecionada excede a capacidade da consulta, delimite a seleção através dos parâmetros")));
}

void TestPickerWidgets::secondRequestShowsOnlyItsRows()
{
    test::TempDatabase t;
    t.insert("GRLAMOED", {{"AMOED_CODIGO", "US$"}, {"AMOED_DESCRICAO", "Dolar"}});
    test::MessageRecorder quiet;
    t.insert("STATUSHCOB", {{"Codigo", "01"}, {"Descricao", "Aberto"}});
    QWidget caller;
    // The two requests use different tables and spell their aliases differently (Codigo and
    // CODIGO, Nome and NOME), and both must fill the same two columns.
    handover().DialogCaption = QStringLiteral("Selecione uma Moeda");
    handover().DialogSql = QStringLiteral("SELECT AMOED_CODIGO AS Codigo, AMOED_DESCRICAO AS Nome FROM GRLAMOED");
    { frmGridAll first(&caller); QCOMPARE(first.model()->rowCount(), 1); }
    handover().DialogCaption = QStringLiteral("Selecione um Status");
    handover().DialogSql = QStringLiteral("SELECT Codigo AS CODIGO, Descricao AS NOME FROM STATUSHCOB");
    frmGridAll second(&caller);
    QCOMPARE(second.windowTitle(), QStringLiteral("Selecione um Status"));
    // One row, not two: nothing of the first picker's list carries over, although both read the
    // same handover object.
    QCOMPARE(second.model()->rowCount(), 1);
    QCOMPARE(second.model()->cellText(0, 1), QStringLiteral("Aberto"));
    // The heading comes from the picker's own conventions, not from the alias NOME in the
    // statement.
    QCOMPARE(second.model()->column(1).title, QStringLiteral("Descricão"));
}

void TestPickerWidgets::partnerPickerFillsFinalPair()
{
    test::TempDatabase t;
    // The stored number has 15 digits with a leading zero. The grid drops that zero and punctuates
    // the other 14, so 012345678000199 shows as 12.345.678/0001-99.
    t.insert("SUPAEMPR", {{"AEMPR_TIPO", "C"}, {"AEMPR_CODIGO", "00007"}, {"AEMPR_CGC", "012345678000199"}});
    test::MessageRecorder quiet;
    t.insert("SUPAEMPR", {{"AEMPR_TIPO", "F"}, {"AEMPR_CODIGO", "00008"}});
    test::ScreenStub screen(QStringLiteral("frmConRecPos"),
                      {"txtTipoEmpresaInicial", "txtCódigoEmpresaInicial", "txtTipoEmpresaFinal", "txtCódigoEmpresaFinal"});
    // The focus is on the final code field, so the lookup must write type and code to the final
    // pair and leave the initial pair empty.
    screen.focus("txtCódigoEmpresaFinal");
    QString cnpj;
    test::whenModalOpen([&](QDialog* d) {
        auto* picker = qobject_cast<frmBuscaCFT*>(d);
        QVERIFY(picker);
        auto* details = picker->findChild<QPushButton*>(QStringLiteral("cmdDetEmpresa"));
        // The details button needs a row to act on, so it stays disabled until the search has
        // filled the grid.
        QVERIFY(!details->isEnabled());
        picker->findChild<QPushButton*>(QStringLiteral("cmdConsultar"))->click();   // no type ticked: all five
        QCOMPARE(picker->model()->rowCount(), 2);
        QVERIFY(details->isEnabled());
        cnpj = picker->model()->cellText(0, 9);
        doubleClickRow(picker->grid(), 0);
    });
    QVERIFY(F2Lookup(&screen.window));
    QCOMPARE(cnpj, QStringLiteral("12.345.678/0001-99"));
    QCOMPARE(screen.fields["txtTipoEmpresaFinal"]->text(), QStringLiteral("C"));
    QCOMPARE(screen.fields["txtCódigoEmpresaFinal"]->text(), QStringLiteral("00007"));
    QVERIFY(screen.fields["txtCódigoEmpresaInicial"]->text().isEmpty());
}

void TestPickerWidgets::documentPickerCheckGroup()
{
    test::TempDatabase t;
    test::MessageRecorder messages;
    test::ScreenStub screen(QStringLiteral("frmConRecPos"), {"txtDocumentoInicial"});
    screen.fields["txtDocumentoInicial"]->setText(QStringLiteral("DUP"));
    screen.focus("txtDocumentoInicial");
    QString title;
    test::whenModalOpen([&](QDialog* d) {
        auto* picker = qobject_cast<frmGridDocumento*>(d);
        QVERIFY(picker);
        title = picker->windowTitle();
        // filterValues() is changed through a local copy and takes effect with setFilterValues().
        // With both Contabiliza and NaoContabiliza off no document could match, so search()
        // refuses with -1 and a message instead of showing an empty list.
        DocumentTypeFilter f = picker->filterValues();
        f.situacao[DocumentTypeFilter::Contabiliza] = f.situacao[DocumentTypeFilter::NaoContabiliza] = false;
        picker->setFilterValues(f);
        QCOMPARE(picker->search(), -1);
        // The refused search leaves the dialog open, so it has to be closed here or F2Lookup would
        // not return.
        picker->reject();
    });
    QVERIFY(F2Lookup(&screen.window));
    QCOMPARE(title, QStringLiteral("Selecione um Tipo de Documento"));
    QCOMPARE(messages.lastText(), QStringLiteral("Pelo menos uma opção deverá ser selecionada."));
    QCOMPARE(screen.fields["txtDocumentoInicial"]->text(), QStringLiteral("DUP"));
}

QTEST_MAIN(TestPickerWidgets)
#include "tst_pickers_widgets.moc"
