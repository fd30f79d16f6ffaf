/*
 * Parses embedded CREATE TABLE and CREATE INDEX scripts into an in-memory table list, then uses
 * that list to create or extend the embedded database and to insert rows. Text flows through
 * splitStatements, tokenize and Parser into parseSchema; schemaTables caches the result for the
 * life of the program, and the table and column pointers used elsewhere point into that cache. The
 * same definitions drive the generated DDL and the conversion of values, so padding and dates
 * follow the declared column types. Rows go in through insertRow, one at a time over the database
 * layer, or through RowWriter, which keeps one prepared statement on the raw SQLite handle. For
 * bulk loads, createSchema can build keyless tables first and add keys and indexes in a later
 * call.
 */
#include "db/Schema.h"

#include "db/Database.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <sqlite3.h>
#include <string>

namespace fin {

namespace {

// Carries code 0, where RowWriter failures carry SQLite's extended result code in the same place.
DbError schemaError(const QString& text)
{
    return DbError({0, text, QStringLiteral("Schema")});
}

// ---------------------------------------------------------------- statements and tokens

// The statements of a text: split on ";" outside quotes, "--" comments and
// "/* */" comments removed.
QStringList splitStatements(const QString& text)
{
    QStringList out;
    QString current;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\'' || c == u'"') {
            // Copies the quoted run whole, so a ";" or "--" inside it does not split or cut the
            // statement. A doubled quote needs no special case: 'it''s' is copied as two adjacent
            // runs, 'it' and 's', which gives the same text back. Without a closing quote the run
            // extends to the end of the text.
            const qsizetype end = text.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? n - 1 : end;
            current += text.mid(i, stop - i + 1);
            i = stop;
        } else if (c == u'-' && i + 1 < n && text[i + 1] == u'-') {
            // Leaves i on the newline, which the loop's ++i then skips; the newline added to
            // current replaces it, so words on either side of the comment stay apart.
            const qsizetype end = text.indexOf(u'\n', i);
            i = end < 0 ? n : end;
            current += u'\n';
        } else if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
            const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 1;
            current += u' ';
        } else if (c == u';') {
            // Blank statements are dropped, so stray or doubled semicolons do no harm.
            if (!current.trimmed().isEmpty())
                out << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

// Words, numbers, quoted texts and single punctuation characters.
QStringList tokenize(const QString& statement)
{
    QStringList out;
    const qsizetype n = statement.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = statement[i];
        if (c.isSpace()) {
            ++i;
        } else if (c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'$' || c == u'#') {
            // "." belongs to a word, so 1.5 or a dotted name is one token. A minus sign does not,
            // so -1 arrives as two tokens, which the DEFAULT clause in parseColumn has to put
            // together again.
            qsizetype j = i;
            while (j < n && (statement[j].isLetterOrNumber() || statement[j] == u'_' || statement[j] == u'.' ||
                             statement[j] == u'$' || statement[j] == u'#'))
                ++j;
            out << statement.mid(i, j - i);
            i = j;
        } else if (c == u'\'' || c == u'"' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            qsizetype j = statement.indexOf(close, i + 1);
            if (j < 0)
                j = n - 1;
            // Quoted identifiers lose their quotes; text literals keep them.
            out << (c == u'\'' ? statement.mid(i, j - i + 1) : statement.mid(i + 1, j - i - 1));
            i = j + 1;
        } else {
            out << QString(c);
            ++i;
        }
    }
    return out;
}

// A cursor over the tokens of one statement. The accept and expect methods compare without regard
// to case and move on only after a match; a mismatch in expect, or a take past the end, throws
// through fail.
class Parser {
public:
    explicit Parser(const QString& statement) : m_statement(statement), m_tokens(tokenize(statement)) {}

    bool atEnd() const { return m_pos >= m_tokens.size(); }
    // Past the end this gives an empty string, which equals no keyword, so accept simply returns
    // false there and needs no check of its own.
    QString peek(int ahead = 0) const { return m_pos + ahead < m_tokens.size() ? m_tokens[m_pos + ahead] : QString(); }
    bool peekIs(const char* word, int ahead = 0) const
    {
        return peek(ahead).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    QString take()
    {
        if (atEnd())
            fail(QStringLiteral("fim inesperado"));
        return m_tokens[m_pos++];
    }
    bool accept(const char* word)
    {
        if (!peekIs(word))
            return false;
        ++m_pos;
        return true;
    }
    void expect(const char* word)
    {
        if (!accept(word))
            fail(QStringLiteral("esperado \"%1\", encontrado \"%2\"").arg(QLatin1String(word), peek()));
    }
    int number()
    {
        bool ok = false;
        const int v = take().toInt(&ok);
        if (!ok)
            fail(QStringLiteral("número esperado"));
        return v;
    }
    // At least one name is required: for "()" the ")" is taken as the name, and the expect that
    // follows then fails.
    QStringList nameList()
    {
        QStringList names;
        expect("(");
        do {
            names << take();
        } while (accept(","));
        expect(")");
        return names;
    }
    // Quotes the statement with its white space collapsed and cut to 200 characters, enough to
    // find it in the scripts.
    [[noreturn]] void fail(const QString& why) const
    {
        throw schemaError(QStringLiteral("Esquema inválido (%1): %2").arg(why, m_statement.simplified().left(200)));
    }

private:
    QString m_statement;
    QStringList m_tokens;
    qsizetype m_pos = 0;
};

// Reads one column definition and appends it to t, stopping before the "," or ")" that
// parseCreateTable checks. An inline PRIMARY KEY also sets the table's key.
void parseColumn(Parser& p, Table& t)
{
    Column c;
    c.name = p.take();
    const QString type = p.take().toUpper();
    if (type == u"CHAR" || type == u"CHARACTER") {
        c.type = ColType::Char;
    } else if (type == u"VARCHAR" || type == u"VARCHAR2" || type == u"NVARCHAR") {
        c.type = ColType::VarChar;
    } else if (type == u"INTEGER" || type == u"INT" || type == u"SMALLINT") {
        c.type = ColType::Integer;
    } else if (type == u"NUMERIC" || type == u"DECIMAL") {
        c.type = ColType::Numeric;
    } else if (type == u"DATETIME" || type == u"DATE" || type == u"TIMESTAMP") {
        c.type = ColType::DateTime;
    } else if (type == u"TEXT") {
        c.type = ColType::Text;
    } else {
        p.fail(QStringLiteral("tipo desconhecido \"%1\" da coluna %2").arg(type, c.name));
    }
    // A size in parentheses is accepted after any type but kept just for character and NUMERIC
    // columns. NUMERIC(10) gives precision 10 and scale 0; without parentheses both stay at the
    // defaults of Column.
    if (p.accept("(")) {
        const int first = p.number();
        int second = 0;
        if (p.accept(","))
            second = p.number();
        p.expect(")");
        if (c.type == ColType::Char || c.type == ColType::VarChar)
            c.width = first;
        else if (c.type == ColType::Numeric) {
            c.precision = first;
            c.scale = second;
        }
    }
    if ((c.type == ColType::Char || c.type == ColType::VarChar) && c.width <= 0)
        p.fail(QStringLiteral("largura da coluna %1").arg(c.name));
    // The constraints may come in any order. An explicit NULL is consumed and changes nothing; the
    // first unknown word ends the loop and is left for the caller to reject.
    for (;;) {
        if (p.accept("NOT")) {
            p.expect("NULL");
            c.notNull = true;
        } else if (p.accept("NULL")) {
        } else if (p.accept("DEFAULT")) {
            // The default stays SQL text, with a literal's quotes, because columnSql writes it
            // back unchanged. It is a single token, or two for a negative number: "-" and "1"
            // become "-1".
            c.defaultSql = p.take();
            if (c.defaultSql == u"-")
                c.defaultSql += p.take();
        } else if (p.peekIs("PRIMARY")) {
            p.take();
            p.expect("KEY");
            t.primaryKey = {c.name};
        } else {
            break;
        }
    }
    if (t.column(c.name))
        p.fail(QStringLiteral("coluna %1 repetida").arg(c.name));
    t.columns << c;
}

// Starts after CREATE TABLE has been consumed and must use up the whole statement.
Table parseCreateTable(Parser& p)
{
    Table t;
    if (p.accept("IF")) {
        p.expect("NOT");
        p.expect("EXISTS");
    }
    t.name = p.take();
    p.expect("(");
    do {
        // The constraint's name is read and discarded.
        if (p.accept("CONSTRAINT"))
            p.take();
        if (p.accept("PRIMARY")) {
            p.expect("KEY");
            t.primaryKey = p.nameList();
        } else {
            parseColumn(p, t);
        }
    } while (p.accept(","));
    p.expect(")");
    if (!p.atEnd())
        p.fail(QStringLiteral("texto após a tabela"));
    if (t.columns.isEmpty())
        p.fail(QStringLiteral("tabela sem colunas"));
    // Checked after the whole column list, since a PRIMARY KEY clause may stand before the columns
    // it names.
    for (const QString& k : t.primaryKey)
        if (!t.column(k))
            p.fail(QStringLiteral("chave sobre coluna inexistente %1").arg(k));
    return t;
}

// An index waits here until all tables are known, so it may be written before its table or in an
// earlier script. The statement is kept for the error messages of parseSchema's second pass.
struct PendingIndex {
    QString table;
    Index index;
    QString statement;
};

PendingIndex parseCreateIndex(Parser& p, const QString& statement, bool unique)
{
    PendingIndex pi;
    pi.statement = statement;
    pi.index.unique = unique;
    if (p.accept("IF")) {
        p.expect("NOT");
        p.expect("EXISTS");
    }
    pi.index.name = p.take();
    p.expect("ON");
    pi.table = p.take();
    pi.index.columns = p.nameList();
    if (!p.atEnd())
        p.fail(QStringLiteral("texto após o índice"));
    return pi;
}

// SQLite does not enforce the declared width, so the CHAR padding is done by storedValue and
// RowWriter's bindText. Precision and scale are not passed on.
QString typeSql(const Column& c)
{
    switch (c.type) {
    case ColType::Char: return QStringLiteral("CHAR(%1)").arg(c.width);
    case ColType::VarChar: return QStringLiteral("VARCHAR(%1)").arg(c.width);
    case ColType::Integer: return QStringLiteral("INTEGER");
    // Amounts are REAL on the embedded engine: a NUMERIC column would keep whole
    // values as integers, and SQLite divides integers as integers (1001 * 2 / 100
    // would give 20, where the servers give 20.02).
    case ColType::Numeric: return QStringLiteral("REAL");
    case ColType::DateTime: return QStringLiteral("DATETIME");
    case ColType::Text: return QStringLiteral("TEXT");
    }
    return {};
}

// An explicit default wins. Otherwise a CHAR column gets blanks to its full width, CHAR(3) giving
// three, the same value storedValue makes of a null; numbers get 0, and the other types get no
// default.
QString defaultSql(const Column& c)
{
    if (!c.defaultSql.isEmpty())
        return c.defaultSql;
    switch (c.type) {
    case ColType::Char: return QLatin1Char('\'') + QString(c.width, QLatin1Char(' ')) + QLatin1Char('\'');
    case ColType::Numeric:
    case ColType::Integer: return QStringLiteral("0");
    default: return {};
    }
}

// Used for both CREATE TABLE and ALTER TABLE. SQLite refuses to add a NOT NULL column without a
// non-null default to a table that has rows, so a new NOT NULL date or variable-length text column
// needs an explicit DEFAULT in the script.
QString columnSql(const Column& c)
{
    QString s = c.name + QLatin1Char(' ') + typeSql(c);
    if (c.notNull)
        s += QStringLiteral(" NOT NULL");
    const QString def = defaultSql(c);
    if (!def.isEmpty())
        s += QStringLiteral(" DEFAULT ") + def;
    return s;
}

// A date given as text: ISO forms and "dd/MM/yyyy" (with an optional time).
QDateTime dateFromText(const QString& text)
{
    // The forms are tried in turn and the first valid one wins: "31/12/2024" fails both ISO forms
    // and the one with a time, then matches the last as midnight. The result is invalid when none
    // fits, which the caller must check.
    QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0));
    if (!dt.isValid())
        dt = QDateTime::fromString(text, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime(QDate::fromString(text, QStringLiteral("dd/MM/yyyy")), QTime(0, 0));
    return dt;
}

// A value as its column stores it. Dates stay QDate/QDateTime (the database
// layer turns them into day serials on the embedded engine).
QVariant storedValue(const Table& t, const Column& c, const QVariant& v)
{
    // A null CHAR becomes blanks, not NULL. For dates, blank text and invalid QDate or QDateTime
    // values become NULL, while text that cannot be read as a date throws. Values of other types
    // pass through unchanged.
    switch (c.type) {
    case ColType::Char:
        return v.isNull() ? QString(c.width, QLatin1Char(' ')) : padCode(v.toString(), c.width);
    case ColType::DateTime:
        switch (v.typeId()) {
        case QMetaType::QDate:
            return v.toDate().isValid() ? v : QVariant();
        case QMetaType::QDateTime:
            return v.toDateTime().isValid() ? v : QVariant();
        case QMetaType::QString: {
            const QString s = v.toString().trimmed();
            if (s.isEmpty())
                return {};
            const QDateTime dt = dateFromText(s);
            if (!dt.isValid())
                throw schemaError(QStringLiteral("Data inválida para %1.%2: %3").arg(t.name, c.name, s));
            return dt;
        }
        default:
            return v;
        }
    default:
        return v;
    }
}

// Names go into the SQL as they are, so callers pass the spelling found in the schema, not the one
// they were given. Values are bound to one "?" per column, in the order of the list.
QString insertSql(const Table& t, const QStringList& columns)
{
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(t.name, columns.join(QStringLiteral(", ")),
             QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
}

const Table& requireTable(const QString& name)
{
    const Table* t = findTable(name);
    if (!t)
        throw schemaError(QStringLiteral("Tabela desconhecida no esquema: %1").arg(name));
    return *t;
}

const Column& requireColumn(const Table& t, const QString& name)
{
    const Column* c = t.column(name);
    if (!c)
        throw schemaError(QStringLiteral("Coluna desconhecida no esquema: %1.%2").arg(t.name, name));
    return *c;
}

} // namespace

// ---------------------------------------------------------------- the schema

const Column* Table::column(const QString& name) const
{
    // The pointer returned leads into this table's own list, so it lasts only as long as that list
    // is unchanged.
    for (const Column& c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Works in two passes: tables first, with indexes set aside, then each index is checked and
// attached to its table. Any error throws, so no partial schema is returned.
QList<Table> parseSchema(const QString& sqlText)
{
    QList<Table> tables;
    QList<PendingIndex> indexes;
    for (const QString& statement : splitStatements(sqlText)) {
        Parser p(statement);
        p.expect("CREATE");
        if (p.accept("TABLE")) {
            Table t = parseCreateTable(p);
            for (const Table& other : tables)
                if (other.name.compare(t.name, Qt::CaseInsensitive) == 0)
                    p.fail(QStringLiteral("tabela %1 definida duas vezes").arg(t.name));
            tables << t;
        } else {
            const bool unique = p.accept("UNIQUE");
            p.expect("INDEX");
            indexes << parseCreateIndex(p, statement, unique);
        }
    }
    for (const PendingIndex& pi : indexes) {
        // Parses nothing; it exists so that fail can quote the index's statement.
        Parser p(pi.statement);
        auto t = std::find_if(tables.begin(), tables.end(), [&](const Table& x) {
            return x.name.compare(pi.table, Qt::CaseInsensitive) == 0;
        });
        if (t == tables.end())
            p.fail(QStringLiteral("índice sobre tabela inexistente %1").arg(pi.table));
        for (const QString& c : pi.index.columns)
            if (!t->column(c))
                p.fail(QStringLiteral("índice sobre coluna inexistente %1").arg(c));
        // Index names are compared across all tables, because SQLite keeps them in one namespace
        // per database. A duplicate would otherwise be silently skipped by CREATE INDEX IF NOT
        // EXISTS.
        for (const Table& x : tables)
            for (const Index& i : x.indexes)
                if (i.name.compare(pi.index.name, Qt::CaseInsensitive) == 0)
                    p.fail(QStringLiteral("índice %1 definido duas vezes").arg(pi.index.name));
        t->indexes << pi.index;
    }
    return tables;
}

const QList<Table>& schemaTables()
{
    // Built on first use, once even with several threads. If loading throws, the static stays
    // uninitialised and the next call tries again.
    static const QList<Table> tables = [] {
        QString text;
        const QDir dir(QStringLiteral(":/schema"));
        const QStringList files = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
        if (files.isEmpty())
            throw schemaError(QStringLiteral("O esquema do banco de dados não foi incluído no programa."));
        // The newline added before the ";" ends a trailing "--" comment, which would otherwise
        // swallow the semicolon.
        for (const QString& name : files) {
            QFile f(dir.filePath(name));
            if (!f.open(QIODevice::ReadOnly))
                throw schemaError(QStringLiteral("Esquema ilegível: %1").arg(name));
            // Each file ends its last statement, even without a final ";".
            text += QString::fromUtf8(f.readAll()) + QStringLiteral("\n;\n");
        }
        return parseSchema(text);
    }();
    return tables;
}

// Returns null for an unknown name, and ignores case by keying on upper-case names. The stored
// pointers stay valid because schemaTables never changes its list. The first call may throw if the
// schema cannot be loaded.
const Table* findTable(const QString& name)
{
    static const QHash<QString, const Table*> byName = [] {
        QHash<QString, const Table*> h;
        for (const Table& t : schemaTables())
            h.insert(t.name.toUpper(), &t);
        return h;
    }();
    return byName.value(name.toUpper());
}

// Gives 0 for an unknown table or column and for any type but CHAR, VARCHAR included, so 0 means
// no padding.
int columnWidth(const QString& table, const QString& column)
{
    const Table* t = findTable(table);
    const Column* c = t ? t->column(column) : nullptr;
    return c && c->type == ColType::Char ? c->width : 0;
}

// With width 4, "AB" becomes "AB" and two blanks, and "ABCDE" is cut to "ABCD".
QString padCode(const QString& value, int width)
{
    return value.leftJustified(width, QLatin1Char(' '), true);
}

QString createTableSql(const Table& table, bool withKey)
{
    QStringList parts;
    for (const Column& c : table.columns)
        parts << columnSql(c);
    if (withKey && !table.primaryKey.isEmpty())
        parts << QStringLiteral("PRIMARY KEY (%1)").arg(table.primaryKey.join(QStringLiteral(", ")));
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (\n    %2\n)")
        .arg(table.name, parts.join(QStringLiteral(",\n    ")));
}

// Can be run again on an existing database: it adds missing tables, columns and indexes, but does
// not drop or retype anything.
void createSchema(Database& db, SchemaPart part)
{
    const auto& tables = schemaTables();
    auto count = [&](const QString& sql, const QVariantList& binds) {
        Recordset rs = db.query(sql, binds);
        return rs.next() ? int(rs.number(0)) : 0;
    };
    auto body = [&] {
        if (part == SchemaPart::Tables || part == SchemaPart::All || part == SchemaPart::BulkLoadTables) {
            for (const Table& t : tables) {
                db.execute(createTableSql(t, part != SchemaPart::BulkLoadTables));
                // A table of an older database gains the columns added since.
                QStringList present;
                {
                    // The inner scope destroys the recordset before any ALTER TABLE below runs on
                    // the same table.
                    Recordset rs = db.query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {t.name});
                    while (rs.next())
                        present << rs.text(0).toUpper();
                }
                for (const Column& c : t.columns)
                    if (!present.contains(c.name.toUpper()))
                        db.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(t.name, columnSql(c)));
            }
        }
        if (part == SchemaPart::Indexes || part == SchemaPart::All) {
            for (const Table& t : tables) {
                // pk > 0 marks the columns of a key declared in CREATE TABLE. Tables made by
                // BulkLoadTables have none, so a later Indexes call gives them the unique index
                // pk_<table>; tables made with their key are skipped, avoiding a second index on
                // the same columns.
                if (!t.primaryKey.isEmpty() &&
                    count(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info(?) WHERE pk > 0"), {t.name}) == 0)
                    db.execute(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS pk_%1 ON %1 (%2)")
                                   .arg(t.name, t.primaryKey.join(QStringLiteral(", "))));
                for (const Index& i : t.indexes)
                    db.execute(QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
                                   .arg(i.unique ? QStringLiteral("UNIQUE ") : QString(), i.name, t.name,
                                        i.columns.join(QStringLiteral(", "))));
            }
        }
    };
    // SQLite does not nest BEGIN, so an open transaction is joined and its owner decides when to
    // commit.
    if (db.inTransaction())
        body();
    else
        inTransaction(db, body);
}

// Columns absent from values take the table's default. An unknown table or column, or an empty
// map, throws before any SQL runs.
void insertRow(Database& db, const QString& table, const QVariantMap& values)
{
    const Table& t = requireTable(table);
    QStringList columns;
    QVariantList binds;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const Column& c = requireColumn(t, it.key());
        columns << c.name;
        binds << storedValue(t, c, it.value());
    }
    if (columns.isEmpty())
        throw schemaError(QStringLiteral("Linha sem colunas para %1").arg(t.name));
    db.execute(insertSql(t, columns), binds);
}

// ---------------------------------------------------------------- bulk writer

struct RowWriter::Impl {
    // The table and column pointers lead into the cached schema and are not owned. The handle
    // belongs to the Qt connection and is not closed here; the statement is owned and finalised by
    // ~RowWriter, which must happen before the connection closes.
    const Table* table = nullptr;
    QList<const Column*> columns;
    sqlite3* handle = nullptr;
    sqlite3_stmt* stmt = nullptr;
    qint64 rows = 0;

    // Reads the connection's latest error, so it must be called directly after the failing SQLite
    // call.
    [[noreturn]] void fail() const
    {
        throw DbError({sqlite3_extended_errcode(handle), QString::fromUtf8(sqlite3_errmsg(handle)),
                       QStringLiteral("SQLite")});
    }

    // Reused from value to value to save allocations. SQLITE_TRANSIENT makes SQLite copy the
    // bytes, which is required because the next bind overwrites them.
    std::string buffer;

    // Text as UTF-8, blank-padded (or cut) to `width` when it is not 0. ASCII
    // text, the usual case, is copied without a conversion.
    void bindText(int i, QStringView s, int width)
    {
        if (width > 0 && s.size() > width)
            s = s.left(width);
        buffer.clear();
        bool ascii = true;
        for (const QChar c : s) {
            if (c.unicode() >= 0x80) {
                ascii = false;
                break;
            }
            buffer.push_back(char(c.unicode()));
        }
        // Replaces whatever ASCII prefix the loop had already copied.
        if (!ascii)
            buffer = s.toUtf8().toStdString();
        // Padding counts the UTF-16 units of s, as padCode does, not the bytes in the buffer.
        // "Ação" at width 6 has 4 units and 6 bytes and still gets 2 blanks; counting bytes would
        // add none.
        if (width > s.size())
            buffer.append(size_t(width - s.size()), ' ');
        if (sqlite3_bind_text(stmt, i, buffer.data(), int(buffer.size()), SQLITE_TRANSIENT) != SQLITE_OK)
            fail();
    }

    // Binds parameter i, counted from 1. CHAR goes straight to bindText, which gives the result of
    // storedValue without building a padded QString; other types are converted by storedValue
    // first.
    void bind(int i, const Column& c, const QVariant& given)
    {
        if (c.type == ColType::Char) {
            bindText(i, given.isNull() ? QString() : given.toString(), c.width);
            return;
        }
        const QVariant v = storedValue(*table, c, given);
        int rc = SQLITE_OK;
        if (v.isNull()) {
            rc = sqlite3_bind_null(stmt, i);
        } else {
            // Dates become day serials here because these rows bypass the database layer that
            // converts them for insertRow. A whole number bound to a REAL column is still stored
            // as floating point, through SQLite's column affinity.
            switch (v.typeId()) {
            case QMetaType::QDate:
                rc = sqlite3_bind_double(stmt, i, toDaySerial(v.toDate()));
                break;
            case QMetaType::QDateTime:
                rc = sqlite3_bind_double(stmt, i, toDaySerial(v.toDateTime()));
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt, i, v.toDouble());
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Long:
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(stmt, i, v.toLongLong());
                break;
            default:
                bindText(i, v.toString(), 0);
                return;
            }
        }
        if (rc != SQLITE_OK)
            fail();
    }
};

RowWriter::RowWriter(Database& db, const QString& table, const QStringList& columns) : d(std::make_unique<Impl>())
{
    d->table = &requireTable(table);
    for (const QString& name : columns)
        d->columns << &requireColumn(*d->table, name);
    if (db.engine() != Engine::Embedded)
        throw schemaError(QStringLiteral("A gravação em lote só existe no banco embutido."));
    // The false keeps Qt from opening the connection. The type name is checked because the cast
    // below reads the variant's raw storage as a sqlite3 pointer.
    const QVariant h = QSqlDatabase::database(db.qtConnectionName(), false).driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        throw schemaError(QStringLiteral("O driver SQLite não expõe a conexão."));
    d->handle = *static_cast<sqlite3* const*>(h.constData());
    QStringList names;
    for (const Column* c : d->columns)
        names << c->name;
    const QByteArray sql = insertSql(*d->table, names).toUtf8();
    // Logged once per writer, not per row, since add does not go through Database.
    StatementLog::record(QString::fromUtf8(sql));
    // On failure SQLite leaves the statement null, so nothing needs finalising although the
    // destructor does not run after a throwing constructor.
    if (sqlite3_prepare_v2(d->handle, sql.constData(), int(sql.size()), &d->stmt, nullptr) != SQLITE_OK)
        d->fail();
}

RowWriter::~RowWriter()
{
    if (d->stmt)
        sqlite3_finalize(d->stmt);
}

// Values must come in the order of the constructor's columns. No transaction is started here, so
// without one opened by the caller SQLite commits each row separately, which is slow for bulk
// loads.
void RowWriter::add(const QVariantList& values)
{
    if (values.size() != d->columns.size())
        throw schemaError(QStringLiteral("%1 valores para %2 colunas de %3")
                              .arg(values.size()).arg(d->columns.size()).arg(d->table->name));
    // SQLite rejects binds on a statement that has been stepped and not reset. Resetting at the
    // start also lets add be called again after a failed row; all parameters are bound anew, so no
    // value of the previous row remains.
    sqlite3_reset(d->stmt);
    for (int i = 0; i < d->columns.size(); ++i)
        d->bind(i + 1, *d->columns[i], values[i]);
    if (sqlite3_step(d->stmt) != SQLITE_DONE)
        d->fail();
    ++d->rows;
}

// Counts rows inserted successfully, and does not go down if the surrounding transaction is rolled
// back.
qint64 RowWriter::rowsWritten() const { return d->rows; }

} // namespace fin
