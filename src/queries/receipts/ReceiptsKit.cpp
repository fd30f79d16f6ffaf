/*
 * Supplies small helpers to the query windows: the F2 lookup of a field, the SQL for an
 * instalment's observations, and the texts or SQL expressions for days, bank currencies and
 * partners. The functions keep no state of their own. FieldLookup reads other fields of the same
 * form, and BankCurrency reads the session's default currency.
 */
#include "queries/receipts/ReceiptsKit.h"

#include "pickers/LookupCatalogue.h"
#include "services/SessionParams.h"

#include <QDateTime>
#include <cmath>

namespace fin::receipts {

std::optional<CodeLookup> FieldLookup(const QString& key, const ScreenParams& p)
{
    // A key that does not end in INICIAL counts as the upper end, so an agency or account list is
    // narrowed by the bank typed at the same end. Keys are compared in capitals, while the fields
    // are read under their mixed-case names.
    const bool lower = key.endsWith(QStringLiteral("INICIAL"));
    const QString stem = lower ? QStringLiteral("Inicial") : QStringLiteral("Final");
    auto named = [](CodeLookupId id, const QString& caption, const LookupValues& values = {}) {
        CodeLookup l = codeLookup(id, values);
        l.caption = caption;
        return l;
    };
    if (key == QStringLiteral("TXTMOEDA"))
        return named(CodeLookupId::Currency, QStringLiteral("Selecione uma Moeda"));
    if (key.startsWith(QStringLiteral("TXTUNIDADE")))
        return named(CodeLookupId::Unit, QStringLiteral("Selecione uma Unidade"));
    if (key.startsWith(QStringLiteral("TXTBANCO")))
        return named(CodeLookupId::Bank, QStringLiteral("Selecione um Banco "));
    const QString bank = RangeCode(ranges::bank(), p.text(QStringLiteral("txtBancoRecebimento") + stem));
    if (key.startsWith(QStringLiteral("TXTAGÊNCIA")))
        return named(CodeLookupId::Agency, QStringLiteral("Selecione uma Agência "), {{QStringLiteral("bank"), bank}});
    if (key.startsWith(QStringLiteral("TXTCONTARECEBIMENTO")))
        return named(CodeLookupId::Account, QStringLiteral("Selecione uma Conta "),
                     {{QStringLiteral("bank"), bank},
                      {QStringLiteral("agency"), p.code(QStringLiteral("txtAgênciaRecebimento") + stem)}});
    return std::nullopt;
}

QString ObservationSql(const LedgerSide& side, const InstalmentKey& key, const Dialect& dialect)
{
    const QString O = side.observationTable;
    return QStringLiteral("SELECT ") + O + QStringLiteral(".OBSERVACAO AS OBSERVACAO FROM ") + O + QStringLiteral(" WHERE ")
        + InstalmentKeyCondition(side, O, dialect, key, KeyScope::Instalment, {O}) + QStringLiteral(" ORDER BY ") + O
        + QStringLiteral(".Linha");
}

QString DayText(const QString& key)
{
    bool number = false;
    const double serial = key.toDouble(&number);
    // Day numbers count from 30 December 1899 and floor drops the time of day, so 45292.75 gives
    // 01/01/2024. A text is cut to 19 characters, which keeps the date and the time to the second.
    // A key that is neither comes back unchanged.
    const QDate day = number ? QDate(1899, 12, 30).addDays(qint64(std::floor(serial)))
                             : QDateTime::fromString(key.left(19), Qt::ISODate).date();
    return day.isValid() ? day.toString(QStringLiteral("dd/MM/yyyy")) : key;
}

QString BankCurrency(const QString& column, const Dialect& d)
{
    // An empty code is blanks (NULL under Oracle): both mean the default currency.
    return QStringLiteral("COALESCE(NULLIF(RTRIM(%1), ''), %2)").arg(column, d.sqlText(session().DefaultCurrency.trimmed()));
}

QString PartnerText(const QString& type, const QString& code, const QString& name)
{
    return type.trimmed() + u'-' + code.trimmed() + u' ' + name.trimmed();
}

} // namespace fin::receipts
