// UNION ALL over one declared column list: each part selects the table's
// fields in the table's order (its own expressions where it gives them, the
// table's elsewhere), so one reader takes the rows of every part; stand-in
// literals carry the column's type on every server.
#include "queries/FrameTestScreen.h"
#include "queries/UnionStatement.h"

#include "db/LedgerRules.h"
#include "services/SessionParams.h"

#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

// Four fields come out of these columns, because the joined column supplies both Documento and
// Numero. The order of the add calls is the order of the SELECT list in each part, so moving a
// line here moves the positions that ORDER BY 1, 2 and rs.text(1) rely on.
ColumnTable openTable()
{
    using C = ScreenColumn;
    ColumnTable t;
    t.add(C::text(QStringLiteral("Lado"), QStringLiteral("Lado")));
    t.add(C::joined(QStringLiteral("Documento"), QStringLiteral("Numero"), QStringLiteral("Documento"),
                    QStringLiteral("CodigoDocumento"), QStringLiteral("Numero")));
    // Names a field that the joined column already gives. The expected list holds Documento once,
    // so the repeat adds no field and its literal stays out of the SELECT.
    t.add(C::hiddenText(QStringLiteral("Documento"), QStringLiteral("Doc"), QStringLiteral("ignored")));
    t.add(C::amount(QStringLiteral("Valor"), QStringLiteral("Valor"), 0));
    return t;
}

// The receivable part and its payable twin from one builder over the side.
UnionPart openPart(const LedgerSide& side, const Dialect& d)
{
    const LedgerRules r(side, d);
    UnionPart p;
    p.from = side.instalmentTable + QStringLiteral(", ") + side.documentTable;
    // The empty last condition must drop out when the conditions are joined; a dangling AND would
    // stop the statement from running on the embedded engine.
    p.where = {r.documentJoin(), r.open(), r.documentValid(), QString()};
    // Width 1 gives CAST('R' AS VARCHAR(1)). The next name is in lower case and still has to fill
    // Documento, so names match whatever their case and the alias is spelled as declared. Payable
    // amounts get the prefix -1 *, so a stored 4.0 is read as -4 and both sides can share one
    // signed column.
    p.set(QStringLiteral("Lado"), UnionStatement::text(d, side.isReceivable() ? QStringLiteral("R") : QStringLiteral("P"), 1))
        .set(QStringLiteral("documento"), r.inst(QStringLiteral("CodigoDocumento")))
        .set(QStringLiteral("Numero"), r.inst(QStringLiteral("Numero")))
        .set(QStringLiteral("Valor"), (side.isPayable() ? QStringLiteral("-1 * ") : QString()) + r.gross());
    return p;
}

} // namespace

class TestUnion : public QObject {
    Q_OBJECT

private slots:
    void partsFollowTheDeclaredList()
    {
        UnionStatement u(openTable());
        QCOMPARE(u.fields(), QStringList({"Lado", "Documento", "Numero", "Valor"}));
        const Dialect d(QStringLiteral("SQLSERVER"));
        u.add(openPart(LedgerSide::receivable(), d)).add(openPart(LedgerSide::payable(), d));
        const QString sql = u.sql(QStringLiteral("1, 2"));
        // Two parts need one separator, with none before the first or after the last.
        QCOMPARE(sql.count(QStringLiteral(" UNION ALL ")), 1);
        QVERIFY(sql.startsWith(QStringLiteral("SELECT CAST('R' AS VARCHAR(1)) AS Lado, PARCELAR.CodigoDocumento AS Documento, "
                                              "PARCELAR.Numero AS Numero, PARCELAR.Valor AS Valor FROM PARCELAR, DOCUMENTOR WHERE ")));
        QVERIFY(sql.contains(QStringLiteral(" UNION ALL SELECT CAST('P' AS VARCHAR(1)) AS Lado, PARCELAP.CodigoDocumento AS Documento")));
        QVERIFY(sql.endsWith(QStringLiteral(" ORDER BY 1, 2")));
        // A field neither the part nor the list gives is an error, not a short SELECT.
        UnionStatement bare(QStringList{QStringLiteral("A"), QStringLiteral("B")});
        // The part gives A but not B, and a plain name list has no expression to fall back on. The
        // add stands outside the exception check, so the error has to come from sql().
        bare.add(UnionPart{{{QStringLiteral("A"), QStringLiteral("1")}}, QStringLiteral("EMPRESA"), {}, {}});
        QVERIFY_THROWS_EXCEPTION(std::logic_error, bare.sql());
    }

    void standInsTakeTheColumnsType_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("SQLSERVER") << "SQLSERVER" << "CAST('AB  ' AS VARCHAR(4))";
        QTest::newRow("SYBASEANY") << "SYBASEANY" << "CAST('AB  ' AS VARCHAR(4))";
        QTest::newRow("ORACLE") << "ORACLE" << "CAST('AB  ' AS VARCHAR2(4))";
    }
    void standInsTakeTheColumnsType()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        // AB is padded with two blanks to the width 4. With O' the blanks are counted on the two
        // typed characters and the quote is doubled afterwards, which gives O'' and two blanks.
        QCOMPARE(UnionStatement::text(Dialect(kind), QStringLiteral("AB"), 4), text);
        // A quote typed into a stand-in stays inside the literal.
        QVERIFY(UnionStatement::text(Dialect(kind), QStringLiteral("O'"), 4).contains(QStringLiteral("'O''  '")));
    }

    void runsOnTheEmbeddedEngine()
    {
        // The rows go in through db and are read through session().db(), so db has to stay alive
        // until the query is done.
        TempDatabase db;
        addInstalment(db, QStringLiteral("U1"), QStringLiteral("DUP"), QStringLiteral("1"),
                      QDateTime::currentDateTime(), 10);
        // The payable side is written out by hand: document first, then its instalment with the
        // same values from CodigoEmp to Numero, so that the join can pair the two.
        db.insert(QStringLiteral("DOCUMENTOP"), {{"CodigoEmp", "01"}, {"CodigoUnidade", "U1"}, {"TipoEmpresa", "F"},
                                                 {"CodigoEmpresa", "00001"}, {"CodigoDocumento", "NF"}, {"Serie", "1"},
                                                 {"Numero", "7"}, {"Status", "A "}});
        db.insert(QStringLiteral("PARCELAP"), {{"CodigoEmp", "01"}, {"CodigoUnidade", "U1"}, {"TipoEmpresa", "F"},
                                               {"CodigoEmpresa", "00001"}, {"CodigoDocumento", "NF"}, {"Serie", "1"},
                                               {"Numero", "7"}, {"Parcela", "01"}, {"Valor", 4.0}});
        const Dialect d = session().dialect();
        UnionStatement u(openTable());
        u.add(openPart(LedgerSide::receivable(), d)).add(openPart(LedgerSide::payable(), d));
        // Sorting on the first column downwards puts R before P, which fixes the order of the
        // expected rows.
        Recordset rs = session().db().query(u.sql(QStringLiteral("1 DESC")));
        QStringList rows;
        // Positions follow the declared fields: 0 is Lado, 1 is Documento and 3 is Valor; Numero
        // at 2 is not compared.
        while (rs.next())
            rows << rs.text(0).trimmed() + u' ' + rs.text(1).trimmed() + u' ' + QString::number(rs.number(3));
        QCOMPARE(rows, QStringList({"R DUP 10", "P NF -4"}));
    }
};

QTEST_MAIN(TestUnion)
#include "tst_union.moc"
