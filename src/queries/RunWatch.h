#pragma once
// A long query as the user sees it: while its statement runs and its rows are
// read, the window repaints, its status line shows the rows read so far (at
// most every 100 ms) and Esc stops the run. On the embedded engine the engine
// itself asks between its steps, so Esc also works before the first row; on
// ODBC the row loop asks between rows. Other input waits for the run's end (a
// message box shown meanwhile takes its own), so nothing else starts on the
// grid being filled or on the connection.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace fin {

class Database;

// "12.345 linhas lidas": the status line while a query reads its rows.
QString RowsReadText(int rows);
// What the status line says after a run the user stopped: "Consulta interrompida - 120 linhas listadas".
QString RunStoppedText(int rows);

class RunWatch : public QObject {
public:
    // Watches a run in `window` over `db` from now until destroyed.
    RunWatch(QWidget* window, Database& db);
    ~RunWatch() override;
    RunWatch(const RunWatch&) = delete;
    RunWatch& operator=(const RunWatch&) = delete;

    // Between rows: cheap on every call; at most once per interval it shows
    // the count and lets events through. True once the user asked to stop.
    bool poll(int rowsRead)
    {
        m_rows = rowsRead;
        if ((++m_calls & 0xFF) != 0)
            return m_stop;
        return look();
    }
    bool stopped() const { return m_stop; }
    void requestStop() { m_stop = true; }

    // Milliseconds between two looks (100); 0 looks at every 256th row (tests).
    // Returns the previous value.
    static int setPollInterval(int milliseconds);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool look();

    QPointer<QWidget> m_window;
    Database& m_db;
    QElapsedTimer m_sinceLook;
    int m_rows = 0;
    int m_shownRows = -1;   // the count on the status line, painted by the last look
    unsigned m_calls = 0;
    bool m_stop = false;
};

} // namespace fin
