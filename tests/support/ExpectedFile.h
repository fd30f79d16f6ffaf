#pragma once
// Expected-output files: a test renders what it produced (statements, a grid,
// printed pages, export bytes) as text and compares it with the reviewed file
// tests/expected/<suite>/<name>.txt (UTF-8, "\n" line ends).
//
//   FIN_COMPARE_EXPECTED("positions", "rec-default.grid", GridText(model));
//
// A difference fails with a short unified-style diff of the first differing
// lines. A missing file fails too: a normal run never creates one, or a
// forgotten file would pass for ever. With FIN_UPDATE_EXPECTED=1 in the
// environment the file is written (when it differs) instead, with a qInfo line
// naming it, and the comparison passes; review `git diff tests/expected` and
// commit (docs/ARCHITECTURE.md, Tests).
//
// Export files are Windows-1252 bytes with CR LF line ends. They are stored as
// UTF-8 text decoded by the program's own Cp1252 codec so that a reviewer reads
// accented letters in the diff: each CR LF becomes a line feed and every other
// control character (a lone CR or LF, the five bytes the code page leaves
// undefined) is written as <0xNN>, so the stored text still says byte for byte
// what was written.
#include "platform/PrintJob.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

namespace fin {
class GridModel;
}

namespace fin::test {

struct ExpectedCheck {
    bool ok = false;
    QString message;   // why not: the diff, or the missing file and the hint
};

// Compares `actual` with tests/expected/<suite>/<name>.txt, or writes it when
// FIN_UPDATE_EXPECTED=1.
ExpectedCheck CheckExpected(const QString& suite, const QString& name, const QString& actual);
// The same with the file's full path.
ExpectedCheck CheckExpectedFile(const QString& path, const QString& actual);
// Export bytes, rendered by ExportText().
ExpectedCheck CheckExpectedExport(const QString& suite, const QString& name, const QByteArray& bytes);

// The path of an expected file.
QString ExpectedPath(const QString& suite, const QString& name);

// The short diff CheckExpected reports: "--- expected" / "+++ actual", a hunk
// header and up to `context` lines on each side of the first differing block,
// each side of the block cut at `maxLines` lines.
QString ShortDiff(const QString& expected, const QString& actual, int context = 3, int maxLines = 12);

// What an expected-output test holds for its whole run: the clock fixed at
// `now` (setFixedClock) and the program settings in a temporary file with the
// printer in landscape, so that no orientation question comes between a print
// and its pages. The destructor gives the real clock back.
class FixedOutputRun {
public:
    explicit FixedOutputRun(const QDateTime& now);
    ~FixedOutputRun();
    FixedOutputRun(const FixedOutputRun&) = delete;
    FixedOutputRun& operator=(const FixedOutputRun&) = delete;

private:
    QTemporaryDir m_dir;
};

// ---- renderings --------------------------------------------------------------------------

// Export bytes as stored text (see above).
QString ExportText(const QByteArray& bytes);

// A statement one clause per line: a line break is inserted (nothing else
// changes) after each comma followed by a blank and before each of FROM, WHERE, AND, OR, GROUP BY,
// HAVING, ORDER BY, UNION outside parentheses and quotes, so the lines joined
// give back the statement exactly.
QString StatementLines(const QString& sql);

// Printed pages: "=== página N ===" before each page's lines, each line without
// its trailing blanks (invisible on paper).
QString PagesText(const PrintJob::RecordedPages& pages);

// A grid: the column titles, then one line per row (as shown): its colour
// ("vencida", "a vencer", "quitada", "dda", "agrupada", "#rrggbb", "-" for
// none; "total" for a total row), its cells joined by " | " and, after " || ",
// the named hidden values as name=value.
QString GridText(const GridModel& model, const QStringList& hiddenNames = {});

} // namespace fin::test

#define FIN_COMPARE_EXPECTED(suite, name, actual)                                                          \
    do {                                                                                                   \
        const ::fin::test::ExpectedCheck check_ = ::fin::test::CheckExpected((suite), (name), (actual));   \
        QVERIFY2(check_.ok, qPrintable(check_.message));                                                   \
    } while (false)

#define FIN_COMPARE_EXPECTED_EXPORT(suite, name, bytes)                                                    \
    do {                                                                                                   \
        const ::fin::test::ExpectedCheck check_ = ::fin::test::CheckExpectedExport((suite), (name), (bytes)); \
        QVERIFY2(check_.ok, qPrintable(check_.message));                                                   \
    } while (false)
