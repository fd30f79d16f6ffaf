// The schema: parsing of the compiled-in files and of schema text, creation on
// the embedded engine, and the writes that pad codes and store dates as serials.
#include "support/Fixture.h"
#include "db/Schema.h"

#include <QtTest>

using namespace fin;

// Each private slot is a test that Qt Test runs in declaration order, and a slot ending in _data
// supplies the rows for the slot of the same name. The early tests need no database: they look up
// tables of the compiled-in schema, parse schema text and pad codes. The later ones open a
// TempDatabase of their own, so no rows pass from one test to another. They create or upgrade the
// schema, write rows and read them back to see what was really stored. Failures are expected as
// DbError.
class TestSchema : public QObject {
    Q_OBJECT

private slots:
    void widths_data()
    {
        // A width of 0 stands for a column that is no fixed-width code as well as for an unknown
        // column or table, so a lookup that finds nothing gives 0 and does not throw.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("width");
        QTest::newRow("user code") << "GRLAMATR" << "AMATR_MATRICULA" << 15;
        QTest::newRow("renewal date text") << "GRLAMATR" << "AMATR_RENOVA" << 8;
        QTest::newRow("function code") << "AutorizaMatr" << "Funcao" << 8;
        QTest::newRow("default currency") << "EMPRESA" << "MoedaPadrao" << 5;
        QTest::newRow("module name") << "PARAMAMBMR" << "MODULO" << 20;
        QTest::newRow("any case") << "paramamb" << "usuario" << 15;
        QTest::newRow("settling document") << "PARCELAR" << "DoctoRecebimento" << 10;
        QTest::newRow("currency code") << "GRLAMOED" << "AMOED_CODIGO" << 5;
        QTest::newRow("text column is no code") << "GRLAMATR" << "AMATR_SENHA" << 0;
        QTest::newRow("number column") << "PARCELAR" << "Valor" << 0;
        QTest::newRow("unknown column") << "EMPRESA" << "Nada" << 0;
        QTest::newRow("unknown table") << "NADA" << "Codigo" << 0;
    }
    void widths()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(int, width);
        QCOMPARE(columnWidth(table, column), width);
    }

    void compiledInKeys()
    {
        // Asked for in lower case on purpose: the lookup ignores case. QVERIFY leaves the test
        // when it fails, so a null pointer is not dereferenced below.
        const Table* t = findTable(QStringLiteral("autorizamatr"));
        QVERIFY(t);
        // Lists compare element by element, so the order of the key columns is checked too.
        QCOMPARE(t->primaryKey, QStringList({"CodigoEmp", "Matricula", "Funcao"}));
        const Table* p = findTable(QStringLiteral("PARCELAP"));
        QVERIFY(p);
        QVERIFY(p->primaryKey.contains(QStringLiteral("TipoEmpresa")));
        QCOMPARE(p->primaryKey.last(), QStringLiteral("Parcela"));
        // Every file is read: core tables and ledgers side by side, each table once.
        QStringList names;
        // Upper case makes two spellings of one table count as the same name in the checks below.
        for (const Table& x : schemaTables())
            names << x.name.toUpper();
        for (const char* name : {"EMPRESA", "NOTIFICACOES", "DOCNUMERO", "PARCELAR", "GRLACOTA", "SUPAEMPR"})
            QVERIFY2(names.contains(QLatin1String(name)), name);
        // A set drops duplicates, so a table read twice would make it smaller than the list.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    }

    void parseText()
    {
        // The text holds semicolons in a line comment, a block comment and a quoted default, and
        // none of them may end a statement. The index comes before its table, so its columns can
        // be checked only once the tables are known. The last statement has no closing semicolon.
        const QList<Table> tables = parseSchema(QStringLiteral(
            "-- a comment; with a semicolon\n"
            "CREATE INDEX ix_b ON T1 (b, A);\n"
            "create table if not exists T1 (\n"
            "  A CHAR(3) NOT NULL, /* block; comment */ b VARCHAR(40) DEFAULT 'x;y',\n"
            "  n NUMERIC(15,2), i INTEGER, d DATETIME, t TEXT,\n"
            "  CONSTRAINT pk PRIMARY KEY (A, i)\n"
            ");\n"
            "CREATE TABLE \"T2\" (k CHAR(1) PRIMARY KEY)"));
        QCOMPARE(tables.size(), 2);
        const Table& t = tables[0];
        // A, b, n, i, d and t: the CONSTRAINT clause sits in the same list but adds no column.
        QCOMPARE(t.columns.size(), 6);
        QCOMPARE(t.column(QStringLiteral("a"))->width, 3);
        QVERIFY(t.column(QStringLiteral("A"))->notNull);
        QCOMPARE(t.column(QStringLiteral("B"))->type, ColType::VarChar);
        // The default is kept as SQL text, with its quotes and the semicolon inside them.
        QCOMPARE(t.column(QStringLiteral("B"))->defaultSql, QStringLiteral("'x;y'"));
        QCOMPARE(t.column(QStringLiteral("n"))->precision, 15);
        QCOMPARE(t.column(QStringLiteral("n"))->scale, 2);
        QCOMPARE(t.column(QStringLiteral("d"))->type, ColType::DateTime);
        QCOMPARE(t.column(QStringLiteral("t"))->type, ColType::Text);
        // The key keeps its own order and skips the columns between: A is the first column, i the
        // fourth.
        QCOMPARE(t.primaryKey, QStringList({"A", "i"}));
        QCOMPARE(t.indexes.size(), 1);
        QCOMPARE(t.indexes[0].columns, QStringList({"b", "A"}));
        QCOMPARE(tables[1].name, QStringLiteral("T2"));
        // A key declared on the column itself ends up in the same list as one declared by a table
        // clause.
        QCOMPARE(tables[1].primaryKey, QStringList({"k"}));
    }

    void parseErrors_data()
    {
        // Each text has one fault, and the parser must throw instead of skipping the statement.
        // Names that differ only in case are the same name: T and t clash as tables, a and A as
        // columns.
        QTest::addColumn<QString>("text");
        QTest::newRow("unknown type") << "CREATE TABLE T (a BLOB)";
        QTest::newRow("code without width") << "CREATE TABLE T (a CHAR)";
        QTest::newRow("table twice") << "CREATE TABLE T (a CHAR(1)); CREATE TABLE t (b CHAR(1))";
        QTest::newRow("column twice") << "CREATE TABLE T (a CHAR(1), A CHAR(2))";
        QTest::newRow("key over a missing column") << "CREATE TABLE T (a CHAR(1), PRIMARY KEY (b))";
        QTest::newRow("index on a missing table") << "CREATE INDEX ix ON T (a)";
        QTest::newRow("index on a missing column") << "CREATE TABLE T (a CHAR(1)); CREATE INDEX ix ON T (b)";
        QTest::newRow("other statement") << "DROP TABLE T";
        QTest::newRow("unclosed") << "CREATE TABLE T (a CHAR(1)";
    }
    void parseErrors()
    {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(DbError, parseSchema(text));
    }

    void padding_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("padded");
        // Two characters in a width of 8 gain six blanks on the right.
        QTest::newRow("pads") << "81" << 8 << "81      ";
        QTest::newRow("cuts") << "ABCDEFGH" << 5 << "ABCDE";
        // An empty code becomes a full width of blanks, not an empty string.
        QTest::newRow("empty is blanks") << "" << 2 << "  ";
        QTest::newRow("already padded") << "C " << 2 << "C ";
    }
    void padding()
    {
        QFETCH(QString, value);
        QFETCH(int, width);
        QFETCH(QString, padded);
        QCOMPARE(padCode(value, width), padded);
    }

    // Running createSchema over an existing database must keep its rows, add what is absent and
    // create nothing twice.
    void createTwiceAndUpgrade()
    {
        test::TempDatabase tdb;
        Database& db = tdb.db();
        createSchema(db);
        tdb.insert(QStringLiteral("PARAMAMB"), {{"USUARIO", "ADMIN"}, {"AMBTELAS", "S"}});
        createSchema(db);
        QCOMPARE(tdb.count(QStringLiteral("PARAMAMB")), 1);
        // sqlite_master is SQLite's own catalogue; a count of 1 shows the index exists after both
        // runs.
        QCOMPARE(tdb.count(QStringLiteral("sqlite_master"), QStringLiteral("type = 'index' AND name = ?"),
                           {QStringLiteral("ix_PERMISSAO_matricula")}),
                 1);

        // A table of an older database gains the columns it lacks; its rows stay.
        db.execute(QStringLiteral("DROP TABLE PARAMAMBMR"));
        db.execute(QStringLiteral("CREATE TABLE PARAMAMBMR (USUARIO CHAR(15))"));
        // Plain SQL does not go through the padding of insertRow, so the literal carries its own
        // blanks up to the 15 of CHAR(15).
        db.execute(QStringLiteral("INSERT INTO PARAMAMBMR (USUARIO) VALUES ('ADMIN          ')"));
        createSchema(db);
        // The SELECT itself would fail if MODULO or RESAJUSTADA had not been added.
        Recordset rs = db.query(QStringLiteral("SELECT USUARIO, MODULO, RESAJUSTADA FROM PARAMAMBMR"));
        QVERIFY(rs.next());
        // The row written before the column existed reads as 20 blanks, the same as a code left
        // out of an insert, and not as NULL.
        QCOMPARE(rs.text(QStringLiteral("MODULO")), QString(20, QLatin1Char(' ')));
    }

    // SQLite refuses a BEGIN inside a transaction, so createSchema has to work within the one its
    // caller opened. Afterwards no transaction may be left open.
    void createInsideOpenTransaction()
    {
        test::TempDatabase tdb;
        Database& db = tdb.db();
        inTransaction(db, [&] { createSchema(db, SchemaPart::Indexes); });
        QVERIFY(!db.inTransaction());
    }

    // insertRow and RowWriter store the same values.
    void writes_data()
    {
        QTest::addColumn<bool>("bulk");
        QTest::newRow("insertRow") << false;
        QTest::newRow("RowWriter") << true;
    }
    void writes()
    {
        QFETCH(bool, bulk);
        test::TempDatabase tdb;
        const QStringList columns{"CodigoEmp", "CodigoUnidade", "CodigoDocumento", "Serie", "Numero", "Parcela",
                                  "Vencimento", "Recebimento", "Programada", "Emissao", "Valor"};
        // The dates come as QDate, QDateTime, ISO text, day-first text, empty text and a null
        // variant, to cover the forms a caller may pass. The two rows differ in Parcela, which
        // also decides their order when read back.
        const QList<QVariantList> rows{
            {"1", "MATRIZ", "DUP", "", "123", "1", QDate(2024, 3, 10), "", QDateTime(QDate(2024, 3, 11), QTime(12, 0)),
             "2024-02-29", 150.25},
            {"01", "MATRIZ", "DUP", "", "123", "2", QDate(2024, 4, 10), QVariant(), QVariant(), "01/03/2024", 10},
        };
        if (bulk) {
            // The writer lives only in this block, so it is destroyed before the rows are read
            // back.
            RowWriter w(tdb.db(), QStringLiteral("parcelar"), columns);
            for (const QVariantList& r : rows)
                w.add(r);
            QCOMPARE(w.rowsWritten(), 2);
        } else {
            for (const QVariantList& r : rows) {
                QVariantMap m;
                // Pairs names and values by position, as RowWriter does with its column list.
                for (int i = 0; i < columns.size(); ++i)
                    m.insert(columns[i], r[i]);
                tdb.insert(QStringLiteral("PARCELAR"), m);
            }
        }
        Recordset rs = tdb.db().query(QStringLiteral(
            "SELECT CodigoEmp, CodigoUnidade, Serie, Numero, Parcela, DoctoRecebimento, Vencimento, Recebimento, "
            "Programada, Emissao, Valor, ValorJuros, IDBancaria FROM PARCELAR ORDER BY Parcela"));
        QVERIFY(rs.next());
        // Padding adds blanks on the right and no leading zero: "1" is stored as "1 ", a different
        // code from the "01" of the second row.
        QCOMPARE(rs.text(QStringLiteral("CodigoEmp")), QStringLiteral("1 "));
        QCOMPARE(rs.text(QStringLiteral("CodigoUnidade")), QStringLiteral("MATRIZ  "));
        // An empty code is stored as blanks, whereas the empty date below becomes NULL.
        QCOMPARE(rs.text(QStringLiteral("Serie")), QStringLiteral("   "));
        QCOMPARE(rs.text(QStringLiteral("Numero")), QStringLiteral("123     "));
        QCOMPARE(rs.text(QStringLiteral("Parcela")), QStringLiteral("1 "));
        QCOMPARE(rs.text(QStringLiteral("DoctoRecebimento")), QString(10, QLatin1Char(' '))); // left out: blanks
        QCOMPARE(rs.value(QStringLiteral("Vencimento")).toDouble(), toDaySerial(QDate(2024, 3, 10)));
        QVERIFY(rs.isNull(QStringLiteral("Recebimento")));                                  // empty text: NULL
        // The time of day survives the conversion: noon comes back as noon.
        QCOMPARE(rs.dateTime(QStringLiteral("Programada")), QDateTime(QDate(2024, 3, 11), QTime(12, 0)));
        QCOMPARE(rs.value(QStringLiteral("Emissao")).toDouble(), toDaySerial(QDate(2024, 2, 29)));
        QCOMPARE(rs.number(QStringLiteral("Valor")), 150.25);
        QVERIFY(!rs.isNull(QStringLiteral("ValorJuros")));                                  // left out: 0
        QCOMPARE(rs.number(QStringLiteral("ValorJuros")), 0.0);
        QVERIFY(rs.isNull(QStringLiteral("IDBancaria")));                                   // text left out: NULL
        QVERIFY(rs.next());
        QVERIFY(rs.isNull(QStringLiteral("Recebimento")));
        QVERIFY(rs.isNull(QStringLiteral("Programada")));
        // Text with slashes is read day first: "01/03/2024" is 1 March, not 3 January.
        QCOMPARE(rs.value(QStringLiteral("Emissao")).toDouble(), toDaySerial(QDate(2024, 3, 1)));
        QVERIFY(!rs.next());
    }

    // Whole amounts are stored as reals: they never divide as integers.
    void wholeAmountsDivideExactly()
    {
        test::TempDatabase tdb;
        // Both numbers are passed as integers, which is the case that could go wrong.
        tdb.insert(QStringLiteral("PARCELAR"), {{"CodigoEmp", "01"}, {"Valor", 1001}, {"PercentualMultaP", 2}});
        Recordset rs = tdb.db().query(QStringLiteral("SELECT Valor * PercentualMultaP / 100 FROM PARCELAR"));
        QVERIFY(rs.next());
        // 1001 * 2 / 100 is 2002 / 100: integer division would give 20 and lose the two cents.
        QCOMPARE(rs.number(0), 20.02);
    }

    // Bad names, impossible dates, short rows and repeated keys must all throw, and none of them
    // may leave a row behind.
    void writeErrors()
    {
        test::TempDatabase tdb;
        Database& db = tdb.db();
        QVERIFY_THROWS_EXCEPTION(DbError, insertRow(db, QStringLiteral("NADA"), {{"a", 1}}));
        QVERIFY_THROWS_EXCEPTION(DbError, insertRow(db, QStringLiteral("EMPRESA"), {{"Nada", 1}}));
        // February has no 31st; such a date must fail and not turn quietly into NULL or a day in
        // March.
        QVERIFY_THROWS_EXCEPTION(DbError, insertRow(db, QStringLiteral("PARCELAR"), {{"Vencimento", "31/02/2024"}}));
        // The writer checks its columns when constructed, before any row is added.
        QVERIFY_THROWS_EXCEPTION(DbError, RowWriter(db, QStringLiteral("EMPRESA"), {"Codigo", "Nada"}));
        RowWriter w(db, QStringLiteral("EMPRESA"), {"Codigo", "Nome"});
        // One value for two columns is refused, and the writer stays usable: the next add
        // succeeds.
        QVERIFY_THROWS_EXCEPTION(DbError, w.add({"01"}));
        w.add({"01", "Primeira"});
        QVERIFY_THROWS_EXCEPTION(DbError, w.add({"01", "Repetida"})); // the key holds
        // Of three calls to add, only the one that stored its row is counted.
        QCOMPARE(w.rowsWritten(), 1);
        QCOMPARE(tdb.count(QStringLiteral("EMPRESA")), 1);
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
