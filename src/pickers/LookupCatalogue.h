#pragma once
// The lookup catalogue of the generic code picker: every caption and SELECT
// (columns aliased Codigo and Nome) that F2 on a code field hands to
// frmGridAll, written once as data, and the rules that say which field of which
// window makes which request.
//
// Statements are written with placeholders that are filled when a request is
// made: {name:TABLE.Column} is the value `name` blank-padded to the width of
// that column, as a text literal of the configured server (SqlText); {name}
// the value unpadded. {cat(a, b, ...)} and {substr(x, start, length)} take the
// text-join and substring forms of the server (Dialect).
#include "db/Dialect.h"
#include "pickers/DialogConventions.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

class QWidget;

namespace fin {

enum class CodeLookupId {
    Currency,                 // "Selecione uma Moeda"
    CurrencyWithRate,         // currencies with at least one quotation (exchange-rate query)
    Unit,                     // units of the current company
    UnitPermitted,            // units of every company the user may see
    Bank,
    BankDistinct,
    Agency,                   // of the bank typed on the screen (value "bank")
    Account,                  // of the bank and agency typed on the screen ("bank", "agency")
    Portfolio,
    PortfolioByBank,          // retroactive receivable position: bank + description as the name
    PaymentForm,
    PaymentFormByBank,        // retroactive payable position
    PortfolioOrPaymentForm,   // open items by bank ("bank")
    Company,                  // "Selecione uma Empresa": companies the user may see
    CompanyCode,              // "Selecione um código de Empresa": financial-index screens
    CategoryClass,
    Status,                   // collection follow-up status
    ActiveUser,               // "Selecione uma Matrícula": active users
    LogUser,                  // users that appear in the title change log
    LogNumber,                // "Selecione um Numero" of the title change log
    LogDocumentType,
    GroupedNumberR, GroupedNumberP,                   // generated titles of a grouping
    GroupedOriginalNumberR, GroupedOriginalNumberP,   // original titles of a grouping
    GroupedDocumentTypeR, GroupedDocumentTypeP,
    GroupedOriginalDocumentTypeR, GroupedOriginalDocumentTypeP,
    TaxCommitmentNumber, TaxCommitmentDocumentType,   // DocImpostoP
    FiscalInfoNumber, FiscalInfoDocumentType,         // InfoFiscalP
    DocumentNumberR, DocumentNumberP,   // "Verifique o Número/Série" ("unit", "document", "serie"; P also "partnerType", "partnerCode")
    PartnerByCnpj,            // "partnerType"
    PartnerByCpf,             // "partnerType"
    PartnersByCode,           // "Empresas": "partnerType", "partnerCode"
    PartnersByCnpjBase,       // "cnpjBase" (eight digits)
    PartnersByCpf,            // "cpf"
    Cheque,                   // payment vouchers: "bank", "agency", "account", "partnerType", "partnerCode"
    Bordero,
    AccountCredit,
    PaymentDocument,
    PaymentDocumentNumber,    // also "settleDocument"
    StoredQuery,              // "Selecione uma Consulta": the screen adds its own conditions
    Function,                 // "Selecione uma Função": the screen adds its own conditions
};

// Screen values a request reads ("bank", "agency", "partnerType" ...); the
// company ("company") and the user ("user") come from the session.
using LookupValues = QHash<QString, QString>;

// One row of the catalogue, placeholders unfilled.
struct LookupEntry {
    CodeLookupId id;
    QString caption;
    QString statement;
};

const QList<LookupEntry>& lookupCatalogue();
const LookupEntry& lookupEntry(CodeLookupId id);

// The statement of a row with its placeholders filled in the dialect. A
// placeholder without a value takes the empty text. "company" and "user"
// default to the session's CompanyCode and UserId.
QString renderLookupStatement(const QString& statement, const LookupValues& values, const Dialect& dialect);
// The request of a catalogue row for the session and the given screen values.
CodeLookup codeLookup(CodeLookupId id, const LookupValues& values = {});
CodeLookup codeLookup(CodeLookupId id, const LookupValues& values, const Dialect& dialect);

// What F2 on a field makes: the catalogue row and the caption the window uses
// (a few windows write their own caption). No value: not a catalogue field.
struct LookupChoice {
    CodeLookupId id;
    QString caption;
};
std::optional<LookupChoice> lookupChoiceFor(const QString& formName, const QString& fieldKey);

// The screen values a catalogue row reads, taken from the caller's fields that
// stand beside `fieldName` (the bank field of the same end as an agency field,
// the partner pair of the screen ...).
LookupValues lookupValuesFrom(QWidget* caller, const QString& fieldName);

// The catalogue as F2Lookup asks it (registered by RegisterPickers).
std::optional<CodeLookup> catalogueLookup(const LookupRequest& request);

} // namespace fin
