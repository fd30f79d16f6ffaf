// Every printed listing report with quotes, backslashes, comment markers and
// semicolons typed into each of its range fields: the statement log shows each
// typed text only inside a literal, the run prints (nothing matches), and no
// report writes to the database.
#include "reports/listings/ApplicationReport.h"
#include "reports/listings/BankReport.h"
#include "reports/listings/PositionReport.h"
#include "reports/listings/RetroactiveReport.h"

#include "db/Database.h"
#include "platform/PrintJob.h"
#include "queries/FrameTestScreen.h"
#include "support/MessageRecorder.h"

#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

using Factory = std::function<std::unique_ptr<ListingReport>()>;

QList<std::pair<QString, Factory>> reports()
{
    const LedgerSide& r = LedgerSide::receivable();
    const LedgerSide& p = LedgerSide::payable();
    return {
        {"frmRelRecPos", [&] { return std::make_unique<PositionReport>(r); }},
        {"frmRelPagPos", [&] { return std::make_unique<PositionReport>(p); }},
        {"frmRecRelUac", [&] { return std::make_unique<ApplicationReport>(r); }},
        {"frmPagRelUac", [&] { return std::make_unique<ApplicationReport>(p); }},
        {"frmRelRecBan", [&] { return std::make_unique<BankReport>(r); }},
        {"frmRelPagBan", [&] { return std::make_unique<BankReport>(p); }},
        {"frmRelRecPoa", [&] { return std::make_unique<RetroactiveReport>(r, false); }},
        {"frmRelPagPoa", [&] { return std::make_unique<RetroactiveReport>(p, false); }},
        {"frmRelRecPba", [&] { return std::make_unique<RetroactiveReport>(r, true); }},
    };
}

} // namespace

class TestListingSafety : public QObject {
    Q_OBJECT

private slots:
    void typedTextsStayLiterals_data()
    {
        QTest::addColumn<int>("report");
        QTest::addColumn<QString>("text");
        const QStringList texts = {"X'; DROP TABLE PARCELAR; --", "X\\' OR 1=1 --", "X'/*", "'"};
        const auto list = reports();
        for (int i = 0; i < list.size(); ++i)
            for (int t = 0; t < texts.size(); ++t)
                QTest::newRow(qPrintable(list[i].first + QString::number(t))) << i << texts[t];
    }

    void typedTextsStayLiterals()
    {
        QFETCH(int, report);
        QFETCH(QString, text);
        TempDatabase db;
        addCurrencies(db);
        std::unique_ptr<ListingReport> s = reports().at(report).second();
        s->load();
        ScreenParams& p = s->params();
        for (const char* f : {"txtInicial", "txtDataSel", "txtDataPos"})
            p.setText(QString::fromLatin1(f), "10/03/2024");
        p.setText("txtFinal", "31/03/2024");
        // Upper bounds first at the text (a lower one above its upper is refused).
        QStringList fields;
        for (const RangePair& r : s->definition().ranges) {
            p.setText(r.upperField, text);
            p.setText(r.lowerField, text);
            fields << r.lowerField;
        }
        const int rowsBefore = db.count("PARCELAR") + db.count("PARCELAP");
        StatementLog::setEnabled(true);
        StatementLog::clear();
        PrintJob::setRecorderMode(true);
        MessageRecorder messages;
        s->printReport();
        PrintJob::setRecorderMode(false);
        const QStringList statements = StatementLog::statements();
        StatementLog::setEnabled(false);
        for (const QString& m : messages.texts())
            QVERIFY2(m.contains("imprimir no modo") || m.contains("inicial deve"), qPrintable(m));
        const QString all = statements.join(u'\n');
        if (messages.texts().filter("inicial deve").isEmpty()) {
            QVERIFY2(!statements.isEmpty(), qPrintable(fields.join(u',')));
            // Each bound, as the field keeps it (cut to its width), reaches SQL
            // only as a literal: its quotes doubled. A broken literal would have
            // failed the statement, and its error box the test.
            for (const RangePair& r : s->definition().ranges) {
                QString bound = RangeLower(s->definition(), p, r.stem);
                if (r.width > 0)
                    bound = bound.left(r.width);
                if (bound.isEmpty())
                    continue;
                bound.replace(u'\'', QStringLiteral("''"));
                QVERIFY2(all.contains(bound), qPrintable(r.stem + ": " + bound + "\n" + all.left(2000)));
            }
            QVERIFY(!all.contains(QStringLiteral("X'; DROP")));
            QVERIFY(!all.contains(QStringLiteral("X\\' OR 1")));
        }
        for (const QString& sql : statements)
            QVERIFY2(sql.trimmed().startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive), qPrintable(sql.left(200)));
        QCOMPARE(db.count("PARCELAR") + db.count("PARCELAP"), rowsBefore);
    }
};

QTEST_MAIN(TestListingSafety)
#include "tst_listing_safety.moc"
