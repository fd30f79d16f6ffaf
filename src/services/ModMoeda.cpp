#include "services/ModMoeda.h"

#include "db/Cents.h"
#include "db/Schema.h"
#include "platform/Messages.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"

#include <QHash>
#include <QSet>

namespace fin {

namespace {

// Rates and reported pairs of the current run, for the connection they were read on.
struct RateCache {
    const Database* db = nullptr;
    QHash<QString, double> rates;          // currency + "|" + date
    QSet<QString> reported;                // source + "|" + target
};

RateCache& cache()
{
    static RateCache c;
    Database* current = session().database.get();
    if (c.db != current) {
        c = RateCache();
        c.db = current;
    }
    return c;
}

QString currencyKey(const QString& code)
{
    const int width = columnWidth(QStringLiteral("GRLACOTA"), QStringLiteral("ACOTA_MOEDA_COTA"));
    return width > 0 ? padCode(code.trimmed(), width) : code.trimmed();
}

double readRate(const QString& currency, const QString& yyyymmdd)
{
    QString sql = QStringLiteral(
        "SELECT ACOTA_MOEDA_COTA, MAX(ACOTA_VALOR_COTA) AS COTACAO FROM GRLACOTA WHERE ACOTA_MOEDA_COTA = ? "
        "AND ACOTA_DATA_COTA IN (SELECT MAX(ACOTA_DATA_COTA) FROM GRLACOTA WHERE ACOTA_MOEDA_COTA = ?");
    const QString code = currencyKey(currency);
    QVariantList binds{code, code};
    if (!yyyymmdd.isEmpty()) {
        sql += QStringLiteral(" AND ACOTA_DATA_COTA <= ?");
        binds << yyyymmdd;
    }
    sql += QStringLiteral(") GROUP BY ACOTA_MOEDA_COTA ORDER BY ACOTA_MOEDA_COTA");
    try {
        Recordset rs = session().db().query(sql, binds);
        return rs.next() ? rs.number(QStringLiteral("COTACAO")) : 0.0;
    } catch (const DbError& e) {
        ShowError(e.info(), QStringLiteral("Erro na obtenção da cotação da moeda: ") + currency.trimmed());
        return 0.0;
    }
}

} // namespace

bool CurrencyExists(const QString& code)
{
    const int width = columnWidth(QStringLiteral("GRLAMOED"), QStringLiteral("AMOED_CODIGO"));
    try {
        Recordset rs = session().db().query(QStringLiteral("SELECT AMOED_CODIGO FROM GRLAMOED WHERE AMOED_CODIGO = ?"),
                                            {width > 0 ? padCode(code.trimmed(), width) : code.trimmed()});
        return rs.next();
    } catch (const DbError& e) {
        ShowError(e.info(), QStringLiteral("Erro na verificação da Moeda: ") + code.trimmed());
        return false;
    }
}

double GetExchangeRate(const QString& currency, const QString& yyyymmdd)
{
    RateCache& c = cache();
    const QString key = currency.trimmed() + QLatin1Char('|') + yyyymmdd;
    if (const auto it = c.rates.constFind(key); it != c.rates.constEnd())
        return *it;
    // A failed read is kept too: its error box is shown once per run.
    const double rate = readRate(currency, yyyymmdd);
    c.rates.insert(key, rate);
    return rate;
}

std::optional<double> ConvertCurrency(double amount, const QString& source, const QString& target,
                                      const QString& yyyymmdd)
{
    if (source.trimmed() == target.trimmed())
        return roundCents(amount);
    const std::optional<double> factor = ConversionFactor(source, target, yyyymmdd);
    if (!factor)
        return std::nullopt;
    return roundCents(amount * *factor);
}

std::optional<double> ConversionFactor(const QString& source, const QString& target, const QString& yyyymmdd)
{
    const QString from = source.trimmed();
    const QString to = target.trimmed();
    if (from == to)
        return 1.0;
    const double sourceRate = GetExchangeRate(from, yyyymmdd);
    const double targetRate = GetExchangeRate(to, yyyymmdd);
    if (sourceRate > 0.0 && targetRate > 0.0)
        return sourceRate / targetRate;
    // A missing (or unusable) rate: no value, never a division by zero.
    if (!cache().reported.contains(from + QLatin1Char('|') + to)) {
        cache().reported.insert(from + QLatin1Char('|') + to);
        showMessage(QStringLiteral("Erro na conversão de Moeda: ") + from + QStringLiteral(" para ") + to,
                    MsgIcon::Critical);
    }
    return std::nullopt;
}

void ClearRateCache()
{
    RateCache& c = cache();
    c.rates.clear();
    c.reported.clear();
}

} // namespace fin
