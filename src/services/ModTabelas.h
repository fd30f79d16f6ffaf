#pragma once
// Code descriptions, company information and existence checks of the suite's
// registration tables. Each routine runs one statement on the shared database
// with its keys bound (codes blank-padded to their column width) and gives one
// value: a description (trimmed; empty when there is no row) or an existence
// flag. A database error shows the error box with the routine's text and the
// keys joined with "/", and gives an empty text or false.
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace fin {

// Descriptions. Modes are the suite's letters: "N" name, "A" abbreviation ...
QString GetApplicationName(const QString& application, const QString& mode = QStringLiteral("N"));
QString GetCategoryName(const QString& category);
QString GetCategoryClassName(const QString& categoryClass);
QString GetDocumentTypeName(const QString& company, const QString& document);
// tag: "CANL", "TICO", "ZONA", "MERC", "STAP", "NTOP", "TPVE", "STEM", "TPIT",
// "DEST" (tables GRLA + tag); any other tag reads GRLATABS.
QString GetGeneralTableName(const QString& code, const QString& tag, const QString& mode = QStringLiteral("N"));
QString GetPaymentTermName(const QString& company, const QString& unit, const QString& term,
                           const QString& mode = QStringLiteral("N"));
QString GetPortfolioName(const QString& company, const QString& bank, const QString& portfolio);
QString GetPaymentFormName(const QString& company, const QString& bank, const QString& paymentForm);
QString GetCompanyName(const QString& company, const QString& mode = QStringLiteral("N"));
QString GetUserName(const QString& user, const QString& mode = QStringLiteral("N"));
QString GetHistoryName(const QString& company, const QString& history);

// Company information.
QString GetLedgerAccountName(const QString& company, const QString& chart, const QString& account);
QString GetUnitName(const QString& company, const QString& unit, const QString& mode = QStringLiteral("N"));
QString GetCostCentreName(const QString& company, const QString& unit, const QString& centre);
// Mode "M": the bank's currency (DefaultCurrency when empty); other modes: its name.
// The company "SEM EMPRESA" finds the bank in any company.
QString GetBankInfo(const QString& bank, const QString& company, const QString& mode = QStringLiteral("N"));
// item "I": identification, "N": description (text); "VALMAX", "VALMIN": the
// payment-slip limits (a number, 0 when empty or absent). An unknown item gives an invalid value.
QVariant GetAccountInfo(const QString& company, const QString& bank, const QString& agency,
                        const QString& account, const QString& item);
QString GetCurrentChartOfAccounts();                 // of session().CompanyCode
QString LoadAccountMask(const QString& company);     // "9" marks a digit position
bool IsInactiveStatus(const QString& status);        // GRLASTEM.ASTEM_INATIVO is "S"
// Mode "R": legal name; other modes: short name. Mode "AC": `code` is a CNPJ
// root and the partner is the first of the type whose CNPJ begins with "0" + root.
QString GetPartnerName(const QString& partnerType, const QString& code, const QString& mode = QStringLiteral("R"));
QString GetDefaultUnit(const QString& company);      // the company's first unit code

struct BankAccountKey {
    QString bank;
    QString agency;
    QString account;
};
// The suite's text for a company without a default account of a type.
inline const QString kNoDefaultAccount = QStringLiteral("SEM CADASTRO DE CONTA PADRAO");
// The company's default account of the type ("AD" advances, "MB" payment
// voucher); no value when there is none (kNoDefaultAccount) or on an error.
std::optional<BankAccountKey> GetDefaultAccount(const QString& company, const QString& type);
QString GetAgencyDefaultAccount(const QString& company, const QString& bank, const QString& agency);
QString GetBankDefaultAgency(const QString& company, const QString& bank);

// Existence checks.
bool BankExists(const QString& company, const QString& bank);
bool AgencyExists(const QString& company, const QString& bank, const QString& agency);
// option "E": only accounts that generate bank EDI files. extraCondition is a
// fixed SQL text of the calling screen (for example " AND Interna = '1' "),
// never a value typed or read.
bool AccountExists(const QString& company, const QString& bank, const QString& agency, const QString& account,
                   const QString& option = {}, const QString& extraCondition = {});
bool IsDiscountPortfolio(const QString& company, const QString& bank, const QString& portfolio);
bool IsAccountInactive(const QString& company, const QString& bank, const QString& agency, const QString& account);
bool UnitExists(const QString& company, const QString& unit);
bool IsUserActive(const QString& user);

// The descriptions one run of a screen shows, kept for that run: each lookup
// runs its routine's statement once per key and mode (company and code, or
// code alone for the tables that are not per company) and answers every later
// row from memory, an empty description and a failed statement included (its
// error box is shown once). A screen constructs one at the start of a run and
// drops it at the end, so the next run reads the tables again. Keys that differ
// only by trailing blanks are one key: the routines pad them to their width.
class DescriptionCache {
public:
    QString partnerName(const QString& partnerType, const QString& code, const QString& mode = QStringLiteral("R"));
    QString unitName(const QString& company, const QString& unit, const QString& mode = QStringLiteral("N"));
    QString companyName(const QString& company, const QString& mode = QStringLiteral("N"));
    QString categoryName(const QString& category);
    QString categoryClassName(const QString& categoryClass);
    QString applicationName(const QString& application, const QString& mode = QStringLiteral("N"));
    QString documentTypeName(const QString& company, const QString& document);
    QString bankInfo(const QString& bank, const QString& company, const QString& mode = QStringLiteral("N"));
    QString portfolioName(const QString& company, const QString& bank, const QString& portfolio);
    QString paymentFormName(const QString& company, const QString& bank, const QString& paymentForm);
    QString userName(const QString& user, const QString& mode = QStringLiteral("N"));
    QString historyName(const QString& company, const QString& history);
    QString costCentreName(const QString& company, const QString& unit, const QString& centre);
    QString generalTableName(const QString& code, const QString& tag, const QString& mode = QStringLiteral("N"));

    int size() const { return int(m_texts.size()); }   // keys looked up so far
    void clear() { m_texts.clear(); }

private:
    QString remembered(const char* routine, const QString& mode, const QStringList& keys,
                       const std::function<QString()>& lookup);

    QHash<QString, QString> m_texts;
};

} // namespace fin
