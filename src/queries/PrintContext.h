#pragma once
// A screen's printed lines: lines composed by column, the period and range
// parameter lines, and the print run as a screen sees it (lines to the job,
// pages with their header, the run's own parameters, the stop key).
#include "queries/ScreenDefinition.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <memory>

class QWidget;

namespace fin {

class ScreenLogic;
class PrintJob;
struct PageHeader;

// A printed line composed by column: text placed at a column (blanks fill the
// gap; a later text overwrites what it covers) or ending at a column.
class PrintLine {
public:
    PrintLine() = default;
    explicit PrintLine(QString text) : m_text(std::move(text)) {}
    PrintLine& at(int column, const QString& text);
    // at(column, Fit(text, width)) without the intermediate text.
    PrintLine& fit(int column, QStringView text, int width);
    PrintLine& right(int endColumn, const QString& text);   // last character at endColumn
    PrintLine& pad(int width);                              // blank-padded to the width
    // Empties the line and keeps its room: a line composed again and again
    // (one per record) allocates once.
    PrintLine& clear()
    {
        m_text.resize(0);
        return *this;
    }
    const QString& text() const { return m_text; }
    operator const QString&() const { return m_text; }

private:
    QString m_text;
};

// A text cut or blank-padded to exactly `width` characters (left-aligned), or
// right-aligned in it.
QString Fit(const QString& text, int width);
QString FitRight(const QString& text, int width);

// The printed period line: the basis' printed name, then " DE: " lower
// " ATÉ " upper, " A PARTIR DE: " lower, " ATÉ: " upper, or ": TODOS OS REGISTROS".
QString PeriodPrintLine(const QString& printedName, const QDate& lower, const QDate& upper);
// label + lower + " ATÉ " + upper of a declared pair (its printLabel).
QString RangePrintLine(const ScreenDefinition& definition, const ScreenParams& params, const QString& stem);

// A print run as a screen sees it: lines go to the job, a full page starts a
// new one with the page header, and the run's parameters are the captured ones.
class PrintContext {
public:
    PrintContext(ScreenLogic& screen, const ScreenParams& params, QWidget* window);

    PrintJob& job() const;
    const ScreenParams& params() const { return m_params; }
    ScreenLogic& screen() const { return m_screen; }

    // Prints a line; when the page is full a new page with its header comes first.
    void line(const QString& text = {});
    // Keeps the next `count` lines on one page (a new page first when they do not fit).
    void keep(int count);
    // Between rows: PollPrintRun() (status line with the page, repaint, Esc).
    // True once the user asked to stop, on a screen that allows it.
    bool stopRequested();
    int page() const;
    // The date and time the run prints after "DATA :", read once per run.
    const QDateTime& time() const { return m_time; }

    // Starts a new page with the header (used by line(); public for screens
    // that break pages on their own groups).
    void newPage();
    void header();

    // A page header kept for the run's later pages (a screen whose header lines
    // stay the same from page to page); none until one is kept.
    const PageHeader* keptHeader() const { return m_header.get(); }
    void keepHeader(const PageHeader& header);

private:
    ScreenLogic& m_screen;
    const ScreenParams& m_params;
    QWidget* m_window;
    QDateTime m_time;
    std::shared_ptr<const PageHeader> m_header;
};

} // namespace fin
