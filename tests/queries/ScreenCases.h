#pragma once
// A query screen's expected-output cases: a table of parameter setups, each
// run against the fixture database the test opened. For every setup the
// harness renders, and compares with tests/expected/<suite>/<case>.<what>.txt:
//   statements        the run's statement under every server kind
//   grid              the grid after the run on the embedded engine: column
//                     titles, rows with their colours and hidden values, the
//                     totals and the messages shown
//   pages             the printed pages (recorder backend) and the messages shown
//   export-delimited  the export file, delimited by ";" (a ".csv" name)
//   export-fixed      the export file, fixed width
// All differences of one setup are reported together.
#include "pickers/frmTabExpGrid.h"
#include "platform/Grid.h"
#include "platform/PrintJob.h"
#include "queries/QueryScreen.h"
#include "support/ExpectedFile.h"
#include "support/MessageRecorder.h"

#include <QtTest>
#include <functional>
#include <memory>

namespace fin::test {

using ParamSetup = std::function<void(ScreenParams&)>;

struct ScreenCase {
    QString name;
    ParamSetup setup;
};

// What the harness needs of a screen.
struct ScreenCaseSuite {
    QString suite;                                        // folder under tests/expected
    std::function<std::unique_ptr<QueryScreen>()> make;   // a new screen, loaded
    // The statement a run of the screen's current parameters sends under a server kind.
    std::function<QString(QueryScreen&, const QString& kind)> statement;
    QStringList hiddenNames;                              // hidden row values shown in the grid file
    QStringList kinds{QStringLiteral("SQLSERVER"), QStringLiteral("SYBASESRV"), QStringLiteral("SYBASEANY"),
                      QStringLiteral("ORACLE")};
    QString exportName = QStringLiteral("consulta");      // file name stem of the exports
};

// The data rows of a Qt Test data function: column "index" into `cases`, named by the case.
inline void addScreenCaseRows(const QList<ScreenCase>& cases)
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(qPrintable(cases[i].name)) << i;
}

inline QString messageLines(const MessageRecorder& messages)
{
    QString out;
    for (const MsgRequest& r : messages.requests())
        out += QStringLiteral("mensagem: ") + QString(r.text).replace(u'\n', QStringLiteral(" / ")) + u'\n';
    return out;
}

// Runs one case. The messages of every differing or missing file, joined (empty: all match).
inline QString runScreenCase(const ScreenCaseSuite& suite, const ScreenCase& c)
{
    QStringList failures;
    auto check = [&](const QString& what, const ExpectedCheck& result) {
        if (!result.ok)
            failures << what + QStringLiteral(": ") + result.message;
    };
    const QString stem = c.name + u'.';
    std::unique_ptr<QueryScreen> s = suite.make();
    if (c.setup)
        c.setup(s->params());

    QString statements;
    for (const QString& kind : suite.kinds)
        statements += QStringLiteral("-- ") + kind + u'\n' + StatementLines(suite.statement(*s, kind)) + QStringLiteral("\n\n");
    check(QStringLiteral("statements"), CheckExpected(suite.suite, stem + QStringLiteral("statements"), statements));

    QString grid;
    {
        MessageRecorder messages;
        const bool ran = s->query();
        grid = GridText(s->model(), suite.hiddenNames);
        QStringList totals;
        for (int i = 0; i < s->definition().totals.size(); ++i)
            totals << s->definition().totals[i].caption + u' ' + s->totalText(i);
        grid += QStringLiteral("totais: ") + totals.join(QStringLiteral(" | ")) + u'\n';
        if (!ran)
            grid += QStringLiteral("consulta não executada\n");
        grid += messageLines(messages);
    }
    check(QStringLiteral("grid"), CheckExpected(suite.suite, stem + QStringLiteral("grid"), grid));

    {
        PrintJob::setRecorderMode(true);
        MessageRecorder messages;
        const bool printed = s->print();
        PrintJob::setRecorderMode(false);
        QString pages = printed ? PagesText(PrintJob::lastRecording()) : QStringLiteral("impressão não executada\n");
        pages += messageLines(messages);
        check(QStringLiteral("pages"), CheckExpected(suite.suite, stem + QStringLiteral("pages"), pages));
    }

    GridExportOptions delimited;
    delimited.delimited = true;
    delimited.delimiter = QStringLiteral(";");
    check(QStringLiteral("export-delimited"),
          CheckExpectedExport(suite.suite, stem + QStringLiteral("export-delimited"),
                              GridExportBytes(s->model(), suite.exportName + QStringLiteral(".csv"), delimited)));
    check(QStringLiteral("export-fixed"),
          CheckExpectedExport(suite.suite, stem + QStringLiteral("export-fixed"),
                              GridExportBytes(s->model(), suite.exportName + QStringLiteral(".txt"), {})));
    return failures.join(QStringLiteral("\n\n"));
}

} // namespace fin::test
