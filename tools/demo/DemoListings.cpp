// The printed listings' rows: the bank's reference ("nosso número") of each
// receivable in collection, which the collection-portfolio and bank-account
// reports print. Derived from the instalment itself, so it draws no random numbers.
#include "demo/DemoPasses.h"

#include "db/Database.h"

namespace fin::demo {

void listingsPass(const PassContext& ctx)
{
    // Bank code, then an 11-digit sequence of the instalment within the company.
    ctx.db.execute(QStringLiteral(
        "UPDATE PARCELAR SET RefBancaria = TRIM(BancoCobranca) || '-' || "
        "SUBSTR('00000000000' || CAST(rowid AS TEXT), -11, 11) "
        "WHERE TRIM(COALESCE(BancoCobranca, '')) <> '' AND TRIM(COALESCE(CodigoCarteira, '')) <> ''"));
}

} // namespace fin::demo
