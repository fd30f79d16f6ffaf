// Valuation at a date with payment instruments: the instrument tests as text,
// the valuing parts executed on the embedded engine (each instalment once, in
// its part, at the C++ amounts to the cent), the instruments printed by a day,
// and the per-day terms of a row agreeing with the valuation.
#include "db/Database.h"
#include "db/Schema.h"
#include "db/ValuationAt.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace fin;

namespace {

// Fills a temporary SQLite database with instalments around one fixed day and values them twice,
// once in SQL and once in C++, expecting the same cents. rows() is both the data to insert and the
// list of results to expect, so a new row is tested on insertion and again on reading. The
// database is filled once, in initTestCase, and the tests only read it. ValuationAt splits the
// instalments into parts by due date and, for payables, by payment instrument; part() turns each
// into a SELECT, and the union of these is compared row by row.
const QDate X(2024, 3, 15); // the valuation date

// Both sides are rounded to whole cents before comparing, because SQL and C++ may differ in the
// last bits of a double: 1015.77 becomes 101577.
qint64 cents(double amount)
{
    return qRound64(amount * 100);
}

// Filled by position in rows(), so the order of the fields matters; an entry that stops early
// takes the defaults, printed on X itself.
struct Row {
    const char* numero;
    QDateTime due;
    QVariantMap amounts;
    QStringList instruments; // tables holding the instalment, printed on the day below
    int printedDays = 0;     // days after X the instruments were printed
    bool unprinted = false;  // the instruments have no print date
};

// Days are counted from X, negative before it; the hour lets a row show that only the day counts.
QDateTime at(int days, int h = 0)
{
    return QDateTime(X.addDays(days), QTime(h, 0));
}

// Due before, on and after X; stored amounts beside the planned ones; payables
// in one instrument, in all three, printed on X, after X or never.
QList<Row> rows(bool payable)
{
    // Stored amounts unlike the planned ones, so a part that read the wrong set would give a
    // different value.
    const QVariantMap stored{{"ValorDesconto", 3.0}, {"ValorJuros", 7.77}, {"ValorMulta", 11.0}};
    const auto with = [&](QVariantMap m) {
        m.insert(stored);
        return m;
    };
    // The first two are due late in the day: 23:00 on X is still zero days overdue, and 18:00 ten
    // days earlier is ten whole days.
    QList<Row> list{
        {"1", at(-10, 18), with({{"Valor", 1000.0}, {"PercentualJurosP", 0.1}, {"PercentualMultaP", 2.0}}), {}},
        {"2", at(0, 23), with({{"Valor", 1000.0}, {"ValorDescontoP", 5.0}, {"PercentualDesctP", 2.0},
                               {"PercentualJurosP", 1.0}, {"ValorMultaP", 9.0}}), {}},
        {"3", at(1), with({{"Valor", 1001.0}, {"ValorOutroC", 4.0}, {"ValorOutroD", 1.5}, {"ValorIRRF", 2.25},
                           {"PercentualDesctP", 2.5}}), {}},
    };
    // Row 5 is in all three tables and must still come once. Row 6 was printed the day after X and
    // row 7 has no print date, so both are linked only when the print day is ignored.
    if (payable)
        list << Row{"4", at(-3), with({{"Valor", 2000.0}, {"ValorSENAR", 0.4}, {"PercentualJurosP", 0.2}}), {"BORDERO"}}
             << Row{"5", at(5), with({{"Valor", 500.0}, {"PercentualDesctP", 1.0}}),
                    {"BORDERO", "CREDITOCONTA", "CHEQUE"}}
             << Row{"6", at(-1), with({{"Valor", 300.0}, {"PercentualMultaP", 2.0}}), {"CHEQUE"}, 1}
             << Row{"7", at(-20), with({{"Valor", 800.0}, {"PercentualJurosP", 0.5}}), {"CREDITOCONTA"}, 0, true};
    return list;
}

// Which rows each reading links: any instrument row, or one printed by X.
QStringList linkedNumbers(bool printedByX)
{
    // Must be kept in step with the instruments of rows(): 6 and 7 drop out when the print day
    // counts, the first for its later date, the second because a comparison with NULL is not true.
    return printedByX ? QStringList{"4", "5"} : QStringList{"4", "5", "6", "7"};
}

} // namespace

class TestValuationAt : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Declared after dir and so destroyed before it: the database object is gone when the
    // directory and its file are removed.
    std::unique_ptr<Database> db;

    // Writes the document, then its instalment, then one row for each instrument table named, with
    // the same key values carried through so that the key comparisons in the SQL find each other.
    void insertSide(const LedgerSide& side)
    {
        // Numbers the instrument rows across all three tables: row 4 takes 1, row 5 takes 2 to 4.
        int line = 0;
        for (const Row& r : rows(side.isPayable())) {
            QVariantMap doc{{"CodigoEmp", "01"}, {"CodigoUnidade", "U1"}, {"CodigoDocumento", "DUP"},
                            {"Serie", "1"}, {"Numero", r.numero}, {"Status", "  "}, {"Moeda", "R$"},
                            {"Emissao", at(-500)}};
            if (side.isPayable())
                doc.insert({{"TipoEmpresa", "F"}, {"CodigoEmpresa", "00001"}});
            insertRow(*db, side.documentTable, doc);
            // The instalment starts as a copy of the document, which gives it the same key; Status
            // and Moeda are set on the document only.
            QVariantMap inst = doc;
            inst.remove("Status");
            inst.remove("Moeda");
            inst.insert({{"Parcela", "01"}, {"Vencimento", r.due}});
            inst.insert(r.amounts);
            insertRow(*db, side.instalmentTable, inst);
            for (const QString& table : r.instruments) {
                QVariantMap ins;
                // The whole instalment key is copied, since the instrument test compares every
                // column of it.
                for (const QString& c : side.instalmentKey)
                    ins.insert(c, inst.value(c));
                ins.insert("linha", ++line);
                // Printed at 16:00, so a print on X counts only if the limit reaches to the end of
                // that day. With unprinted set the column is left out of the insert.
                if (!r.unprinted)
                    ins.insert("Impressao", at(r.printedDays, 16));
                if (table == "BORDERO")
                    ins.insert("Bordero", "B1");
                else if (table == "CREDITOCONTA")
                    ins.insert("NumeroSeq", "C1");
                else
                    ins.insert({{"CodigoBanco", "001"}, {"CodigoAgencia", "1"}, {"CodigoConta", "1"}, {"CHEQUE", "1"}});
                insertRow(*db, table, ins);
            }
        }
    }

    // Every part lists the same columns in the same order, as UNION ALL requires. Numero comes
    // first because the query sorts by column 1, and the inputs keep their own names so that the
    // C++ readers can find them.
    static QString part(const LedgerRules& r, const ValuationAtPart& p)
    {
        QStringList select{r.inst("Numero") + " AS Numero"};
        for (const QString& c : QStringList{"Valor", "ValorOutroC", "ValorOutroD", "ValorDescontoP", "PercentualDesctP",
                                            "ValorMultaP", "PercentualMultaP", "PercentualJurosP", "Vencimento",
                                            "ValorDesconto", "ValorJuros", "ValorMulta"}
                 + r.side().taxColumns)
            select << r.inst(c) + " AS " + c;
        const ValuedAmounts<SqlTerm>& a = p.amounts;
        // The kind of part travels as a number, so the test can tell which part a row came from.
        select << QString::number(int(p.kind)) + " AS Parte" << a.days.text() + " AS DIFERENCA"
               << a.discount.text() + " AS Desconto" << a.interest.text() + " AS Juros"
               << a.fine.text() + " AS Multa" << a.value.text() + " AS RESULTADO";
        // The alias P is fixed here, so the rules passed in must have been built with "P".
        return "SELECT " + select.join(", ") + " FROM " + r.side().instalmentTable + " P WHERE " + p.condition;
    }

private slots:
    void initTestCase()
    {
        // The tables must exist before insertSide writes to them, and both sides share the one
        // database.
        QVERIFY(dir.isValid());
        db = Database::open(QStringLiteral("Driver=SQLite3;Database=") + dir.filePath("valuationat.db"),
                            OpenMode::Create);
        createSchema(*db);
        insertSide(LedgerSide::receivable());
        insertSide(LedgerSide::payable());
    }

    // The instrument tests compare the whole instalment key, the partner included,
    // and the days count to the day X, not to its last second.
    void sqlText()
    {
        const Dialect mss("SQLSERVER");
        // The third argument is the last print day that counts; leaving it out, as further down,
        // accepts any instrument row.
        const ValuationAt v(LedgerRules(LedgerSide::payable(), mss), X, X);
        QCOMPARE(v.days(), QStringLiteral("DATEDIFF(DAY, PARCELAP.Vencimento, '2024/03/15')"));
        const QString linked = v.inInstrument();
        QVERIFY(linked.startsWith("( EXISTS ( SELECT 1 FROM BORDERO WHERE BORDERO.CodigoEmp = PARCELAP.CodigoEmp AND "
                                  "BORDERO.CodigoUnidade = PARCELAP.CodigoUnidade AND "
                                  "BORDERO.TipoEmpresa = PARCELAP.TipoEmpresa AND "
                                  "BORDERO.CodigoEmpresa = PARCELAP.CodigoEmpresa AND "));
        QVERIFY(linked.contains("BORDERO.Parcela = PARCELAP.Parcela AND BORDERO.Impressao <= '2024/03/15 23:59:59' ) "
                                "OR EXISTS ( SELECT 1 FROM CREDITOCONTA WHERE "));
        QVERIFY(linked.contains(" OR EXISTS ( SELECT 1 FROM CHEQUE WHERE "));
        // One negated test for each instrument table: an instalment is unlinked only if it is in
        // none of them.
        QCOMPARE(v.inNoInstrument().count("NOT EXISTS ( SELECT 1 FROM "), 3);
        // Without a print day any instrument row links the instalment.
        QVERIFY(!ValuationAt(LedgerRules(LedgerSide::payable(), mss), X).inInstrument().contains("Impressao"));

        // Receivables have two parts and no instrument condition; payables three, flagged.
        const QList<ValuationAtPart> rec = ValuationAt(LedgerRules(LedgerSide::receivable(), mss), X).parts();
        QCOMPARE(rec.size(), 2);
        QVERIFY(rec[0].linkedFlag.isEmpty() && !rec[1].condition.contains("EXISTS"));
        const QList<ValuationAtPart> pay = v.parts();
        QCOMPARE(pay.size(), 3);
        // The three flags are quoted SQL literals joined end to end: 'N', 'N' and 'S', with the
        // linked part last.
        QCOMPARE(pay[0].linkedFlag + pay[1].linkedFlag + pay[2].linkedFlag, QStringLiteral("'N''N''S'"));
        // Without this exclusion a linked instalment would also come from a part chosen by due
        // date, and so appear twice.
        QVERIFY(pay[1].condition.endsWith(v.inNoInstrument()));
        // The linked part tests the instruments alone; the due date plays no role in choosing it.
        QCOMPARE(pay[2].condition, linked);
        // The stored interest is taken as it stands, with no factor of days.
        QCOMPARE(pay[2].amounts.interest.text(), QStringLiteral("PARCELAP.ValorJuros"));
    }

    // Every open instalment comes once, from its part, with the C++ amounts.
    void partsAgreeWithCpp_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("printedByX");
        QTest::newRow("receivables") << int(LedgerKind::Receivable) << false;
        QTest::newRow("payables, any instrument") << int(LedgerKind::Payable) << false;
        QTest::newRow("payables, printed by X") << int(LedgerKind::Payable) << true;
    }
    void partsAgreeWithCpp()
    {
        QFETCH(int, side);
        QFETCH(bool, printedByX);
        const LedgerSide& s = LedgerSide::of(LedgerKind(side));
        const LedgerRules r(s, Dialect("ORACLE"), "P");
        // A null date stands for no print limit.
        const ValuationAt v(r, X, printedByX ? X : QDate());
        QStringList parts;
        for (const ValuationAtPart& p : v.parts())
            parts << part(r, p);
        // UNION ALL keeps duplicates, where UNION could hide an instalment returned by two parts.
        // The text is in the Oracle dialect but runs on SQLite.
        Recordset rs = db->query(parts.join(" UNION ALL ") + " ORDER BY 1");
        QStringList seen, linked;
        while (rs.next()) {
            const QString numero = rs.text("Numero").trimmed();
            seen << numero;
            const InstalmentFields f = ValuationRule::read(rs, s);
            const StoredTerms<double> stored = ValuationAt::readStored(rs);
            const ValuedPart kind = ValuedPart(qRound(rs.number("Parte")));
            const bool isLinked = kind == ValuedPart::Linked;
            if (isLinked)
                linked << numero;
            else
                QCOMPARE(kind == ValuedPart::Overdue, f.due.daysTo(X) > 0);
            // The pointer makes the choice: null values by the planned terms and the days, an
            // address by the stored terms.
            const ValuedAmounts<double> cpp = ValuationAt::valueAt(f, X, isLinked ? &stored : nullptr);
            const QList<std::pair<const char*, double>> columns{{"DIFERENCA", cpp.days}, {"Desconto", cpp.discount},
                                                                {"Juros", cpp.interest}, {"Multa", cpp.fine},
                                                                {"RESULTADO", cpp.value}};
            for (const auto& [name, expected] : columns)
                QVERIFY2(cents(rs.number(name)) == cents(expected),
                         qPrintable(QStringLiteral("%1 of %2: SQL %3, C++ %4")
                                        .arg(QLatin1String(name), numero)
                                        .arg(rs.number(name), 0, 'f', 4)
                                        .arg(expected, 0, 'f', 4)));
            // The per-day terms of the row give the same value.
            const DayTerms<double> terms = ValuationAt::dayTerms(f, isLinked ? &stored : nullptr);
            const double net = valuation::openNet(f.terms);
            // The same row is valued a second way, from its open net, its per-day terms and the
            // days, and must come to the same cents.
            QCOMPARE(cents(ValuationAt::forecast(net, terms, cpp.days, isLinked)), cents(cpp.value));
        }
        QStringList expected;
        for (const Row& row : rows(s.isPayable()))
            expected << QLatin1String(row.numero);
        // Comparing whole lists catches a missing, repeated or misplaced instalment. The numbers
        // are single digits, so their text order is the order of rows().
        QCOMPARE(seen, expected);
        QCOMPARE(linked, s.isPayable() ? linkedNumbers(printedByX) : QStringList());
    }

    // Known amounts: due on X keeps its discount; linked keeps the stored terms
    // whatever the days; the stored interest is never multiplied by them.
    void knownCases()
    {
        InstalmentFields f;
        f.terms.valor = 1000;
        // With all taxes at zero and no other additions or deductions, the open net is valor
        // itself, 1000.00.
        f.terms.taxes = QList<double>(9, 0.0);
        f.terms.percentualJurosP = 0.1;
        f.terms.percentualMultaP = 2;
        f.terms.descontoP = 40;
        f.due = X.addDays(-10);
        const StoredTerms<double> stored{3, 7.77, 11};
        // Ten days at 0.1 % give 10.00 and the 2 % fine 20.00, so 1030.00; the planned discount of
        // 40 no longer applies.
        QCOMPARE(cents(ValuationAt::valueAt(f, X).value), 103000);
        // The stored terms replace the planned ones: 1000 - 3 + 7.77 + 11 = 1015.77.
        QCOMPARE(cents(ValuationAt::valueAt(f, X, &stored).value), 101577);
        QCOMPARE(cents(ValuationAt::forecast(1000, ValuationAt::dayTerms(f, &stored), 10, true)), 101577);
        f.due = X;
        QCOMPARE(cents(ValuationAt::valueAt(f, X).value), 96000);
        QCOMPARE(cents(ValuationAt::forecast(1000, ValuationAt::dayTerms(f), 0, false)), 96000);
        // One day later the discount of 40 is lost, while one day of interest, 1.00, and the fine
        // of 20.00 are added: 1021.00.
        QCOMPARE(cents(ValuationAt::forecast(1000, ValuationAt::dayTerms(f), 1, false)), 100000 + 100 + 2000);
    }
};

// Supplies main() with a QCoreApplication, so the test runs without a display. The moc output is
// included below because the Q_OBJECT class is defined in a source file, not a header.
QTEST_GUILESS_MAIN(TestValuationAt)
#include "tst_valuationat.moc"
