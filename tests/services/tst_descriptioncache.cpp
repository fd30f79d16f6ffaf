// The per-run description cache: rows of a run with few distinct keys run one
// statement per key, keys are told apart by company and mode, and a new run
// reads the tables again.
#include "db/Database.h"
#include "services/ModTabelas.h"
#include "services/SessionParams.h"
#include "support/Fixture.h"
#include "support/MessageRecorder.h"

#include <QtTest>

using namespace fin;

class TestDescriptionCache : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempDatabase> m_db;

    // Runs `body` with the statement log on; gives the statements that name `table`.
    template <class F>
    static int statementsOn(const QString& table, F&& body)
    {
        StatementLog::clear();
        StatementLog::setEnabled(true);
        body();
        StatementLog::setEnabled(false);
        return StatementLog::count(table);
    }

private slots:
    void init()
    {
        m_db = std::make_unique<test::TempDatabase>();
        auto& t = *m_db;
        t.insert("SUPAEMPR", {{"AEMPR_TIPO", "C"}, {"AEMPR_CODIGO", "00001"}, {"AEMPR_NOME_ABREV", "Cliente Um"},
                              {"AEMPR_RAZAO_SOCIAL", "Cliente Um Ltda"}});
        t.insert("SUPAEMPR", {{"AEMPR_TIPO", "F"}, {"AEMPR_CODIGO", "00001"}, {"AEMPR_NOME_ABREV", "Fornecedor Um"},
                              {"AEMPR_RAZAO_SOCIAL", "Fornecedor Um SA"}});
        t.insert("UNIDADE", {{"CodigoEmp", "01"}, {"Codigo", "MATRIZ"}, {"Nome", "Matriz Um"}});
        t.insert("UNIDADE", {{"CodigoEmp", "02"}, {"Codigo", "MATRIZ"}, {"Nome", "Matriz Dois"}});
        t.insert("CATEGORIA", {{"Codigo", "01"}, {"Nome", "Vendas"}});
    }

    void cleanup() { m_db.reset(); }

    // Twelve rows over three partner keys (one of them unknown) run three statements
    // and answer every row as the routine does.
    void oneStatementPerKey()
    {
        const QList<std::pair<const char*, const char*>> keys{{"C", "00001"}, {"F", "00001"}, {"C", "00009"}};
        DescriptionCache cache;
        QStringList names;
        const int statements = statementsOn("FROM SUPAEMPR", [&] {
            for (int row = 0; row < 12; ++row)
                names << cache.partnerName(keys[row % 3].first, keys[row % 3].second);
        });
        QCOMPARE(statements, 3);
        QCOMPARE(names.mid(0, 3), QStringList({"Cliente Um Ltda", "Fornecedor Um SA", ""}));
        QCOMPARE(names.mid(9, 3), names.mid(0, 3));
        QCOMPARE(cache.size(), 3);
    }

    // Company, mode and code each make a key of their own; trailing blanks do not.
    void keysApart()
    {
        DescriptionCache cache;
        QStringList names;
        const int units = statementsOn("FROM Unidade", [&] {
            for (int row = 0; row < 4; ++row) {
                names << cache.unitName("01", "MATRIZ") << cache.unitName("02", "MATRIZ");
                names << cache.unitName("01", "MATRIZ  ");
            }
        });
        QCOMPARE(units, 2);
        QCOMPARE(names.mid(0, 3), QStringList({"Matriz Um", "Matriz Dois", "Matriz Um"}));
        const int partners = statementsOn("FROM SUPAEMPR", [&] {
            QCOMPARE(cache.partnerName("C", "00001", "R"), QStringLiteral("Cliente Um Ltda"));
            QCOMPARE(cache.partnerName("C", "00001", "A"), QStringLiteral("Cliente Um"));
            QCOMPARE(cache.partnerName("C", "00001", "A"), QStringLiteral("Cliente Um"));
        });
        QCOMPARE(partners, 2);
    }

    // A run keeps what it read; the next run (a new cache) reads the tables again.
    void perRun()
    {
        DescriptionCache first;
        QCOMPARE(first.categoryName("01"), QStringLiteral("Vendas"));
        m_db->db().execute("UPDATE CATEGORIA SET Nome = 'Vendas externas'");
        QCOMPARE(first.categoryName("01"), QStringLiteral("Vendas"));
        DescriptionCache next;
        QCOMPARE(next.categoryName("01"), QStringLiteral("Vendas externas"));
        first.clear();
        QCOMPARE(first.categoryName("01"), QStringLiteral("Vendas externas"));
    }

    // A failing statement shows its error box once in a run, not once per row.
    void failureOncePerKey()
    {
        m_db->db().execute("DROP TABLE CATEGORIA");
        test::MessageRecorder messages;
        DescriptionCache cache;
        const int statements = statementsOn("FROM Categoria", [&] {
            for (int row = 0; row < 5; ++row)
                QCOMPARE(cache.categoryName("01"), QString());
        });
        QCOMPARE(statements, 1);
        QCOMPARE(messages.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDescriptionCache)
#include "tst_descriptioncache.moc"
