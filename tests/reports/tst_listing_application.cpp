// The position report by application and category, both ledgers: its
// statement per option and server kind, its lines over a small fixture (a
// split instalment, merged lines, two companies of the group), its checks,
// and the printed pages against their expected files.
#include "reports/listings/ApplicationReport.h"

#include "db/Database.h"
#include "platform/PrintJob.h"
#include "queries/FrameTestScreen.h"
#include "support/ExpectedFile.h"
#include "support/MessageRecorder.h"

#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

// One allocation line of a receivable instalment of `company`.
void addLine(TempDatabase& db, const QString& company, const QString& number, const QString& parcel,
             const QString& app, const QString& cat, double value, const QDate& due)
{
    // The first six key values must match an instalment written by addDocument(), or the line has
    // nothing to join. Each line also has a surcharge of 1.0 and a discount of 0.5, which makes a
    // gross total differ from a net one.
    db.insert(QStringLiteral("APLICACAOR"),
              {{"CodigoEmp", company}, {"CodigoUnidade", "U1"}, {"CodigoDocumento", "DUP"}, {"Serie", "1"},
               {"Numero", number}, {"Parcela", parcel}, {"CodigoAplicacao", app}, {"CodigoCategoria", cat},
               {"Valor", value}, {"ValorAcrescimo", 1.0}, {"ValorDesconto", 0.5},
               {"Emissao", QDateTime(due.addDays(-30), QTime(0, 0))}, {"Vencimento", QDateTime(due, QTime(10, 0))}});
}

// A receivable document of `company` with its instalments (one per value), partner C-00001.
void addDocument(TempDatabase& db, const QString& company, const QString& number, const QDate& due,
                 const QList<double>& values, const QString& currency = QStringLiteral("R$"))
{
    // The document carries the currency and the partner. The instalments and allocation lines have
    // neither, so amounts of document 4 can be converted only by way of this row.
    db.insert(QStringLiteral("DOCUMENTOR"),
              {{"CodigoEmp", company}, {"CodigoUnidade", "U1"}, {"CodigoDocumento", "DUP"}, {"Serie", "1"},
               {"Numero", number}, {"TipoEmpresa", "C"}, {"CodigoEmpresa", "00001"}, {"Status", "A"},
               {"Moeda", currency}, {"Historico", "VENDA " + number}, {"DocRef", "PED"}, {"NumRef", number}});
    // Instalments are numbered from 1 with two digits, so {30, 20} gives "01" and "02". All of
    // them share one due date, which is what lets the lines of document 2 merge.
    for (int i = 0; i < values.size(); ++i)
        db.insert(QStringLiteral("PARCELAR"),
                  {{"CodigoEmp", company}, {"CodigoUnidade", "U1"}, {"CodigoDocumento", "DUP"}, {"Serie", "1"},
                   {"Numero", number}, {"Parcela", QString::number(i + 1).rightJustified(2, u'0')},
                   {"Vencimento", QDateTime(due, QTime(10, 0))}, {"Emissao", QDateTime(due.addDays(-30), QTime(0, 0))},
                   {"Valor", values[i]}});
}

void setPeriod(ScreenParams& p)
{
    // The period covers the fixture's due dates, 10, 11 and 15 March. It has to be set before a
    // report is run or checked, because a blank date is refused.
    p.setText(QStringLiteral("txtInicial"), QStringLiteral("01/03/2024"));
    p.setText(QStringLiteral("txtFinal"), QStringLiteral("31/03/2024"));
}

} // namespace

class TestListingApplication : public QObject {
    Q_OBJECT

private:
    // Lasts for the whole test class, from initTestCase() to cleanupTestCase(), whereas the
    // database is replaced for each test.
    std::unique_ptr<FixedOutputRun> m_run;
    std::unique_ptr<TempDatabase> m_db;

    // Document 1: one instalment split over two applications; document 2: two
    // instalments of one application and category on the same dates (one line);
    // document 3 of company 02 (the group) with the same category as document 1;
    // document 4 in US$ (rate 5).
    void fill()
    {
        // The rates must be there before a report runs, since document 4 is in US$.
        addCurrencies(*m_db);
        m_db->insert(QStringLiteral("EMPRESA"), {{"Codigo", "02"}, {"Nome", "SEGUNDA"}, {"NomeAbrev", "SEG"}});
        // The statement refers to PERMISSAO.MATRICULA, so both companies get a row for the user.
        for (const char* c : {"01", "02"})
            m_db->insert(QStringLiteral("PERMISSAO"), {{"CODIGOEMP", c}, {"MATRICULA", "ADMIN"}});
        m_db->insert(QStringLiteral("SUPAEMPR"), {{"AEMPR_TIPO", "C"}, {"AEMPR_CODIGO", "00001"}, {"AEMPR_NOME_ABREV", "CLIENTE UM"}});
        m_db->insert(QStringLiteral("GRLAAPLC"), {{"AAPLC_CODIGO", "VENDAS"}, {"AAPLC_DESCRICAO", "VENDAS DIRETAS"}});
        m_db->insert(QStringLiteral("GRLAAPLC"), {{"AAPLC_CODIGO", "SERVICOS"}, {"AAPLC_DESCRICAO", "SERVIÇOS"}});
        m_db->insert(QStringLiteral("CATEGORIA"), {{"Codigo", "01"}, {"Nome", "PRODUTOS"}});
        const QDate due(2024, 3, 10);
        // The two lines below split the instalment of 100 into 60 and 40. An instalment's lines
        // add up to its value throughout this fixture, which gives 60 + 40 + 30 + 20 for the R$
        // documents of company 01.
        addDocument(*m_db, "01", "1", due, {100});
        addLine(*m_db, "01", "1", "01", "VENDAS", "01", 60, due);
        addLine(*m_db, "01", "1", "01", "SERVICOS", "01", 40, due);
        addDocument(*m_db, "01", "2", due.addDays(5), {30, 20});
        addLine(*m_db, "01", "2", "01", "VENDAS", "01", 30, due.addDays(5));
        addLine(*m_db, "01", "2", "02", "VENDAS", "01", 20, due.addDays(5));
        addDocument(*m_db, "02", "3", due, {70});
        addLine(*m_db, "02", "3", "01", "VENDAS", "01", 70, due);
        addDocument(*m_db, "01", "4", due.addDays(1), {2}, QStringLiteral("US$"));
        addLine(*m_db, "01", "4", "01", "SERVICOS", "01", 2, due.addDays(1));
    }

    QStringList printed(ApplicationReport& s, QStringList* messages = nullptr)
    {
        // The recorder is on just for the print itself. The recording can still be read after it
        // has been turned off.
        PrintJob::setRecorderMode(true);
        MessageRecorder recorder;
        s.printReport();
        PrintJob::setRecorderMode(false);
        // A caller that passes no list expects no messages, and one that appears fails the test.
        // The comparison sits in a lambda because the macro returns without a value, which this
        // function can't do. The lines are therefore returned even after a failure.
        if (messages)
            *messages = recorder.texts();
        else
            [&] { QCOMPARE(recorder.texts(), QStringList()); }();
        QStringList lines;
        for (const QStringList& page : PrintJob::lastRecording())
            lines << page;
        return lines;
    }

private slots:
    void initTestCase() { m_run = std::make_unique<FixedOutputRun>(QDateTime(QDate(2024, 3, 15), QTime(9, 5, 0))); }
    void cleanupTestCase() { m_run.reset(); }
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        fill();
    }
    void cleanup() { m_db.reset(); }

    void statementPerOption_data()
    {
        QTest::addColumn<bool>("payable");
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("scope");
        QTest::addColumn<int>("basis");
        QTest::addColumn<QStringList>("fragments");
        // The column named Emissao follows the chosen basis: the issue date itself for 0,
        // Programada for 3 and Chegada for 4 in the rows below. The server kind decides how texts
        // are joined, "||" for ORACLE and "+" for SQLSERVER.
        QTest::newRow("receivable company due")
            << false << "ORACLE" << 1 << 0
            << QStringList{"SUM(APLICACAOR.Valor)      AS ValorBruto", "APLICACAOR.Emissao AS Emissao",
                           "APLICACAOR.CodigoEmp = '01'", "PERMISSAO.MATRICULA",
                           "(APLICACAOR.Recebimento IS NULL OR PARCELAR.DoctoRecebimento <> 'RECPARCAN ')",
                           " ORDER BY DOCUMENTOR.CodigoUnidade, DOCUMENTOR.TipoEmpresa, DOCUMENTOR.CodigoEmpresa, "
                           "APLICACAOR.CodigoAplicacao, APLICACAOR.Vencimento, APLICACAOR.CodigoCategoria, "
                           "DOCUMENTOR.Serie, DOCUMENTOR.Numero",
                           "DOCUMENTOR.TipoEmpresa || DOCUMENTOR.CodigoEmpresa"};
        // In the group the company becomes the first ordering column, ahead of the unit.
        QTest::newRow("receivable group planned")
            << false << "SQLSERVER" << 0 << 3
            << QStringList{"PARCELAR.Programada AS Emissao", " ORDER BY DOCUMENTOR.CodigoEmp, DOCUMENTOR.CodigoUnidade",
                           "DOCUMENTOR.TipoEmpresa + DOCUMENTOR.CodigoEmpresa"};
        // The payable side reads its own three tables, and the partner type also takes part in
        // joining an instalment to its lines.
        QTest::newRow("payable arrival")
            << true << "ORACLE" << 1 << 4
            << QStringList{"DOCUMENTOP.Chegada AS Emissao", "FROM DOCUMENTOP, APLICACAOP, PARCELAP",
                           "APLICACAOP.TipoEmpresa = PARCELAP.TipoEmpresa", "DOCUMENTOP.Status <> 'T '",
                           "PARCELAP.DoctoRecebimento <> 'PAGPARCAN '"};
    }

    void statementPerOption()
    {
        QFETCH(bool, payable);
        QFETCH(QString, server);
        QFETCH(int, scope);
        QFETCH(int, basis);
        QFETCH(QStringList, fragments);
        // The kind is set before the dialect is taken from the session below, so the statement is
        // built for the server named in the row.
        session().ServerKind = server;
        ApplicationReport s(payable ? LedgerSide::payable() : LedgerSide::receivable());
        s.load();
        ScreenParams& p = s.params();
        setPeriod(p);
        p.setOption(QStringLiteral("optOpçãoEmp"), scope);
        p.setOption(QStringLiteral("optData"), basis);
        p.setChecked(QStringLiteral("chkTipoRec"), 1, true);
        // The statement is only built and never run, so the text for another server can be tested
        // without having one. The time is fixed to keep the result the same on any day.
        const QueryContext c{s.definition(), p, session().dialect(), QDateTime(QDate(2024, 3, 15), QTime(9, 0)),
                             QStringLiteral("R$")};
        const QString sql = s.statementFor(c);
        // Put back before the first check, because a failed check leaves the test at once and the
        // later tests would then run with the wrong server kind.
        session().ServerKind = QStringLiteral("ORACLE");
        for (const QString& f : fragments)
            QVERIFY2(sql.contains(f), qPrintable(f + QStringLiteral("\n in \n") + sql));
        // A comma right after GROUP BY would mean that the first grouping column came out empty.
        QVERIFY(!sql.contains(QStringLiteral("GROUP BY ,")));
        // The group scope must not be narrowed to company 01 by a comparison with its code.
        if (scope == 0)
            QVERIFY(!sql.contains(QStringLiteral("= '01'")));
    }

    // Each typed text reaches the statement as a literal only.
    void typedTextsStayLiterals()
    {
        ApplicationReport s(LedgerSide::receivable());
        s.load();
        setPeriod(s.params());
        const QString evil = QStringLiteral("A'; DROP--\\");
        for (const char* f : {"txtUnidadeInicial", "txtAplicaçãoInicial", "txtCategoriaInicial", "txtTipoEmpresaInicial"})
            s.params().setText(QString::fromUtf8(f), evil);
        // Logging is limited to this one print, and the log is emptied first, so the statements
        // examined below all come from it.
        StatementLog::setEnabled(true);
        StatementLog::clear();
        // Taking the messages keeps printed() from failing on them. The report may say something
        // about such odd values, but not that the statement has a syntax error.
        QStringList messages;
        printed(s, &messages);
        StatementLog::setEnabled(false);
        QVERIFY2(messages.isEmpty() || !messages.join(u' ').contains(QStringLiteral("syntax")), qPrintable(messages.join(u'|')));
        const QString sql = StatementLog::statements().join(u'\n');
        QVERIFY(!sql.contains(QStringLiteral("'A'; DROP")));
        QVERIFY(sql.contains(QStringLiteral("'A''; DROP--\\")));
    }

    void checksInOrder_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        // Only the first unit is typed, so it is compared with the default last unit, which it
        // exceeds. The empty message in the next row means that a blank last application is
        // accepted.
        QTest::newRow("unit") << "txtUnidadeInicial" << "ZZZZZZZZZ" << "Unidade inicial deve ser menor ou igual a final";
        QTest::newRow("application") << "txtAplicaçãoFinal" << "" << "";
        QTest::newRow("blank period") << "txtFinal" << "" << "Data inválida, não pode estar em branco";
        QTest::newRow("repeated list") << "Combo2" << "0" << "Não deve repetir as formas de ordenação do relatório";
    }

    void checksInOrder()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        ApplicationReport s(LedgerSide::receivable());
        s.load();
        // A valid period comes first, so only the field under test can be at fault. The blank
        // period row then overwrites the last date again.
        setPeriod(s.params());
        if (field.startsWith(QStringLiteral("Combo")))
            s.params().setOption(field, value.toInt());
        else
            s.params().setText(field, value);
        // check() is called directly and returns the message as text, so nothing is printed and no
        // message box is involved.
        QCOMPARE(s.check(), message);
    }

    void printedPages_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("scope");
        QTest::addColumn<QList<int>>("lists");
        QTest::addColumn<QList<int>>("totals");
        QTest::addColumn<bool>("summary");
        QTest::addColumn<bool>("history");
        // The totals 0 and 2 leave out level 1, which is allowed as long as no summary is asked
        // for. The summary row below uses 0 and 1, the first two levels without a gap.
        QTest::newRow("company default order")
            << "application-company" << 1 << QList<int>{0, 1, 2, 3, 4} << QList<int>{0, 2} << false << true;
        // Category first: both companies hold category 01; each has its own subtotal.
        QTest::newRow("group by category summary")
            << "application-group-summary" << 0 << QList<int>{4, 3, 0, -1, -1} << QList<int>{0, 1} << true << false;
    }

    void printedPages()
    {
        QFETCH(QString, name);
        QFETCH(int, scope);
        QFETCH(QList<int>, lists);
        QFETCH(QList<int>, totals);
        QFETCH(bool, summary);
        QFETCH(bool, history);
        ApplicationReport s(LedgerSide::receivable());
        s.load();
        ScreenParams& p = s.params();
        setPeriod(p);
        p.setOption(QStringLiteral("optOpçãoEmp"), scope);
        // The row counts its lists from 0 and the panel from 1, so {4, 3, 0, -1, -1} sets Combo1
        // to 4 and leaves Combo4 and Combo5 empty.
        for (int i = 0; i < lists.size(); ++i)
            p.setOption(QStringLiteral("Combo") + QString::number(i + 1), lists[i]);
        for (int box : totals)
            p.setChecked(QStringLiteral("chkTotal"), box, true);
        p.setChecked(QStringLiteral("chkResumo"), summary);
        p.setChecked(QStringLiteral("chkHistorico"), history);
        const QStringList lines = printed(s);
        QVERIFY(!lines.isEmpty());
        // Compares the full pages, headers and column positions included. This depends on the
        // fixed time set in initTestCase().
        FIN_COMPARE_EXPECTED(QStringLiteral("listing"), name + QStringLiteral(".pages"),
                             PagesText(PrintJob::lastRecording()));
        // Grand total: 60+40+30+20+2*5 (+70 in the group), gross.
        const QString total = lines.filter(QStringLiteral("T O T A L   G E R A L")).value(0);
        // The total is checked apart from the expected file: 160,00 for company 01 alone, and
        // 230,00 for the group once the 70 of company 02 is added. The surcharges and discounts of
        // the lines must not be in it.
        QVERIFY2(total.contains(scope == 0 ? QStringLiteral("230,00") : QStringLiteral("160,00")), qPrintable(total));
    }
};

QTEST_MAIN(TestListingApplication)
#include "tst_listing_application.moc"
