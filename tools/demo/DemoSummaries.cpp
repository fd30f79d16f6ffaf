/*
 * Alters receivable instalments already present in PARCELAR, in four updates that each take their
 * own slice of rows. The slices come from one random stream, so a given seed picks the same
 * remainders every time.
 */
#include "demo/DemoSummaries.h"

#include "db/Database.h"
#include "db/Schema.h"

namespace fin::demo {

void summariesPass(const PassContext& c)
{
    Random rnd(c.seed + 0x5A11A7ull);
    // Each change touches about one instalment in forty, picked by its row number.
    auto every = [&rnd](int n) {
        // Begins with AND, so the statement must already have a WHERE, hence the 1 = 1 below. Each
        // call draws once, so reordering the updates changes which rows a seed picks.
        return QStringLiteral(" AND (rowid % %1) = %2").arg(n).arg(rnd.between(0, n - 1));
    };
    // Codes are stored padded to their columns.
    const QString unknownCollection = padCode(QStringLiteral("99999-9"), columnWidth(QStringLiteral("PARCELAR"), QStringLiteral("ContaCobranca")));
    const QString unknownReceipt = padCode(QStringLiteral("88888-8"), columnWidth(QStringLiteral("PARCELAR"), QStringLiteral("ContaRecebimento")));
    c.db.execute(QStringLiteral("UPDATE PARCELAR SET ContaCobranca = '%1' WHERE Recebimento IS NULL").arg(unknownCollection)
                 + every(41));
    c.db.execute(QStringLiteral("UPDATE PARCELAR SET ContaRecebimento = '%1' WHERE Recebimento IS NOT NULL "
                                "AND DoctoRecebimento <> 'RECPARCAN '").arg(unknownReceipt)
                 + every(43));
    c.db.execute(QStringLiteral("UPDATE PARCELAR SET CodigoCarteira = '  ' WHERE 1 = 1") + every(37));
    c.db.execute(QStringLiteral("UPDATE PARCELAR SET Programada = NULL WHERE 1 = 1") + every(31));
}

} // namespace fin::demo
