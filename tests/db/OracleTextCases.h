#pragma once
// LIKE, UPPER and LOWER as the Oracle family answers them, for the embedded
// engine and for an SQLite file reached through ODBC with the extension: each
// case is an expression and the text it gives ("" for NULL).
#include <QString>
#include <QtTest>

namespace fin::test {

inline void oracleTextCases()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");
    auto row = [](const char* name, const char* expr, const char* v) {
        QTest::newRow(name) << QString::fromUtf8(expr) << QString::fromUtf8(v);
    };
    row("LIKE keeps the case of ASCII letters", "'abc' LIKE 'ABC'", "0");
    row("LIKE keeps the case of accented letters", "'ção' LIKE 'ÇÃO'", "0");
    row("same case matches", "'Cotação' LIKE 'Cotação'", "1");
    row("_ is one accented character", "'Cotação' LIKE 'Cota_ão'", "1");
    row("_ is not two characters", "'ab' LIKE '_'", "0");
    row("% backtracks", "'aXbXbc' LIKE 'a%b%c'", "1");
    row("% needs the tail", "'aXbXbd' LIKE 'a%b%c'", "0");
    row("% alone matches empty", "'' LIKE '%'", "1");
    row("NOT LIKE", "'abc' NOT LIKE 'A%'", "1");
    row("ESCAPE makes % literal", "'10%' LIKE '10\\%' ESCAPE '\\'", "1");
    row("escaped % is not a run", "'100' LIKE '10\\%' ESCAPE '\\'", "0");
    row("escaped _ and escaped escape", "'a_b!' LIKE 'a!_b!!' ESCAPE '!'", "1");
    row("NULL pattern", "'a' LIKE NULL", "");
    row("UPPER folds every letter", "UPPER('cotação ñandú')", "COTAÇÃO ÑANDÚ");
    row("LOWER folds every letter", "LOWER('COTAÇÃO ÑANDÚ')", "cotação ñandú");
    row("UPPER of ASCII", "UPPER('abc1')", "ABC1");
    row("UPPER of NULL", "UPPER(NULL)", "");
    row("case-free search", "UPPER('Nova tabela de cotações') LIKE '%COTAÇÕES%'", "1");
}

} // namespace fin::test
