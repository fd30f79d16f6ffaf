// What a user types (and the user id) reaches the overviews' statements only
// as literals, under every server kind; and the windows write nothing.
#include "queries/tst_overviews_fixture.h"

#include "queries/overviews/CompanyDashboard.h"
#include "queries/overviews/KeyedSummary.h"
#include "queries/overviews/MonthDashboard.h"
#include "queries/overviews/frmConApCSitu.h"
#include "queries/overviews/frmConPosGrp.h"
#include "support/MessageRecorder.h"

#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

// The statement with every literal taken out: '...' with doubled quotes
// inside, and (SYBASEANY) backslashes doubled.
QString withoutLiterals(const QString& sql, bool backslashes)
{
    // Copies the text outside literals and puts one question mark for each literal: A = 'O''B' AND
    // C becomes A = ? AND C. Whatever a typed value brings in must vanish with its literal; what
    // is left is the statement's own text.
    QString out;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        if (sql[i] != u'\'') {
            out += sql[i];
            continue;
        }
        // Steps over the opening quote, which would otherwise be taken for the closing one.
        ++i;
        while (i < sql.size()) {
            // A backslash takes the next character with it, so a quote after it does not end the
            // literal. The bound keeps a backslash at the very end from reaching past the text.
            if (backslashes && sql[i] == u'\\' && i + 1 < sql.size()) {
                i += 2;
                continue;
            }
            if (sql[i] == u'\'') {
                // Two quotes in a row stand for one quote inside the literal: both are skipped and
                // the scan stays inside.
                if (i + 1 < sql.size() && sql[i + 1] == u'\'') {
                    i += 2;
                    continue;
                }
                // Leaves i on the closing quote; the outer loop's increment then moves past it.
                break;
            }
            ++i;
        }
        out += QStringLiteral("?");
    }
    return out;
}

// Every text field of a panel gets a hostile value of its width.
void typeEverywhere(QueryScreen& s)
{
    // In memory the value holds a single backslash and is nine characters long. The quote comes
    // second, so a field two wide already gets it, while a field one wide gets just the X.
    const QString hostile = QStringLiteral("X'~\\--;/*");
    // Both ends of a pair get the same text, so the range is never upside down. The minimum of 1
    // keeps a declared width of 0 from leaving the field empty.
    for (const RangePair& r : s.definition().ranges) {
        s.params().setText(r.lowerField, hostile.left(std::max(r.width, 1)));
        s.params().setText(r.upperField, hostile.left(std::max(r.width, 1)));
    }
    for (const TextParam& t : s.definition().texts)
        s.params().setText(t.field, hostile.left(std::max(t.width, 1)));
}

} // namespace

class TestOverviewsSafety : public QObject {
    Q_OBJECT

private slots:
    void typedTextStaysLiteral()
    {
        // This text carries a quote, a tilde, a backslash, dashes and a semicolon too, so it has
        // to pass the same marker check as the typed values.
        TempDatabase db(QStringLiteral("O'B~\\--;"));
        fillOverviews(db);
        for (const char* kind : {"SQLSERVER", "SYBASESRV", "SYBASEANY", "ORACLE"}) {
            const Dialect d{QString::fromLatin1(kind)};
            // The kind is set twice, in the dialect handed over with the context and in the
            // session, so that both name the same server while the statements are built.
            session().ServerKind = QString::fromLatin1(kind);
            // Started afresh for each kind and checked at the end of the pass. One pass collects
            // 24 statements: 4 + 12 + 1 from the summaries, 4 + 3 from the dashboards.
            QStringList statements;
            // Lets the statements be built as text under the chosen dialect, with a fixed time and
            // currency; this test calls query() on no screen.
            const auto context = [&](QueryScreen& s) {
                return QueryContext{s.definition(), s.params(), d, overviewsNow(), QStringLiteral("REAL")};
            };
            for (int level = 0; level < 4; ++level) {
                ConPosGrp s;
                s.load();
                typeEverywhere(s);
                // Set after the typing, so each level is built with all its text fields filled;
                // the second option stays at 6 throughout.
                s.params().setOption(QStringLiteral("SSOption"), level);
                s.params().setOption(QStringLiteral("SSOption1"), 6);
                statements << s.statement(context(s));
            }
            for (SummaryKey key : {SummaryKey::Bank, SummaryKey::Partner})
                for (int summary = 0; summary <= 5; ++summary) {
                    KeyedSummary s(key);
                    s.load();
                    typeEverywhere(s);
                    s.params().setOption(QStringLiteral("SSOption"), summary);
                    statements << s.statement(context(s));
                }
            {
                ConApCSitu s;
                s.load();
                typeEverywhere(s);
                s.params().setChecked(QStringLiteral("chkGrupo"), true);
                statements << s.statement(context(s));
            }
            {
                // The dashboards get no typed text here. Their further statements are built by
                // methods of their own, so each is asked for by name with the same context.
                CompanyDashboard s;
                s.load();
                const QueryContext c = context(s);
                statements << s.statement(c) << s.instalmentStatement(c, CompanyDashboard::Position)
                           << s.movementStatement(c, 0) << s.bandStatement(c, CompanyDashboard::SettledPayable);
                MonthDashboard m;
                m.load();
                const QueryContext mc = context(m);
                statements << m.statement(mc) << m.instalmentStatement(mc) << m.bandStatement(mc, true);
            }
            for (const QString& sql : std::as_const(statements)) {
                // Backslashes count as escapes for one kind only. Under the others '\' is a
                // complete literal, and reading its backslash as an escape would run past the
                // closing quote and hide the text after it.
                const QString rest = withoutLiterals(sql, d.isAnywhere());
                // The check is strict in both directions: the statements themselves may not use a
                // comment, a semicolon, a backslash or a tilde outside a literal either.
                for (const char* marker : {"--", ";", "/*", "\\", "~"})
                    QVERIFY2(!rest.contains(QLatin1String(marker)),
                             qPrintable(QString::fromLatin1(kind) + QStringLiteral(": ") + marker + QStringLiteral(" in ") + sql));
            }
        }
        // The session outlives the loop, so its kind is set explicitly and does not depend on
        // which kind the list ends with.
        session().ServerKind = QStringLiteral("ORACLE");
        setFixedClock({});
    }

    void windowsWriteNothing()
    {
        TempDatabase db;
        fillOverviews(db);
        MessageRecorder messages;
        // Switched on only after the data is filled in, and then cleared, so the statements that
        // prepare the database are not taken for the windows' own.
        StatementLog::setEnabled(true);
        StatementLog::clear();
        {
            // The block ends before the log is read, so anything a window ran while being
            // destroyed would be in the log too.
            ConPosGrp a;
            a.load();
            QVERIFY(a.query());
            KeyedSummary b(SummaryKey::Bank);
            b.load();
            QVERIFY(b.query());
            KeyedSummary c(SummaryKey::Partner);
            c.load();
            QVERIFY(c.query());
            ConApCSitu e;
            e.load();
            QVERIFY(e.query());
            CompanyDashboard f;
            f.load();
            QVERIFY(f.query());
            // Called on top of query(), so that whatever the bands run is checked as well.
            QVERIFY(f.showBands(CompanyDashboard::SettledReceivable));
            MonthDashboard g;
            g.load();
            QVERIFY(g.query());
        }
        const QStringList run = StatementLog::statements();
        StatementLog::setEnabled(false);
        // Without this, an empty log would pass the loop below with nothing checked.
        QVERIFY(!run.isEmpty());
        for (const QString& sql : run) {
            // Takes the text up to the first space, in capitals, so "select A from B" gives
            // SELECT. A statement with a line break right after the word, or one opening with
            // WITH, would fail.
            const QString head = sql.trimmed().section(u' ', 0, 0).toUpper();
            QVERIFY2(head == u"SELECT", qPrintable(sql.left(80)));
        }
        setFixedClock({});
    }
};

QTEST_MAIN(TestOverviewsSafety)
#include "tst_overviews_safety.moc"
