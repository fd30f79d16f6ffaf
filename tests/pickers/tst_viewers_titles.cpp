// The title lists: rows by the fixed aliases, totals converted into one
// currency (payables of mixed lists with their own sign), the totals'
// currency by caller, observations and attachments from the row's own side,
// nested hand-overs, header replacement, printing and capacity.
#include "pickers/frmConsHist.h"
#include "pickers/frmConsAnexos.h"
#include "pickers/frmConsLancBanco.h"
#include "pickers/frmConsTitulos.h"
#include "pickers/TitleList.h"
#include "platform/PrintJob.h"
#include "services/ModSistema.h"
#include "support/MessageRecorder.h"
#include "viewers_fixture.h"

#include <QLabel>
#include <QtTest>

using namespace fin;
using fin::test::MessageRecorder;
using fin::test::ShownViewer;
using fin::test::ViewerWorld;

namespace {

// The title list statement of one side, listed by due date.
QString sideSql(LedgerKind kind, bool negatePayable = false)
{
    const LedgerSide& side = LedgerSide::of(kind);
    const LedgerRules r(side, session().dialect());
    TitleSelect s;
    // The emission column is filled with the due date, which is why the tests expect 15/01/2024
    // under titlecol::Emissao.
    s.emissao = r.inst(QStringLiteral("Vencimento"));
    // Only the payable amount is negated. Deductions and additions stay positive in the rows, so
    // the totals have to give them the sign themselves, as mixedListSigns() checks.
    if (negatePayable && side.isPayable())
        s.valor = QStringLiteral("(PARCELAP.Valor * -1)");
    // Deductions are one bracketed sum and additions another, so each stays a single operand
    // wherever the select list places it.
    s.abatimento = u'(' + r.inst(QStringLiteral("ValorOutroD")) + QStringLiteral(" + ") + r.inst(QStringLiteral("ValorDesconto")) + u')';
    s.acrescimo = u'(' + r.inst(QStringLiteral("ValorJuros")) + QStringLiteral(" + ") + r.inst(QStringLiteral("ValorMulta")) + u')';
    return QStringLiteral("SELECT ") + TitleListSelectList(r, s) + QStringLiteral(" FROM ") + side.instalmentTable
        + QStringLiteral(", ") + side.documentTable + QStringLiteral(", SUPAEMPR WHERE ")
        + andJoin({r.documentJoin(), r.partnerJoin()});
}

// The ORDER BY applies to the whole union and sorts by position. Tests that use both sides rely on
// the result: the receivable is row 0 and the payable row 1.
QString bothSides(bool negatePayable)
{
    return sideSql(LedgerKind::Receivable) + QStringLiteral(" UNION ALL ") + sideSql(LedgerKind::Payable, negatePayable)
        + QStringLiteral(" ORDER BY 1, 2, 3, 4");
}

// Joins the pages of the last recorded print into one list, so line positions count on across page
// breaks.
QStringList printedLines()
{
    QStringList lines;
    for (const QStringList& page : PrintJob::lastRecording())
        lines << page;
    return lines;
}

} // namespace

// Every test starts from the two titles, the notes and the single attachment stored in init(), and
// the figures expected throughout derive from them. Some tests work on a GridModel with the
// loading and totalling functions alone; others build the windows, which take caption and
// statement from handover().
class TestTitleViewers : public QObject {
    Q_OBJECT

    std::unique_ptr<ViewerWorld> w;

private slots:
    void init()
    {
        w = std::make_unique<ViewerWorld>();
        // A receivable and a payable whose document keys are equal: only the partner tells them apart.
        w->title('R', QStringLiteral("00000001"), QStringLiteral("C"), QStringLiteral("00001"), QStringLiteral("R$"),
                 100, QDate(2024, 1, 15), {{"ValorOutroD", 10}, {"ValorJuros", 5}});
        // The date matters: at the rate of 6 on 10/02/2024 this title counts as 300 gross, 30
        // deductions and 12 additions in R$. The receivable adds 100, 10 and 5.
        w->title('P', QStringLiteral("00000001"), QStringLiteral("F"), QStringLiteral("00002"), QStringLiteral("USD"),
                 50, QDate(2024, 2, 10), {{"ValorOutroD", 5}, {"ValorMulta", 2}});
        const auto note = [this](const char* table, const QVariantMap& partner, int line, const QVariant& text) {
            QVariantMap row{{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "DUP"},
                            {"Serie", "1"},       {"Numero", "00000001"},    {"Parcela", "01"},
                            {"Linha", line},      {"OBSERVACAO", text}};
            // Merges in the partner columns for a payable note; receivable notes pass an empty map
            // and get none.
            row.insert(partner);
            w->ins(table, row);
        };
        note("OBSERVACAOR", {}, 1, QStringLiteral("RECEBER LINHA 1"));
        // An empty line in the middle, stored on purpose: the note viewer must show it and not
        // close the gap.
        note("OBSERVACAOR", {}, 2, QString());
        note("OBSERVACAOR", {}, 3, QStringLiteral("RECEBER LINHA 3"));
        note("OBSERVACAOP", {{"TipoEmpresa", "F"}, {"CodigoEmpresa", "00002"}}, 1, QStringLiteral("PAGAR LINHA 1"));
        // Only the receivable gets an attachment. The payable with the same document key must not
        // find it.
        w->ins("DOCANEXOR", {{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "DUP"},
                             {"Serie", "1"}, {"Numero", "00000001"}, {"Sequencia", 1}, {"Documento", "/tmp/a.pdf"}});
    }

    void cleanup()
    {
        // Recorder mode is static and outlives the test object's work in printing(). Resetting it
        // here also covers a printing() that returned early on a failed check.
        PrintJob::setRecorderMode(false);
        w.reset();
    }

    void rowsAndTotalsInOneCurrency()
    {
        GridModel m;
        // The columns of a list kind are set up before loading, and the same kind is passed to all
        // three calls, since it decides the columns, the aliases and the grouping of the totals.
        SetTitleListColumns(m, TitleListKind::General);
        QCOMPARE(LoadTitleRows(m, bothSides(false), TitleListKind::General), 2);
        // The grid keeps each row's own currency and amount.
        QCOMPARE(m.cellText(1, titlecol::Moeda), QStringLiteral("USD"));
        QCOMPARE(m.cellText(1, titlecol::Valor), QStringLiteral("50,00"));
        QCOMPARE(m.cellText(0, titlecol::Emissao), QStringLiteral("15/01/2024"));
        QCOMPARE(m.cellText(0, titlecol::Nome), QStringLiteral("CLIENTE UM"));
        // USD at its own date (10/02/2024: rate 6).
        const TitleListTotals t = ComputeTitleTotals(m, TitleListKind::General, QStringLiteral("R$"));
        // 100 in R$ plus 50 USD at 6 makes 400.
        QCOMPARE(t.first.bruto, 400.0);
        QCOMPARE(t.first.abatimentos, 10.0 + 30.0);
        QCOMPARE(t.first.acrescimos, 5.0 + 12.0);
        // Net is gross less deductions plus additions: 400 - 40 + 17 = 377.
        QCOMPARE(t.first.liquido(), 377.0);
        // A general list adds both sides into the first group; the second is used by the mixed
        // list.
        QCOMPARE(t.second.bruto, 0.0);
    }

    void mixedListSigns_data()
    {
        QTest::addColumn<bool>("withPayable");
        QTest::newRow("receivables and payables") << true;
        QTest::newRow("receivables only") << false;
    }

    void mixedListSigns()
    {
        QFETCH(bool, withPayable);
        GridModel m;
        SetTitleListColumns(m, TitleListKind::Mixed);
        // The payable side is loaded with negated amounts here, unlike the general list above.
        LoadTitleRows(m, withPayable ? bothSides(true) : sideSql(LedgerKind::Receivable), TitleListKind::Mixed);
        const TitleListTotals t = ComputeTitleTotals(m, TitleListKind::Mixed, QStringLiteral("R$"));
        QCOMPARE(t.first.bruto, 100.0);
        // The first group holds the receivable alone: 100 - 10 + 5 = 95.
        QCOMPARE(t.first.liquido(), 95.0);
        if (withPayable) {
            // -300 gross, deductions 30 and additions 12 on the payable side: net -282.
            QCOMPARE(t.second.bruto, -300.0);
            // The row holds the deduction as positive 5; converted at 6 it is 30 and takes the
            // payable's sign. With the same net formula, -300 - (-30) + (-12) gives -282.
            QCOMPARE(t.second.abatimentos, -30.0);
            QCOMPARE(t.second.acrescimos, -12.0);
            QCOMPARE(t.second.liquido(), -282.0);
            QCOMPARE(t.balance().liquido(), 95.0 - 282.0);
        } else {
            QCOMPARE(t.second.bruto, 0.0);
            QCOMPARE(t.second.liquido(), 0.0);
            // With no payables the balance must equal the receivable group, so the empty second
            // group adds nothing.
            QCOMPARE(t.balance().bruto, t.first.bruto);
            QCOMPARE(t.balance().liquido(), t.first.liquido());
        }
    }

    void missingRateKeepsRowOutOfTotals()
    {
        w->title('R', QStringLiteral("00000009"), QStringLiteral("C"), QStringLiteral("00001"), QStringLiteral("USD"),
                 10, QDate(2023, 6, 1));   // before the first USD quotation
        // Created before the totals are computed, because it is the conversion that reports the
        // missing rate and not the loading.
        MessageRecorder boxes;
        GridModel m;
        SetTitleListColumns(m, TitleListKind::General);
        LoadTitleRows(m, sideSql(LedgerKind::Receivable), TitleListKind::General);
        QCOMPARE(m.rowCount(), 2);
        const TitleListTotals t = ComputeTitleTotals(m, TitleListKind::General, QStringLiteral("R$"));
        // The grid keeps both rows, but the one without a rate is left out; it is not counted as
        // 10 or converted at some other date's rate.
        QCOMPARE(t.first.bruto, 100.0);
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Erro na conversão de Moeda: USD para R$")});
    }

    // Rows at forty different dates in USD: the totals read each currency's
    // rates once (USD and R$), and each row converts at its own date.
    void totalsReadEachCurrencyOnce()
    {
        // Starts with the two titles from init(): 100 in R$ and 50 USD at 6. The loop adds its own
        // titles to this sum.
        double expected = 100.0 + 50.0 * 6.0;
        for (int i = 0; i < 40; ++i) {
            // The forty days run from 5 January to 13 February: 27 of them at the rate of 5 and 13
            // at 6. That adds 135 + 78 = 213 and brings the expected total to 613.
            const QDate day = QDate(2024, 1, 5).addDays(i);
            // Numbers 00000100 to 00000139, padded to eight digits, so none collides with the
            // title 00000001 from init().
            w->title('R', QStringLiteral("%1").arg(100 + i, 8, 10, QLatin1Char('0')), QStringLiteral("C"),
                     QStringLiteral("00001"), QStringLiteral("USD"), 1, day);
            expected += day < QDate(2024, 2, 1) ? 5.0 : 6.0;
        }
        GridModel m;
        SetTitleListColumns(m, TitleListKind::General);
        QCOMPARE(LoadTitleRows(m, bothSides(false), TitleListKind::General), 42);
        // Cleared and switched on after loading and off again right after the totals, so that only
        // the statements of ComputeTitleTotals() are counted.
        StatementLog::clear();
        StatementLog::setEnabled(true);
        const TitleListTotals t = ComputeTitleTotals(m, TitleListKind::General, QStringLiteral("R$"));
        StatementLog::setEnabled(false);
        QCOMPARE(StatementLog::count(QStringLiteral("GRLACOTA")), 2);
        QCOMPARE(t.first.bruto, expected);
    }

    void collectionTotals()
    {
        // One row written by hand with the aliases the collection list reads. The amounts differ
        // from one another, so a value that landed in the wrong total would show up.
        const QString sql = QStringLiteral(
            "SELECT '01' AS CodigoEmp, 'MATRIZ' AS CodigoUnidade, 'C' AS TipoEmpresa, '00001' AS CodigoEmpresa,"
            " 'CLIENTE UM' AS Nome, 'DUP' AS CodigoDocumento, '1' AS Serie, '00000005' AS Numero, '01' AS Parcela, %1 AS Emissao,"
            " 3 AS Diferenca, 'USD' AS Moeda, 10 AS Valor, 1 AS Abatimento, 0.5 AS Desconto, 2 AS Acrescimo, 0.2 AS Juros,"
            " 0.3 AS Multa, 11 AS ValorLiquido, 11.5 AS ValorCalculado, 0.1 AS DescontoVinc, 0.4 AS JurosVinc,"
            " 0.6 AS MultaVinc FROM EMPRESA")
                                .arg(SqlDate(QStringLiteral("15012024")));
        GridModel m;
        SetTitleListColumns(m, TitleListKind::Collection);
        QCOMPARE(LoadTitleRows(m, sql, TitleListKind::Collection), 1);
        QCOMPARE(m.columnCount(), 26);
        QCOMPARE(m.cellText(0, 19), QStringLiteral("11,50"));
        const TitleTotals t = ComputeTitleTotals(m, TitleListKind::Collection, QStringLiteral("R$")).first;
        // On 15/01/2024 the USD rate is 5, so every total below is the row's amount times 5; here
        // 10 becomes 50.
        QCOMPARE(t.bruto, 50.0);
        QCOMPARE(t.liquido(), 50.0 - 5.0 + 10.0);
        QCOMPARE(t.calculado, 57.5);
        // Converted from the row's own net column, 11 times 5. It matches liquido() only because
        // 10 - 1 + 2 is also 11.
        QCOMPARE(t.valorLiquido, 55.0);
        // The remaining totals each come from their own column: 0.5, 0.1, 0.4 and 0.6 become 2.5,
        // 0.5, 2 and 3.
        QCOMPARE(t.desconto, 2.5);
        QCOMPARE(t.descontoVinc, 0.5);
        QCOMPARE(t.jurosVinc, 2.0);
        QCOMPARE(t.multaVinc, 3.0);
    }

    void totalsCurrency_data()
    {
        // The list kind travels as an int and is cast back in totalsCurrency(), which spares
        // registering the enum with Qt's type system.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("callerName");
        QTest::addColumn<QString>("callerCurrency");
        QTest::addColumn<QString>("unitRowCurrency");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("expected");
        const int general = int(TitleListKind::General), collection = int(TitleListKind::Collection);
        QTest::newRow("caller's currency") << general << "frmConRecPos" << "USD" << "" << "Consulte os Documentos" << "USD";
        // When the caller is the unit list, the currency comes from its current row.
        QTest::newRow("unit list row") << general << "frmGridallUnidade" << "" << "EUR" << "Consulte os Documentos" << "EUR";
        // The caller offers USD, yet the ranking is totalled in R$.
        QTest::newRow("ABC ranking") << general << "frmConRecAbc" << "USD" << "" << "Consulte os Documentos" << "R$";
        // USD can come neither from the caller, which offers R$, nor from a unit row, which is
        // empty. The row built in totalsCurrency() carries company 01 and bank 237 for this case.
        QTest::newRow("bank entry titles") << general << "frmConsLancBanco" << "R$" << ""
                                           << "Consulte os Titulos Vinculados ao lançamento bancario" << "USD";
        // The same caller name as in the unit list case, but a collection list takes the caller's
        // own currency and ignores the unit row.
        QTest::newRow("collection list: caller") << collection << "frmGridallUnidade" << "USD" << "EUR" << "" << "USD";
        // R$ is the fallback when no source gives a currency.
        QTest::newRow("no currency anywhere") << general << "frmConRecPos" << "" << "" << "" << "R$";
    }

    void totalsCurrency()
    {
        QFETCH(int, kind);
        QFETCH(QString, callerName);
        QFETCH(QString, callerCurrency);
        QFETCH(QString, unitRowCurrency);
        QFETCH(QString, caption);
        QFETCH(QString, expected);
        GridModel rows;
        SetTitleListColumns(rows, TitleListKind(kind));
        rows.beginRow();
        rows.setText(titlecol::Emp, QStringLiteral("01"));
        // The bank column's position depends on the list kind, so it is looked up in that kind's
        // aliases.
        rows.setText(TitleListAliases(TitleListKind(kind)).indexOf(QStringLiteral("Banco")), QStringLiteral("237"));
        rows.endRow();
        QCOMPARE(TitleListCurrency(TitleListKind(kind), {callerName, callerCurrency, unitRowCurrency, caption}, rows),
                 expected);
    }

    void observationsFromTheRowsOwnSide_data()
    {
        QTest::addColumn<int>("row");            // 0 receivable, 1 payable (the same document key)
        QTest::addColumn<bool>("negated");
        QTest::addColumn<QString>("column9");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("order");
        QTest::newRow("receivable instalment") << 0 << false << "Parc." << "OBSERVACAOR"
                                               << "Consulte a Observação da Parcela" << " ORDER BY Linha";
        QTest::newRow("payable shown positive") << 1 << false << "Parc." << "OBSERVACAOP"
                                                << "Consulte a Observação da Parcela" << " ORDER BY Linha";
        // Expects the same table as the payable shown positive: the side must not be read from the
        // sign of the amount, which varies between callers.
        QTest::newRow("payable negated") << 1 << true << "Parc." << "OBSERVACAOP"
                                         << "Consulte a Observação da Parcela" << " ORDER BY Linha";
        // Under the title "Categoria" the row stands for a whole document, so the notes of all its
        // instalments are listed, ordered by instalment and then line.
        QTest::newRow("document by category") << 0 << false << "Categoria" << "OBSERVACAOR"
                                              << "Consulte a Observação do Documento" << " ORDER BY Parcela, Linha";
    }

    void observationsFromTheRowsOwnSide()
    {
        QFETCH(int, row);
        QFETCH(bool, negated);
        QFETCH(QString, column9);
        QFETCH(QString, table);
        QFETCH(QString, caption);
        QFETCH(QString, order);
        GridModel m;
        SetTitleListColumns(m, TitleListKind::General);
        LoadTitleRows(m, bothSides(negated), TitleListKind::General);
        // Stands in for the header a caller would set. RowIsInstalment() takes only the model, and
        // the title of this column is what makes the difference between instalment and document.
        m.setColumnTitle(titlecol::Parcela, column9);
        const NoteHandover h = ObservationHandover(TitleKeyOfRow(m, row), RowIsInstalment(m));
        QVERIFY(h.found());
        QCOMPARE(h.caption, caption);
        // The blanks around the name make the match exact: OBSERVACAOR cannot pass for
        // OBSERVACAOP. On failure the statement itself is printed.
        QVERIFY2(h.sql.contains(QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ")), qPrintable(h.sql));
        QVERIFY(h.sql.endsWith(order));
        // The instalment filter must be there for an instalment row and absent for a document row;
        // either mistake fails.
        QCOMPARE(h.sql.contains(QStringLiteral("Parcela = '01'")), column9 == u"Parc.");
    }

    void noObservationsOrAttachments()
    {
        GridModel m;
        SetTitleListColumns(m, TitleListKind::General);
        LoadTitleRows(m, bothSides(false), TitleListKind::General);
        // Deleted after the rows were loaded: the hand-over looks for notes when it is called, not
        // when the list is filled.
        w->db->db().execute(QStringLiteral("DELETE FROM OBSERVACAOP"));
        NoteHandover h = ObservationHandover(TitleKeyOfRow(m, 1), true);
        QVERIFY(!h.found());
        QCOMPARE(h.emptyMessage, QStringLiteral("Parcela selecionada não possui observação"));
        // The same title without the instalment flag gets the message about the document instead.
        QCOMPARE(ObservationHandover(TitleKeyOfRow(m, 1), false).emptyMessage,
                 QStringLiteral("Documento selecionado não possui observação"));
        // The receivable with the same key has an attachment; the payable has none.
        QVERIFY(AttachmentHandover(TitleKeyOfRow(m, 0)).found());
        h = AttachmentHandover(TitleKeyOfRow(m, 1));
        QCOMPARE(h.emptyMessage, QStringLiteral("Documento selecionado não possui anexos"));
    }

    void noteStatementsQuoteValues()
    {
        // The unit contains a quote to check escaping in the statement built from this key.
        TitleKey key{QStringLiteral("01"), QStringLiteral("MAT'RIZ"), QStringLiteral("F"), QStringLiteral("00002"),
                     QStringLiteral("DUP"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("01"), 0};
        const QString sql = AttachmentListSql(key, LedgerKind::Payable);
        QVERIFY2(sql.startsWith(QStringLiteral("SELECT DOCUMENTO AS OBSERVACAO FROM DOCANEXOP WHERE ")), qPrintable(sql));
        // MAT'RIZ has seven characters and gets one blank to reach eight; the doubled quote is not
        // counted. The number "1" below is filled to eight in the same way.
        QVERIFY(sql.contains(QStringLiteral("CodigoUnidade = 'MAT''RIZ '")));
        QVERIFY(sql.contains(QStringLiteral("CodigoEmpresa = '00002'")));
        QVERIFY(sql.contains(QStringLiteral("Numero = '1       '")));
        QVERIFY(sql.endsWith(QStringLiteral(" ORDER BY Sequencia")));
    }

    void viewerLoadsAndHandsOverNested()
    {
        auto caller = ViewerWorld::caller(QStringLiteral("frmConRecPos"));
        // Both spies are installed before the drill-down, because the note viewer opens while the
        // title list is still being shown.
        w->spy<frmConsHist>(QStringLiteral("frmConsHist"));
        // Left over from an earlier lookup: the drill-down writes both again.
        handover().DialogCaption = QStringLiteral("Selecione uma Moeda");
        handover().DialogSql = QStringLiteral("SELECT AMOED_CODIGO AS Codigo FROM GRLAMOED");
        // Runs while the title list is open, so the checks inside see the state between the nested
        // window and the outer one. A failing check here leaves only this lambda; the test is
        // still marked as failed.
        w->spy<frmConsTitulos>(QStringLiteral("frmConsTitulos"), [](frmConsTitulos* v, ShownViewer& s) {
            s.currency = v->currency();
            // Opens the note viewer from within the list and overwrites the shared caption and
            // statement. The checks after it make sure the outer list works from its own copies.
            QVERIFY(v->showObservations(0));
            // The nested hand-over left its own values, the outer list keeps its rows.
            QCOMPARE(handover().DialogCaption, QStringLiteral("Consulte a Observação da Parcela"));
            QVERIFY(handover().DialogSql.contains(QStringLiteral("FROM OBSERVACAOR")));
            QCOMPARE(v->loadedCaption(), QStringLiteral("Consulte os Documentos"));
            QCOMPARE(v->model()->rowCount(), 2);
            QCOMPARE(v->totalLabel(QStringLiteral("txtTotalL"))->text(), QStringLiteral("377,00"));
            QCOMPARE(v->currencyLabel()->text(), QStringLiteral("R$"));
        });
        // Entries of the layout are separated by bars, one per column from the left. The ninth
        // titles the instalment column "Parc." and the tenth puts "Vencimento" over the emission
        // column; columns past the end of the string, such as Valor, keep their own titles.
        QVERIFY(DrillDown(caller.get(), QStringLiteral("frmConsTitulos"), QStringLiteral("Consulte os Documentos"),
                          bothSides(false), QStringLiteral("<|<|<|<|<|<|<|<|<Parc.|^Vencimento")));
        // The inner window finishes first, so the notes are entry 0 and the title list is entry 1.
        QCOMPARE(w->shown.size(), 2);
        const ShownViewer& notes = w->shown[0];
        QCOMPARE(notes.name, QStringLiteral("frmConsHist"));
        QCOMPARE(notes.windowTitle, QStringLiteral("Consulte a Observação da Parcela"));
        // The empty line keeps its place.
        QCOMPARE(notes.rows, (QList<QStringList>{{"RECEBER LINHA 1"}, {""}, {"RECEBER LINHA 3"}}));
        const ShownViewer& list = w->shown[1];
        QVERIFY2(list.windowTitle.startsWith(QStringLiteral("Consulte os Documentos - ADMIN (TESTE)")),
                 qPrintable(list.windowTitle));
        QCOMPARE(list.titles.at(titlecol::Emissao), QStringLiteral("Vencimento"));
        QCOMPARE(list.titles.at(titlecol::Valor), QStringLiteral("Valor"));
        QCOMPARE(list.rows.at(0).at(titlecol::Emissao), QStringLiteral("15/01/2024"));
        // The two hand-overs in a row leave the nested values.
        QCOMPARE(handover().DialogCaption, QStringLiteral("Consulte a Observação da Parcela"));
    }

    void headerReplacementKeepsRows()
    {
        handover().DialogCaption = QStringLiteral("Consulte os Documentos");
        handover().DialogSql = sideSql(LedgerKind::Receivable);
        auto caller = ViewerWorld::caller(QStringLiteral("frmConRecPos"));
        frmConsTitulos v(caller.get());
        // Taken before the header changes, for comparison with the same cell afterwards.
        const QString value = v.model()->cellText(0, titlecol::Valor);
        // Replaces titles on a list that is already filled. Only the headings may change: the cell
        // under "Baixa" still holds the date loaded for it.
        v.setHeaderFormat(kEntryTitlesLayout);
        QCOMPARE(v.model()->column(titlecol::Emissao).title, QStringLiteral("Baixa"));
        QCOMPARE(v.model()->column(15).title, QStringLiteral("Doc. Vinc."));
        QCOMPARE(v.model()->cellText(0, titlecol::Valor), value);
        QCOMPARE(v.model()->cellText(0, titlecol::Emissao), QStringLiteral("15/01/2024"));
    }

    void mixedWindowTotals()
    {
        handover().DialogCaption = QStringLiteral("Consulte os Documentos");
        handover().DialogSql = bothSides(true);
        auto caller = ViewerWorld::caller(QStringLiteral("frmConPosGer"));
        frmConsTitulosRecPag v(caller.get());
        // The second argument picks the group: 0 for receivables, 1 for payables.
        QCOMPARE(v.totalLabel(QStringLiteral("txtTotalB"), 0)->text(), QStringLiteral("100,00"));
        QCOMPARE(v.totalLabel(QStringLiteral("txtTotalB"), 1)->text(), QStringLiteral("-300,00"));
        QCOMPARE(v.totalLabel(QStringLiteral("txtTotalL"), 1)->text(), QStringLiteral("-282,00"));
        // The balances add the two groups with their signs: 100 - 300 = -200 gross and 95 - 282 =
        // -187 net.
        QCOMPARE(v.totalLabel(QStringLiteral("txtSaldoBruto"))->text(), QStringLiteral("-200,00"));
        QCOMPARE(v.totalLabel(QStringLiteral("txtSaldoLiquido"))->text(), QStringLiteral("-187,00"));
        QVERIFY(v.observationButton() && v.attachmentButton());
        // Only the widgets are checked for this window: it has no observation button, but it has a
        // total for interest that is looked up by name.
        frmConsTitVencCob c(caller.get());
        QVERIFY(!c.observationButton());
        QVERIFY(c.totalLabel(QStringLiteral("txtTotalJurosC")));
    }

    void emptyMessagesWithoutViewer()
    {
        handover().DialogCaption = QStringLiteral("Consulte os Documentos");
        // Payables only, so row 0 is the payable, which has no attachment and loses its notes in
        // the next step.
        handover().DialogSql = sideSql(LedgerKind::Payable);
        w->db->db().execute(QStringLiteral("DELETE FROM OBSERVACAOP"));
        // Installed although no window is expected: if the note viewer did open, it would be
        // recorded in w->shown and the last check would fail.
        w->spy<frmConsHist>(QStringLiteral("frmConsHist"));
        auto caller = ViewerWorld::caller(QStringLiteral("frmConPagPos"));
        frmConsTitulos v(caller.get());
        // Created after the list has loaded, so it holds just the two refusals, in the order of
        // the calls.
        MessageRecorder boxes;
        QVERIFY(!v.showObservations(0));
        QVERIFY(!v.showAttachments(0));
        QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("Parcela selecionada não possui observação"),
                                             QStringLiteral("Documento selecionado não possui anexos")}));
        QVERIFY(w->shown.isEmpty());
    }

    void emptyResult()
    {
        handover().DialogCaption = QStringLiteral("Consulte os Documentos");
        // The side's statement ends inside its WHERE clause, so one more condition can simply be
        // appended to make the result empty.
        handover().DialogSql = sideSql(LedgerKind::Receivable) + QStringLiteral(" AND 1 = 0");
        auto caller = ViewerWorld::caller(QStringLiteral("frmConRecPos"));
        MessageRecorder boxes;
        frmConsTitulos v(caller.get());
        QCOMPARE(v.model()->rowCount(), 0);
        // The total of an empty list reads "0,00" and not blank, and an empty result raises no
        // message.
        QCOMPARE(v.totalLabel(QStringLiteral("txtTotalL"))->text(), QStringLiteral("0,00"));
        QCOMPARE(boxes.count(), 0);
        // Called without a row on a list that has none: it answers false.
        QVERIFY(!v.showObservations());
    }

    void capacity()
    {
        MessageRecorder boxes;
        GridModel m;
        SetTitleListColumns(m, TitleListKind::General);
        // Set before loading, since the limit applies while rows are being added.
        m.setCapacity(1);
        // The return value is the number of rows kept, not the number found. By the statement's
        // order the one kept is the receivable, hence the total of 100 below.
        QCOMPARE(LoadTitleRows(m, bothSides(false), TitleListKind::General), 1);
        QCOMPARE(boxes.count(), 1);
        QVERIFY(boxes.lastText().contains(kCapacityPartial));
        // The totals cover the rows kept.
        QCOMPARE(ComputeTitleTotals(m, TitleListKind::General, QStringLiteral("R$")).first.bruto, 100.0);
    }

    void statementErrorGoesToErrorBox()
    {
        handover().DialogCaption = QStringLiteral("Consulte os Documentos");
        handover().DialogSql = QStringLiteral("SELECT * FROM TABELA_QUE_NAO_EXISTE");
        // The statement runs in the viewer's constructor, so the recorder has to exist first.
        MessageRecorder boxes;
        frmConsTitulos v;
        // A failing statement gives exactly one box, and the window is still built, with no rows.
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(v.model()->rowCount(), 0);
    }

    void printing()
    {
        handover().DialogCaption = QStringLiteral("Consulte os Documentos");
        handover().DialogSql = bothSides(false);
        auto caller = ViewerWorld::caller(QStringLiteral("frmConRecPos"));
        frmConsTitulos v(caller.get());
        // Switched on after the window is built and before print(), so that the output goes to the
        // recording read by printedLines().
        PrintJob::setRecorderMode(true);
        MessageRecorder boxes;   // answers the orientation question
        QVERIFY(v.print());
        const QStringList lines = printedLines();
        QVERIFY(lines.first().startsWith(QStringLiteral("CONSTITULOS - EMPRESA TESTE")));
        QVERIFY(lines.first().contains(QStringLiteral("PÁGINA :1")));
        QVERIFY(lines.at(1).startsWith(QStringLiteral("CONSULTA TÍTULOS")));
        QVERIFY(lines.at(1).contains(QStringLiteral("DATA :")));
        // Built from the same model as the printout, then searched for among the printed lines;
        // its width serves below to check the alignment of the rows.
        const QString heading = TitleListHeading(*v.model(), TitleListKind::General);
        QVERIFY(heading.startsWith(QStringLiteral("EM UNIDADE  TIPO EMPRESA NOME")));
        QVERIFY(heading.contains(QStringLiteral("DOCUMENTO      NÚMERO     PARC.")));
        QVERIFY(heading.endsWith(QStringLiteral("MOEDA              VALOR")));
        QVERIFY(lines.contains(heading));
        // Finds the payable's line by its currency. The expression has to match the whole line, so
        // the closing .* is needed to cover the amount.
        const int row = int(lines.indexOf(QRegularExpression(QStringLiteral("01 MATRIZ .*USD .*"))));
        QVERIFY(row > 0);
        // Amounts end under the end of "VALOR".
        QCOMPARE(lines.at(row).size(), heading.size());
        QVERIFY(lines.at(row).endsWith(QStringLiteral("50,00")));
        const int total = int(lines.indexOf(QStringLiteral("TOTAL GERAL EM R$")));
        QVERIFY(total > row);
        // The totals block takes three lines in a row: its title, the column heads and the values.
        const QString heads = lines.at(total + 1), values = lines.at(total + 2);
        // Compares the positions where the two texts end: "377,00" has 6 characters and "LÍQUIDO"
        // 7, so equal ends mean the value is right-aligned under its head.
        QCOMPARE(values.indexOf(QStringLiteral("377,00")) + 6, heads.indexOf(QStringLiteral("LÍQUIDO")) + 7);
        QVERIFY(values.contains(QStringLiteral("400,00")));
    }

    void printHeadingWithoutPartnerColumns()
    {
        GridModel m;
        SetTitleListColumns(m, TitleListKind::Collection);
        // Clears the titles of the three partner columns, as a caller that does not show them
        // would leave them.
        for (int c : {titlecol::Tipo, titlecol::Empresa, titlecol::Nome})
            m.setColumnTitle(c, QString());
        const QString heading = TitleListHeading(m, TitleListKind::Collection);
        // The three columns keep their width as 32 blanks, so the headings after them stay above
        // their values.
        QCOMPARE(heading, QStringLiteral("EM UNIDADE  ") + QString(32, u' ')
                              + QStringLiteral("DOCUMENTO      NÚMERO     PC EMISSÃO     MOEDA                   VALOR"));
    }
};

QTEST_MAIN(TestTitleViewers)
#include "tst_viewers_titles.moc"
