// The position by document, both sides: expected files per "Documento de"
// option; equal bounds finding the value in each column (the reference
// document of 20 characters); the checks in order; typed values only as literals.
#include "queries/positions/PositionScreen.h"

#include "queries/ScreenCases.h"
#include "ForecastLiterals.h"
#include "tst_forecast_fixture.h"

#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

// The ledger is dated from this day: 5001/01, due at T-10, falls on 5 March, and the documents
// issued at T-40 on 4 February 2024.
const QDateTime kNow(QDate(2024, 3, 15), QTime(14, 30, 0));

// Both sides run through the same screen class; the side passed in is what changes the hints, the
// messages and the form name that the tests compare.
const PositionSide& sideOf(bool payable)
{
    return payable ? PositionSide::byDocumentPayable() : PositionSide::byDocumentReceivable();
}

std::unique_ptr<PositionScreen> screen(bool payable)
{
    auto s = std::make_unique<PositionScreen>(sideOf(payable));
    s->load();
    return s;
}

// Sets lower and upper bound alike, so that only an exact match is left. The option picks the
// column they are compared with: 0 the document as issued, 1 the one that settled it, 2 the
// reference. An empty number clears both number fields.
void bounds(ScreenParams& p, int option, const QString& document, const QString& number)
{
    p.setOption("OptTipoDocumento", option);
    p.setText("txtDocumentoInicial", document);
    p.setText("txtDocumentoFinal", document);
    p.setText("txtNúmeroInicial", number);
    p.setText("txtNúmeroFinal", number);
}

// Used twice, by expected_data() for the names and by expected() through the index, so the two
// cannot drift apart. A case added to this list runs on both sides and needs an expected result
// for each.
QList<ScreenCase> cases()
{
    return {
        {QStringLiteral("default"), {}},
        {QStringLiteral("settling-document"),
         [](ScreenParams& p) {
             // Open instalments have no settling document, so without this tick the bounds DEP 777
             // could match nothing.
             p.setChecked("chkTipoRec", 1, true);
             bounds(p, 1, "DEP", "777");
         }},
        {QStringLiteral("reference-detail"),
         [](ScreenParams& p) {
             bounds(p, 2, "PEDIDO-REFERENCIA-01", "");
             p.setChecked("chkAplicação", true);
         }},
    };
}

// Gives number and instalment of each row in grid order, such as "5001/02". The company is left
// out, so a row of company 02 would show up as a second "5001/01".
QStringList listed(const PositionScreen& s)
{
    QStringList out;
    const GridModel& m = s.model();
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.cellText(r, PositionScreen::ColNumero) + u'/' + m.cellText(r, PositionScreen::ColParcela);
    return out;
}

} // namespace

// Checks the position by document over the shared ledger with no rows added, so the numbers
// expected below come straight from fillForecastLedger(). Most slots go through the receivable and
// the payable side with the same steps.
class TestForecastDocument : public QObject {
    Q_OBJECT

    std::unique_ptr<FixedOutputRun> m_run;
    std::unique_ptr<TempDatabase> m_db;

private slots:
    // The payables by document word their hints as their own window does.
    void payableHints()
    {
        const auto s = screen(true);
        // A reference into the screen, so s has to outlive the comparisons below.
        const ScreenDefinition& d = s->definition();
        QCOMPARE(d.range(QStringLiteral("Unidade"))->upperHint,
                 QStringLiteral("Informe o Código da Unidade Final. F2 para Consultar Unidades."));
        QCOMPARE(d.range(QStringLiteral("Documento"))->lowerHint,
                 QStringLiteral("Informe o Tipo de Documento inicial, F2 para Consultar Documentos."));
        QCOMPARE(d.ranges.back().lowerHint,
                 QStringLiteral("Informe a Forma de Pagamento Inicial, F2 para Consultar Formas de Pagamento."));
        QCOMPARE(d.period->bases.at(3).hint, QStringLiteral("Informação será selecionada pela data Programada para Pagamento"));
        // The receivables keep theirs.
        QVERIFY(screen(false)->definition().range(QStringLiteral("Unidade"))->upperHint
                != d.range(QStringLiteral("Unidade"))->upperHint);
    }

    void initTestCase() { m_run = std::make_unique<FixedOutputRun>(kNow); }
    void cleanupTestCase() { m_run.reset(); }
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        fillForecastLedger(*m_db);
        StatementLog::clear();
        StatementLog::setEnabled(true);
    }
    void cleanup()
    {
        StatementLog::setEnabled(false);
        m_db.reset();
    }

    void expected_data()
    {
        QTest::addColumn<bool>("payable");
        QTest::addColumn<int>("index");
        for (bool payable : {false, true})
            for (int i = 0; i < cases().size(); ++i)
                QTest::newRow(qPrintable((payable ? QStringLiteral("pag-") : QStringLiteral("rec-")) + cases()[i].name))
                    << payable << i;
    }
    void expected()
    {
        QFETCH(bool, payable);
        QFETCH(int, index);
        ScreenCaseSuite suite;
        // Each side has its own suite name, because the case names are the same on both.
        suite.suite = payable ? QStringLiteral("forecast/document-pag") : QStringLiteral("forecast/document-rec");
        suite.make = [payable]() -> std::unique_ptr<QueryScreen> { return screen(payable); };
        suite.statement = [](QueryScreen& q, const QString& kind) {
            auto& s = static_cast<PositionScreen&>(q);
            return s.statementFor(s.contextFor(s.params(), Dialect(kind), clockNow()));
        };
        suite.hiddenNames = {PositionScreen::HiddenUnit, PositionScreen::HiddenCurrency};
        suite.exportName = sideOf(payable).formName;
        const QString failures = runScreenCase(suite, cases().at(index));
        QVERIFY2(failures.isEmpty(), qPrintable(failures));
    }

    // Equal bounds find the value, each padded to the width of its column.
    void equalBoundsFindTheValue_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("issue") << 0 << "DUP" << "5002" << QStringList{"5002/01"};
        // With the default boxes only open instalments are listed, and an empty list is no error:
        // query() still has to return true.
        QTest::newRow("settling: open ones have none") << 1 << "DEP" << "777" << QStringList{};
        // The reference number is "7" followed by the document number, hence 75001. The text fills
        // exactly 20 characters, so cutting it to a shorter column would lose the match.
        // Instalments 03 and 04 have the same reference but are settled and stay out.
        QTest::newRow("reference of 20") << 2 << "PEDIDO-REFERENCIA-01" << "75001" << QStringList{"5001/01", "5001/02"};
    }
    void equalBoundsFindTheValue()
    {
        QFETCH(int, option);
        QFETCH(QString, document);
        QFETCH(QString, number);
        QFETCH(QStringList, rows);
        auto s = screen(false);
        bounds(s->params(), option, document, number);
        MessageRecorder messages;
        QVERIFY(s->query());
        QCOMPARE(listed(*s), rows);
        // Settled as well: the settling document finds its instalment.
        if (option == 1) {
            // Instalment 5001/04 was settled under number 777 too, but by RECPARCAN and not DEP,
            // so 5001/03 is the one row expected.
            s->params().setChecked("chkTipoRec", 1, true);
            QVERIFY(s->query());
            QCOMPARE(listed(*s), QStringList{"5001/03"});
        }
    }

    void checks_data()
    {
        QTest::addColumn<bool>("payable");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        // The upper bound becomes "1" in checks(), and letters sort after digits, so the range is
        // reversed. The two sides spell this message differently, with "documento" and
        // "Documento".
        QTest::newRow("rec document") << false << "txtDocumentoInicial" << "ZZZZZZZZZZZ"
                                      << "Tipo de documento inicial deve ser menor ou igual ao final.";
        QTest::newRow("pag document") << true << "txtDocumentoInicial" << "ZZZZZZZZZZZ"
                                      << "Tipo de Documento inicial deve ser menor ou igual ao final.";
        QTest::newRow("number") << false << "txtNúmeroInicial" << "9" << "Número inicial deve ser menor ou igual ao final.";
        // The value column is unused in this row; checks() clears the option instead of typing a
        // text.
        QTest::newRow("no option") << true << "OptTipoDocumento" << "" << "Um tipo de documento deverá ser escolhido";
    }
    void checks()
    {
        QFETCH(bool, payable);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        auto s = screen(payable);
        if (field == "OptTipoDocumento")
            s->params().setOption(field, -1);
        else {
            s->params().setText(field, value);
            // Only the upper bound that belongs to the tested field is filled, so the other ranges
            // stay valid and a single message is expected.
            s->params().setText(field == "txtNúmeroInicial" ? "txtNúmeroFinal" : "txtDocumentoFinal", "1");
        }
        MessageRecorder messages;
        StatementLog::clear();
        QVERIFY(!s->query());
        QCOMPARE(messages.texts(), QStringList{message});
        // "PARCELA" is part of both PARCELAR and PARCELAP, so one test covers the two sides.
        QCOMPARE(StatementLog::count(QStringLiteral("PARCELA")), 0);
    }

    void typedValuesAreLiterals()
    {
        for (bool payable : {false, true}) {
            auto s = screen(payable);
            QList<PanelVariant> options;
            // The option decides which columns the document bounds are compared with, so the typed
            // values are tried under all three, on each side.
            for (int option : {0, 1, 2})
                options << [option](ScreenParams& p) { p.setOption("OptTipoDocumento", option); };
            QVERIFY(onlyLiterals(s->params(), typedFields(s->definition()),
                                 [&s](const ScreenParams& p, const QString& kind) {
                                     return s->statementFor(s->contextFor(p, Dialect(kind), clockNow()));
                                 },
                                 options));
        }
    }
};

QTEST_MAIN(TestForecastDocument)
#include "tst_forecast_document.moc"
