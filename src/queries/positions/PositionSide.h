#pragma once
// What the receivables and payables positions do differently, and the panel
// both declare from it.
#include "db/LedgerRules.h"
#include "queries/ScreenDefinition.h"

#include <QString>
#include <QStringList>

namespace fin {

// Everything the two position screens do differently.
struct PositionSide {
    LedgerKind kind = LedgerKind::Receivable;
    QString formName;               // "frmConRecPos" / "frmConPagPos"
    QString menuId;                 // "8.1.3.1" / "8.1.2.1"
    QString title;                  // "Contas a Receber, Posição Geral"
    QString reportTitle;            // printed title (payables: followed by the currency)
    QStringList stateSuffixes;      // open, settled, both
    QStringList bankOptions;        // OptTipoConta: [0] collection / payee columns, [1] receipt / paying columns
    int bankDefault = 0;
    QStringList bankSuffixes;       // by bank option
    QStringList bankTitles;         // grid title of the bank column, by bank option
    QStringList bankAliases;        // BancoRec, AgenciaRec, ContaRec / BancoPagamento ...
    QString portfolioStem;          // "Carteira" / "FormadePag"
    QString portfolioTitle;         // grid title: "Carteira" / "F.Pag."
    QString portfolioPicker;        // caption of the portfolio / payment form picker
    QStringList settlingAliases;    // DocumentoRec, NumeroRec / DocumentoPagamento, NumeroPagamento
    QString settlingTitle;          // "Documento Rec." / "Documento Pag."
    QString settlementTitle;        // grid title of the settlement date: "Recebimento" / "Pagamento"
    bool authorisation = false;     // chkTipoMatricula (payables)
    bool followUp = false;          // chkImpAcompanhamento (receivables)
    bool detailDatesFromAllocation = false; // detail mode reads Emissao/Vencimento/Recebimento of the lines
    QString detailNet;              // SUM(...) of the allocated net value
    bool currencyInTitle = false;   // payables print the currency in the title, not on a "MOEDA : " line
    // Printed parameter labels: unit, partner, application, category, bank, agency, account, portfolio.
    QStringList printLabels;
    QStringList dateHeadings;       // issue, planned, arrival basis
    QString bankHeading;            // second heading line (before padding)
    bool bankHeadingDetailShort = false; // receivables pad the detail bank line to 154
    QString pickerSuffix;           // trailing text of the bank, agency and account picker captions
    bool partnerTypeLookup = true;  // F2 on the partner type fields opens the partner picker
    // Selected by a document (frmConRecPosII / frmConPagPosII) instead of the bank
    // data: the "Documento de" option chooses the title's own, the settling or the
    // reference document; the bank columns are the settlement's.
    bool byDocument = false;
    QString settlingOption;         // the option's second caption: "Recebimento" / "Pagamento"
    QString documentMessage;        // the document range's check message
    // Selected by the document's state (frmConRecCan / frmConPagSts) instead of
    // open or settled: cancelled receivables, payables by their status boxes.
    bool byStatus = false;
    // The receivables of every partner of one CNPJ base (frmConRecPosG) in place
    // of the partner range, selected by the document as well as the bank data.
    bool cnpjGroup = false;
    // The payables a user registered, authorised, last changed or last paid
    // (frmConPagPosM), across the group's companies the user may see: the
    // user's roles in place of the bank data, a date basis per role.
    bool byUser = false;

    const LedgerSide& ledger() const { return LedgerSide::of(kind); }
    bool isPayable() const { return kind == LedgerKind::Payable; }

    static const PositionSide& receivable();
    static const PositionSide& payable();
    static const PositionSide& byDocumentReceivable();
    static const PositionSide& byDocumentPayable();
    static const PositionSide& cancelledReceivable();
    static const PositionSide& payableByStatus();
    static const PositionSide& cnpjGroupReceivable();
    static const PositionSide& payableByUser();
};

// F2 on the position panel's own fields (currency, unit, bank, agency,
// account, portfolio or payment form): the catalogue's pickers with the side's captions.
std::optional<CodeLookup> positionLookup(const PositionSide& side, const QString& fieldKey, const ScreenParams& params);

// The panel of a position screen: pairs, period, options, check boxes, checks in order.
ScreenDefinition PositionDefinition(const PositionSide& side);

} // namespace fin
