// The conventions between screens and dialogs: F2 dispatch by field name, F3,
// the hand-back into the caller's focused field, the partner field pairs,
// the drill-down order and nested hand-overs, and the dialogs' grid loading.
#include "pickers/DialogConventions.h"
#include "pickers/PickerDialog.h"
#include "pickers/ResultViewer.h"
#include "platform/Grid.h"
#include "platform/MaskedEdit.h"
#include "services/ModFormata.h"
#include "services/ModGrid.h"
#include "services/ProgramSettings.h"
#include "services/SessionParams.h"
#include "support/Fixture.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

// A caller window with named line edits, shown and active so that focus works.
class Caller : public QWidget, public LookupSource {
public:
    explicit Caller(const QStringList& names)
    {
        auto* layout = new QVBoxLayout(this);
        for (const QString& n : names) {
            QLineEdit* e = n == QStringLiteral("txtInicial") ? new MaskedEdit(QString::fromLatin1(kDateMask), this)
                                                            : new QLineEdit(this);
            e->setObjectName(n);
            layout->addWidget(e);
        }
        show();
        activateWindow();
        QApplication::setActiveWindow(this);
    }
    QLineEdit* edit(const QString& name) const { return findChild<QLineEdit*>(name); }
    void focus(const QString& name)
    {
        edit(name)->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
    }
    std::optional<CodeLookup> codeLookup(const QString& key) const override
    {
        if (key == QStringLiteral("TXTMOEDA"))
            return CodeLookup{QStringLiteral("Selecione uma Moeda"), QStringLiteral("SELECT 1")};
        return std::nullopt;
    }
    // The screen's own F3: its document-type range opens the document-type picker.
    std::optional<SecondLookup> secondLookup(const QString& key) const override
    {
        if (key == QStringLiteral("TXTDOCUMENTOFINAL"))
            return SecondLookup::picker(LookupKind::DocumentType);
        return std::nullopt;
    }
};

// A viewer that records what it saw; exec() returns at once (and may run a nested drill-down).
class RecordingViewer : public ResultViewer {
public:
    explicit RecordingViewer(QWidget* caller) : ResultViewer(caller)
    {
        load(QStringLiteral("<Um|>Dois"), {QStringLiteral("A"), QStringLiteral("B")});
    }
    std::function<void()> duringExec;
    QStringList titlesAtExec;
    int exec() override
    {
        for (int c = 0; c < model()->columnCount(); ++c)
            titlesAtExec << model()->headerData(c, Qt::Horizontal).toString();
        if (duringExec)
            duringExec();
        return QDialog::Rejected;
    }
};

} // namespace

class TestConventions : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        ProgramSettings::setFilePath(m_dir.filePath(QStringLiteral("settings.ini")));
    }

    void cleanup()
    {
        for (LookupKind k : {LookupKind::CodeName, LookupKind::Partner, LookupKind::Date, LookupKind::Application,
                             LookupKind::DocumentType})
            setPickerOpener(k, {});
        setCodeLookupCatalogue({});
        registerViewer(QStringLiteral("frmTstViewer"), {});
        registerViewer(QStringLiteral("frmTstNested"), {});
    }

    void dispatchByFieldName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        const auto row = [](const char* n, LookupKind k) { QTest::newRow(n) << QString::fromUtf8(n) << int(k); };
        row("txtMoeda", LookupKind::CodeName);
        row("txtUnidadeFinal", LookupKind::CodeName);
        row("txtBancoRecebimentoInicial", LookupKind::CodeName);
        row("txtAgênciaFinal", LookupKind::CodeName);
        row("txtContaInicial", LookupKind::CodeName);
        row("txtCarteiraIni", LookupKind::CodeName);
        row("txtNúmeroInicial", LookupKind::CodeName);
        row("txtDocumentoRef", LookupKind::CodeName);
        row("txtCódigoEmpresaFinal", LookupKind::Partner);
        row("txtTipoEmpresa", LookupKind::Partner);
        row("txtCGC", LookupKind::Partner);
        row("txtDocumentoInicial", LookupKind::DocumentType);
        row("txtDoctoRecebimentoFinal", LookupKind::DocumentType);
        row("txtAplicaçãoInicial", LookupKind::Application);
        row("txtCategoriaFinal", LookupKind::Category);
        row("txtInicial", LookupKind::Date);
        row("txtDataBase", LookupKind::Date);
        row("txtReferência", LookupKind::Date);
        row("grdConsulta", LookupKind::GridCopy);
        row("txtHistorico", LookupKind::None);
        row("chkTipoRec(0)", LookupKind::None);
    }

    void dispatchByFieldName()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QCOMPARE(int(LookupKindFor(name.toUpper())), kind);
    }

    void screenOwnUseOfAName()
    {
        QCOMPARE(LookupKindFor(QStringLiteral("TXTCONTAFINAL")), LookupKind::CodeName);
        registerLookup(QStringLiteral("txtContaFinal"), LookupKind::LedgerAccount);
        QCOMPARE(LookupKindFor(QStringLiteral("TXTCONTAFINAL")), LookupKind::LedgerAccount);
        registerLookup(QStringLiteral("txtContaFinal"), LookupKind::CodeName);
    }

    void f2OpensOnlyRegisteredPickers()
    {
        TempDatabase db;
        Caller caller({QStringLiteral("txtMoeda"), QStringLiteral("txtHistorico"), QStringLiteral("txtInicial"),
                       QStringLiteral("txtUnidadeInicial"), QStringLiteral("txtAplicaçãoInicial")});
        handover().DialogCaption = QStringLiteral("antes");
        handover().DialogSql = QStringLiteral("antes");
        caller.focus(QStringLiteral("txtMoeda"));
        QVERIFY(!F2Lookup(&caller));                       // no picker yet: nothing, typed values stay
        QCOMPARE(handover().DialogCaption, QStringLiteral("antes"));

        QList<LookupRequest> opened;
        QStringList seen;
        setPickerOpener(LookupKind::CodeName, [&](const LookupRequest& r) {
            opened << r;
            seen << handover().DialogCaption + u'|' + handover().DialogSql;
        });
        QVERIFY(F2Lookup(&caller));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].field, caller.edit(QStringLiteral("txtMoeda")));
        QCOMPARE(opened[0].fieldKey, QStringLiteral("TXTMOEDA"));
        QCOMPARE(seen.value(0), QStringLiteral("Selecione uma Moeda|SELECT 1"));

        // A code field the screen does not name goes to the shared catalogue.
        caller.focus(QStringLiteral("txtUnidadeInicial"));
        QVERIFY(!F2Lookup(&caller));
        setCodeLookupCatalogue([](const LookupRequest& r) -> std::optional<CodeLookup> {
            if (r.fieldKey.startsWith(QStringLiteral("TXTUNIDADE")))
                return CodeLookup{QStringLiteral("Selecione uma Unidade"), QStringLiteral("SELECT 2")};
            return std::nullopt;
        });
        QVERIFY(F2Lookup(&caller));
        QCOMPARE(seen.value(1), QStringLiteral("Selecione uma Unidade|SELECT 2"));

        caller.focus(QStringLiteral("txtHistorico"));
        QVERIFY(!F2Lookup(&caller));
        caller.focus(QStringLiteral("txtAplicaçãoInicial"));
        QVERIFY(!F2Lookup(&caller));
        QCOMPARE(opened.size(), 2);

        // The calendar gets the typed date, or the server's date for a bad one.
        QDate got;
        setPickerOpener(LookupKind::Date, [&](const LookupRequest& r) { got = r.date; });
        db.insert(QStringLiteral("EMPRESA"), {{QStringLiteral("Codigo"), QStringLiteral("01")}});
        static_cast<MaskedEdit*>(caller.edit(QStringLiteral("txtInicial")))->setText(QStringLiteral("15/08/2023"));
        caller.focus(QStringLiteral("txtInicial"));
        QVERIFY(F2Lookup(&caller));
        QCOMPARE(got, QDate(2023, 8, 15));
        static_cast<MaskedEdit*>(caller.edit(QStringLiteral("txtInicial")))->setText(QStringLiteral("31/02/2023"));
        QVERIFY(F2Lookup(&caller));
        QCOMPARE(got, QDate::currentDate());
    }

    // F3 opens a field's second lookup the way F2 opens the first: a code list
    // made when the key is pressed (it reads the partner type typed beside
    // it), the screen's own choice of picker, or an action; F2 on the same
    // fields is unchanged, and a field without one does nothing.
    void f3OpensTheSecondLookup()
    {
        Caller caller({QStringLiteral("txtTipoEmpresa"), QStringLiteral("txtCGC"), QStringLiteral("txtDocumentoFinal"),
                       QStringLiteral("txtCódigoEmpresa"), QStringLiteral("txtHistorico")});
        caller.edit(QStringLiteral("txtTipoEmpresa"))->setText(QStringLiteral("F"));
        QLineEdit* cgc = caller.edit(QStringLiteral("txtCGC"));
        setSecondLookup(cgc, {LookupKind::CodeName,
                              [](const LookupRequest& r) -> std::optional<CodeLookup> {
                                  const QString type = r.caller->findChild<QLineEdit*>(QStringLiteral("txtTipoEmpresa"))->text();
                                  return CodeLookup{QStringLiteral("Selecione uma Empresa atraves do CNPJ"),
                                                    QStringLiteral("SELECT ... WHERE AEMPR_TIPO = '") + type + u'\''};
                              },
                              {}});
        QList<LookupRequest> opened;
        QStringList handed;
        for (LookupKind k : {LookupKind::CodeName, LookupKind::Partner, LookupKind::DocumentType})
            setPickerOpener(k, [&](const LookupRequest& r) {
                opened << r;
                handed << handover().DialogCaption + u'|' + handover().DialogSql;
            });

        caller.focus(QStringLiteral("txtCGC"));
        QVERIFY(F3Lookup(&caller));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].kind, LookupKind::CodeName);
        QCOMPARE(opened[0].field, cgc);
        QCOMPARE(handed[0], QStringLiteral("Selecione uma Empresa atraves do CNPJ|SELECT ... WHERE AEMPR_TIPO = 'F'"));
        QVERIFY(F2Lookup(&caller));
        QCOMPARE(opened[1].kind, LookupKind::Partner);

        caller.focus(QStringLiteral("txtDocumentoFinal"));
        QVERIFY(F3Lookup(&caller));
        QCOMPARE(opened[2].kind, LookupKind::DocumentType);
        QCOMPARE(opened[2].field, caller.edit(QStringLiteral("txtDocumentoFinal")));

        // An action of the screen's own, on the field F3 was pressed on.
        QWidget* acted = nullptr;
        setSecondLookup(caller.edit(QStringLiteral("txtCódigoEmpresa")), SecondLookup::run([&](const LookupRequest& r) {
            acted = r.field;
            return true;
        }));
        caller.focus(QStringLiteral("txtCódigoEmpresa"));
        QVERIFY(F3Lookup(&caller));
        QCOMPARE(acted, caller.edit(QStringLiteral("txtCódigoEmpresa")));

        handover().DialogCaption = QStringLiteral("antes");
        caller.focus(QStringLiteral("txtHistorico"));
        QVERIFY(!F3Lookup(&caller));
        QCOMPARE(opened.size(), 3);
        QCOMPARE(handover().DialogCaption, QStringLiteral("antes"));

        // A picker not registered opens nothing; the lookup goes with its field.
        setPickerOpener(LookupKind::CodeName, {});
        caller.focus(QStringLiteral("txtCGC"));
        QVERIFY(!F3Lookup(&caller));
        delete cgc;
        QVERIFY(!hasSecondLookup(cgc));
    }

    void f2OnAGridCopiesItsSelection()
    {
        QWidget window;
        auto* grid = new Grid(&window);
        grid->setObjectName(QStringLiteral("grdconsulta"));
        grid->gridModel()->setFormat(QStringLiteral("<A|<B"));
        grid->gridModel()->beginRow();
        grid->gridModel()->setText(0, QStringLiteral("x"));
        grid->gridModel()->setText(1, QStringLiteral("y"));
        grid->gridModel()->endRow();
        grid->gridModel()->flush();
        grid->selectRange({0, 0, 0, 1});
        bool opened = false;
        setPickerOpener(LookupKind::CodeName, [&](const LookupRequest&) { opened = true; });
        QVERIFY(F2Lookup(&window, grid));
        QVERIFY(!opened);
        QCOMPARE(QApplication::clipboard()->text(), GridSelectionText(*grid));
        QVERIFY(QApplication::clipboard()->text().contains(u'x'));
    }

    void pickerWritesBackIntoTheFocusedFieldOrLeavesItAlone()
    {
        Caller caller({QStringLiteral("txtMoeda"), QStringLiteral("txtUnidadeInicial")});
        caller.edit(QStringLiteral("txtMoeda"))->setText(QStringLiteral("R$"));
        caller.focus(QStringLiteral("txtMoeda"));
        const auto picker = [&] {
            auto p = std::make_unique<PickerDialog>(&caller);
            p->model()->setFormat(QStringLiteral("<Código|<Descricão"));
            p->model()->beginRow();
            p->model()->setText(0, QStringLiteral("US'$"));
            p->model()->endRow();
            p->model()->flush();
            return p;
        };
        {
            auto p = picker();
            QCOMPARE(p->callerField(), caller.edit(QStringLiteral("txtMoeda")));
            p->reject();   // "&Cancelar"
        }
        QCOMPARE(caller.edit(QStringLiteral("txtMoeda"))->text(), QStringLiteral("R$"));
        QCOMPARE(caller.focusWidget(), caller.edit(QStringLiteral("txtMoeda")));

        bool confirmed = false;
        connect(caller.edit(QStringLiteral("txtMoeda")), &QLineEdit::editingFinished, this, [&] { confirmed = true; });
        auto p = picker();
        QVERIFY(p->choose(0));
        QCOMPARE(p->result(), int(QDialog::Accepted));
        QCOMPARE(caller.edit(QStringLiteral("txtMoeda"))->text(), QStringLiteral("US'$"));
        QVERIFY(confirmed);
        QVERIFY(!caller.edit(QStringLiteral("txtUnidadeInicial"))->text().contains(u'$'));
    }

    void partnerFieldPair_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("code");
        QTest::newRow("final code") << "txtCódigoEmpresaFinal" << "txtTipoEmpresaFinal" << "txtCódigoEmpresaFinal";
        QTest::newRow("initial type") << "txtTipoEmpresaInicial" << "txtTipoEmpresaInicial" << "txtCódigoEmpresaInicial";
        QTest::newRow("plain") << "txtCódigoEmpresa" << "txtTipoEmpresa" << "txtCódigoEmpresa";
    }

    void partnerFieldPair()
    {
        QFETCH(QString, focused);
        QFETCH(QString, type);
        QFETCH(QString, code);
        const PartnerFields pair = PartnerFieldPair(focused);
        QCOMPARE(pair.typeField, type);
        QCOMPARE(pair.codeField, code);

        const QStringList all{QStringLiteral("txtTipoEmpresaInicial"), QStringLiteral("txtCódigoEmpresaInicial"),
                              QStringLiteral("txtTipoEmpresaFinal"), QStringLiteral("txtCódigoEmpresaFinal"),
                              QStringLiteral("txtTipoEmpresa"), QStringLiteral("txtCódigoEmpresa")};
        Caller caller(all);
        caller.focus(focused);
        QVERIFY(WritePartner(&caller, focused, QStringLiteral("F"), QStringLiteral("00042")));
        for (const QString& n : all) {
            const QString expected = n == type ? QStringLiteral("F") : n == code ? QStringLiteral("00042") : QString();
            QCOMPARE(caller.edit(n)->text(), expected);
        }
    }

    void drillDownOrderAndNestedHandOver()
    {
        TempDatabase db;
        db.insert(QStringLiteral("GRLAMOED"), {{QStringLiteral("AMOED_CODIGO"), QStringLiteral("R$")},
                                               {QStringLiteral("AMOED_DESCRICAO"), QStringLiteral("Real")}});
        QWidget caller;
        QVERIFY(!DrillDown(&caller, QStringLiteral("frmTstViewer"), QStringLiteral("Consulte os Documentos"),
                           QStringLiteral("SELECT 1")));   // not built yet: nothing written
        QVERIFY(handover().DialogCaption != QStringLiteral("Consulte os Documentos"));

        // Viewers live only while shown: what they hold is read inside exec().
        QStringList outerTitles;
        Qt::Alignment outerAlignment;
        QString outerSqlAfterNested, outerCellAfterNested, innerCaption, innerCell0, innerCell1;
        registerViewer(QStringLiteral("frmTstNested"), [&](QWidget* c) {
            auto* inner = new RecordingViewer(c);
            inner->duringExec = [&, inner] {
                innerCaption = inner->loadedCaption();
                innerCell0 = inner->model()->cellText(0, 0);
                innerCell1 = inner->model()->cellText(0, 1);
            };
            return inner;
        });
        registerViewer(QStringLiteral("frmTstViewer"), [&](QWidget* c) {
            auto* outer = new RecordingViewer(c);
            outer->duringExec = [&, outer] {
                outerTitles = outer->titlesAtExec;
                outerAlignment = outer->model()->column(1).alignment;
                QVERIFY(DrillDown(outer, QStringLiteral("frmTstNested"), QStringLiteral("Consulte a Observação da Parcela"),
                                  QStringLiteral("SELECT 'obs' AS A, NULL AS B")));
                outerSqlAfterNested = outer->loadedSql();
                outerCellAfterNested = outer->model()->cellText(0, 1);
            };
            return outer;
        });
        QVERIFY(DrillDown(&caller, QStringLiteral("frmTstViewer"), QStringLiteral("Consulte os Documentos"),
                          QStringLiteral("SELECT AMOED_CODIGO AS A, AMOED_DESCRICAO AS B FROM GRLAMOED"),
                          QStringLiteral("<Moeda|<Descrição")));
        // The viewer loaded with its own caption and rows; the header came after, titles only.
        QCOMPARE(outerTitles, (QStringList{QStringLiteral("Moeda"), QStringLiteral("Descrição")}));
        QCOMPARE(outerAlignment, Qt::Alignment(Qt::AlignRight));
        QCOMPARE(outerCellAfterNested, QStringLiteral("Real"));
        QCOMPARE(outerSqlAfterNested, QStringLiteral("SELECT AMOED_CODIGO AS A, AMOED_DESCRICAO AS B FROM GRLAMOED"));
        QCOMPARE(innerCaption, QStringLiteral("Consulte a Observação da Parcela"));
        QCOMPARE(innerCell0, QStringLiteral("obs"));
        QCOMPARE(innerCell1, QString());   // null as blank
        // Two hand-overs in a row: the record holds the nested viewer's values.
        QCOMPARE(handover().DialogCaption, QStringLiteral("Consulte a Observação da Parcela"));
        QCOMPARE(handover().DialogSql, QStringLiteral("SELECT 'obs' AS A, NULL AS B"));
    }

    void dialogLoadingStopsAtCapacity()
    {
        TempDatabase db;
        for (const char* c : {"A", "B", "C"})
            db.insert(QStringLiteral("GRLAMOED"), {{QStringLiteral("AMOED_CODIGO"), QString::fromLatin1(c)}});
        ProgramSettings::setValue(QStringLiteral("Consulta/CapacidadeGrade"), 2);
        QCOMPARE(GridCapacity(), 2);
        MessageRecorder messages;
        PickerDialog picker;
        handover().DialogCaption = QStringLiteral("Selecione uma Moeda");
        handover().DialogSql = QStringLiteral("SELECT AMOED_CODIGO AS Codigo, AMOED_DESCRICAO AS Nome FROM GRLAMOED ORDER BY 1");
        QCOMPARE(picker.loadFromHandover(QStringLiteral("<Código|<Descricão"), {QStringLiteral("Codigo"), QStringLiteral("Nome")}), 2);
        QCOMPARE(picker.windowTitle(), QStringLiteral("Selecione uma Moeda"));
        QCOMPARE(picker.model()->rowCount(), 2);
        QCOMPARE(messages.count(), 1);
        QVERIFY(messages.lastText().contains(kCapacityPartial));
        ProgramSettings::remove(QStringLiteral("Consulta/CapacidadeGrade"));
        QCOMPARE(GridCapacity(), 1'000'000);

        // A failing statement: the error box, the dialog keeps what it has.
        messages.clear();
        handover().DialogSql = QStringLiteral("SELECT x FROM nada");
        QCOMPARE(picker.loadFromHandover(QStringLiteral("<Código|<Descricão"), {QStringLiteral("Codigo")}), 0);
        QCOMPARE(messages.count(), 1);
        QVERIFY(messages.lastText().contains(QStringLiteral("Error #")));
    }

    void captionAndActivation()
    {
        TempDatabase db;
        db.insert(QStringLiteral("EMPRESA"), {{QStringLiteral("Codigo"), QStringLiteral("01")}});
        session().UserId = QStringLiteral("MARIA");
        session().CompanyShortName = QStringLiteral("ACME");
        const QString caption = ScreenCaption(QStringLiteral("Contas a Receber, Posição Geral"));
        QVERIFY2(QRegularExpression(QStringLiteral(
                     "^Contas a Receber, Posição Geral - MARIA \\(ACME\\) - \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                     .match(caption).hasMatch(),
                 qPrintable(caption));
        QWidget w;
        w.setWindowTitle(caption);
        ActivateScreen(&w, QStringLiteral("frmConRecPos"));
        QCOMPARE(handover().CurrentFormName, QStringLiteral("frmConRecPos"));
        QCOMPARE(handover().CurrentFormCaption, caption);
    }
};

QTEST_MAIN(TestConventions)
#include "tst_conventions.moc"
