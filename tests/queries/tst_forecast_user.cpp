// The payables position by user: expected files per server kind; the roles
// that select a document (one box, several joined by OR); the companies the
// user may see; the role date of the chosen basis, "Sem movimento " where the
// role has none; the checks in order; observations from the row's own company,
// on screen and on paper.
#include "queries/positions/PositionParams.h"
#include "queries/positions/UserPosition.h"

#include "platform/PrintJob.h"
#include "queries/ScreenCases.h"
#include "ForecastLiterals.h"
#include "tst_forecast_fixture.h"

#include <QtTest>

using namespace fin;
using namespace fin::test;
using namespace fin::position;

namespace {

const QDateTime kNow(QDate(2024, 3, 15), QTime(14, 30, 0));
using U = UserPositionScreen;

std::unique_ptr<U> screen()
{
    auto s = std::make_unique<U>();
    s->load();
    return s;
}

// Only the role boxes given ticked.
void roles(ScreenParams& p, const QList<int>& boxes)
{
    for (int i = 0; i < 4; ++i)
        p.setChecked("chkTipoMatricula", i, boxes.contains(i));
}

QStringList listed(const U& s)
{
    QStringList out;
    const GridModel& m = s.model();
    for (int r = 0; r < m.rowCount(); ++r)
        out << s.rowCompany(r) + u':' + m.cellText(r, U::ColNumero) + u'/' + m.cellText(r, U::ColParcela);
    return out;
}

} // namespace

class TestForecastUser : public QObject {
    Q_OBJECT

    std::unique_ptr<FixedOutputRun> m_run;
    std::unique_ptr<TempDatabase> m_db;

    // A payable of F 00001 with one open instalment due at T + `due`; roles as
    // {registered, authorised, changed, paid} users, each dated T - 10 + its index.
    void payable(const char* company, const char* number, int due, const QStringList& users, const char* status = "A ")
    {
        const QDate t = forecastToday();
        QVariantMap doc{{"CodigoEmp", company}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "NF"}, {"Serie", "1"},
                        {"Numero", number}, {"TipoEmpresa", "F"}, {"CodigoEmpresa", "00001"}, {"Status", status},
                        {"Emissao", t.addDays(-20)}, {"Moeda", "REAL"}, {"DocRef", "PEDIDO-REFERENCIA-01"},
                        {"NumRef", "88"}, {"Historico", QString("COMPRA ") + number}};
        const QStringList userColumns{"MatrCad", "CodigoMatricula", "MatrMov", "MatrEfe"};
        const QStringList dateColumns{"Cadastro", "Autorizacao", "UltAlteracao", "UltEfetivacao"};
        for (int i = 0; i < 4; ++i)
            if (!users.value(i).isEmpty()) {
                doc.insert(userColumns[i], users[i]);
                doc.insert(dateColumns[i], QDateTime(t.addDays(-10 + i), QTime(9, 0)));
            }
        m_db->insert("DOCUMENTOP", doc);
        m_db->insert("PARCELAP", {{"CodigoEmp", company}, {"CodigoUnidade", "MATRIZ"}, {"TipoEmpresa", "F"},
                                  {"CodigoEmpresa", "00001"}, {"CodigoDocumento", "NF"}, {"Serie", "1"},
                                  {"Numero", number}, {"Parcela", "01"}, {"Emissao", t.addDays(-20)},
                                  {"Vencimento", t.addDays(due)}, {"Programada", t.addDays(due + 1)}, {"Valor", 100.0}});
    }
    void observation(const char* company, const char* number, const char* text)
    {
        m_db->insert("OBSERVACAOP", {{"CodigoEmp", company}, {"CodigoUnidade", "MATRIZ"}, {"TipoEmpresa", "F"},
                                     {"CodigoEmpresa", "00001"}, {"CodigoDocumento", "NF"}, {"Serie", "1"},
                                     {"Numero", number}, {"Parcela", "01"}, {"Linha", 1}, {"OBSERVACAO", text}});
    }

private slots:
    void initTestCase() { m_run = std::make_unique<FixedOutputRun>(kNow); }
    void cleanupTestCase() { m_run.reset(); }
    void init()
    {
        m_db = std::make_unique<TempDatabase>();   // user ADMIN, company 01
        fillForecastLedger(*m_db);                 // its payables carry no user: never listed
        for (const char* c : {"01", "02"})
            m_db->insert("PERMISSAO", {{"CodigoEmp", c}, {"Matricula", "ADMIN"}});
        // Registered by ADMIN, paid by another user.
        payable("01", "9001", -2, {"ADMIN", {}, {}, "MARIA"});
        // Registered by another, authorised, changed and paid by ADMIN.
        payable("01", "9002", 4, {"MARIA", "ADMIN", "ADMIN", "ADMIN"});
        m_db->insert("APLICACAOP", {{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"TipoEmpresa", "F"},
                                    {"CodigoEmpresa", "00001"}, {"CodigoDocumento", "NF"}, {"Serie", "1"}, {"Numero", "9002"},
                                    {"Parcela", "01"}, {"CodigoAplicacao", "OBRA1"}, {"CodigoCategoria", "03"}, {"Valor", 100.0},
                                    {"ValorDesconto", 4.0}, {"Emissao", forecastToday().addDays(-20)},
                                    {"Vencimento", forecastToday().addDays(4)}});
        observation("01", "9002", "CONFERIR NOTA");
        // Registered by ADMIN in company 02, which ADMIN may see; an instalment
        // of the same key in company 01 holds another observation.
        payable("02", "9003", 1, {"ADMIN", {}, {}, {}});
        observation("02", "9003", "OBSERVACAO DA 02");
        observation("01", "9003", "OBSERVACAO DA 01");
        // Company 03 is not the user's; a cancelled document ("T ").
        payable("03", "9004", 1, {"ADMIN", "ADMIN", "ADMIN", "ADMIN"});
        payable("01", "9005", 1, {"ADMIN", "ADMIN", "ADMIN", "ADMIN"}, "T ");
        StatementLog::clear();
        StatementLog::setEnabled(true);
    }
    void cleanup()
    {
        StatementLog::setEnabled(false);
        PrintJob::setRecorderMode(false);
        m_db.reset();
    }

    void expected_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("default") << 0;
        QTest::newRow("detail-settled-authorised-observations") << 1;
        QTest::newRow("planned-paid-role") << 2;
    }
    void expected()
    {
        QFETCH(int, index);
        const QList<ScreenCase> cases{
            {QStringLiteral("default"), [](ScreenParams&) {}},
            {QStringLiteral("detail-settled-authorised-observations"),
             [](ScreenParams& p) {
                 p.setChecked("chkTipoRec", 1, true);
                 p.setChecked("chkAplicação", 0, true);
                 p.setChecked("chkImpObservacao", 0, true);
                 p.setOption("optData", RoleAuthorised);
             }},
            {QStringLiteral("planned-paid-role"),
             [](ScreenParams& p) {
                 roles(p, {3});
                 p.setOption("optData", Planned);
             }},
        };
        ScreenCaseSuite suite;
        suite.suite = QStringLiteral("forecast/user");
        suite.make = []() -> std::unique_ptr<QueryScreen> { return screen(); };
        suite.statement = [](QueryScreen& q, const QString& kind) {
            auto& s = static_cast<U&>(q);
            return s.statementFor(s.contextFor(s.params(), Dialect(kind), clockNow()));
        };
        suite.hiddenNames = {QueryScreen::RowCompany, U::HiddenCurrency, U::HiddenRegistered, U::HiddenAuthorised,
                             U::HiddenPaid};
        suite.exportName = QStringLiteral("frmConPagPosM");
        const QString failures = runScreenCase(suite, cases.at(index));
        QVERIFY2(failures.isEmpty(), qPrintable(failures));
    }

    // A document is listed when one of the ticked roles is the user's; never
    // one of a company the user may not see, nor a cancelled one.
    void rolesSelect_data()
    {
        QTest::addColumn<QList<int>>("boxes");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("all") << QList<int>{0, 1, 2, 3} << QStringList{"01:9001/01", "02:9003/01", "01:9002/01"};
        QTest::newRow("registered") << QList<int>{0} << QStringList{"01:9001/01", "02:9003/01"};
        QTest::newRow("paid: not what another paid") << QList<int>{3} << QStringList{"01:9002/01"};
        QTest::newRow("authorised or paid") << QList<int>{1, 3} << QStringList{"01:9002/01"};
    }
    void rolesSelect()
    {
        QFETCH(QList<int>, boxes);
        QFETCH(QStringList, rows);
        auto s = screen();
        roles(s->params(), boxes);
        s->params().setText("txtEmpresaInicial", "");
        s->params().setText("txtEmpresaFinal", "ZZ");
        MessageRecorder messages;
        QVERIFY(s->query());
        QCOMPARE(listed(*s), rows);
    }

    // The row shows the date of the basis's role; "Cadastro" when the basis is no role.
    void roleDate()
    {
        const QDate t = forecastToday();
        auto s = screen();
        MessageRecorder messages;
        QVERIFY(s->query());
        QCOMPARE(s->model().column(U::ColDataMatr).title, QStringLiteral("Cadastro"));
        QCOMPARE(s->model().cellText(0, U::ColDataMatr), t.addDays(-10).toString("dd/MM/yyyy"));

        // Never authorised: "Sem movimento " without a period, out of any period with a lower date.
        s->params().setOption("optData", RoleAuthorised);
        QVERIFY(s->query());
        QCOMPARE(s->model().column(U::ColDataMatr).title, QStringLiteral("Autorização"));
        QHash<QString, QString> dates;
        for (int r = 0; r < s->model().rowCount(); ++r)
            dates.insert(s->model().cellText(r, U::ColNumero), s->model().cellText(r, U::ColDataMatr));
        QCOMPARE(dates.value("9002"), t.addDays(-9).toString("dd/MM/yyyy"));
        QCOMPARE(dates.value("9001"), U::NoMovement);
        QCOMPARE(dates.value("9003"), U::NoMovement);
        s->params().setText("txtInicial", t.addDays(-30).toString("dd/MM/yyyy"));
        QVERIFY(s->query());
        QCOMPARE(listed(*s), QStringList{"01:9002/01"});
    }

    void checksInOrder_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("message");
        QTest::newRow("company") << QStringList{"txtEmpresaInicial", "02", "txtEmpresaFinal", "01"}
                                 << "Código Empresa inicial deve ser menor ou igual a final.";
        QTest::newRow("company before unit")
            << QStringList{"txtEmpresaInicial", "02", "txtEmpresaFinal", "01", "txtUnidadeInicial", "Z", "txtUnidadeFinal", "A"}
            << "Código Empresa inicial deve ser menor ou igual a final.";
        QTest::newRow("no role") << QStringList{"roles"} << "Pelo menos um tipo deverá ser escolhido";
        QTest::newRow("no state") << QStringList{"state"} << "Pelo menos um tipo de movimento deve ser escolhido";
        QTest::newRow("roles before state") << QStringList{"roles", "state"} << "Pelo menos um tipo deverá ser escolhido";
    }
    void checksInOrder()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, message);
        auto s = screen();
        ScreenParams& p = s->params();
        for (int i = 0; i < fields.size(); ++i) {
            if (fields[i] == QLatin1String("roles"))
                roles(p, {});
            else if (fields[i] == QLatin1String("state"))
                p.setChecked("chkTipoRec", 0, false);
            else {
                p.setText(fields[i], fields[i + 1]);
                ++i;
            }
        }
        MessageRecorder messages;
        StatementLog::clear();
        QVERIFY(!s->query());
        QCOMPARE(messages.texts(), QStringList{message});
        // Nothing runs but the currency's check, when the checks got that far.
        QCOMPARE(StatementLog::count(QStringLiteral("PARCELAP")), 0);
        QCOMPARE(StatementLog::count(), StatementLog::count(QStringLiteral("FROM GRLAMOED")));
    }

    // The row of company 02 opens and prints company 02's observations.
    void observationsOfTheRowsCompany()
    {
        auto s = screen();
        roles(s->params(), {0});
        s->params().setChecked("chkImpObservacao", 0, true);
        MessageRecorder messages;
        QVERIFY(s->query());
        QCOMPARE(listed(*s).value(1), QStringLiteral("02:9003/01"));
        Recordset rs = session().db().query(s->observationSql(1));
        QVERIFY(rs.next());
        QCOMPARE(rs.text("OBSERVACAO").trimmed(), QStringLiteral("OBSERVACAO DA 02"));
        QVERIFY(!rs.next());

        PrintJob::setRecorderMode(true);
        QVERIFY(s->print());
        QStringList lines;
        for (const QStringList& page : PrintJob::lastRecording())
            lines += page;
        const QString text = lines.join(u'\n');
        QVERIFY(text.contains(QStringLiteral("RELAÇÃO DE TÍTULOS DO CONTAS A PAGAR POR MATRÍCULA DE ADMIN CADASTRO - EM ABERTO")));
        QVERIFY(text.contains(QStringLiteral("OBSERVACAO DA 02")));
        QVERIFY(!text.contains(QStringLiteral("OBSERVACAO DA 01")));
        QVERIFY(text.contains(QStringLiteral("T O T A L   G E R A L")));
        // The row's company leads its first line; the users line follows the reference line.
        const QString first = lines.filter(QStringLiteral("9003")).value(0);
        QVERIFY2(first.startsWith(QStringLiteral("02 MATRIZ   F-00001")), qPrintable(first));
    }

    void typedValuesAreLiterals()
    {
        auto s = screen();
        QVERIFY(onlyLiterals(s->params(), typedFields(s->definition()),
                             [&s](const ScreenParams& p, const QString& kind) {
                                 return s->statementFor(s->contextFor(p, Dialect(kind), clockNow()));
                             },
                             {PanelVariant{}, [](ScreenParams& p) { p.setChecked("chkAplicação", 0, true); }}));
        // The user's name reaches SQL as a literal too.
        session().UserId = QStringLiteral("O'BRIEN; --");
        const QString sql = s->statementFor(s->contextFor(s->params(), Dialect("SQLSERVER"), clockNow()));
        QVERIFY(sql.contains(QStringLiteral("'O''BRIEN; --    '")));
    }
};

QTEST_MAIN(TestForecastUser)
#include "tst_forecast_user.moc"
