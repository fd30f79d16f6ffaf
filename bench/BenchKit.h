#pragma once
// What every benchmark shares: a session on the large demo database, the bare
// engine stepping a statement, paint counting, medians with their spread and
// the "ratio NAME: X" lines that scripts/bench reads.
#include <QString>
#include <QTextStream>

#include <map>
#include <vector>

class QWidget;

namespace fin::bench {

QTextStream& out();

// Signs in as ADMIN on company `company` of the database at `path` (Oracle dialect,
// as the demo database is configured).
void openSession(const QString& path, const QString& company = QStringLiteral("01"));

[[noreturn]] void fail(const QString& what);

qint64 residentBytes();

// The bare engine: `sql` on the session's connection (so with the same functions
// registered), every column of every row read as a driver would. Nanoseconds;
// the row count in *rows when given. A statement that returns no rows (CREATE,
// DROP, INSERT ... SELECT) is simply stepped to its end. With `maxRows` >= 0 the
// walk stops after that many rows (a screen that reads the first row only).
qint64 bareRun(const QString& sql, qint64* rows = nullptr, qint64 maxRows = -1);

// Counts the paint events of a widget (a grid's viewport, say).
class PaintCounter {
public:
    explicit PaintCounter(QWidget* w);
    ~PaintCounter();
    int count() const;

private:
    struct Filter;
    Filter* m_filter;
};

// Runs `action` and processes events until the paints it asked for are done and
// `counter` saw at least one: nanoseconds.
template <class F>
qint64 untilPainted(PaintCounter& counter, F action);

struct Series {
    std::vector<double> values;
    void add(double v) { values.push_back(v); }
    double median() const;
    double low() const;
    double high() const;
};

// Prints "NAME median X UNIT (spread L-H)" and "ratio NAME: R (spread L-H)", and
// keeps the ratio for worstRatio().
void report(const QString& name, const Series& measured, const QString& unit, const Series& ratio);
double worstRatio();

// Common command line: DATABASE [--runs N] [--only PREFIX]. Sets the message
// handler to answer every box (Yes/Ok) and keep its text in messages().
struct Args {
    QString database;
    int runs = 5;
    QString only;
    bool wanted(const QString& name) const { return name.startsWith(only); }
};
Args parseArgs(const QString& program);
QStringList& messages();

} // namespace fin::bench

#include <QCoreApplication>
#include <QElapsedTimer>

template <class F>
qint64 fin::bench::untilPainted(PaintCounter& counter, F action)
{
    QCoreApplication::processEvents();
    const int before = counter.count();
    QElapsedTimer timer;
    timer.start();
    action();
    // The run itself may paint (its progress on the status line lets events
    // through): the paints its end asked for are flushed before the clock
    // stops, so the filled grid's paint is always inside the time.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    while (counter.count() == before) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (timer.elapsed() > 120'000)
            fail(QStringLiteral("a grade não foi pintada"));
    }
    return timer.nsecsElapsed();
}
