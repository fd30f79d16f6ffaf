// The frame's view, offscreen: the panel built from the declarations, hints,
// "&Consultar" through the widgets, "&Limpar", F2 and the buttons' states.
#include "queries/FrameTestScreen.h"
#include "queries/FrameView.h"

#include "platform/Grid.h"
#include "platform/MaskedEdit.h"
#include "services/ProgramSettings.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace fin;
using namespace fin::test;

// Drives a QueryScreenView built over FrameTestScreen through its real widgets and compares what
// the user would see: texts, focus, hints, messages, totals and pixels. Each test gets its own
// TempDatabase from init(), adds the instalments it needs, builds the view, then clicks or types
// and reads the result. The session, the handover data, the settings path and the picker opener
// are shared by the whole process, so they are set up or reset around the tests. Messages are
// caught by a MessageRecorder, and tests that depend on focus make the window active first.
class TestFrameView : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object, so the settings file placed in it goes away with the
    // directory at the end of the run.
    QTemporaryDir m_dir;
    // Replaced for each test by init() and dropped by cleanup(), so rows added by one test never
    // show up in the counts and totals of another.
    std::unique_ptr<TempDatabase> m_db;

    // Finds a descendant by object name and type. A missing name and a widget of another type both
    // give null, which ends the whole run through qFatal, so callers use the result without a
    // check. A test that expects a widget to be absent has to call findChild itself.
    template <class T>
    static T* child(QWidget& w, const QString& name)
    {
        T* c = w.findChild<T*>(name);
        if (!c)
            qFatal("no widget %s", qPrintable(name));
        return c;
    }

private slots:
    // Qt Test calls this once before the other tests, so the settings path points into the
    // temporary directory before any view exists.
    void initTestCase() { ProgramSettings::setFilePath(m_dir.filePath(QStringLiteral("settings.ini"))); }

    // Runs before each test, and before each data row of the table-driven ones. The user set here
    // is the ADMIN that the window title is expected to show.
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        addCurrencies(*m_db);
        session().UserId = QStringLiteral("ADMIN");
    }

    void cleanup()
    {
        // The openers installed by the F2 and F3 tests capture locals of those tests by reference.
        // Left in place, they would refer to variables that no longer exist. Qt Test runs
        // cleanup() after a failed test too.
        setPickerOpener(LookupKind::CodeName, {});
        m_db.reset();
    }

    // Walks one view through a whole session, each step starting from the state the last one left:
    // defaults, hints, a refused query, a good query, clearing, then an export with nothing to
    // export.
    void panelFromDeclarationsAndQueryThroughWidgets()
    {
        // One instalment two days past due in U1 and one due in two days in U2. The different
        // units and amounts let a query that starts at U2 be told apart by its single row of 7,50.
        addInstalment(*m_db, QStringLiteral("U1"), QStringLiteral("DUP"), QStringLiteral("1"),
                      QDateTime(QDate::currentDate().addDays(-2), QTime(8, 0)), 12.5);
        addInstalment(*m_db, QStringLiteral("U2"), QStringLiteral("DUP"), QStringLiteral("2"),
                      QDateTime(QDate::currentDate().addDays(2), QTime(8, 0)), 7.5);
        QueryScreenView view(std::make_unique<FrameTestScreen>());
        view.show();
        // Only the start of the title is compared; what follows the last dash is left open.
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
        // setChecked() emits toggled but not clicked, so the label has to follow the button's
        // state and not only a mouse click.
        child<QRadioButton>(view, QStringLiteral("optData(1)"))->setChecked(true);
        QCOMPARE(child<QLabel>(view, QStringLiteral("lblDataInicial"))->text(), QStringLiteral("Emissão"));
        // The basis was changed before the field gets the focus, so the hint must be worded from
        // the current option, giving "Emissão" and not the initial "Vencimento".
        view.field(QStringLiteral("txtInicial"))->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(view.hintLine()->text(), QStringLiteral("Informe a data Emissão inicial. F2 - Consulta Calendário."));
        child<QPushButton>(view, QStringLiteral("cmdConsultar"))->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(view.hintLine()->text(), QStringLiteral("Inicia a consulta com os parâmetros solicitados"));
        // Puts the basis back to "Vencimento" so the queries below run with the option the screen
        // opened with.
        child<QRadioButton>(view, QStringLiteral("optData(0)"))->setChecked(true);

        MessageRecorder messages;
        // "u3" to "u2" is an inverted range, so the query must stop at one message. Both buttons
        // must be enabled again afterwards, or the user could not correct the entry and retry.
        child<QLineEdit>(view, QStringLiteral("txtUnidadeInicial"))->setText(QStringLiteral("u3"));
        child<QLineEdit>(view, QStringLiteral("txtUnidadeFinal"))->setText(QStringLiteral("u2"));
        QTest::mouseClick(child<QPushButton>(view, QStringLiteral("cmdConsultar")), Qt::LeftButton);
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Unidade inicial deve ser menor ou igual a final.")});
        QVERIFY(child<QPushButton>(view, QStringLiteral("cmdConsultar"))->isEnabled());
        QVERIFY(child<QPushButton>(view, QStringLiteral("cmdLimpar"))->isEnabled());
        // Empties the recorder so that the zero count below speaks of the next run alone.
        messages.clear();

        // The lower bound is typed in lower case yet must find the unit stored as "U2". U1 falls
        // below the bound, which leaves one row, and both the grid cell and the total show 7,50.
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
        // rowCount() and not dataRowCount(): after clearing, the model must hold no rows of any
        // kind.
        QCOMPARE(view.grid()->gridModel()->rowCount(), 0);
        QCOMPARE(child<QLabel>(view, QStringLiteral("txtTotalB"))->text(), QStringLiteral("0,00"));

        // A disabled button would ignore the click, so the message also proves that the button
        // still answers after clearing. The list holds exactly one text, so neither the good query
        // nor the clearing added one.
        QTest::mouseClick(child<QPushButton>(view, QStringLiteral("cmdGeraArq")), Qt::LeftButton);
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Dados insuficientes para gerar arquivo")});
    }

    // A screen whose totals live in the totals grid only: no labels in the
    // panel, the grid's row named by the screen.
    void totalsInTheTotalsGridOnly()
    {
        addInstalment(*m_db, QStringLiteral("U1"), QStringLiteral("DUP"), QStringLiteral("1"),
                      QDateTime(QDate::currentDate(), QTime(8, 0)), 12.5);
        ScreenDefinition d = frameTestDefinition();
        // The flags are set on a copy of the definition before the view is built from it, since
        // the panel's widgets are created from what the definition says.
        d.totalsGrid = true;
        d.totalsInGridOnly = true;
        d.totalsGridCaption = QStringLiteral("Total Geral");
        QueryScreenView view(std::make_unique<FrameTestScreen>(d));
        view.show();
        // Uses findChild directly because the label must not exist, and child() would abort the
        // run.
        QVERIFY(!view.findChild<QLabel*>(QStringLiteral("txtTotalB")));
        MessageRecorder messages;
        QTest::mouseClick(child<QPushButton>(view, QStringLiteral("cmdConsultar")), Qt::LeftButton);
        QCOMPARE(messages.count(), 0);
        const GridModel& totals = *view.totalsGrid()->gridModel();
        QCOMPARE(totals.cellText(0, 0), QStringLiteral("Total Geral"));
        // With no label to read, the total is taken from the query logic; the one instalment of
        // 12.5 makes it "12,50".
        QCOMPARE(view.queryLogic().totalText(0), QStringLiteral("12,50"));
    }

    // A pair worded after an option takes the chosen option's width and its
    // upper field the option's open default; writing saved values keeps them.
    void rangeWidthFollowsItsOption()
    {
        ScreenDefinition d = frameTestDefinition();
        // Iterates by reference so the changes land in d itself; only the "Documento" pair is
        // altered.
        for (RangePair& r : d.ranges)
            if (r.stem == QStringLiteral("Documento")) {
                r.followsOption = QStringLiteral("OptTipoConta");
                r.variants = {{QStringLiteral("Doc.Cobrança"), {}, {}}, {QStringLiteral("Doc.Referência"), {}, {}}};
                // Widths and upper defaults run parallel to the variants, indexed by option. The
                // first width is 0, yet the field is expected to accept 10 characters under option
                // 0, so 0 does not mean an empty or unlimited field. Option 1 has 20 and a default
                // of twenty Z.
                r.variantWidths = {0, 20};
                r.variantUpperDefaults = {QStringLiteral("ZZZZZZZZZZ"), QString(20, u'Z')};
            }
        QueryScreenView view(std::make_unique<FrameTestScreen>(d));
        view.show();
        // The pointer is kept across the option changes, so the view must adjust this same widget
        // and not replace it.
        auto* upper = child<QLineEdit>(view, QStringLiteral("txtDocumentoFinal"));
        QCOMPARE(upper->maxLength(), 10);
        child<QRadioButton>(view, QStringLiteral("OptTipoConta(1)"))->click();
        QCOMPARE(upper->maxLength(), 20);
        QCOMPARE(upper->text(), QString(20, u'Z'));
        // The parameters must already hold the new default after the click, without a call to
        // readFields() here.
        QCOMPARE(view.logic().params().text(QStringLiteral("txtDocumentoFinal")), QString(20, u'Z'));
        // The text is exactly 20 characters long. QLineEdit cuts text set from code to maxLength,
        // so under the old width of 10 only "CONTRATO-2" would remain.
        upper->setText(QStringLiteral("CONTRATO-2024-ABCDEF"));
        QCOMPARE(upper->text().size(), 20);
        // Going back must bring the default of option 0, ten Z, and not the first ten characters
        // of the typed text.
        child<QRadioButton>(view, QStringLiteral("OptTipoConta(0)"))->click();
        QCOMPARE(upper->maxLength(), 10);
        QCOMPARE(upper->text(), QStringLiteral("ZZZZZZZZZZ"));
        // Saved values written back keep the typed bound of their option.
        ScreenParams saved = view.logic().params();
        // The view is on option 0 with a width of 10 at this point, while the saved copy asks for
        // option 1.
        saved.setOption(QStringLiteral("OptTipoConta"), 1);
        saved.setText(QStringLiteral("txtDocumentoFinal"), QStringLiteral("CONTRATO-2024-ABCDEF"));
        view.logic().params() = saved;
        // Order matters inside writeFields(): the width of option 1 has to be in force before the
        // text goes in, or the text is cut to 10 characters, and the default that comes with the
        // option change must not overwrite the saved bound.
        view.writeFields();
        QCOMPARE(upper->text(), QStringLiteral("CONTRATO-2024-ABCDEF"));
    }

    // F3 on a field the screen gives a second lookup opens the code picker over
    // the screen's caption and statement; elsewhere it does nothing.
    void f3OnAFieldUsesTheScreensSecondLookup()
    {
        ScreenDefinition d = frameTestDefinition();
        d.texts << TextParam{QStringLiteral("txtCGC"), QStringLiteral("CNPJ"), 14, {}, {}, true, true};
        // The key arrives in upper case, "TXTCGC" for the field named "txtCGC", so the comparison
        // must be written that way. Returning nullopt is how the screen says that a field has no
        // second lookup.
        d.secondLookup = [](const QString& key, const ScreenParams&) -> std::optional<CodeLookup> {
            if (key != QStringLiteral("TXTCGC"))
                return std::nullopt;
            return CodeLookup{QStringLiteral("Selecione uma Empresa atraves do CNPJ"),
                              QStringLiteral("SELECT AEMPR_CGC AS Codigo FROM SUPAEMPR")};
        };
        QueryScreenView view(std::make_unique<FrameTestScreen>(d));
        view.show();
        QApplication::setActiveWindow(&view);
        QString caption, sql;
        // Stands in for the picker dialog. Caption and statement are read from the handover data,
        // so they must be filled in before the opener is called; the chosen code goes back through
        // the request's field.
        setPickerOpener(LookupKind::CodeName, [&](const LookupRequest& r) {
            caption = handover().DialogCaption;
            sql = handover().DialogSql;
            LookupWriteBack(r.field, QStringLiteral("12345678000195"));
        });
        QLineEdit* cnpj = child<QLineEdit>(view, QStringLiteral("txtCGC"));
        // The view must see the focus on this field before the key arrives, hence the events
        // processed between the two.
        cnpj->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(cnpj, Qt::Key_F3);
        QCOMPARE(caption, QStringLiteral("Selecione uma Empresa atraves do CNPJ"));
        QCOMPARE(sql, QStringLiteral("SELECT AEMPR_CGC AS Codigo FROM SUPAEMPR"));
        QCOMPARE(cnpj->text(), QStringLiteral("12345678000195"));
        // Emptied so that a second call of the opener would show: it would fill the caption again.
        caption.clear();
        QLineEdit* unit = child<QLineEdit>(view, QStringLiteral("txtUnidadeInicial"));
        unit->setFocus();
        QTest::keyClick(unit, Qt::Key_F3);
        QVERIFY(caption.isEmpty());
    }

    // F2 on the currency field opens the code picker with the screen's caption, and the code
    // written back replaces the "R$" the field starts with.
    void f2OnAFieldUsesTheScreensLookup()
    {
        QueryScreenView view(std::make_unique<FrameTestScreen>());
        view.show();
        QApplication::setActiveWindow(&view);
        QString shown;
        // Records the caption and answers at once with "US$", as if the user had picked that row.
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
        // The opener would have written "US$" here, so the empty field confirms that F2 did not
        // reach it.
        QCOMPARE(unit->text(), QString());
    }

    // A digit-only bank code is filled with zeros when the field is left, and
    // shown filled; other entries and other codes stay as typed.
    void leavingAZeroFilledCodeShowsItFilled_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // "1" is padded to three digits, "237" is already full, "a1" is not all digits and stays,
        // and the unit field keeps "12" because it is not a zero-filled code.
        QTest::newRow("bank") << "txtBancoInicial" << "1" << "001";
        QTest::newRow("bank, full") << "txtBancoFinal" << "237" << "237";
        QTest::newRow("bank, not digits") << "txtBancoInicial" << "a1" << "a1";
        QTest::newRow("unit") << "txtUnidadeInicial" << "12" << "12";
    }

    void leavingAZeroFilledCodeShowsItFilled()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QueryScreenView view(std::make_unique<FrameTestScreen>());
        view.show();
        // The fill depends on the field losing the focus, and focus only moves between widgets in
        // an active window.
        QVERIFY(QTest::qWaitForWindowActive(&view));
        auto* edit = child<QLineEdit>(view, name);
        edit->setFocus();
        // Removes any default first, so the field holds only the typed characters.
        edit->clear();
        QTest::keyClicks(edit, typed);
        // Moving the focus to another field is what triggers the fill; nothing is confirmed with a
        // key.
        child<QLineEdit>(view, QStringLiteral("txtAgênciaInicial"))->setFocus();
        QCOMPARE(edit->text(), shown);
        // The filled form must reach the parameters as well, so the query sees "001" and not "1".
        view.readFields();
        QCOMPARE(view.logic().params().text(name), shown);
    }

    // A value the field cannot hold: the message once the focus has moved on,
    // then the focus back on the field with its whole text selected. Leaving
    // for "&Limpar" says nothing.
    void invalidValueTakesTheFocusBack_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("hint");
        // The digits make 31/02/2024, a complete date that does not exist. The next row types only
        // "99", so an incomplete date is covered too. The hint column holds what the hint line
        // must show once the focus is back.
        QTest::newRow("date") << "txtInicial" << "31022024" << "Data inválida, formato incorreto"
                              << hints::lowerDate(QStringLiteral("Vencimento"));
        QTest::newRow("upper date") << "txtFinal" << "99" << "Data inválida, formato incorreto"
                                    << hints::upperDate(QStringLiteral("Vencimento"));
        QTest::newRow("currency") << "txtMoeda" << "XYZ" << "Moeda não cadastrada. Verifique e corrija"
                                  << CurrencyParam{}.hint;
    }

    void invalidValueTakesTheFocusBack()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, hint);
        MessageRecorder messages;
        QueryScreenView view(std::make_unique<FrameTestScreen>());
        view.show();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        auto* edit = child<QLineEdit>(view, name);
        edit->setFocus();
        // Typing then replaces the default text and does not add to it.
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        child<QLineEdit>(view, QStringLiteral("txtUnidadeInicial"))->setFocus();
        // The message comes after the focus has moved, and the return of the focus after that, so
        // both are polled while events run and not compared at once.
        QTRY_COMPARE(messages.texts(), QStringList{message});
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        // Without this check the next comparison could pass with nothing selected, since two empty
        // strings are equal.
        QVERIFY(!edit->displayText().trimmed().isEmpty());
        QCOMPARE(edit->selectedText(), edit->displayText());
        QCOMPARE(view.hintLine()->text(), hint);

        // The field still holds the refused value here, so leaving it again would normally bring
        // the message back; going to "cmdLimpar" must not, or the user could not clear the bad
        // entry.
        messages.clear();
        child<QPushButton>(view, QStringLiteral("cmdLimpar"))->setFocus();
        // Lets the event loop run for a moment, so a delayed message would have time to arrive
        // before the count is checked.
        QTest::qWait(20);
        QCOMPARE(messages.count(), 0);
        QCOMPARE(QApplication::focusWidget(), child<QPushButton>(view, QStringLiteral("cmdLimpar")));
    }

    // A query refused by a check puts the cursor in the field the check names,
    // its text selected; a check of no one field leaves the cursor where it was.
    void refusedQueryPutsTheCursorInTheField_data()
    {
        QTest::addColumn<QStringList>("typed");   // field, text, field, text...
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focused");
        // An inverted unit range names its lower field, while the dates in the wrong order two
        // rows down, 10/01 to 01/01, name the upper one.
        QTest::newRow("inverted range") << QStringList{"txtUnidadeInicial", "B", "txtUnidadeFinal", "A"}
                                        << "Unidade inicial deve ser menor ou igual a final." << "txtUnidadeInicial";
        QTest::newRow("bad end date") << QStringList{"txtFinal", "31/02/2024"} << QString(framemsg::DateFormat)
                                      << "txtFinal";
        QTest::newRow("dates in the wrong order")
            << QStringList{"txtInicial", "10/01/2024", "txtFinal", "01/01/2024"} << QString(framemsg::DateOrder)
            << "txtFinal";
        QTest::newRow("blank currency") << QStringList{"txtMoeda", ""} << QString(framemsg::CurrencyBlank)
                                        << "txtMoeda";
        // The empty list tells the test to untick the check box, and the empty field name means
        // the cursor must stay where it was.
        QTest::newRow("no state ticked") << QStringList{} << QString(framemsg::NoMovementType) << "";
    }
    void refusedQueryPutsTheCursorInTheField()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        QFETCH(QString, focused);
        QueryScreenView view(std::make_unique<FrameTestScreen>());
        view.show();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        // Takes the list in pairs of field and text; the bound i + 1 keeps typed[i + 1] inside the
        // list even if its length were odd.
        for (qsizetype i = 0; i + 1 < typed.size(); i += 2)
            child<QLineEdit>(view, typed[i])->setText(typed[i + 1]);
        if (typed.isEmpty())
            child<QCheckBox>(view, QStringLiteral("chkTipoRec(0)"))->setChecked(false);
        // Gives the focus a known place outside the panel's fields, so it can be seen whether the
        // refused query moved it or left it.
        view.grid()->setFocus();
        MessageRecorder messages;
        // Called directly, since a click on the button could itself take the focus away from the
        // grid.
        view.runQuery();
        QCOMPARE(messages.texts(), QStringList{message});
        if (focused.isEmpty()) {
            QCOMPARE(QApplication::focusWidget(), view.grid());
            return;
        }
        auto* edit = child<QLineEdit>(view, focused);
        QCOMPARE(QApplication::focusWidget(), edit);
        QCOMPARE(edit->selectedText(), edit->displayText());

        // The field is named once: a later print of the last run's rows, which
        // checks nothing, leaves the cursor alone.
        view.grid()->setFocus();
        // The refused run has already used up the field name, so this second call must find
        // nothing to focus and leave the grid as it is.
        view.focusFailedField();
        QCOMPARE(QApplication::focusWidget(), view.grid());
    }

    // With the grid focused every row keeps the colour the model gives it and
    // every text its own colour; the current row is framed in the highlight colour.
    void focusedGridKeepsRowColoursAndFramesTheCurrentRow()
    {
        // The first instalment is overdue and the second not yet due, so the two rows have
        // different background colours to compare.
        addInstalment(*m_db, QStringLiteral("U1"), QStringLiteral("DUP"), QStringLiteral("1"),
                      QDateTime(QDate::currentDate().addDays(-2), QTime(8, 0)), 12.5);
        addInstalment(*m_db, QStringLiteral("U2"), QStringLiteral("DUP"), QStringLiteral("2"),
                      QDateTime(QDate::currentDate().addDays(2), QTime(8, 0)), 7.5);
        QueryScreenView view(std::make_unique<FrameTestScreen>());
        // Pixels are read from a picture of the viewport, so the rows and columns compared must
        // lie within the visible area.
        view.resize(800, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        MessageRecorder messages;
        view.runQuery();
        Grid* grid = view.grid();
        GridModel* model = grid->gridModel();
        QCOMPARE(model->dataRowCount(), 2);
        // Taken before the grid gets the focus, to be compared with the same palette entries
        // afterwards.
        const QColor text = grid->palette().color(QPalette::Text);
        const QColor heading = grid->horizontalHeader()->palette().color(QPalette::ButtonText);
        grid->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(view.hintLine()->text(), hints::Grid);
        // NoUpdate makes the cell current without selecting it, so no selection colour covers the
        // row backgrounds.
        grid->selectionModel()->setCurrentIndex(model->index(0, 0), QItemSelectionModel::NoUpdate);
        QCOMPARE(grid->palette().color(QPalette::Text), text);
        QCOMPARE(grid->horizontalHeader()->palette().color(QPalette::ButtonText), heading);

        // Grabbed only after the focus and the current cell are set; the picture does not follow
        // later changes.
        const QImage shot = grid->viewport()->grab().toImage();
        const QColor highlight = grid->palette().color(QPalette::Active, QPalette::Highlight);
        // A cell's top line (the frame of a current row), and the line under it,
        // above the text.
        const auto pixel = [&](int row, int column, bool top) {
            // visualRect() is in viewport coordinates, the same as the picture's. The sample is
            // taken at the middle of the cell's width, on its top line or two pixels lower.
            const QRect r = grid->visualRect(model->index(row, column));
            return shot.pixelColor(r.center().x(), top ? r.top() : r.top() + 2);
        };
        // The current cell itself carries the style's focus mark.
        for (int row = 0; row < 2; ++row)
            for (int column = row == 0 ? 1 : 0; column < model->columnCount(); ++column)
                QCOMPARE(pixel(row, column, false),
                         model->data(model->index(row, column), Qt::BackgroundRole).value<QColor>());
        QCOMPARE(model->data(model->index(0, 0), Qt::BackgroundRole).value<QColor>(), rowcolor::Overdue);
        for (int column = 0; column < model->columnCount(); ++column) {
            // Row 0 is current, so its top line has the highlight colour in every column, cell (0,
            // 0) included. Row 1 shows its plain background on the same line, which proves the
            // frame is drawn on the current row alone.
            QCOMPARE(pixel(0, column, true), highlight);
            QCOMPARE(pixel(1, column, true), rowcolor::NotDue);
        }
        QCOMPARE(messages.count(), 0);
    }

    // Each run says in the status line how many rows it listed.
    void statusLineSaysHowManyRowsWereListed()
    {
        // Adds U1 and U2 with one instalment each, both due today.
        for (const char* n : {"1", "2"})
            addInstalment(*m_db, QStringLiteral("U") + QLatin1String(n), QStringLiteral("DUP"), QLatin1String(n),
                          QDateTime(QDate::currentDate(), QTime(8, 0)), 1);
        QueryScreenView view(std::make_unique<FrameTestScreen>());
        view.show();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QTest::mouseClick(child<QPushButton>(view, QStringLiteral("cmdConsultar")), Qt::LeftButton);
        QCOMPARE(view.hintLine()->text(), QStringLiteral("2 linhas listadas"));
        // Lowering the upper bound to U1 drops the second row, which also brings the singular
        // wording "1 linha listada".
        child<QLineEdit>(view, QStringLiteral("txtUnidadeFinal"))->setText(QStringLiteral("U1"));
        QTest::mouseClick(child<QPushButton>(view, QStringLiteral("cmdConsultar")), Qt::LeftButton);
        QCOMPARE(view.hintLine()->text(), QStringLiteral("1 linha listada"));
    }

    // No field of the panel takes a control character, typed, inserted or
    // pasted, masked ones included; the rest of the entry stays.
    void fieldsRefuseControlCharacters()
    {
        QueryScreenView view(std::make_unique<FrameTestScreen>());
        view.show();
        // The entry is "1", a null character, "2" and a tab. Refusing the whole text would lose
        // the digits, so "12" is what must remain.
        const QString entry = QString(u'1') + QChar(0) + u'2' + u'\t';
        const QList<MaskedEdit*> edits = view.findChildren<MaskedEdit*>();
        // Without a minimum, the loop would pass unnoticed if no masked field were found.
        QVERIFY(edits.size() >= 9);
        for (MaskedEdit* edit : edits) {
            edit->clear();
            // An inserted text goes in at the cursor, so the digits have to start at the first
            // position of the mask.
            edit->setCursorPosition(0);
            edit->insert(entry);
            QVERIFY2(edit->digits() == QStringLiteral("12"), qPrintable(edit->objectName()));
            QCOMPARE(WithoutControlCharacters(edit->displayText()), edit->displayText());
        }
        auto* unit = child<QLineEdit>(view, QStringLiteral("txtUnidadeInicial"));
        // The first text must lose only its null character and become "abc"; the second is a lone
        // tab, of which nothing may remain.
        for (const QString& pasted : {QString(u'a') + u'b' + QChar(0) + u'c', QStringLiteral("\t")}) {
            unit->clear();
            QApplication::clipboard()->setText(pasted);
            unit->paste();
            QCOMPARE(unit->text(), WithoutControlCharacters(pasted));
        }
        // The loop takes its expected value from WithoutControlCharacters itself. This fixed
        // comparison, after the lone tab was pasted, would fail if that function let the tab
        // through.
        QCOMPARE(unit->text(), QString());
    }
};

// Creates the QApplication that the widgets and the clipboard need, then runs the slots. The moc
// output is included below because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TestFrameView)
#include "tst_frameview.moc"
