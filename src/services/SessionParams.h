#pragma once
// The sign-in record of the run (one per process) and the values one window
// leaves for another. Filled at start-up or sign-in, read everywhere.
#include "db/Database.h"
#include "db/Dialect.h"

#include <QString>
#include <memory>

class QWidget;

namespace fin {

struct SessionParams {
    QString ConnectionString;
    Workspace workspace;                 // transaction bracket of Database
    std::shared_ptr<Database> database;  // the one connection of the run
    QString UserId;
    QString DbUser;
    QString AccessLevel;
    QString ConnectionFile;
    QString StartMode;
    QString CompanyCode;
    QString CompanyName;
    QString CompanyShortName;
    QString DefaultCurrency;
    QString OwnPartnerType;
    QString OwnPartnerCode;
    QString CollectionAddress;
    QString PaymentAddress;
    QString UsesSales;
    QString ArrangeScreens;
    QString AdjustResolution;
    QString ServerKind;
    QString DecimalSeparator;
    QString SpecificRoutines;
    QString PrintFolder;
    bool HasAuthorizations = false;
    QString AccountMask;

    Database& db() const;                // throws DbError when no connection is open
    Dialect dialect() const { return Dialect(ServerKind); }
    // Replaces the connection (closing the old one) and points the workspace at it.
    void setDatabase(std::unique_ptr<Database> db);
};

struct ScreenHandover {
    QString DialogCaption;
    QString DialogSql;
    QString DrillKind;
    QString DrillGridFormat;
    QString DrillCaption;
    QString CurrentFormName;
    QString CurrentFormCaption;
};

SessionParams& session();
ScreenHandover& handover();
// Clears both records (tests start each case from a fresh session).
void resetSession();

} // namespace fin
