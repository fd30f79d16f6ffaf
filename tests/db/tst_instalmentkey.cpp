// The condition that picks one document or instalment by its key: as text in
// each dialect (values trimmed, padded or cut to their columns, quotes and
// backslashes escaped) and by execution, where it finds exactly its rows.
#include "db/InstalmentKey.h"
#include "db/Schema.h"
#include "support/Fixture.h"

#include <QtTest>

using namespace fin;

namespace {

// The values are awkward on purpose: the unit has blanks on both sides to trim, and the number
// holds a quote and a backslash to escape.
const InstalmentKey kKey{QStringLiteral("01"), QStringLiteral(" MATRIZ "), QStringLiteral("F"),
                         QStringLiteral("00002"), QStringLiteral("DUP"), QStringLiteral("1"),
                         QStringLiteral("O'77\\"), QStringLiteral("02")};

} // namespace

class TestInstalmentKey : public QObject {
    Q_OBJECT

private slots:
    void asText_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("payable");
        QTest::addColumn<int>("scope");
        QTest::addColumn<QString>("expected");
        QTest::newRow("receivable document") << "ORACLE" << false << int(KeyScope::Document)
            << "CodigoEmp = '01' AND CodigoUnidade = 'MATRIZ  ' AND CodigoDocumento = 'DUP       ' AND Serie = '1  ' "
               "AND Numero = 'O''77\\   '";
        // The payable side adds the two company columns, and the instalment scope adds Parcela at
        // the end.
        QTest::newRow("payable instalment") << "SQLSERVER" << true << int(KeyScope::Instalment)
            << "CodigoEmp = '01' AND CodigoUnidade = 'MATRIZ  ' AND TipoEmpresa = 'F' AND CodigoEmpresa = '00002' AND "
               "CodigoDocumento = 'DUP       ' AND Serie = '1  ' AND Numero = 'O''77\\   ' AND Parcela = '02'";
        // The C++ literal doubles each backslash again: four here are two in the SQL, while the
        // ORACLE and SQLSERVER rows keep one.
        QTest::newRow("backslash doubled") << "SYBASEANY" << false << int(KeyScope::Document)
            << "CodigoEmp = '01' AND CodigoUnidade = 'MATRIZ  ' AND CodigoDocumento = 'DUP       ' AND Serie = '1  ' "
               "AND Numero = 'O''77\\\\   '";
    }

    void asText()
    {
        QFETCH(QString, server);
        QFETCH(bool, payable);
        QFETCH(int, scope);
        QFETCH(QString, expected);
        const LedgerSide& side = payable ? LedgerSide::payable() : LedgerSide::receivable();
        QCOMPARE(InstalmentKeyCondition(side, side.observationTable, Dialect(server), kKey, KeyScope(scope)), expected);
    }

    // Uses the overload that takes a table name and a flag in place of a ledger side; the last
    // argument gives the column prefix and asks for upper-case names.
    void columnsQualifiedOrUpperCaseAndValuesCut()
    {
        InstalmentKey key = kKey;
        key.number = QStringLiteral("123456789");   // one more than the column holds
        const QString sql = InstalmentKeyCondition(QStringLiteral("PARCELAR"), Dialect(QStringLiteral("ORACLE")), key,
                                                   false, KeyScope::Instalment, {QStringLiteral("P"), true});
        QVERIFY2(sql.startsWith(QStringLiteral("P.CODIGOEMP = '01' AND P.CODIGOUNIDADE = 'MATRIZ  '")), qPrintable(sql));
        QVERIFY(sql.contains(QStringLiteral("P.NUMERO = '12345678' AND P.PARCELA = '02'")));
        // The key does hold a company type, "F", but the false flag must keep it out of the
        // condition.
        QVERIFY(!sql.contains(QStringLiteral("TIPOEMPRESA")));
    }

    // On the engine: the document condition finds every instalment of the
    // document and nothing of its neighbour; the instalment one just its row.
    void findsExactlyItsRows()
    {
        test::TempDatabase db;
        // Two documents with two instalments each make four rows, so a condition that ignored the
        // number or the instalment would count too many.
        for (const char* number : {"77", "78"})
            for (const char* instalment : {"01", "02"})
                db.insert(QStringLiteral("PARCELAR"), {{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"},
                                                       {"CodigoDocumento", "DUP"}, {"Serie", "1"},
                                                       {"Numero", number}, {"Parcela", instalment}});
        // The two company fields stay empty because a receivable condition does not use them.
        InstalmentKey key{QStringLiteral("01"), QStringLiteral("MATRIZ"), {}, {}, QStringLiteral("DUP"),
                          QStringLiteral("1"), QStringLiteral("77"), QStringLiteral("02")};
        const Dialect oracle(QStringLiteral("ORACLE"));
        // The key is captured by reference, so the number changed below takes effect in the next
        // count.
        const auto count = [&](KeyScope scope) {
            return db.count(QStringLiteral("PARCELAR"),
                            InstalmentKeyCondition(LedgerSide::receivable(), QStringLiteral("PARCELAR"), oracle, key, scope));
        };
        QCOMPARE(count(KeyScope::Document), 2);
        QCOMPARE(count(KeyScope::Instalment), 1);
        key.number = QStringLiteral("79");
        // No row has number 79, so a well-formed key without a match must count zero.
        QCOMPARE(count(KeyScope::Document), 0);
    }
};

QTEST_GUILESS_MAIN(TestInstalmentKey)
#include "tst_instalmentkey.moc"
