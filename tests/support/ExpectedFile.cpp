/*
 * Renders program output as text and compares it with stored files. The checks form a chain:
 * export bytes become text, suite and name become a path that must lie under the expected root,
 * and the last step reads, compares and, in update mode, writes. Failures travel back as a flag
 * with a message, so the calling test decides how to report them. FixedOutputRun sets the clock
 * and settings through global calls, so it has to exist before the output to be compared is
 * produced.
 */
#include "support/ExpectedFile.h"

#include "db/Clock.h"
#include "platform/Grid.h"
#include "services/Cp1252.h"
#include "services/ProgramSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace fin::test {

namespace {

// The macro is joined to the literal at compile time, so the result does not depend on the working
// directory of the test run.
QString root()
{
    return QStringLiteral(FIN_SOURCE_DIR "/tests/expected");
}

// Only the exact value "1" switches writing on; "true", "0" or an unset variable leave a plain
// comparison.
bool updating()
{
    return qEnvironmentVariable("FIN_UPDATE_EXPECTED") == QLatin1String("1");
}

} // namespace

QString ExpectedPath(const QString& suite, const QString& name)
{
    return root() + u'/' + suite + u'/' + name + QStringLiteral(".txt");
}

// Trims the common lines from both ends and shows what is left as a single block, so two distant
// changes appear as one block with the equal lines between them included. For "a, b, c" against
// "a, X, c" (one letter per line) prefix and suffix are both 1, the header is "@@ -1,3 +1,3 @@",
// and the body is " a", "-b", "+X", " c".
QString ShortDiff(const QString& expected, const QString& actual, int context, int maxLines)
{
    const QStringList e = expected.split(u'\n');
    const QStringList a = actual.split(u'\n');
    qsizetype prefix = 0;
    while (prefix < e.size() && prefix < a.size() && e[prefix] == a[prefix])
        ++prefix;
    // The suffix may not reach into the prefix. With "a, a" against "a" the prefix is 1 and the
    // suffix must stay 0; otherwise the same line would be counted twice and the block would end
    // before it begins.
    qsizetype suffix = 0;
    while (suffix < e.size() - prefix && suffix < a.size() - prefix
           && e[e.size() - 1 - suffix] == a[a.size() - 1 - suffix])
        ++suffix;
    const qsizetype eEnd = e.size() - suffix, aEnd = a.size() - suffix;
    const qsizetype from = qMax<qsizetype>(0, prefix - context);
    const qsizetype after = qMin<qsizetype>(context, suffix);

    QStringList out{QStringLiteral("--- expected"), QStringLiteral("+++ actual")};
    // The counts cover the whole block plus context, even when the printed block is cut at
    // maxLines.
    out << QStringLiteral("@@ -%1,%2 +%3,%4 @@")
               .arg(from + 1)
               .arg(eEnd + after - from)
               .arg(from + 1)
               .arg(aEnd + after - from);
    for (qsizetype i = from; i < prefix; ++i)
        out << u' ' + e[i];
    // With maxLines 12, a block of 15 lines prints 12 and then "- ... 3 more"; an empty block
    // prints nothing, as for a pure insertion on the expected side.
    auto block = [&](const QStringList& lines, qsizetype begin, qsizetype end, QChar mark) {
        for (qsizetype i = begin; i < end && i < begin + maxLines; ++i)
            out << mark + lines[i];
        if (end - begin > maxLines)
            out << QStringLiteral("%1 ... %2 more").arg(mark).arg(end - begin - maxLines);
    };
    block(e, prefix, eEnd, u'-');
    block(a, prefix, aEnd, u'+');
    for (qsizetype i = eEnd; i < eEnd + after; ++i)
        out << u' ' + e[i];
    return out.join(u'\n');
}

ExpectedCheck CheckExpected(const QString& suite, const QString& name, const QString& actual)
{
    const QString path = ExpectedPath(suite, name);
    // The path is cleaned first so that ".." in suite or name is resolved before the test, and the
    // slash after the root keeps a sibling such as "expected-old" from matching. This runs before
    // anything can be written.
    if (!QDir::cleanPath(path).startsWith(root() + u'/'))
        return {false, QStringLiteral("expected file outside tests/expected: ") + path};
    return CheckExpectedFile(path, actual);
}

ExpectedCheck CheckExpectedFile(const QString& path, const QString& actual)
{
    QFile file(path);
    // Kept apart from the content, because a missing file and an empty one both leave `stored`
    // empty; without it an empty result would pass with no file.
    const bool exists = file.exists();
    QString stored;
    if (exists) {
        if (!file.open(QIODevice::ReadOnly))
            return {false, QStringLiteral("cannot read %1: %2").arg(path, file.errorString())};
        stored = QString::fromUtf8(file.readAll());
    }
    if (exists && stored == actual)
        return {true, {}};
    if (updating()) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        // QSaveFile replaces the target only on commit, so a failed write leaves the previous
        // expected file in place.
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(actual.toUtf8()) < 0 || !out.commit())
            return {false, QStringLiteral("cannot write %1: %2").arg(path, out.errorString())};
        qInfo("FIN_UPDATE_EXPECTED: %s %s", exists ? "rewrote" : "created", qPrintable(path));
        return {true, {}};
    }
    if (!exists)
        return {false, QStringLiteral("no expected file %1; run this test with FIN_UPDATE_EXPECTED=1 to create it, "
                                      "then review and commit it")
                           .arg(path)};
    return {false, QStringLiteral("differs from %1 (FIN_UPDATE_EXPECTED=1 rewrites it after review):\n%2")
                       .arg(path, ShortDiff(stored, actual))};
}

ExpectedCheck CheckExpectedExport(const QString& suite, const QString& name, const QByteArray& bytes)
{
    return CheckExpected(suite, name, ExportText(bytes));
}

// The file path is set before the value, so the orientation is stored in the temporary settings.
FixedOutputRun::FixedOutputRun(const QDateTime& now)
{
    setFixedClock(now);
    ProgramSettings::setFilePath(m_dir.filePath(QStringLiteral("settings.ini")));
    ProgramSettings::setValue(QStringLiteral("Impressao/Orientacao"), QStringLiteral("paisagem"));
}

FixedOutputRun::~FixedOutputRun()
{
    setFixedClock({});
}

// ---- renderings -----------------------------------------------------------------------------

QString ExportText(const QByteArray& bytes)
{
    // Complete CR LF pairs are consumed by the split, so a CR or LF met in the loop below is a
    // lone one and shows as <0x0D> or <0x0A>. A tab becomes <0x09>.
    QStringList lines = decodeCp1252(bytes).split(QStringLiteral("\r\n"));
    for (QString& line : lines) {
        QString shown;
        shown.reserve(line.size());
        for (QChar c : line) {
            if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0))
                shown += QStringLiteral("<0x%1>").arg(QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0'));
            else
                shown += c;
        }
        line = shown;
    }
    return lines.join(u'\n');
}

// One pass tracks quotes and parenthesis depth; parentheses inside quotes are not counted. The
// blank that triggers a break is kept at the start of the new line: "SELECT a, b FROM t" becomes
// "SELECT a,", " b", " FROM t".
QString StatementLines(const QString& sql)
{
    static const QStringList before{QStringLiteral(" FROM "),     QStringLiteral(" WHERE "),
                                    QStringLiteral(" AND "),      QStringLiteral(" OR "),
                                    QStringLiteral(" GROUP BY "), QStringLiteral(" HAVING "),
                                    QStringLiteral(" ORDER BY "), QStringLiteral(" UNION ")};
    QString out;
    out.reserve(sql.size() + sql.size() / 16);
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (quoted) {
            quoted = c != u'\'';   // a doubled quote closes and opens again
        } else if (c == u'\'') {
            quoted = true;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (depth == 0 && c == u' ') {
            // The words carry blanks on both sides, so a column called ORDERS or FROM_DATE does
            // not match.
            for (const QString& word : before)
                if (QStringView(sql).mid(i).startsWith(word, Qt::CaseInsensitive)) {
                    out += u'\n';
                    break;
                }
        }
        out += c;
        if (!quoted && depth == 0 && c == u',' && i + 1 < sql.size() && sql.at(i + 1) == u' ')
            out += u'\n';
    }
    return out;
}

QString PagesText(const PrintJob::RecordedPages& pages)
{
    QStringList out;
    for (qsizetype p = 0; p < pages.size(); ++p) {
        out << QStringLiteral("=== página %1 ===").arg(p + 1);
        // Taken by value because the line is truncated; leading blanks are kept, since they carry
        // the layout.
        for (QString line : pages[p]) {
            qsizetype n = line.size();
            while (n > 0 && line.at(n - 1).isSpace())
                --n;
            line.truncate(n);
            out << line;
        }
    }
    return out.join(u'\n') + u'\n';
}

namespace {

// The total test comes first, so a total row reads "total" whatever its colour. A valid colour
// outside the list falls through to its hex name.
QString colourName(const GridModel& m, int row)
{
    if (m.isTotalRow(row))
        return QStringLiteral("total");
    const QColor c = m.rowColor(row);
    if (!c.isValid())
        return QStringLiteral("-");
    static const QList<std::pair<QColor, QString>> names{
        {rowcolor::Overdue, QStringLiteral("vencida")}, {rowcolor::NotDue, QStringLiteral("a vencer")},
        {rowcolor::Settled, QStringLiteral("quitada")}, {rowcolor::Dda, QStringLiteral("dda")},
        {rowcolor::Grouped, QStringLiteral("agrupada")}};
    for (const auto& [colour, name] : names)
        if (colour == c)
            return name;
    return c.name();
}

} // namespace

QString GridText(const GridModel& m, const QStringList& hiddenNames)
{
    QStringList titles;
    for (int c = 0; c < m.columnCount(); ++c)
        titles << m.column(c).title;
    QStringList out{QStringLiteral("colunas: ") + titles.join(QStringLiteral(" | "))};
    for (int r = 0; r < m.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m.columnCount(); ++c)
            cells << m.cellText(r, c);
        QString line = QStringLiteral("[%1] ").arg(colourName(m, r)) + cells.join(QStringLiteral(" | "));
        // Without hidden names the " || " separator is left out too, so the line ends with its
        // last cell.
        if (!hiddenNames.isEmpty()) {
            QStringList hidden;
            for (const QString& name : hiddenNames)
                hidden << name + u'=' + m.hiddenValue(r, name).toString();
            line += QStringLiteral(" || ") + hidden.join(u' ');
        }
        out << line;
    }
    return out.join(u'\n') + u'\n';
}

} // namespace fin::test
