#pragma once
// The position screens' own parameter names and how their options read, shared
// by the panel declaration, the statements and the print layout.
#include "queries/PrintContext.h"
#include "queries/positions/PositionSide.h"

#include <QString>
#include <QStringList>

namespace fin::position {

inline const QString kState = QStringLiteral("chkTipoRec");
inline const QString kDetail = QStringLiteral("chkAplicação");
inline const QString kBankData = QStringLiteral("OptTipoConta");
inline const QString kAuthorisation = QStringLiteral("chkTipoMatricula");
inline const QString kObservations = QStringLiteral("chkImpObservacao");
inline const QString kFollowUp = QStringLiteral("chkImpAcompanhamento");
inline const QString kDocumentOption = QStringLiteral("OptTipoDocumento");
inline const QString kStatus = QStringLiteral("chkStatus");
inline const QString kCnpj = QStringLiteral("txtCGC");
inline const QString kRoles = QStringLiteral("chkTipoMatricula");   // the user's roles (payables by user)

// Date bases in the order of StandardDateBases.
enum Basis { Due, Issue, Settlement_, Planned, Arrival };
// The payables by user's bases: the first four standard ones, then one per role.
enum UserBasis { RoleRegistered = 4, RoleAuthorised, RoleChanged, RolePaid };

// The chosen date basis (Due when none is on).
int basisIndex(const ScreenParams& p);
// The chosen date basis of the payables by user (Due when none is on).
int userBasisIndex(const ScreenParams& p);
// The chosen bank data option (the side's default when none is on).
int bankOption(const PositionSide& side, const ScreenParams& p);
// The bank, agency and account columns of a bank data option.
QStringList bankColumns(const LedgerSide& ledger, int option);
// The chosen "Documento de" option: 0 issue, 1 settling, 2 reference document.
int documentOption(const ScreenParams& p);
// The document and number columns the option filters, and their widths.
struct DocumentColumns {
    QString document, number;
    int documentWidth = 0, numberWidth = 0;
};
DocumentColumns documentColumns(const LedgerSide& ledger, int option);
// The "Documento de" range pairs: the document code, 10 characters (20 for the
// reference document), and the number, 8.
RangePair documentRange(const QString& settlingOption, const QString& message);
RangePair numberRange(const QString& message);
// The state condition of the status lists: cancelled receivables (and, with
// "Parcelas Canceladas", instalments cancelled alone); payables whose status
// is among the ticked boxes, "Sem Status definido" taking the blank, NULL and
// unknown codes, "Parcelas Canceladas" the instalments cancelled alone. Empty
// when no payable box is ticked (the check refuses that run).
QString statusCondition(const LedgerRules& rules, const ScreenParams& p);
// The partners of a CNPJ's base (its first eight digits) as a condition on
// SUPAEMPR; a partner without a CNPJ ("000000000000000") never matches.
QString cnpjGroupCondition(const Dialect& dialect, const QString& cnpj);
// "CNPJ inválido, verifique" unless 14 digits; then the count of partners of the
// base with receivable documents of the current company, and "Não existem
// registro no Contas a Receber para o CNPJ informado, verifique" when none.
QString checkCnpjGroup(const ScreenParams& p);
// The unit, partner type and partner code pairs every position panel opens
// with, with their check messages; the type's upper start is `upperType`.
struct UnitAndPartner {
    RangePair unit, type, code;
};
UnitAndPartner unitAndPartnerRanges(const QString& upperType);
// The partner range (type + code) of the panel as a condition on a header
// table, and as its printed line: label, "T-CCCCC ATÉ T-CCCCC".
QString partnerCondition(const ScreenDefinition& def, const ScreenParams& p, const QString& table, const Dialect& dialect);
QString partnerPrintLine(const QString& label, const ScreenDefinition& def, const ScreenParams& p);
// The observation lines a statement gives (field OBSERVACAO), printed at `column`.
void printObservationLines(const QString& sql, int column, PrintContext& context);
// Codes are shown without their blank padding.
QString chopped(QString text);

} // namespace fin::position
