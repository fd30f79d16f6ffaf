// The demo database generator: the same seed gives the same data, every case
// the windows need is present, a larger run works, and the file is replaced
// only when the new one is complete.
#include "demo/DemoData.h"
#include "db/Schema.h"
#include "services/ModConec.h"
#include "services/SessionParams.h"
#include "support/Fixture.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QtTest>

using namespace fin;

namespace {

// A fixed reference day for build(), so its databases do not depend on the day the tests run.
const QDate kDay(2024, 6, 14);

// Opens a file beside the session: the connection belongs to the returned pointer, and cleanup()
// does not touch it.
std::unique_ptr<Database> openFile(const QString& path)
{
    return Database::open(QStringLiteral("Driver=SQLite3;Database=") + path);
}

// Gives the first column of the first row. Without a row it gives -1, which fails both contains(),
// which wants more than 0, and consistent(), which wants exactly 0.
double scalar(Database& db, const QString& sql, const QVariantList& binds = {})
{
    Recordset rs = db.query(sql, binds);
    return rs.next() ? rs.number(0) : -1;
}

// A digest of the ledgers and code tables: every column that the seed decides.
QByteArray digest(Database& db)
{
    // The hash depends on the order of its input and SQL promises none without ORDER BY, so each
    // statement sorts its rows.
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const char* sql : {
             "SELECT * FROM PARCELAR ORDER BY CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero, Parcela",
             "SELECT * FROM PARCELAP ORDER BY CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, "
             "Serie, Numero, Parcela",
             "SELECT * FROM APLICACAOR ORDER BY 1, 2, 3, 4, 5, 6, 7, 8",
             "SELECT * FROM SUPAEMPR ORDER BY 1, 2",
             "SELECT * FROM GRLACOTA ORDER BY 1, 2",
             "SELECT * FROM BORDERO ORDER BY 1, 2, 3",
         }) {
        Recordset rs = db.query(QLatin1String(sql));
        // The '|' after each field keeps the column bounds in the hash: "ab" and "c" give "ab|c|",
        // while "a" and "bc" give "a|bc|".
        while (rs.next())
            for (int i = 0; i < rs.fieldCount(); ++i)
                h.addData((rs.text(i) + QLatin1Char('|')).toUtf8());
    }
    return h.result();
}

// One generated database with what the tests compare. It owns the temporary folder, so the file at
// `path` lasts only as long as this object.
struct Built {
    QTemporaryDir dir;
    QString path;
    demo::Summary summary;
    QByteArray digest;
};

// Generates into a fresh folder, then reads the finished file back through a connection of its own
// for the digest. That connection closes on return; callers that need more open the file again.
std::unique_ptr<Built> build(quint64 seed, qint64 instalments)
{
    auto b = std::make_unique<Built>();
    b->path = b->dir.filePath(QStringLiteral("demo.db"));
    demo::Options o;
    o.seed = seed;
    o.instalments = instalments;
    o.today = kDay;
    b->summary = demo::generate(b->path, o);
    auto db = openFile(b->path);
    b->digest = digest(*db);
    return b;
}

} // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data supplies rows. Tests on the shared demo database open it through the session and only
// read; those that need their own seed, size or path generate a separate file.
class TestDemo : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and every data row, failed ones included, so an
    // opened session never reaches the next one.
    void cleanup() { resetSession(); }

    // Two runs with seed 7 must agree in summary and digest. The run with seed 8 must differ,
    // which would catch a generator that ignores its seed. The 1500 instalments asked for are the
    // total of both ledgers, not the size of each.
    void deterministic()
    {
        const auto a = build(7, 1500);
        const auto b = build(7, 1500);
        const auto c = build(8, 1500);
        QCOMPARE(a->summary.text(), b->summary.text());
        QCOMPARE(a->digest, b->digest);
        QVERIFY(a->digest != c->digest);
        QCOMPARE(a->summary.receivableInstalments + a->summary.payableInstalments, 1500);
    }

    // One statement per case the windows rely on; each must find rows.
    void contains_data()
    {
        // contains() passes on a value above 0, so a subtraction sets a minimum: with "- 2", three
        // matches give 1 and pass, two give 0 and fail.
        QTest::addColumn<QString>("sql");
        auto row = [](const char* name, const char* sql) { QTest::newRow(name) << QString::fromUtf8(sql); };
        // Code literals here and below carry the trailing blanks of the stored, padded codes, such
        // as five characters for a currency.
        row("three companies", "SELECT COUNT(*) - 2 FROM EMPRESA WHERE Codigo IN ('01', '02', '03') AND MoedaPadrao = 'R$   '");
        row("units of every company",
            "SELECT COUNT(*) - 2 FROM (SELECT DISTINCT CodigoEmp FROM UNIDADE WHERE Codigo = 'MATRIZ  ')");
        row("customers with CNPJ", "SELECT COUNT(*) FROM SUPAEMPR WHERE AEMPR_TIPO = 'C' AND AEMPR_CGC <> '000000000000000'");
        row("partners with CPF", "SELECT COUNT(*) FROM SUPAEMPR WHERE AEMPR_CGC = '000000000000000' AND LENGTH(AEMPR_CPF) = 11");
        row("suppliers", "SELECT COUNT(*) FROM SUPAEMPR WHERE AEMPR_TIPO = 'F'");
        row("carriers", "SELECT COUNT(*) FROM SUPAEMPR WHERE AEMPR_TIPO = 'T'");
        row("representatives", "SELECT COUNT(*) FROM SUPAEMPR WHERE AEMPR_TIPO = 'R'");
        row("others", "SELECT COUNT(*) FROM SUPAEMPR WHERE AEMPR_TIPO = 'O'");
        // Groups by the eight characters from the second on. MAX(n) - 1 is above 0 only when some
        // group has at least two partners.
        row("a CNPJ group", "SELECT MAX(n) - 1 FROM (SELECT COUNT(*) AS n FROM SUPAEMPR WHERE AEMPR_CGC <> '000000000000000' "
                            "GROUP BY SUBSTR(AEMPR_CGC, 2, 8))");
        row("currencies", "SELECT COUNT(*) - 2 FROM GRLAMOED WHERE AMOED_CODIGO IN ('R$   ', 'US$  ', 'EUR  ')");
        // The joins count an account only if its agency and its bank exist in the same company.
        row("banks, agencies, accounts",
            "SELECT COUNT(*) FROM CONTA C JOIN AGENCIA A ON A.CodigoEmp = C.CodigoEmp AND A.CodigoBanco = C.CodigoBanco "
            "AND A.Codigo = C.CodigoAgencia JOIN BANCO B ON B.CodigoEmp = C.CodigoEmp AND B.Codigo = C.CodigoBanco");
        row("portfolios", "SELECT COUNT(*) FROM CARTEIRA WHERE DESCONTO = 'S'");
        row("payment forms", "SELECT COUNT(*) FROM FORMAPAGAMENTO");
        row("applications", "SELECT COUNT(*) FROM GRLAAPLC");
        row("categories", "SELECT COUNT(*) FROM CATEGORIA");
        row("document types", "SELECT COUNT(*) FROM DOCUMENTO WHERE Codigo = 'DUP       '");
        // The status is kept on the document, hence the join. TRUNC(SYSDATE) is the start of the
        // current day, so an instalment due today counts neither here nor as not yet due.
        row("receivable open overdue",
            "SELECT COUNT(*) FROM PARCELAR P JOIN DOCUMENTOR D ON D.CodigoEmp = P.CodigoEmp AND D.CodigoUnidade = "
            "P.CodigoUnidade AND D.CodigoDocumento = P.CodigoDocumento AND D.Serie = P.Serie AND D.Numero = P.Numero "
            "WHERE P.Recebimento IS NULL AND P.Vencimento < TRUNC(SYSDATE) AND D.Status <> 'C '");
        row("receivable open not yet due",
            "SELECT COUNT(*) FROM PARCELAR WHERE Recebimento IS NULL AND Vencimento > TRUNC(SYSDATE)");
        row("payable open overdue", "SELECT COUNT(*) FROM PARCELAP WHERE Recebimento IS NULL AND Vencimento < TRUNC(SYSDATE)");
        row("payable open not yet due", "SELECT COUNT(*) FROM PARCELAP WHERE Recebimento IS NULL AND Vencimento > TRUNC(SYSDATE)");
        row("receivable settled", "SELECT COUNT(*) FROM PARCELAR WHERE Recebimento IS NOT NULL AND DoctoRecebimento = 'DEP       '");
        row("payable settled", "SELECT COUNT(*) FROM PARCELAP WHERE Recebimento IS NOT NULL AND DoctoRecebimento = 'TED       '");
        row("receivable cancelled by status", "SELECT COUNT(*) FROM DOCUMENTOR WHERE Status = 'C '");
        row("payable transferred", "SELECT COUNT(*) FROM DOCUMENTOP WHERE Status = 'T '");
        // Needs at least eight different statuses.
        row("payable statuses", "SELECT COUNT(DISTINCT Status) - 7 FROM DOCUMENTOP");
        row("RECPARCAN", "SELECT COUNT(*) FROM PARCELAR WHERE DoctoRecebimento = 'RECPARCAN ' AND Recebimento IS NOT NULL");
        row("PAGPARCAN", "SELECT COUNT(*) FROM PARCELAP WHERE DoctoRecebimento = 'PAGPARCAN ' AND Recebimento IS NOT NULL");
        row("RECCAN", "SELECT COUNT(*) FROM PARCELAR WHERE DoctoRecebimento = 'RECCAN    '");
        row("PAGCAN", "SELECT COUNT(*) FROM PARCELAP WHERE DoctoRecebimento = 'PAGCAN    '");
        // Needs at least three different currencies among the receivable documents.
        row("foreign currency documents", "SELECT COUNT(DISTINCT Moeda) - 2 FROM DOCUMENTOR");
        row("withheld taxes", "SELECT COUNT(*) FROM PARCELAR WHERE ValorIRRF > 0 AND ValorISS > 0");
        row("rural contributions", "SELECT COUNT(*) FROM PARCELAP WHERE ValorRURAL > 0");
        row("other additions and deductions", "SELECT COUNT(*) FROM PARCELAR WHERE ValorOutroC > 0 OR ValorOutroD > 0");
        row("interest and fine at settlement", "SELECT COUNT(*) FROM PARCELAR WHERE ValorJuros > 0 AND ValorMulta > 0");
        row("discount at settlement", "SELECT COUNT(*) FROM PARCELAP WHERE ValorDesconto > 0");
        row("planned amounts", "SELECT COUNT(*) FROM PARCELAR WHERE PercentualJurosP > 0 AND PercentualMultaP > 0 "
                               "AND (ValorDescontoP > 0 OR PercentualDesctP > 0)");
        // The GROUP BY lists the whole key of a payable instalment, so each group is one
        // instalment and the HAVING keeps those split over exactly two lines.
        row("split allocations", "SELECT COUNT(*) FROM (SELECT 1 FROM APLICACAOP GROUP BY CodigoEmp, CodigoUnidade, "
                                 "TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, Parcela HAVING COUNT(*) = 2)");
        row("observations", "SELECT COUNT(*) FROM OBSERVACAOR WHERE Linha = 2");
        row("payable observations", "SELECT COUNT(*) FROM OBSERVACAOP");
        // The join drops entries whose status is not in the code table.
        row("follow-up entries", "SELECT COUNT(*) FROM HistoricoR H JOIN STATUSHCOB S ON S.CODIGO = H.STATUS");
        // Matches the cheque to its instalment by the full key, and then also by number: the
        // instalment must be settled by cheque and carry this cheque's number.
        row("cheques of paid payables",
            "SELECT COUNT(*) FROM CHEQUE C JOIN PARCELAP P ON P.CodigoEmp = C.CodigoEmp AND P.CodigoUnidade = C.CodigoUnidade "
            "AND P.TipoEmpresa = C.TipoEmpresa AND P.CodigoEmpresa = C.CodigoEmpresa AND P.CodigoDocumento = "
            "C.CodigoDocumento AND P.Serie = C.Serie AND P.Numero = C.Numero AND P.Parcela = C.Parcela "
            "WHERE P.DoctoRecebimento = 'CHEQUE    ' AND P.NumeroRecebimento = C.CHEQUE");
        row("payment batches", "SELECT COUNT(*) FROM BORDERO WHERE Efetivacao IS NOT NULL AND linha = 2");
        row("printed batches not yet paid", "SELECT COUNT(*) FROM BORDERO WHERE Efetivacao IS NULL AND Impressao IS NOT NULL");
        row("account credits", "SELECT COUNT(*) FROM CREDITOCONTA");
        row("notifications", "SELECT COUNT(*) FROM NOTIFICACOES WHERE Matricula = 'ADMIN          '");
        // This one yields a truth value, not a row count: SQLite gives 1 only when both conditions
        // hold, so a second row in the table fails it.
        row("print parameters", "SELECT COUNT(*) = 1 AND MIN(LocalAnexo) <> '' FROM PARAMIMP");
        row("screen parameters", "SELECT COUNT(*) FROM PARAMAMB A JOIN PARAMAMBMR M ON M.USUARIO = A.USUARIO "
                                 "WHERE A.USUARIO = 'ADMIN          ' AND M.MODULO = 'finconsulta         '");
    }
    void contains()
    {
        // Runs once per row of contains_data(). The session is opened each time because cleanup()
        // has reset it after the row before.
        QFETCH(QString, sql);
        test::DemoDatabase::openSession();
        const double n = scalar(session().db(), sql);
        QVERIFY2(n > 0, qPrintable(QStringLiteral("%1 gave %2").arg(sql).arg(n)));
    }

    // Rules every row keeps; each statement counts the rows that break one.
    void consistent_data()
    {
        // The reverse of contains_data(): a statement here must count 0, so each WHERE describes
        // the broken row, not the good one.
        QTest::addColumn<QString>("sql");
        auto row = [](const char* name, const char* sql) { QTest::newRow(name) << QString::fromUtf8(sql); };
        row("an allocation for every receivable instalment",
            "SELECT COUNT(*) FROM PARCELAR P WHERE NOT EXISTS (SELECT 1 FROM APLICACAOR A WHERE A.CodigoEmp = P.CodigoEmp "
            "AND A.CodigoUnidade = P.CodigoUnidade AND A.CodigoDocumento = P.CodigoDocumento AND A.Serie = P.Serie "
            "AND A.Numero = P.Numero AND A.Parcela = P.Parcela)");
        // The amounts are summed as floating point, so a difference up to 0.001 is rounding noise.
        // A whole cent, 100.00 against 99.99, is still counted.
        row("allocations add up to the instalment",
            "SELECT COUNT(*) FROM PARCELAP P WHERE ABS(P.Valor - (SELECT SUM(A.Valor) FROM APLICACAOP A WHERE "
            "A.CodigoEmp = P.CodigoEmp AND A.CodigoUnidade = P.CodigoUnidade AND A.TipoEmpresa = P.TipoEmpresa AND "
            "A.CodigoEmpresa = P.CodigoEmpresa AND A.CodigoDocumento = P.CodigoDocumento AND A.Serie = P.Serie AND "
            "A.Numero = P.Numero AND A.Parcela = P.Parcela)) > 0.001");
        row("instalments have their document",
            "SELECT COUNT(*) FROM PARCELAR P WHERE NOT EXISTS (SELECT 1 FROM DOCUMENTOR D WHERE D.CodigoEmp = P.CodigoEmp "
            "AND D.CodigoUnidade = P.CodigoUnidade AND D.CodigoDocumento = P.CodigoDocumento AND D.Serie = P.Serie "
            "AND D.Numero = P.Numero)");
        // A partner is identified by type and code together, so the same code under another type
        // does not satisfy the rule.
        row("documents have their partner",
            "SELECT COUNT(*) FROM DOCUMENTOP D WHERE NOT EXISTS (SELECT 1 FROM SUPAEMPR S WHERE S.AEMPR_TIPO = "
            "D.TipoEmpresa AND S.AEMPR_CODIGO = D.CodigoEmpresa)");
        // NULL needs its own test: LENGTH(NULL) <> 10 is NULL, not true, so such a row would
        // otherwise go uncounted.
        row("codes padded to their width",
            "SELECT COUNT(*) FROM PARCELAR WHERE LENGTH(DoctoRecebimento) <> 10 OR LENGTH(CodigoUnidade) <> 8 "
            "OR LENGTH(Serie) <> 3 OR LENGTH(ContaRecebimento) <> 12 OR DoctoRecebimento IS NULL");
        // Open instalments have a NULL Recebimento; both comparisons are then NULL and the row is
        // left out.
        row("settled after issue", "SELECT COUNT(*) FROM PARCELAR WHERE Recebimento < Emissao OR Recebimento > TRUNC(SYSDATE)");
        // An open instalment holds ten blanks here, not NULL.
        row("open ones have no settling code", "SELECT COUNT(*) FROM PARCELAP WHERE Recebimento IS NULL AND DoctoRecebimento <> '          '");
        // A date stored as text would report 'text' and a missing one 'null'; both are counted as
        // broken.
        row("dates are day serials", "SELECT COUNT(*) FROM PARCELAR WHERE TYPEOF(Vencimento) NOT IN ('real', 'integer')");
        // The currency comes from the document and the day from the instalment. The rates keep
        // their day as YYYYMMDD text, so the due date is converted before comparing.
        row("a rate for every day and currency of the ledgers",
            "SELECT COUNT(*) FROM PARCELAR P JOIN DOCUMENTOR D ON D.CodigoEmp = P.CodigoEmp AND D.CodigoUnidade = "
            "P.CodigoUnidade AND D.CodigoDocumento = P.CodigoDocumento AND D.Serie = P.Serie AND D.Numero = P.Numero "
            "WHERE NOT EXISTS (SELECT 1 FROM GRLACOTA WHERE ACOTA_MOEDA_COTA = D.Moeda AND ACOTA_DATA_COTA = "
            "TO_CHAR(P.Vencimento, 'YYYYMMDD'))");
    }
    void consistent()
    {
        QFETCH(QString, sql);
        test::DemoDatabase::openSession();
        QCOMPARE(scalar(session().db(), sql), 0.0);
    }

    // Checks for each currency that the rates reach from two years before the demo's day to one
    // year after it, without gaps.
    void rates()
    {
        test::DemoDatabase::openSession();
        Database& db = session().db();
        const QDate today = test::DemoDatabase::today();
        for (const char* currency : {"R$", "US$", "EUR"}) {
            // YYYYMMDD text sorts in date order, so MIN and MAX give the first and last day.
            Recordset rs = db.query(QStringLiteral("SELECT MIN(ACOTA_DATA_COTA), MAX(ACOTA_DATA_COTA), COUNT(*) FROM GRLACOTA "
                                                   "WHERE ACOTA_MOEDA_COTA = ?"),
                                    {padCode(QLatin1String(currency), 5)});
            QVERIFY(rs.next());
            const QDate first = QDate::fromString(rs.text(0), QStringLiteral("yyyyMMdd"));
            const QDate last = QDate::fromString(rs.text(1), QStringLiteral("yyyyMMdd"));
            QVERIFY2(first <= today.addYears(-2) && last >= today.addYears(1), currency);
            // daysTo leaves out the starting day, hence the + 1: from the 1st to the 3rd it gives
            // 2, and three rows are expected.
            QCOMPARE(qint64(rs.number(2)), first.daysTo(last) + 1);   // every day
        }
        // With every rate at 1 the product of the smallest and the largest is 1; a single stray
        // 1.05 would make it 1.05.
        QCOMPARE(scalar(db, QStringLiteral("SELECT MIN(ACOTA_VALOR_COTA) * MAX(ACOTA_VALOR_COTA) FROM GRLACOTA "
                                           "WHERE ACOTA_MOEDA_COTA = 'R$   '")),
                 1.0);
    }

    // Each row is a demo user with the expected state. `functions` is expected alike in each of
    // the user's companies, and an empty list means that no grants are stored at all. "today" is
    // resolved in users(), since the shared demo is built for the current day.
    void users_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("renewal");     // "today" for the current day
        QTest::addColumn<QString>("active");
        QTest::addColumn<QStringList>("companies");
        QTest::addColumn<QStringList>("functions");
        QTest::newRow("administrator") << "ADMIN" << "ADMIN123" << "today" << "S" << QStringList{"01", "02", "03"}
                                       << QStringList{};
        // Function codes are written as stored, padded to eight, and in the order the query
        // returns them: a blank sorts before a digit, so 81 comes before 812 and 812 before 8121.
        QTest::newRow("query user") << "CONSULTA" << "CONSU123" << "today" << "S" << QStringList{"01", "02"}
                                    << QStringList{"81      ", "812     ", "8121    ", "813     ", "8131    "};
        QTest::newRow("renewal due") << "RENOVA" << "RENOV123" << "00000000" << "S" << QStringList{"01"} << QStringList{};
        QTest::newRow("inactive") << "INATIVO" << "INATI123" << "today" << "N" << QStringList{"01"} << QStringList{};
    }
    void users()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, renewal);
        QFETCH(QString, active);
        QFETCH(QStringList, companies);
        QFETCH(QStringList, functions);
        test::DemoDatabase::openSession();
        Database& db = session().db();
        // The user code is padded to 15 characters, the form in which the user, permission and
        // grant tables are all searched.
        const QString key = padCode(user, 15);
        Recordset rs = db.query(QStringLiteral("SELECT AMATR_SENHA, AMATR_RENOVA, AMATR_STS_ATIVA FROM GRLAMATR "
                                               "WHERE AMATR_MATRICULA = ?"),
                                {key});
        QVERIFY(rs.next());
        const QString stored = rs.text(0);
        // The stored value must not contain the password as typed. The next two checks show that
        // VerifyPassword accepts the right one and refuses another.
        QVERIFY(!stored.contains(password));
        QVERIFY(VerifyPassword(password, stored));
        QVERIFY(!VerifyPassword(QStringLiteral("ERRADA12"), stored));
        QCOMPARE(rs.text(1), renewal == u"today" ? test::DemoDatabase::today().toString(QStringLiteral("yyyyMMdd")) : renewal);
        QCOMPARE(rs.text(2), active);

        QStringList seen;
        Recordset p = db.query(QStringLiteral("SELECT CodigoEmp FROM PERMISSAO WHERE Matricula = ? ORDER BY CodigoEmp"), {key});
        while (p.next())
            seen << p.text(0);
        // Compares whole lists, so an extra company fails as much as a missing one; the query's
        // ORDER BY has to match the order in users_data().
        QCOMPARE(seen, companies);
        for (const QString& company : companies) {
            QStringList granted;
            Recordset a = db.query(QStringLiteral("SELECT Funcao FROM AutorizaMatr WHERE CodigoEmp = ? AND Matricula = ? "
                                                  "ORDER BY Funcao"),
                                   {company, key});
            while (a.next())
                granted << a.text(0);
            QCOMPARE(granted, functions);
        }
    }

    // Generates 20000 instalments and holds the summary's figures against the rows really in the
    // file: each ledger by itself, and the allocation lines of both together.
    void largerRun()
    {
        const auto b = build(11, 20000);
        QCOMPARE(b->summary.receivableInstalments + b->summary.payableInstalments, 20000);
        auto db = openFile(b->path);
        QCOMPARE(qint64(scalar(*db, QStringLiteral("SELECT COUNT(*) FROM PARCELAR"))), b->summary.receivableInstalments);
        QCOMPARE(qint64(scalar(*db, QStringLiteral("SELECT COUNT(*) FROM PARCELAP"))), b->summary.payableInstalments);
        QCOMPARE(qint64(scalar(*db, QStringLiteral("SELECT (SELECT COUNT(*) FROM APLICACAOR) + (SELECT COUNT(*) FROM APLICACAOP)"))),
                 b->summary.allocationLines);
        // The keys hold as unique indexes, and the schema's own indexes are there.
        QCOMPARE(scalar(*db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name IN "
                                            "('pk_PARCELAR', 'pk_APLICACAOP', 'ix_PERMISSAO_matricula')")),
                 3.0);
        // Company '01' is already in the generated data, so the insert must break the key and
        // throw.
        QVERIFY_THROWS_EXCEPTION(DbError, db->execute(QStringLiteral("INSERT INTO EMPRESA (Codigo) VALUES ('01')")));
        createSchema(*db);   // harmless on a generated database
    }

    // A folder placed under the work file's name makes the first generation fail, which must leave
    // the old file untouched. Once the folder is gone, the same options must replace that file.
    void replacesOnlyWhenComplete()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("demo.db"));
        {
            // The inner scope closes the file, so its content is on disk before the generator
            // runs.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old content");
        }
        // The work file cannot be created: the generation fails and the old file stays.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("demo.db.tmp")));
        demo::Options o;
        o.instalments = 10;
        QVERIFY_THROWS_EXCEPTION(std::exception, demo::generate(path, o));
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("old content"));
        // Closed so that the test holds no handle on the file when the next run replaces it.
        kept.close();

        // rmdir removes only an empty folder, so this also shows that the failed run put nothing
        // inside.
        QVERIFY(QDir(dir.path()).rmdir(QStringLiteral("demo.db.tmp")));
        demo::generate(path, o);
        // A finished run leaves no work file behind.
        QVERIFY(!QFile::exists(path + QStringLiteral(".tmp")));
        auto db = openFile(path);
        QCOMPARE(scalar(*db, QStringLiteral("SELECT COUNT(*) FROM PARCELAR")) +
                     scalar(*db, QStringLiteral("SELECT COUNT(*) FROM PARCELAP")),
                 10.0);

        // A missing parent folder must be an error; the generator is not expected to create it.
        QVERIFY_THROWS_EXCEPTION(std::exception, demo::generate(dir.filePath(QStringLiteral("missing/demo.db")), o));
    }

    // Expected exit codes: 0 for success, 2 for an argument that cannot be read, 1 for a
    // generation that fails. "--into-missing-folder" is a marker for commandLine() and never
    // reaches the program.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("small run") << QStringList{"--instalments", "50", "--seed", "3"} << 0;
        QTest::newRow("bad count") << QStringList{"--instalments", "many"} << 2;
        QTest::newRow("missing folder") << QStringList{"--instalments", "5", "--into-missing-folder"} << 1;
    }
    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("cli.db"));
        // removeAll returns how many entries it removed, so one call both detects the marker and
        // strips it from the arguments.
        if (args.removeAll(QStringLiteral("--into-missing-folder")))
            path = dir.filePath(QStringLiteral("missing/cli.db"));
        QProcess p;
        p.start(QStringLiteral(FIN_BINARY_DIR "/finconsulta-demo"), QStringList{path} + args);
        // Waits up to two minutes; it is also false when the program could not be started.
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitCode(), exitCode);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        if (exitCode == 0) {
            // Success prints exactly one line on standard output. A failure prints nothing there
            // and explains itself on standard error.
            QCOMPARE(out.count(QLatin1Char('\n')), 1);
            QVERIFY(out.contains(QStringLiteral("parcelas a pagar")));
            QVERIFY(QFile::exists(path));
        } else {
            QVERIFY(out.isEmpty());
            QVERIFY(!QString::fromUtf8(p.readAllStandardError()).isEmpty());
        }
    }
};

// The guiless main creates a QCoreApplication, so the test needs no display. The moc include after
// it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestDemo)
#include "tst_demo.moc"
