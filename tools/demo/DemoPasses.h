#pragma once
// Passes that complete the demo database after its core (companies, partners,
// ledgers): each window family that needs more rows writes them in a pass of
// its own file, run in the generator's transaction with the indexes in place.
// A pass draws from its own random stream (the seed plus a constant of its own),
// so that adding one changes no row of the core nor of another pass.
#include "demo/DemoData.h"

namespace fin {
class Database;
}

namespace fin::demo {

struct PassContext {
    Database& db;
    QDate today;           // the reference day of the data
    qint64 instalments;    // the size asked for
    quint64 seed;
    QString folder;        // the database's folder (attachments and the like)
};

// Instruments, bank EDI records, divergence notes and ledger accounts of the receipt windows.
void receiptsPass(const PassContext& ctx);
// The single-title browsers and their viewers (DemoBrowsers.cpp).
void BrowsersPass(const PassContext& ctx);
// The partner windows' rows (DemoPartners.cpp).
void partnersPass(const PassContext& context);
// The collection follow-up log and the partners' registration data (DemoFollowup.cpp).
void followupPass(const PassContext& ctx);
// The valued and selected positions (DemoPositions.cpp).
void positionsPass(const PassContext& ctx);
// The monthly matrix, band, ranking and index windows' rows (DemoMonthly.cpp).
void monthlyPass(const PassContext& ctx);
// Bank movements, cost centres, account attributes, intra-group documents (DemoOverviews.cpp).
void overviewsPass(const PassContext& ctx);
// The bank references the printed listings show (DemoListings.cpp).
void listingsPass(const PassContext& ctx);

} // namespace fin::demo
