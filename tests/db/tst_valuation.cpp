// Valuation at a date: the amounts of known cases, the SQL parts as text, and
// the SQL parts executed on the embedded engine over a table of instalments of
// both sides, every row compared with the C++ valuation to the cent.
#include "db/Database.h"
#include "db/Schema.h"
#include "db/Valuation.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace fin;

namespace {

const QDate X(2024, 3, 15); // the valuation date

qint64 cents(double amount)
{
    return qRound64(amount * 100);
}

// An instalment of open net `valor` with no taxes, for the known cases.
InstalmentFields plain(double valor, const QDate& due)
{
    InstalmentFields f;
    f.terms.valor = valor;
    f.terms.taxes = QList<double>(6, 0.0);
    f.due = due;
    return f;
}

struct Row {
    const char* numero;
    QDateTime due;
    QVariantMap amounts;
};

// The instalments of the execution test: due before, on and after X, with and
// without each planned term, amounts and rates that do not divide evenly.
QList<Row> rows(bool payable)
{
    const auto at = [](int days, int h = 0) { return QDateTime(X.addDays(days), QTime(h, 0)); };
    QList<Row> list{
        {"1", at(-10), {{"Valor", 1000.0}, {"PercentualJurosP", 0.1}, {"PercentualMultaP", 2.0}}},
        {"2", at(0), {{"Valor", 1000.0}, {"ValorDescontoP", 5.0}, {"PercentualDesctP", 2.0},
                      {"PercentualJurosP", 1.0}, {"ValorMultaP", 9.0}}},
        {"3", at(1, 10), {{"Valor", 1001.0}, {"PercentualDesctP", 2.5}, {"PercentualMultaP", 2.0}}},
        {"4", at(-1, 23), {{"Valor", 500.0}, {"ValorOutroC", 12.5}, {"ValorOutroD", 7.25}, {"ValorIRRF", 7.5},
                           {"ValorISS", 10.0}, {"ValorMultaP", 3.0}, {"PercentualJurosP", 1.0},
                           {"ValorDescontoP", 50.0}}},
        {"5", at(30), {{"Valor", 250.0}, {"ValorOutroC", 1.0}}},
        {"6", at(-45), {{"Valor", 333.33}, {"ValorOutroD", 0.01}, {"ValorINSS", 1.11}, {"ValorCSLL", 0.37},
                        {"ValorCOFINS", 1.01}, {"ValorPIS", 0.22}, {"PercentualJurosP", 0.033},
                        {"PercentualMultaP", 1.5}, {"ValorMultaP", 2.5}, {"PercentualDesctP", 3.0}}},
        {"7", at(-400), {{"Valor", 98765.43}, {"PercentualJurosP", 0.0333}, {"PercentualMultaP", 10.0}}},
    };
    if (payable)
        list << Row{"8", at(-3), {{"Valor", 2000.0}, {"ValorRURAL", 4.6}, {"ValorRAT", 1.2}, {"ValorSENAR", 0.4},
                                  {"ValorIRRF", 30.0}, {"PercentualJurosP", 0.2}, {"PercentualMultaP", 2.0}}}
             << Row{"9", at(2), {{"Valor", 2000.0}, {"ValorSENAR", 0.4}, {"PercentualDesctP", 1.0}}};
    return list;
}

} // namespace

class TestValuation : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<Database> db;

    void insertSide(const LedgerSide& side)
    {
        for (const Row& r : rows(side.isPayable())) {
            QVariantMap doc{{"CodigoEmp", "01"}, {"CodigoUnidade", "U1"}, {"CodigoDocumento", "DUP"},
                            {"Serie", "1"}, {"Numero", r.numero}, {"Status", "  "}, {"Moeda", "R$"},
                            {"Emissao", QDateTime(X.addDays(-500), QTime(0, 0))}};
            if (side.isPayable())
                doc.insert({{"TipoEmpresa", "F"}, {"CodigoEmpresa", "00001"}});
            insertRow(*db, side.documentTable, doc);
            QVariantMap inst = doc;
            inst.remove("Status");
            inst.remove("Moeda");
            inst.insert({{"Parcela", "01"}, {"Vencimento", r.due}});
            inst.insert(r.amounts);
            insertRow(*db, side.instalmentTable, inst);
        }
    }

    // One part of the valuing statement: the fields the C++ valuation reads,
    // then the amounts the SQL computes.
    static QString part(const LedgerRules& r, const ValuationPart& p)
    {
        QStringList select{r.inst("Numero") + " AS Numero"};
        for (const QString& c : QStringList{"Valor", "ValorOutroC", "ValorOutroD", "ValorDescontoP", "PercentualDesctP",
                                            "ValorMultaP", "PercentualMultaP", "PercentualJurosP", "Vencimento"}
                 + r.side().taxColumns)
            select << r.inst(c) + " AS " + c;
        const ValuedAmounts<SqlTerm>& a = p.amounts;
        select << a.days.text() + " AS DIFERENCA" << a.taxes.text() + " AS Impostos"
               << a.deductions.text() + " AS Abatimento" << a.additions.text() + " AS Acrescimo"
               << a.discount.text() + " AS Desconto" << a.interest.text() + " AS Juros" << a.fine.text() + " AS Multa"
               << a.value.text() + " AS RESULTADO";
        return "SELECT " + select.join(", ") + " FROM " + r.side().instalmentTable + " P WHERE " + p.condition;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        db = Database::open(QStringLiteral("Driver=SQLite3;Database=") + dir.filePath("valuation.db"), OpenMode::Create);
        createSchema(*db);
        insertSide(LedgerSide::receivable());
        insertSide(LedgerSide::payable());
    }

    // The rule itself, on cases worked out by hand.
    void knownCases()
    {
        // Due ten days before the date, open net 1000.00, 0.1 % a day and a 2 % fine.
        InstalmentFields late = plain(1000, X.addDays(-10));
        late.terms.percentualJurosP = 0.1;
        late.terms.percentualMultaP = 2;
        late.terms.descontoP = 40; // no discount once overdue
        ValuedAmounts<double> v = ValuationRule::valueAt(late, X);
        QCOMPARE(v.days, 10.0);
        QCOMPARE(cents(v.interest), 1000);
        QCOMPARE(cents(v.fine), 2000);
        QCOMPARE(cents(v.discount), 0);
        QCOMPARE(cents(v.value), 103000);

        // Due on the date itself: still not due, the planned discount as an amount plus a percentage.
        InstalmentFields onTime = plain(1000, X);
        onTime.terms.descontoP = 5;
        onTime.terms.percentualDesctP = 2;
        onTime.terms.percentualJurosP = 1;
        onTime.terms.multaP = 9;
        v = ValuationRule::valueAt(onTime, X);
        QCOMPARE(v.days, 0.0);
        QCOMPARE(cents(v.discount), 2500);
        QCOMPARE(cents(v.interest) + cents(v.fine), 0);
        QCOMPARE(cents(v.value), 97500);
        // The next day the discount is lost and one day of interest and the fine are due.
        v = ValuationRule::valueAt(onTime, X.addDays(1));
        QCOMPARE(v.days, 1.0);
        QCOMPARE(cents(v.value), 100000 + 1000 + 900);

        // Taxes, additions and deductions make the base of every planned amount.
        InstalmentFields taxed = plain(500, X.addDays(-2));
        taxed.terms.outroC = 20;
        taxed.terms.outroD = 10;
        taxed.terms.taxes[0] = 7.5;
        taxed.terms.taxes[5] = 2.5;
        taxed.terms.percentualMultaP = 10;
        v = ValuationRule::valueAt(taxed, X);
        QCOMPARE(cents(v.taxes), 1000);
        QCOMPARE(cents(v.fine), 5000);
        QCOMPARE(cents(v.value), 55000);
    }

    // The SQL parts as the statements write them.
    void sqlText()
    {
        const Dialect mss("SQLSERVER");
        const LedgerRules r(LedgerSide::receivable(), mss);
        const QString x = mss.sqlDate(X);
        const ValuationPart notDue = ValuationRule::notDueSql(r, x);
        const ValuationPart overdue = ValuationRule::overdueSql(r, x);
        QCOMPARE(notDue.condition, QStringLiteral("DATEDIFF(DAY, PARCELAR.Vencimento, '2024/03/15') <= 0"));
        QCOMPARE(overdue.condition, QStringLiteral("DATEDIFF(DAY, PARCELAR.Vencimento, '2024/03/15') > 0"));
        const QString net = r.openNet();
        QCOMPARE(notDue.amounts.discount.text(), r.plannedDiscount());
        QCOMPARE(notDue.amounts.value.text(), "(" + net + " - " + r.plannedDiscount() + ")");
        QCOMPARE(notDue.amounts.interest.text(), QStringLiteral("0"));
        QCOMPARE(overdue.amounts.interest.text(), r.plannedInterest(X));
        QCOMPARE(overdue.amounts.fine.text(), r.plannedFine());
        QCOMPARE(overdue.amounts.value.text(), "(" + net + " + " + r.plannedInterest(X) + " + " + r.plannedFine() + ")");
        QCOMPARE(overdue.amounts.discount.text(), QStringLiteral("0"));
        // An alias of the instalment table reaches every column.
        const ValuationPart aliased = ValuationRule::overdueSql(LedgerRules(LedgerSide::payable(), Dialect("ORACLE"), "P"),
                                                                QStringLiteral("SYSDATE"));
        QCOMPARE(aliased.condition, QStringLiteral("(TRUNC(SYSDATE) - TRUNC(P.Vencimento)) > 0"));
        QVERIFY(aliased.amounts.value.text().contains("P.ValorSENAR"));
        QVERIFY(!aliased.amounts.value.text().contains("PARCELAP."));
    }

    // Terms that C++ would group differently are parenthesized in the text.
    void termPrecedence()
    {
        const SqlTerm a("a"), b("b"), c("c");
        QCOMPARE((a - (b + c)).text(), QStringLiteral("a - (b + c)"));
        QCOMPARE((a - b + c).text(), QStringLiteral("a - b + c"));
        QCOMPARE(((a + b) * c).text(), QStringLiteral("(a + b) * c"));
        QCOMPARE((a / (b * c)).text(), QStringLiteral("a / (b * c)"));
        QCOMPARE((a * b / c + a).text(), QStringLiteral("a * b / c + a"));
    }

    // The statement's two parts take every instalment once, each in its part,
    // with the amounts of the C++ valuation to the cent.
    void sqlAgreesWithCpp_data()
    {
        QTest::addColumn<int>("side");
        QTest::newRow("receivables") << int(LedgerKind::Receivable);
        QTest::newRow("payables") << int(LedgerKind::Payable);
    }
    void sqlAgreesWithCpp()
    {
        QFETCH(int, side);
        const LedgerSide& s = LedgerSide::of(LedgerKind(side));
        const Dialect d("ORACLE");
        const LedgerRules r(s, d, "P");
        const QString x = d.sqlDate(X);
        Recordset rs = db->query(part(r, ValuationRule::notDueSql(r, x)) + " UNION ALL "
                                 + part(r, ValuationRule::overdueSql(r, x)) + " ORDER BY 1");
        QStringList seen;
        while (rs.next()) {
            const QString numero = rs.text("Numero").trimmed();
            seen << numero;
            const ValuedAmounts<double> cpp = ValuationRule::valueAt(ValuationRule::read(rs, s), X);
            const QList<std::pair<const char*, double>> columns{
                {"DIFERENCA", cpp.days}, {"Impostos", cpp.taxes}, {"Abatimento", cpp.deductions},
                {"Acrescimo", cpp.additions}, {"Desconto", cpp.discount}, {"Juros", cpp.interest},
                {"Multa", cpp.fine}, {"RESULTADO", cpp.value}};
            for (const auto& [name, expected] : columns)
                QVERIFY2(cents(rs.number(name)) == cents(expected),
                         qPrintable(QStringLiteral("%1 of %2: SQL %3, C++ %4")
                                        .arg(QLatin1String(name), numero)
                                        .arg(rs.number(name), 0, 'f', 4)
                                        .arg(expected, 0, 'f', 4)));
        }
        QStringList expected;
        for (const Row& row : rows(s.isPayable()))
            expected << QLatin1String(row.numero);
        QCOMPARE(seen, expected);
    }
};

QTEST_GUILESS_MAIN(TestValuation)
#include "tst_valuation.moc"
