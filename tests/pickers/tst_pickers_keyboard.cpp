// The pickers by keyboard alone (offscreen): they open on their first filter
// field (the list when they have none), Enter in a field searches, Enter on a
// row chooses it, Esc cancels, Tab runs fields, list, buttons; and their
// fields, headings and hint line are as wide as what they hold.
#include "pickers/DialogConventions.h"
#include "pickers/PickerRegistration.h"
#include "pickers/frmBuscaCC.h"
#include "pickers/frmBuscaCFT.h"
#include "pickers/frmCalendar.h"
#include "pickers/frmGridAll.h"
#include "pickers/frmGridAplicacao.h"
#include "pickers/frmGridCategoria.h"
#include "pickers/frmGridDocumento.h"
#include "platform/Grid.h"
#include "platform/MaskedEdit.h"
#include "services/ModCMDFoc.h"
#include "services/SessionParams.h"
#include "support/Fixture.h"
#include "support/MessageRecorder.h"
#include "support/ScreenStub.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <memory>

using namespace fin;

using PickerFactory = std::function<PickerDialog*(QWidget* caller)>;
// QVariant must know this type before the factories can travel through the data table: addColumn
// and QFETCH below both name it.
Q_DECLARE_METATYPE(PickerFactory)

namespace {

// Enter, Esc, Tab as the user presses them: on the widget that has the focus.
void press(QDialog* dialog, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    // The focus is read afresh at each press, since the key before may have moved it. With no
    // widget in focus the dialog itself gets the key, so keyClick is never handed null.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : dialog;
    QTest::keyClick(target, key, modifiers);
}

// Shows a picker without exec(), for the tests that hold the dialog themselves.
// QApplication::focusWidget() stays null until the window is active, so the activation has to come
// before any check on the focus. A check that fails here returns from this helper only; the caller
// runs on, with the test already marked as failed.
void showPicker(PickerDialog& picker)
{
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    picker.activateWindow();
    QTRY_VERIFY(picker.isActiveWindow());
}

} // namespace

// Two ways of opening a picker are used. Through F2Lookup the dialog is modal, so the keys are
// pressed in a callback and the outcome is read from the calling screen's fields. Through
// showPicker the test owns the dialog and can look at it after it closes. Each test builds its own
// TempDatabase and inserts what rows it needs.
class TestPickerKeyboard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterPickers(); }
    void codePickerOpensOnItsListAndEnterChooses();
    void partnerPickerSearchesAndChoosesByKeyboard();
    void enterInAFieldSearchesAndNeverCancels();
    void tabRunsFieldsListButtons_data();
    void tabRunsFieldsListButtons();
    // Both tests run over the same five pickers. The width test fetches only "make" and leaves
    // "firstField" unread.
    void widthsComeFromTheContent_data() { tabRunsFieldsListButtons_data(); }
    void widthsComeFromTheContent();
    void calendarByKeyboard();
};

void TestPickerKeyboard::codePickerOpensOnItsListAndEnterChooses()
{
    test::TempDatabase t;
    test::MessageRecorder quiet;
    // Two rows are needed so that Down has somewhere to go: the list opens on row 0, and one step
    // down must choose MATRIZ, not FILIAL.
    for (const char* code : {"FILIAL", "MATRIZ"})
        t.insert("UNIDADE", {{"CodigoEmp", "01"}, {"Codigo", code}, {"Nome", code}});
    test::ScreenStub screen(QStringLiteral("frmConRecPos"), {"txtUnidadeInicial", "txtUnidadeFinal"});
    screen.focus("txtUnidadeInicial");
    // The dialog and its widgets are gone once F2 returns: keep the name, not the widget.
    QString focusAtOpening;
    // The callback has to be set before F2Lookup, which returns only when the dialog has closed.
    // The locals it captures by reference outlive it, because it runs inside that call.
    test::whenModalOpen([&](QDialog* d) {
        auto* picker = static_cast<PickerDialog*>(d);
        QTRY_VERIFY(QApplication::focusWidget());
        focusAtOpening = QApplication::focusWidget()->objectName();
        // The first row is already current at opening, so Enter alone would choose it.
        QCOMPARE(picker->grid()->currentRow(), 0);
        press(d, Qt::Key_Down);
        press(d, Qt::Key_Return);
    });
    QVERIFY(F2Lookup(&screen.window));
    QCOMPARE(focusAtOpening, QStringLiteral("grdconsulta"));
    QCOMPARE(screen.fields["txtUnidadeInicial"]->text().trimmed(), QStringLiteral("MATRIZ"));
    // The choice moves the focus on to the next field. The check polls, as the focus may settle
    // only after events have been processed.
    QTRY_COMPARE(screen.window.focusWidget(), screen.fields["txtUnidadeFinal"]);

    // Esc after moving in the list writes nothing and leaves the focus.
    screen.focus("txtUnidadeFinal");
    // Without this flag the checks after F2Lookup would also pass if no dialog had opened: an
    // empty field and an unmoved focus look the same in both cases.
    bool wasOpen = false;
    test::whenModalOpen([&](QDialog* d) {
        press(d, Qt::Key_Down);
        press(d, Qt::Key_Escape);
        wasOpen = true;
        QVERIFY(!d->isVisible());
        QCOMPARE(d->result(), int(QDialog::Rejected));
    });
    QVERIFY(F2Lookup(&screen.window));
    QVERIFY(wasOpen);
    QCOMPARE(screen.fields["txtUnidadeFinal"]->text(), QString());
    QCOMPARE(screen.window.focusWidget(), screen.fields["txtUnidadeFinal"]);
}

void TestPickerKeyboard::partnerPickerSearchesAndChoosesByKeyboard()
{
    test::TempDatabase t;
    test::MessageRecorder quiet;
    // Two short names begin with ALF and one does not, so the pattern typed below must leave two
    // of the three rows. The codes and types differ so that the fields written back tell which row
    // was chosen.
    t.insert("SUPAEMPR", {{"AEMPR_TIPO", "C"}, {"AEMPR_CODIGO", "00001"}, {"AEMPR_NOME_ABREV", "ALFA"}});
    t.insert("SUPAEMPR", {{"AEMPR_TIPO", "C"}, {"AEMPR_CODIGO", "00002"}, {"AEMPR_NOME_ABREV", "ALFREDO"}});
    t.insert("SUPAEMPR", {{"AEMPR_TIPO", "F"}, {"AEMPR_CODIGO", "00003"}, {"AEMPR_NOME_ABREV", "BETA"}});
    test::ScreenStub screen(QStringLiteral("frmConRecPos"),
                            {"txtTipoEmpresaInicial", "txtCódigoEmpresaInicial", "txtTipoEmpresaFinal",
                             "txtCódigoEmpresaFinal"});
    screen.focus("txtCódigoEmpresaInicial");
    QString opened, hint;
    int listed = 0;
    test::whenModalOpen([&](QDialog* d) {
        auto* picker = static_cast<PickerDialog*>(d);
        QTRY_VERIFY(QApplication::focusWidget());
        opened = QApplication::focusWidget()->objectName();
        press(d, Qt::Key_Tab);   // to "Nome Abreviado"
        hint = picker->findChild<QLabel*>(QString::fromUtf8(kHintLineName))->text();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ALF%"));
        press(d, Qt::Key_Return);
        listed = picker->model()->rowCount();
        // A search that finds rows moves the focus to the list, so the next Down acts on the rows:
        // from row 0 (ALFA) to row 1 (ALFREDO, code 00002).
        QCOMPARE(QApplication::focusWidget(), picker->grid());
        press(d, Qt::Key_Down);
        // Qt gives the keypad's Enter its own key code, apart from Key_Return, so both need to be
        // pressed somewhere in the tests.
        press(d, Qt::Key_Enter, Qt::KeypadModifier);
    });
    QVERIFY(F2Lookup(&screen.window));
    QCOMPARE(opened, QStringLiteral("txtCódigo"));
    QCOMPARE(hint, QStringLiteral("Escolha o Nome Abreviado que deseja consultar. Use % ou _ para definir filtros"));
    QCOMPARE(listed, 2);
    // The focus was on the code field, yet one choice fills the type field beside it as well.
    QCOMPARE(screen.fields["txtTipoEmpresaInicial"]->text(), QStringLiteral("C"));
    QCOMPARE(screen.fields["txtCódigoEmpresaInicial"]->text(), QStringLiteral("00002"));

    // Esc after a search: nothing written.
    screen.focus("txtCódigoEmpresaFinal");
    test::whenModalOpen([&](QDialog* d) {
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0000%"));
        press(d, Qt::Key_Return);
        // "0000%" matches 00001, 00002 and 00003, so customers and suppliers alike are listed:
        // type C twice and type F once.
        QCOMPARE(static_cast<PickerDialog*>(d)->model()->rowCount(), 3);
        press(d, Qt::Key_Escape);
        QVERIFY(!d->isVisible());
    });
    QVERIFY(F2Lookup(&screen.window));
    QCOMPARE(screen.fields["txtTipoEmpresaFinal"]->text(), QString());
    QCOMPARE(screen.fields["txtCódigoEmpresaFinal"]->text(), QString());
}

// Enter on a check box or in a field that lists nothing runs the search and
// leaves the picker open where the user was.
void TestPickerKeyboard::enterInAFieldSearchesAndNeverCancels()
{
    test::TempDatabase t;
    test::MessageRecorder quiet;
    // The only row has the code DUP, so typing XYZ lists nothing, and clearing the field lists
    // exactly one row.
    t.insert("DOCUMENTO", {{"CodigoEmp", "01"}, {"Codigo", "DUP"}, {"Nome", "Duplicata"}, {"Aplicacao", "1"}});
    QWidget caller;
    frmGridDocumento picker(&caller);
    showPicker(picker);
    auto* code = picker.findChild<QLineEdit*>(QStringLiteral("txtCódigo"));
    QTRY_COMPARE(QApplication::focusWidget(), code);
    QTest::keyClicks(code, QStringLiteral("XYZ"));
    press(&picker, Qt::Key_Return);
    QVERIFY(picker.isVisible());
    QCOMPARE(picker.model()->rowCount(), 0);
    QCOMPARE(QApplication::focusWidget(), code);

    code->clear();
    // setFocus does not toggle the box, so the search runs with the boxes as they opened.
    picker.findChild<QWidget*>(QStringLiteral("chkSituacao0"))->setFocus();
    press(&picker, Qt::Key_Return);
    QVERIFY(picker.isVisible());
    QCOMPARE(picker.model()->rowCount(), 1);
    QCOMPARE(picker.grid()->currentRow(), 0);
}

void TestPickerKeyboard::tabRunsFieldsListButtons_data()
{
    QTest::addColumn<PickerFactory>("make");
    QTest::addColumn<QString>("firstField");
    // The rows carry factories, not dialogs, so that each picker is built inside its test, after
    // the temporary database and with that test's own caller as parent.
    QTest::newRow("partner") << PickerFactory([](QWidget* c) { return new frmBuscaCFT(c); }) << "txtCódigo";
    QTest::newRow("ledger account") << PickerFactory([](QWidget* c) { return new frmBuscaCC(c); }) << "txtCódigo";
    QTest::newRow("document type") << PickerFactory([](QWidget* c) { return new frmGridDocumento(c); }) << "txtCódigo";
    QTest::newRow("application") << PickerFactory([](QWidget* c) { return new frmGridAplicacao(c); }) << "txtCódigo";
    QTest::newRow("category") << PickerFactory([](QWidget* c) { return new frmGridCategoria(c); }) << "txtCódigo";
}

void TestPickerKeyboard::tabRunsFieldsListButtons()
{
    QFETCH(PickerFactory, make);
    QFETCH(QString, firstField);
    test::TempDatabase t;
    test::MessageRecorder quiet;
    QWidget caller;
    // Declared after caller on purpose: locals are destroyed in reverse order, so the picker goes
    // first and leaves its parent's child list. The other way round it would be deleted twice.
    std::unique_ptr<PickerDialog> picker(make(&caller));
    showPicker(*picker);
    QTRY_VERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), firstField);

    // Once round: every visible filter control (of a group of option buttons,
    // the chosen one), the list, the buttons ("&Cancelar" last), the first field again.
    QList<QWidget*> expected;
    for (QWidget* w : picker->filterControls()) {
        auto* option = qobject_cast<QRadioButton*>(w);
        if (w->isVisibleTo(picker.get()) && (!option || option->isChecked()))
            expected << w;
    }
    // Counted before the list is appended. With 3 fields, entries 0 to 2 of the round are fields,
    // entry 3 is the list, and the buttons start at entry 4.
    const qsizetype fields = expected.size();
    expected << picker->grid();
    QList<QWidget*> visited{QApplication::focusWidget()};
    // At the start the first and last entries are the same widget, so the size test lets the first
    // Tab through. The limit of 60 ends the loop if the focus never comes back, and the comparison
    // after it then fails.
    for (int i = 0; i < 60 && (visited.size() == 1 || visited.last() != visited.first()); ++i) {
        press(picker.get(), Qt::Key_Tab);
        visited << QApplication::focusWidget();
    }
    QCOMPARE(visited.last(), visited.first());
    // The closing visit to the first field is dropped, or it would be counted among the buttons.
    visited.removeLast();
    QCOMPARE(visited.mid(0, fields + 1), expected);
    const QList<QWidget*> buttons = visited.mid(fields + 1);
    QVERIFY(!buttons.isEmpty());
    for (QWidget* b : buttons)
        QVERIFY2(qobject_cast<QPushButton*>(b), qPrintable(b->objectName()));
    QCOMPARE(buttons.first()->objectName(), QStringLiteral("cmdConsultar"));
    QCOMPARE(buttons.last(), picker->cancelButton());

    // Enter on "&Cancelar" cancels; on "&Processar" it searches and stays.
    picker->searchButton()->setFocus();
    press(picker.get(), Qt::Key_Return);
    QVERIFY(picker->isVisible());
    picker->cancelButton()->setFocus();
    press(picker.get(), Qt::Key_Return);
    QVERIFY(!picker->isVisible());
    // Cancelling hides the dialog, which the unique_ptr still owns, so its result can be read
    // here.
    QCOMPARE(picker->result(), int(QDialog::Rejected));
}

void TestPickerKeyboard::widthsComeFromTheContent()
{
    QFETCH(PickerFactory, make);
    test::TempDatabase t;
    test::MessageRecorder quiet;
    QWidget caller;
    std::unique_ptr<PickerDialog> picker(make(&caller));
    showPicker(*picker);
    // Each filter field takes its length in digits.
    for (QWidget* w : picker->filterControls()) {
        auto* edit = qobject_cast<QLineEdit*>(w);
        if (!edit || !edit->isVisibleTo(picker.get()))
            continue;
        const int text = edit->fontMetrics().horizontalAdvance(QString(edit->maxLength(), QLatin1Char('0')));
        QVERIFY2(edit->width() > text, qPrintable(edit->objectName()));
        // The upper bound keeps a field from being far too wide. For a length of 5, digits of 7
        // pixels and an average character of 6, the width must lie between 35 and 35 + 36 + 40 =
        // 111, both excluded.
        QVERIFY2(edit->width() < text + 6 * edit->fontMetrics().averageCharWidth() + 40, qPrintable(edit->objectName()));
    }
    // Every heading shows whole before any search.
    QHeaderView* header = picker->grid()->horizontalHeader();
    for (int c = 0; c < picker->model()->columnCount(); ++c) {
        const QString title = picker->model()->column(c).title;
        QVERIFY2(header->sectionSize(c) >= header->fontMetrics().horizontalAdvance(title), qPrintable(title));
    }
    // The hint line holds the longest hint of the fields.
    auto* hint = picker->findChild<QLabel*>(QString::fromUtf8(kHintLineName));
    for (QWidget* w : picker->filterControls()) {
        if (!w->isVisibleTo(picker.get()))
            continue;
        // Focusing a field puts its tool tip on the hint line. Going through the visible controls
        // in turn therefore tests the line's width against the longest hint too.
        w->setFocus();
        QCOMPARE(hint->text(), w->toolTip());
        QVERIFY2(hint->width() >= hint->fontMetrics().horizontalAdvance(w->toolTip()), qPrintable(w->objectName()));
    }
    // The window shows every column of its list, as far as the screen allows.
    int columns = 0;
    for (int c = 0; c < picker->model()->columnCount(); ++c)
        columns += header->sectionSize(c);
    const int screenWidth = picker->screen()->availableGeometry().width();
    // Either the columns fit without scrolling sideways, or the window already takes nine tenths
    // of the available width: 720 pixels on a screen of 800.
    QVERIFY(columns <= picker->grid()->viewport()->width() || picker->width() >= screenWidth * 9 / 10);
    // The window may be wider than the screen only where its minimum size demands it.
    QVERIFY(picker->width() <= std::max(screenWidth, picker->minimumSizeHint().width()));
}

void TestPickerKeyboard::calendarByKeyboard()
{
    test::TempDatabase t;
    t.insert("EMPRESA", {{"Codigo", "01"}, {"Nome", "Empresa"}});
    test::MessageRecorder quiet;
    QWidget screen;
    screen.setObjectName(QStringLiteral("frmConRecPos"));
    auto* date = new MaskedEdit(QString::fromLatin1(kDateMask), &screen);
    date->setObjectName(QStringLiteral("txtDataInicial"));
    auto* next = new QLineEdit(&screen);
    // Created after the date field, so it follows it in the tab order; it is where the focus must
    // land once a day is picked.
    next->move(0, 40);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    date->setText(QStringLiteral("31/01/2024"));
    date->setFocus();
    QTRY_COMPARE(screen.focusWidget(), date);

    // Arrows move the day, Esc leaves the field as it was.
    test::whenModalOpen([](QDialog* d) {
        QTRY_VERIFY(QApplication::focusWidget());
        QVERIFY(d->isAncestorOf(QApplication::focusWidget()));
        press(d, Qt::Key_Right);
        // The calendar opens on the date in the field, so one day right of 31/01/2024 also crosses
        // into the next month.
        QCOMPARE(static_cast<frmCalendar*>(d)->selectedDate(), QDate(2024, 2, 1));
        press(d, Qt::Key_Escape);
        QVERIFY(!d->isVisible());
    });
    QVERIFY(F2Lookup(&screen));
    QCOMPARE(date->text(), QStringLiteral("31/01/2024"));

    // Enter picks the selected day.
    test::whenModalOpen([](QDialog* d) {
        QTRY_VERIFY(QApplication::focusWidget());
        press(d, Qt::Key_Down);   // a week on
        press(d, Qt::Key_Return);
    });
    QVERIFY(F2Lookup(&screen));
    // 31 January plus seven days. Had the cancelled move to 1 February been kept, this would read
    // 08/02/2024.
    QCOMPARE(date->text(), QStringLiteral("07/02/2024"));
    QTRY_COMPARE(screen.focusWidget(), next);
}

QTEST_MAIN(TestPickerKeyboard)
#include "tst_pickers_keyboard.moc"
