// Ledger rules: the fragments as text for every server kind, and by execution
// on the embedded engine over a small fixture of receivables and payables.
#include "db/Database.h"
#include "db/LedgerRules.h"
#include "db/Schema.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace fin;

namespace {

// The dialect tests spell this date out literally, as '2024/03/15' and '15032024', so changing it
// means changing those expected texts too. The position cases in the fixture are written as
// offsets from it.
const QDate X(2024, 3, 15); // the past position date of the fixture

using Fragment = std::function<QString(const LedgerRules&)>;

// The order matters: the expected texts in dialectText_data are matched to these names by index,
// so a new kind needs a new entry at the same position in every list there.
const QStringList kKinds{"SQLSERVER", "SYBASESRV", "SYBASEANY", "ORACLE", "DB2"};

QDateTime at(const QDate& d, int h = 0, int m = 0)
{
    return QDateTime(d, QTime(h, m));
}

} // namespace

// Lets QVariant carry a Fragment, which addColumn and QFETCH need to pass a lambda from a data
// function to its test. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Fragment)

class TestLedgerRules : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Declared after dir so that it is destroyed first: the database is closed before the
    // temporary directory holding its file is removed.
    std::unique_ptr<Database> db;
    // Read once when the fixture is built. Due dates stored relative to it are later compared with
    // the clock of the SQL, so both must mean the same day.
    QDate today;

    void insert(const QString& table, const QVariantMap& row) { insertRow(*db, table, row); }

    // Everything in the key except numero is fixed, and so is the partner, C/00001. The helpers
    // below can therefore find a receivable by number and instalment alone, provided no number is
    // used twice.
    void receivable(const QString& numero, const QString& status, const QDateTime& emissao,
                    const QString& moeda = QStringLiteral("R$"))
    {
        insert("DOCUMENTOR", {{"CodigoEmp", "01"}, {"CodigoUnidade", "U1"}, {"CodigoDocumento", "DUP"},
                              {"Serie", "1"}, {"Numero", numero}, {"TipoEmpresa", "C"},
                              {"CodigoEmpresa", "00001"}, {"Status", status}, {"Emissao", emissao},
                              {"Moeda", moeda}});
    }

    // One receivable instalment; `extra` adds or overrides columns.
    void instalmentR(const QString& numero, const QString& parcela, const QVariantMap& extra)
    {
        // Without extra columns this is an open instalment of 100.00 due on X, because no
        // settlement date is given.
        QVariantMap row{{"CodigoEmp", "01"}, {"CodigoUnidade", "U1"}, {"CodigoDocumento", "DUP"}, {"Serie", "1"},
                        {"Numero", numero}, {"Parcela", parcela}, {"Vencimento", at(X)}, {"Valor", 100.0}};
        // Inserting a map replaces the values of keys already there, so extra must come last.
        // Instalment 6/01, for example, ends up with 50.0 rather than the default 100.0.
        row.insert(extra);
        insert("PARCELAR", row);
    }

    // Sets the settlement date and the document code together, since the rules read both: the date
    // says the instalment is closed, the code whether it was paid or cancelled.
    void settledR(const QString& numero, const QString& parcela, const QDateTime& when, const QString& docto)
    {
        instalmentR(numero, parcela, {{"Recebimento", when}, {"DoctoRecebimento", docto}});
    }

    // Writes one document with its single instalment 01. The partner is part of the payable key,
    // so it has to be given for each row.
    void payable(const QString& numero, const QString& tipo, const QString& codigo, const QString& status,
                 const QVariantMap& instalment)
    {
        // Shared by both rows so that they agree in every column of the document join; a
        // difference in any one would make the instalment vanish from the joined queries.
        const QVariantMap key{{"CodigoEmp", "01"}, {"CodigoUnidade", "U1"}, {"TipoEmpresa", tipo},
                              {"CodigoEmpresa", codigo}, {"CodigoDocumento", "NF"}, {"Serie", "1"},
                              {"Numero", numero}};
        QVariantMap doc = key;
        doc.insert({{"Status", status}, {"Emissao", at(X)}, {"Moeda", "R$"}});
        insert("DOCUMENTOP", doc);
        QVariantMap row = key;
        row.insert({{"Parcela", "01"}, {"Vencimento", at(X)}, {"Valor", 100.0}});
        // Goes in after the defaults so that the caller's values win, as with the amount of 1000
        // for payable 7.
        row.insert(instalment);
        insert("PARCELAP", row);
    }

    // "numero/parcela" of the instalments a condition selects, in key order.
    QStringList selected(const LedgerSide& side, const QString& condition)
    {
        // The execution tests run the Oracle wording on the SQLite database. The wording for the
        // other server kinds is only compared as text.
        const LedgerRules r(side, Dialect("ORACLE"));
        // The condition is placed after AND without parentheses, so a fragment with an OR at its
        // top level must bring its own. Otherwise the OR would escape the join and pair
        // instalments with unrelated documents.
        Recordset rs = db->query(QStringLiteral("SELECT %1, %2 FROM %3, %4 WHERE %5 AND %6 ORDER BY 1, 2")
                                     .arg(r.inst("Numero"), r.inst("Parcela"), side.instalmentTable,
                                          side.documentTable, r.documentJoin(), condition));
        QStringList out;
        // Codes are stored padded with blanks, so both parts are trimmed to give short names such
        // as 1/01. Sorting happens in SQL on the text, not on numeric values.
        while (rs.next())
            out << rs.text(0).trimmed() + u'/' + rs.text(1).trimmed();
        return out;
    }

    // Evaluates one expression on one instalment. The document table is not in the FROM clause, so
    // the expression may use instalment columns only. The partner is not part of the search
    // either, which works because payable numbers are unique in the fixture.
    double scalar(const LedgerSide& side, const QString& expression, const QString& numero, const QString& parcela)
    {
        // The key values are bound as parameters and padded to the column widths, 8 and 2, because
        // the comparison with the stored codes counts trailing blanks.
        const LedgerRules r(side, Dialect("ORACLE"));
        Recordset rs = db->query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                                     .arg(expression, side.instalmentTable, r.inst("Numero"), r.inst("Parcela")),
                                 {padCode(numero, 8), padCode(parcela, 2)});
        // QVERIFY cannot be used here, as it leaves the function with a plain return and this one
        // returns a double. A missing row therefore ends the whole run instead of passing as a
        // number.
        if (!rs.next())
            qFatal("no instalment %s/%s", qPrintable(numero), qPrintable(parcela));
        // A NULL must not reach number(), or an expression that lost its value could be mistaken
        // for a real amount such as zero.
        if (rs.isNull(0))
            qFatal("NULL for %s", qPrintable(expression));
        return rs.number(0);
    }

private slots:
    // Runs once before all tests and builds the whole fixture. The tests afterwards only read it,
    // so they can run in any order or singly. A new row can change expected lists elsewhere, since
    // several tests select over the whole fixture.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        db = Database::open(QStringLiteral("Driver=SQLite3;Database=") + dir.filePath("ledger.db"), OpenMode::Create);
        // The tables must exist before the first insert, and the file is new on each run because
        // the directory is temporary.
        createSchema(*db);
        today = QDate::currentDate();

        // Position and cancellation cases around the past date X.
        receivable("1", "  ", at(X.addDays(-30)));
        // Open, with bank, agency and account all filled. It falls in the range for any agency of
        // bank 001 but beyond the range whose final agency is blank.
        instalmentR("1", "01", {{"Vencimento", at(today.addDays(5))}, {"BancoCobranca", "001"},
                                {"AgenciaCobranca", "1234"}, {"ContaCobranca", "5678"}});
        // Same bank with no agency or account, so it is the one row that both bank ranges accept.
        instalmentR("1", "02", {{"Recebimento", at(X.addDays(-1))}, {"DoctoRecebimento", "DUPLICATA"},
                                {"BancoCobranca", "001"}});
        // A cancelled instalment in a document that is itself valid. It has a settlement date but
        // must not count as settled.
        settledR("1", "03", at(X.addDays(-2)), "RECPARCAN");
        // Settled during X, at 14:00. A position at X runs to the end of that day, so this one is
        // no longer open then. Bank 002 keeps it out of the ranges for bank 001.
        instalmentR("1", "04", {{"Recebimento", at(X, 14)}, {"DoctoRecebimento", "DUPLICATA"},
                                {"BancoCobranca", "002"}, {"AgenciaCobranca", "0001"}});
        // Settled at 09:00 on the day after X: still open in the position at X, gone one day
        // later.
        settledR("1", "05", at(X.addDays(1), 9), "DUPLICATA");
        receivable("2", "C ", at(X.addDays(-20)));
        // The document is cancelled today, but the cancellation came three days after X. A
        // position at X must still show it as open, which is why that rule goes by dates and not
        // by the present status.
        settledR("2", "01", at(X.addDays(3)), "RECCAN");
        receivable("3", "C ", at(X.addDays(-20)));
        // Cancelled on X itself, so unlike document 2 it is already out of the position at X.
        settledR("3", "01", at(X, 10), "RECCAN");
        // Issued at 15:00 on X. A limit at midnight would miss it; the limit at 23:59:59 takes it
        // in.
        receivable("4", "  ", at(X, 15));
        instalmentR("4", "01", {});
        // Issued one day after X, so it enters the position only from that day on, although it has
        // no settlement.
        receivable("5", "  ", at(X.addDays(1)));
        instalmentR("5", "01", {});
        // Another currency and a smaller amount; the position rules do not filter on either, so it
        // is listed with the others.
        receivable("6", "  ", at(X.addDays(-5)), "USD");
        instalmentR("6", "01", {{"Valor", 50.0}});
        receivable("7", "  ", at(X.addDays(-10)));
        // Carries the document cancellation code while the document's status is still valid. This
        // is the row that shows the difference between the default cancel codes and
        // InstalmentAndDocument.
        settledR("7", "01", at(X.addDays(-3)), "RECCAN");

        // Days late against the clock and against dates.
        receivable("8", "  ", at(X.addDays(-60)));
        // The hours on these due dates are deliberate: lateness is counted in calendar days. Due
        // yesterday at 10:00 is 1 day late at any hour of today, and due today at 23:30 is 0.
        instalmentR("8", "01", {{"Vencimento", at(today.addDays(-1), 10)}});
        instalmentR("8", "02", {{"Vencimento", at(today, 23, 30)}});
        instalmentR("8", "03", {{"Vencimento", at(today.addDays(1))}});
        // Due at 08:00 and settled ten days later at 18:00. Uncut date arithmetic would give about
        // 10.4 days, where the rule has to give 10.
        instalmentR("8", "04", {{"Vencimento", at(X.addDays(-10), 8)}, {"Recebimento", at(X, 18)},
                                {"DoctoRecebimento", "DUPLICATA"}});

        // Amounts: open net 1000, and one whose percentages do not divide evenly.
        receivable("9", "  ", at(X.addDays(-60)));
        // Open net is 1000 + 31 - 10 - 21 of taxes = 1000, a round base for the planned
        // percentages. The full net adds fine 3 and interest 7 and takes off discount 5, giving
        // 1005. All tax values differ, so a column left out or counted twice changes the sum.
        instalmentR("9", "01", {{"Vencimento", at(X.addDays(-10))}, {"Valor", 1000.0}, {"ValorOutroC", 31.0},
                                {"ValorOutroD", 10.0}, {"ValorDesconto", 5.0}, {"ValorJuros", 7.0},
                                {"ValorMulta", 3.0}, {"ValorIRRF", 1.0}, {"ValorINSS", 2.0}, {"ValorCSLL", 3.0},
                                {"ValorCOFINS", 4.0}, {"ValorPIS", 5.0}, {"ValorISS", 6.0},
                                {"ValorDescontoP", 5.0}, {"PercentualDesctP", 2.0}, {"PercentualJurosP", 0.1},
                                {"ValorMultaP", 0.0}, {"PercentualMultaP", 2.0}});
        // With a base of 1001, a 2% fine is 20.02 and a 2.5% discount is 25.025. Division in whole
        // numbers would turn the fine into 20.
        instalmentR("9", "02", {{"Vencimento", at(X.addDays(-3))}, {"Valor", 1001.0}, {"PercentualDesctP", 2.5},
                                {"PercentualMultaP", 2.0}, {"PercentualJurosP", 1.0}});

        // Allocation lines of a normal and of a zero instalment.
        receivable("10", "  ", at(X.addDays(-60)));
        instalmentR("10", "01", {{"Valor", 100.0}, {"ValorMulta", 7.0}});
        // With a total of zero the share of a line cannot be computed by division; this row checks
        // that the result is 0 and not NULL or an error.
        instalmentR("10", "02", {{"Valor", 0.0}, {"ValorMulta", 0.0}});
        for (const char* parcela : {"01", "02"}) {
            const bool zero = QByteArray(parcela) == "02";
            // The lines add up to the instalment's 100, so the prorated parts add up to the full
            // fine: 7 * 60 / 100 = 4.2 and 7 * 40 / 100 = 2.8.
            for (auto [aplicacao, valor] : {std::pair{"A1", 60.0}, std::pair{"A2", 40.0}})
                insert("APLICACAOR", {{"CodigoEmp", "01"}, {"CodigoUnidade", "U1"}, {"CodigoDocumento", "DUP"},
                                      {"Serie", "1"}, {"Numero", "10"}, {"Parcela", parcela},
                                      {"CodigoAplicacao", aplicacao}, {"CodigoCategoria", "01"},
                                      {"Valor", zero ? 0.0 : valor}, {"ValorAcrescimo", zero ? 0.0 : 1.0},
                                      {"ValorDesconto", 0.0}});
        }

        // Payables: every status but "T " is listed; partners of all five types.
        payable("1", "F", "00001", "A ", {});
        payable("2", "C", "00002", "  ", {});
        payable("3", "T", "00003", "T ", {});
        // Status C means cancelled for a receivable but not for a payable, where T does. This row
        // would drop out if the payable side used the receivable code.
        payable("4", "O", "00004", "C ", {});
        // The document is valid but its instalment is cancelled by code. Payable 6 below is
        // settled on the same day with an ordinary code, so only the code tells the two apart.
        payable("5", "R", "00005", "P ", {{"Recebimento", at(X)}, {"DoctoRecebimento", "PAGPARCAN"}});
        payable("6", "R", "00006", "Q ", {{"Recebimento", at(X)}, {"DoctoRecebimento", "CHEQUE"}});
        // The first six taxes are 1 each and the three found only on payables are 1, 2 and 3, so
        // the taxes total 12. Net is 1000 + 3 + 4 + 20 - 12 - 10 - 5 = 1000 and open net is 998.
        payable("7", "F", "00007", "A ", {{"Valor", 1000.0}, {"ValorOutroC", 20.0}, {"ValorOutroD", 10.0},
                                           {"ValorDesconto", 5.0}, {"ValorJuros", 4.0}, {"ValorMulta", 3.0},
                                           {"ValorIRRF", 1.0}, {"ValorINSS", 1.0}, {"ValorCSLL", 1.0},
                                           {"ValorCOFINS", 1.0}, {"ValorPIS", 1.0}, {"ValorISS", 1.0},
                                           {"ValorRURAL", 1.0}, {"ValorRAT", 2.0}, {"ValorSENAR", 3.0}});
    }

    void sides()
    {
        const LedgerSide& r = LedgerSide::receivable();
        const LedgerSide& p = LedgerSide::payable();
        // A receivable is identified without its partner, while the payable key includes partner
        // type and code. Two suppliers can thus use the same document number.
        QCOMPARE(r.documentKey, QStringList({"CodigoEmp", "CodigoUnidade", "CodigoDocumento", "Serie", "Numero"}));
        QCOMPARE(p.instalmentKey, QStringList({"CodigoEmp", "CodigoUnidade", "TipoEmpresa", "CodigoEmpresa",
                                               "CodigoDocumento", "Serie", "Numero", "Parcela"}));
        QCOMPARE(r.taxColumns.size(), 6);
        // The taxes found only on payables follow the six shared ones, so the order of the list
        // matters to this check.
        QCOMPARE(p.taxColumns.mid(6), QStringList({"ValorRURAL", "ValorRAT", "ValorSENAR"}));
        // Codes carry their trailing blanks up to 10 characters because they are written into SQL
        // as they stand and compared with padded columns.
        QCOMPARE(p.cancelCodes(CancelCodes::InstalmentAndDocument), QStringList({"PAGPARCAN ", "PAGCAN    "}));
        QCOMPARE(r.portfolioTable, QString("CARTEIRA"));
        QCOMPARE(p.portfolioTable, QString("FORMAPAGAMENTO"));
        // Addresses are compared, not contents: the lookup must hand out the one shared
        // descriptor, not a copy.
        QCOMPARE(&LedgerSide::of(LedgerKind::Payable), &p);
        // Every table and column the descriptors name exists in the schema, codes at their width.
        for (const LedgerSide* s : {&r, &p}) {
            for (const QString& t : {s->documentTable, s->instalmentTable, s->allocationTable, s->observationTable,
                                     s->portfolioTable})
                QVERIFY2(findTable(t), qPrintable(t));
            // The table pointer can be used without a check here because the loop above has
            // already left the test if the table was not found.
            for (const QString& c : s->instalmentKey + s->taxColumns)
                QVERIFY2(findTable(s->instalmentTable)->column(c), qPrintable(c));
            // A code shorter or longer than its column would never equal the stored, padded value,
            // and cancelled rows would slip through as valid.
            QCOMPARE(columnWidth(s->instalmentTable, "DoctoRecebimento"), s->cancelledDocumentCode.size());
            QCOMPARE(columnWidth(s->documentTable, "Status"), s->cancelledStatus.size());
        }
    }

    // Fragments whose text is the same in every dialect.
    void commonText_data()
    {
        // The side travels as an int and is cast back to LedgerKind in the test, so the enum needs
        // no metatype declaration of its own.
        QTest::addColumn<int>("side");
        QTest::addColumn<Fragment>("fragment");
        QTest::addColumn<QString>("expected");
        auto row = [](const char* name, LedgerKind k, Fragment f, const char* e) {
            QTest::newRow(name) << int(k) << f << QString::fromUtf8(e);
        };
        const auto R = LedgerKind::Receivable;
        const auto P = LedgerKind::Payable;
        row("open", R, [](auto& r) { return r.open(); }, "PARCELAR.Recebimento IS NULL");
        row("settled", P, [](auto& r) { return r.settled(); }, "PARCELAP.Recebimento IS NOT NULL");
        row("valid rec", R, [](auto& r) { return r.documentValid(); }, "DOCUMENTOR.Status <> 'C '");
        row("valid pay", P, [](auto& r) { return r.documentValid(); }, "DOCUMENTOP.Status <> 'T '");
        row("settled only", R, [](auto& r) { return r.settlement(Settlement::Settled); },
            "PARCELAR.Recebimento IS NOT NULL AND PARCELAR.DoctoRecebimento <> 'RECPARCAN '");
        // The IS NULL branch keeps open instalments: their document code may be NULL, and NULL NOT
        // IN (...) is not true in SQL. The outer parentheses let the fragment be joined to others
        // with AND.
        row("both with document codes", P,
            [](auto& r) { return r.settlement(Settlement::Both, CancelCodes::InstalmentAndDocument); },
            "(PARCELAP.Recebimento IS NULL OR PARCELAP.DoctoRecebimento NOT IN ('PAGPARCAN ', 'PAGCAN    '))");
        row("in position open", R, [](auto& r) { return r.inPosition(Settlement::Open); },
            "DOCUMENTOR.Status <> 'C ' AND PARCELAR.Recebimento IS NULL");
        row("cancelled list", R, [](auto& r) { return r.cancelled(true); },
            "(DOCUMENTOR.Status = 'C ' OR PARCELAR.DoctoRecebimento = 'RECPARCAN ')");
        // The comparison is exact, including the two blanks before ValorOutroC and the order of
        // terms, which differs between the two sides. Tidying the SQL text means changing the
        // expected text with it.
        row("net rec", R, [](auto& r) { return r.net(); },
            "(PARCELAR.Valor + PARCELAR.ValorMulta + PARCELAR.ValorJuros  + PARCELAR.ValorOutroC"
            " - PARCELAR.ValorDesconto - PARCELAR.ValorIRRF - PARCELAR.ValorINSS - PARCELAR.ValorCSLL"
            " - PARCELAR.ValorCOFINS - PARCELAR.ValorPIS - PARCELAR.ValorISS - PARCELAR.ValorOutroD)");
        row("net pay", P, [](auto& r) { return r.net(); },
            "(PARCELAP.Valor + PARCELAP.ValorMulta + PARCELAP.ValorJuros + PARCELAP.ValorOutroC"
            " - PARCELAP.ValorIRRF - PARCELAP.ValorINSS - PARCELAP.ValorCSLL - PARCELAP.ValorCOFINS"
            " - PARCELAP.ValorPIS - PARCELAP.ValorISS - PARCELAP.ValorRURAL - PARCELAP.ValorRAT"
            " - PARCELAP.ValorSENAR - PARCELAP.ValorOutroD - PARCELAP.ValorDesconto)");
        // The percentage applies to the open net, so discount, fine and interest already recorded
        // do not enter the base. The fixed amount is added outside the product.
        row("planned fine", R, [](auto& r) { return r.plannedFine(); },
            "(PARCELAR.ValorMultaP + (PARCELAR.Valor + PARCELAR.ValorOutroC - PARCELAR.ValorOutroD"
            " - PARCELAR.ValorIRRF - PARCELAR.ValorINSS - PARCELAR.ValorCSLL - PARCELAR.ValorCOFINS"
            " - PARCELAR.ValorPIS - PARCELAR.ValorISS) * PARCELAR.PercentualMultaP / 100)");
        row("aliased joins", P,
            [](auto& r) {
                // The three names stand in for the instalment, document and allocation tables, in
                // that order. The partner join then hangs on the document's alias, not on the
                // instalment's.
                const LedgerRules a(r.side(), r.dialect(), "P", "D", "A");
                return a.documentJoin() + " | " + a.partnerJoin("E");
            },
            "P.CodigoEmp = D.CodigoEmp AND P.CodigoUnidade = D.CodigoUnidade AND P.TipoEmpresa = D.TipoEmpresa"
            " AND P.CodigoEmpresa = D.CodigoEmpresa AND P.CodigoDocumento = D.CodigoDocumento AND P.Serie = D.Serie"
            " AND P.Numero = D.Numero | E.AEMPR_TIPO = D.TipoEmpresa AND E.AEMPR_CODIGO = D.CodigoEmpresa");
        // NULLIF turns a zero total into NULL before the division, and COALESCE turns the
        // resulting NULL into 0.
        row("prorated", R,
            [](auto& r) { return LedgerRules(r.side(), r.dialect(), "P", "D", "A").prorated("P.ValorMulta"); },
            "COALESCE(SUM(P.ValorMulta) * SUM(A.Valor) / NULLIF(SUM(P.Valor), 0), 0)");
    }

    void commonText()
    {
        QFETCH(int, side);
        QFETCH(Fragment, fragment);
        QFETCH(QString, expected);
        // Stops at the first kind that differs, so a failure says nothing about the kinds after it
        // in the list.
        for (const QString& kind : kKinds)
            QCOMPARE(fragment(LedgerRules(LedgerSide::of(LedgerKind(side)), Dialect(kind))), expected);
    }

    // Fragments that differ by dialect: one row per fragment and server kind.
    void dialectText_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Fragment>("fragment");
        QTest::addColumn<QString>("expected");
        // Each case holds five texts in the order of kKinds. The Oracle and DB2 forms truncate
        // both dates because subtracting them would otherwise keep the hours; DATEDIFF with DAY
        // counts day boundaries by itself.
        const QList<std::tuple<const char*, Fragment, QStringList>> cases = {
            {"daysLate", [](auto& r) { return r.daysLate(); },
             {"DATEDIFF(DAY, PARCELAR.Vencimento, GETDATE())", "DATEDIFF(DAY, PARCELAR.Vencimento, GETDATE())",
              "DATEDIFF(DAY, PARCELAR.Vencimento, today(*))", "(TRUNC(SYSDATE) - TRUNC(PARCELAR.Vencimento))",
              "(TRUNC(SYSDATE) - TRUNC(PARCELAR.Vencimento))"}},
            {"daysLateAt", [](auto& r) { return r.daysLate(X); },
             {"DATEDIFF(DAY, PARCELAR.Vencimento, '2024/03/15')", "DATEDIFF(DAY, PARCELAR.Vencimento, '2024/03/15')",
              "DATEDIFF(DAY, PARCELAR.Vencimento, DATE ('2024/03/15'))",
              "(TRUNC(TO_DATE('15032024','DDMMYYYY')) - TRUNC(PARCELAR.Vencimento))",
              "(TRUNC('2024/03/15') - TRUNC(PARCELAR.Vencimento))"}},
            {"daysLateOrEarly", [](auto& r) { return r.daysLateOrEarly(); },
             {"DATEDIFF(DAY, PARCELAR.Vencimento, COALESCE(PARCELAR.Recebimento, GETDATE()))",
              "DATEDIFF(DAY, PARCELAR.Vencimento, COALESCE(PARCELAR.Recebimento, GETDATE()))",
              "DATEDIFF(DAY, PARCELAR.Vencimento, COALESCE(PARCELAR.Recebimento, today(*)))",
              "(TRUNC(COALESCE(PARCELAR.Recebimento, SYSDATE)) - TRUNC(PARCELAR.Vencimento))",
              "(TRUNC(COALESCE(PARCELAR.Recebimento, SYSDATE)) - TRUNC(PARCELAR.Vencimento))"}},
            {"overdueAt", [](auto& r) { return r.overdueAt(X); },
             {"DATEDIFF(DAY, PARCELAR.Vencimento, '2024/03/15') > 0",
              "DATEDIFF(DAY, PARCELAR.Vencimento, '2024/03/15') > 0",
              "DATEDIFF(DAY, PARCELAR.Vencimento, DATE ('2024/03/15')) > 0",
              "(TRUNC(TO_DATE('15032024','DDMMYYYY')) - TRUNC(PARCELAR.Vencimento)) > 0",
              "(TRUNC('2024/03/15') - TRUNC(PARCELAR.Vencimento)) > 0"}},
            {"openAt",
             [](auto& r) { return LedgerRules(LedgerSide::payable(), r.dialect(), "P", "D").openAt(X); },
             [] {
                 // Only the end-of-day literal differs between kinds, so one template is filled
                 // five times and its %1 is replaced in all three places. The condition does not
                 // mention the document's status.
                 QStringList out;
                 for (const char* end : {"'2024/03/15 23:59:59'", "'2024/03/15 23:59:59'",
                                         "DATETIME ('2024/03/15 23:59:59')",
                                         "TO_DATE('15032024 235959','DDMMYYYY HH24MISS')",
                                         "'2024/03/15 23:59:59'"})
                     out << QStringLiteral(
                                "D.Emissao <= %1 AND (P.Recebimento IS NULL OR P.Recebimento > %1) AND NOT EXISTS"
                                " (SELECT 1 FROM PARCELAP PARCCANC WHERE PARCCANC.CodigoEmp = P.CodigoEmp"
                                " AND PARCCANC.CodigoUnidade = P.CodigoUnidade AND PARCCANC.TipoEmpresa = P.TipoEmpresa"
                                " AND PARCCANC.CodigoEmpresa = P.CodigoEmpresa"
                                " AND PARCCANC.CodigoDocumento = P.CodigoDocumento AND PARCCANC.Serie = P.Serie"
                                " AND PARCCANC.Numero = P.Numero AND PARCCANC.Parcela = P.Parcela"
                                " AND PARCCANC.DoctoRecebimento IN ('PAGPARCAN ', 'PAGCAN    ')"
                                " AND PARCCANC.Recebimento IS NOT NULL AND PARCCANC.Recebimento <= %1)")
                                .arg(QLatin1String(end));
                 return out;
             }()},
            {"partner range",
             [](auto& r) { return RangeCondition::partner("DOCUMENTOR", "C", "0", "C", "99999").sql(r.dialect()); },
             [] {
                 // Type and code are joined into one string, so the range follows the order of
                 // type first and code second. Code 0 is padded to five characters, which gives
                 // 'C0    '. The kinds differ only in the concatenation operator.
                 QStringList out;
                 for (const char* op : {" + ", " + ", " || ", " || ", " || "})
                     out << QStringLiteral("DOCUMENTOR.TipoEmpresa%1DOCUMENTOR.CodigoEmpresa >= 'C0    ' AND "
                                           "DOCUMENTOR.TipoEmpresa%1DOCUMENTOR.CodigoEmpresa <= 'C99999'")
                                .arg(QLatin1String(op));
                 return out;
             }()},
            {"bank range",
             [](auto& r) {
                 return RangeCondition::bank("P.BancoCobranca", "P.AgenciaCobranca", "P.ContaCobranca",
                                             {"1", "", ""}, {"1", "ZZZZZZZZZZ", "ZZZZZZZZZZZZ"})
                     .sql(r.dialect());
             },
             [] {
                 // The widths are 3, 10 and 12, so a bound is 25 characters long. Lower bound 1 is
                 // followed by 24 blanks; the upper one is bank 1 with two blanks, then 22 times
                 // Z. Without padding, the parts would shift against the stored columns.
                 QStringList out;
                 for (const char* op : {" + ", " + ", " || ", " || ", " || "})
                     out << QStringLiteral("P.BancoCobranca%1P.AgenciaCobranca%1P.ContaCobranca >= '1%2' AND "
                                           "P.BancoCobranca%1P.AgenciaCobranca%1P.ContaCobranca <= '1  %3'")
                                .arg(QLatin1String(op), QString(24, u' '), QString(22, u'Z'));
                 return out;
             }()},
            {"code with quote and backslash",
             [](auto& r) { return RangeCondition::code("C", "a'\\", "", 4).sql(r.dialect()); },
             {"C >= 'a''\\ '", "C >= 'a''\\ '", "C >= 'a''\\\\ '", "C >= 'a''\\ '", "C >= 'a''\\ '"}},
            {"dates",
             [](auto& r) { return RangeCondition::dates("P.Vencimento", X, X.addDays(1)).sql(r.dialect()); },
             {"P.Vencimento >= '2024/03/15 00:00:00' AND P.Vencimento <= '2024/03/16 23:59:59'",
              "P.Vencimento >= '2024/03/15 00:00:00' AND P.Vencimento <= '2024/03/16 23:59:59'",
              "P.Vencimento >= DATETIME ('2024/03/15 00:00:00') AND P.Vencimento <= DATETIME ('2024/03/16 23:59:59')",
              "P.Vencimento >= TO_DATE('15032024 000000','DDMMYYYY HH24MISS') AND "
              "P.Vencimento <= TO_DATE('16032024 235959','DDMMYYYY HH24MISS')",
              "P.Vencimento >= '2024/03/15 00:00:00' AND P.Vencimento <= '2024/03/16 23:59:59'"}},
        };
        // Makes one named row per fragment and kind, so a failure names both. A list with fewer
        // than five texts would be read past its end here.
        for (const auto& [name, fragment, expected] : cases)
            for (qsizetype i = 0; i < kKinds.size(); ++i)
                QTest::addRow("%s %s", name, qPrintable(kKinds[i])) << kKinds[i] << fragment << expected[i];
    }

    void dialectText()
    {
        QFETCH(QString, kind);
        QFETCH(Fragment, fragment);
        QFETCH(QString, expected);
        // The rules given to the fragment are always those of the receivable side; a case that
        // needs the payable side builds its own from the dialect it is handed.
        QCOMPARE(fragment(LedgerRules(LedgerSide::receivable(), Dialect(kind))), expected);
    }

    void rangeBounds_data()
    {
        // The column is 8 characters wide in these cases. A blank lower value, or an upper value
        // filled to the full width with Z or 9, sets no limit, and the condition is then empty
        // text.
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty lower, open upper") << "" << "ZZZZZZZZ" << "";
        QTest::newRow("blank lower, digits open upper") << "   " << "99999999" << "";
        QTest::newRow("empty upper") << "A" << "" << "U >= 'A       '";
        // Two letters do not fill the width, so they are a real limit: a code such as ZZA sorts
        // after 'ZZ      ' and is left out.
        QTest::newRow("short high upper is a bound") << "" << "ZZ" << "U <= 'ZZ      '";
        QTest::newRow("both padded") << "A1" << "B2" << "U >= 'A1      ' AND U <= 'B2      '";
        // Both bounds are cut to the column width, leaving a range that matches the single code
        // ABCDEFGH.
        QTest::newRow("too long is cut") << "ABCDEFGHIJ" << "ABCDEFGHIJ" << "U >= 'ABCDEFGH' AND U <= 'ABCDEFGH'";
    }

    void rangeBounds()
    {
        QFETCH(QString, lower);
        QFETCH(QString, upper);
        QFETCH(QString, expected);
        const Dialect d("ORACLE");
        QCOMPARE(RangeCondition::code("U", lower, upper, 8).sql(d), expected);
        // The form for appending to a WHERE clause brings its own AND, and stays empty when there
        // is no limit, so no AND is left dangling.
        QCOMPARE(RangeCondition::code("U", lower, upper, 8).andSql(d), expected.isEmpty() ? "" : " AND " + expected);
    }

    void rangeDatesTyped()
    {
        const Dialect d("SQLSERVER");
        // An input mask with nothing typed still holds its slashes and blanks, and must count as
        // no date. The upper date reaches to the last second of its day.
        QCOMPARE(RangeCondition::dates("V", QString("  /  /    "), QString("31/12/2023")).sql(d),
                 QString("V <= '2023/12/31 23:59:59'"));
        // Digits without separators are read as day, month, year.
        QCOMPARE(RangeCondition::dates("V", QString("01012024"), QString()).sql(d),
                 QString("V >= '2024/01/01 00:00:00'"));
        QCOMPARE(RangeCondition::dates("V", QDate(), QDate()).sql(d), QString());
        // A date that does not exist is refused with an exception. Ignoring it would silently
        // widen the range to everything.
        QVERIFY_THROWS_EXCEPTION(DbError, RangeCondition::dates("V", QString("31/02/2024"), QString()).sql(d));
    }

    void positionByExecution_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<Fragment>("fragment");
        QTest::addColumn<QStringList>("expected");
        const int R = int(LedgerKind::Receivable);
        const int P = int(LedgerKind::Payable);
        // Keeps the cases to documents 1 to 7, so the rows made for days and amounts do not show
        // up in the lists. The numbers are padded to 8 characters to match the stored ones, and
        // the text ends in AND because a fragment follows.
        const QString someDocs = "PARCELAR.Numero IN ('1       ', '2       ', '3       ', '4       ', '5       ', "
                                 "'6       ', '7       ') AND ";
        QTest::newRow("open")
            << R << Fragment([=](auto& r) { return someDocs + r.inPosition(Settlement::Open); })
            << QStringList{"1/01", "4/01", "5/01", "6/01"};
        // No date is involved here: 1/05 counts although it was settled after X. 7/01 stays
        // because its code, RECCAN, is not excluded by default.
        QTest::newRow("settled leaves out RECPARCAN and cancelled documents")
            << R << Fragment([=](auto& r) { return someDocs + r.inPosition(Settlement::Settled); })
            << QStringList{"1/02", "1/04", "1/05", "7/01"};
        // The wider set of codes drops 7/01, the only difference from the case above.
        QTest::newRow("settled, document cancellation code too")
            << R
            << Fragment([=](auto& r) {
                   return someDocs + r.inPosition(Settlement::Settled, CancelCodes::InstalmentAndDocument);
               })
            << QStringList{"1/02", "1/04", "1/05"};
        QTest::newRow("open and settled")
            << R << Fragment([=](auto& r) { return someDocs + r.inPosition(Settlement::Both); })
            << QStringList{"1/01", "1/02", "1/04", "1/05", "4/01", "5/01", "6/01", "7/01"};
        QTest::newRow("cancelled documents")
            << R << Fragment([=](auto& r) { return someDocs + r.cancelled(false); }) << QStringList{"2/01", "3/01"};
        QTest::newRow("cancelled documents and instalments")
            << R << Fragment([=](auto& r) { return someDocs + r.cancelled(true); })
            << QStringList{"1/03", "2/01", "3/01"};
        // 7/01 joins the list through its code alone, as its document still has a valid status.
        QTest::newRow("cancelled, document code too")
            << R
            << Fragment([=](auto& r) { return someDocs + r.cancelled(true, CancelCodes::InstalmentAndDocument); })
            << QStringList{"1/03", "2/01", "3/01", "7/01"};
        // 1/05 and 2/01 are in because they were closed after X. 1/04 and 3/01 were closed during
        // X, and 5/01 had not been issued yet.
        QTest::newRow("open at X")
            << R << Fragment([=](auto& r) { return someDocs + r.openAt(X); })
            << QStringList{"1/01", "1/05", "2/01", "4/01", "6/01"};
        // One day later 1/05 has been settled and leaves, while 5/01 has been issued and enters.
        // 2/01 stays until its cancellation two days after that.
        QTest::newRow("open at the day after X")
            << R << Fragment([=](auto& r) { return someDocs + r.openAt(X.addDays(1)); })
            << QStringList{"1/01", "2/01", "4/01", "5/01", "6/01"};
        QTest::newRow("collection bank 001, any agency")
            << R
            << Fragment([=](auto& r) {
                   return someDocs + RangeCondition::bank(r.inst("BancoCobranca"), r.inst("AgenciaCobranca"),
                                                          r.inst("ContaCobranca"), {"001", "", ""},
                                                          {"001", "ZZZZZZZZZZ", "ZZZZZZZZZZZZ"})
                                         .sql(r.dialect());
               })
            << QStringList{"1/01", "1/02"};
        // A blank final agency means blank, not any: the upper bound is 001 followed by blanks,
        // and every row with an agency sorts after it.
        QTest::newRow("collection bank 001, blank final agency")
            << R
            << Fragment([=](auto& r) {
                   return someDocs + RangeCondition::bank(r.inst("BancoCobranca"), r.inst("AgenciaCobranca"),
                                                          r.inst("ContaCobranca"), {"001", "", ""}, {"001", "", ""})
                                         .sql(r.dialect());
               })
            << QStringList{"1/02"};
        QTest::newRow("issued on X counts at X")
            << R
            << Fragment([=](auto& r) {
                   return someDocs + RangeCondition::dates(r.doc("Emissao"), X, X).sql(r.dialect());
               })
            << QStringList{"4/01"};
        // Payable 3 is out through its status and payable 5 through its instalment code. The
        // fixture has only payables 1 to 7, so no restriction on numbers is needed.
        QTest::newRow("payables: every status but T")
            << P << Fragment([](auto& r) { return r.inPosition(Settlement::Both); })
            << QStringList{"1/01", "2/01", "4/01", "6/01", "7/01"};
        QTest::newRow("payables: cancelled instalments")
            << P << Fragment([](auto& r) { return r.cancelled(true); }) << QStringList{"3/01", "5/01"};
        // The side's default types have to span C, F, O, R and T, since type and code are compared
        // as one string.
        QTest::newRow("payables default partners take all five types")
            << P
            << Fragment([](auto& r) {
                   return RangeCondition::partner("DOCUMENTOP", r.side().partnerTypeFrom, "00000",
                                                  r.side().partnerTypeTo, "99999")
                       .sql(r.dialect());
               })
            << QStringList{"1/01", "2/01", "3/01", "4/01", "5/01", "6/01", "7/01"};
        // The receivable defaults are applied to the payable table on purpose, as it is the one
        // holding partners of several types. Only payable 2 has a customer.
        QTest::newRow("receivables default partners take customers only")
            << P
            << Fragment([](auto& r) {
                   const LedgerSide& rec = LedgerSide::receivable();
                   return RangeCondition::partner("DOCUMENTOP", rec.partnerTypeFrom, "00000", rec.partnerTypeTo,
                                                  "99999")
                       .sql(r.dialect());
               })
            << QStringList{"2/01"};
    }

    void positionByExecution()
    {
        QFETCH(int, side);
        QFETCH(Fragment, fragment);
        QFETCH(QStringList, expected);
        const LedgerSide& s = LedgerSide::of(LedgerKind(side));
        QCOMPARE(selected(s, fragment(LedgerRules(s, Dialect("ORACLE")))), expected);
    }

    void daysLateByExecution_data()
    {
        QTest::addColumn<QString>("parcela");
        QTest::addColumn<Fragment>("fragment");
        QTest::addColumn<int>("expected");
        const Fragment late = [](auto& r) { return r.daysLate(); };
        const Fragment either = [](auto& r) { return r.daysLateOrEarly(); };
        QTest::newRow("due yesterday morning") << "01" << late << 1;
        QTest::newRow("due today, late evening") << "02" << late << 0;
        QTest::newRow("due tomorrow") << "03" << late << -1;
        QTest::newRow("open: to today") << "02" << either << 0;
        // For a settled instalment the count stops at the settlement, so the result does not grow
        // with the clock.
        QTest::newRow("settled: to the settlement") << "04" << either << 10;
        QTest::newRow("settled late") << "04" << Fragment([](auto& r) { return r.daysSettledLate(); }) << 10;
        QTest::newRow("at a date") << "04" << Fragment([](auto& r) { return r.daysLate(X.addDays(-11)); }) << -1;
    }

    void daysLateByExecution()
    {
        QFETCH(QString, parcela);
        QFETCH(Fragment, fragment);
        QFETCH(int, expected);
        // If midnight passes after the fixture is built, the stored due dates are a day behind the
        // clock and each count made against it would be off by one.
        if (QDate::currentDate() != today)
            QSKIP("the day changed while the test ran");
        const LedgerSide& s = LedgerSide::receivable();
        QCOMPARE(scalar(s, fragment(LedgerRules(s, Dialect("ORACLE"))), "8", parcela), double(expected));
    }

    void amountsByExecution_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<Fragment>("fragment");
        QTest::addColumn<double>("expected");
        const int R = int(LedgerKind::Receivable);
        const int P = int(LedgerKind::Payable);
        auto row = [](const char* name, int side, const char* numero, Fragment f, double e) {
            QTest::newRow(name) << side << QString(numero) << f << e;
        };
        row("gross", R, "9", [](auto& r) { return r.gross(); }, 1000.0);
        row("taxes", R, "9", [](auto& r) { return r.taxes(); }, 21.0);
        row("net", R, "9", [](auto& r) { return r.net(); }, 1005.0);
        row("open net", R, "9", [](auto& r) { return r.openNet(); }, 1000.0);
        row("planned discount: amount plus percentage", R, "9", [](auto& r) { return r.plannedDiscount(); }, 25.0);
        row("planned fine", R, "9", [](auto& r) { return r.plannedFine(); }, 20.0);
        // 0.1% of 1000 is 1.00 per day, times the ten days from the due date to X.
        row("planned interest, 10 days late", R, "9", [](auto& r) { return r.plannedInterest(X); }, 10.0);
        // The condition is selected as a value, and SQLite gives 1 for true. The due date equals
        // the date asked about, so this checks that the limit itself still counts as not due.
        row("due at X is not overdue", R, "9",
            [](auto& r) { return "(" + r.notDueAt(X.addDays(-10)) + ")"; }, 1.0);
        // Whole stored amounts must not divide as integers.
        row("fine of uneven cents", R, "9.02", [](auto& r) { return r.plannedFine(); }, 20.02);
        // The third decimal is expected to survive: the fragment does not round to cents.
        row("discount of uneven cents", R, "9.02", [](auto& r) { return r.plannedDiscount(); }, 25.025);
        row("payable net, nine taxes", P, "7", [](auto& r) { return r.net(); }, 1000 + 3 + 4 + 20 - 12 - 10 - 5.0);
        // Unlike the net above, this leaves out fine 3, interest 4 and discount 5.
        row("payable open net", P, "7", [](auto& r) { return r.openNet(); }, 1000 + 20 - 10 - 12.0);
    }

    void amountsByExecution()
    {
        QFETCH(int, side);
        QFETCH(QString, numero);
        QFETCH(Fragment, fragment);
        QFETCH(double, expected);
        const LedgerSide& s = LedgerSide::of(LedgerKind(side));
        // An instalment other than 01 is given after a dot: 9.02 means number 9, instalment 02,
        // while plain 9 falls back to 01.
        const QStringList key = numero.split(u'.');
        // QCOMPARE allows a tiny relative difference between doubles, so results such as 20.02
        // need not match to the last bit.
        QCOMPARE(scalar(s, fragment(LedgerRules(s, Dialect("ORACLE"))), key[0], key.value(1, "01")), expected);
    }

    // Amounts the lines do not carry, prorated per line (whole amounts that do not
    // divide evenly); a zero instalment gives zero.
    void prorationByExecution()
    {
        const LedgerRules r(LedgerSide::receivable(), Dialect("ORACLE"));
        // Grouping is by instalment and CodigoAplicacao. The join repeats the instalment for each
        // line, but fine and total are summed over the same repeats, so the ratio holds: two lines
        // of 30 would give 14 * 60 / 200 = 4.2.
        Recordset rs = db->query(
            QStringLiteral("SELECT %1, %2, %3, SUM(%4) FROM APLICACAOR, PARCELAR WHERE %5 AND %6 = '10      '"
                           " GROUP BY %1, %2 ORDER BY 1, 2")
                .arg(r.inst("Parcela"), r.alloc("CodigoAplicacao"), r.prorated(r.inst("ValorMulta")),
                     r.allocationNet(), r.allocationJoin(), r.inst("Numero")));
        QStringList rows;
        while (rs.next()) {
            QVERIFY(!rs.isNull(2));
            // Numbers are written in their short form, so 61.0 appears as 61 and small binary
            // remainders in 4.2 do not show.
            rows << QStringLiteral("%1 %2 %3 %4").arg(rs.text(0), rs.text(1).trimmed()).arg(rs.number(2)).arg(rs.number(3));
        }
        // The last figure is the line's own net, 60 + 1 = 61 and 40 + 1 = 41. The fine is not part
        // of it.
        QCOMPARE(rows, QStringList({"01 A1 4.2 61", "01 A2 2.8 41", "02 A1 0 0", "02 A2 0 0"}));
    }

    void payableStatusTexts_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("A") << "A " << "Aberto";
        QTest::newRow("C") << "C " << "Confirmado Total";
        QTest::newRow("D") << "D " << "Devolução total";
        QTest::newRow("P") << "P " << "Confirmado com devolução parcial";
        // The code is accepted without its trailing blank, although the column stores two
        // characters.
        QTest::newRow("T unpadded") << "T" << "Transferido a outro documento";
        // A blank status counts as unknown here, while the list of captions checked below has an
        // entry of its own for it.
        QTest::newRow("blank") << "  " << "Status Desconhecido";
        QTest::newRow("other") << "X " << "Status Desconhecido";
    }

    void payableStatusTexts()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QCOMPARE(payableStatusText(code), text);
    }

    void payableStatusCaptions()
    {
        QStringList captions;
        // Codes are two characters wide, so the code's own trailing blank separates it from the
        // caption in the expected strings.
        for (const PayableStatus& s : payableStatuses())
            captions << s.code + s.caption;
        // Checks the order as well as the wording. Some captions differ from the texts of
        // payableStatusText, for example Transferido against Transferido a outro documento, so
        // neither list can be derived from the other.
        QCOMPARE(captions, QStringList({"A Aberto", "B Confirmado parcialmente", "C Confirmado Total",
                                        "P Confirmado com devolução parcial", "D Devolução Total",
                                        "Q Em analise no CQ", "T Transferido", "  Sem Status definido"}));
    }
};

// Creates a core application without a GUI, so the test runs with no display. The .moc file is
// included afterwards because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestLedgerRules)
#include "tst_ledgerrules.moc"
