#pragma once
// The receivables and payables position: which instalments of the current
// company match a combination of unit, partner, currency, application,
// category, bank data, portfolio (or payment form), open or settled state and
// a period on a chosen date, with gross and net values converted to one
// currency. One design for both ledgers: PositionSide says what differs, and
// frmConRecPos / frmConPagPos only pick their side.
//
// Plain mode lists one row per instalment; detail mode
// ("Detalhamento por Aplicação/Categoria") one row per allocation line group.
#include "queries/QueryScreen.h"

#include <QHash>
#include <QList>
#include <QSet>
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

    const LedgerSide& ledger() const { return LedgerSide::of(kind); }
    bool isPayable() const { return kind == LedgerKind::Payable; }

    static const PositionSide& receivable();
    static const PositionSide& payable();
};

// The panel of a position screen: pairs, period, options, check boxes, checks in order.
ScreenDefinition PositionDefinition(const PositionSide& side);

// The position screens' logic; its column table names the shown columns by Col.
class PositionScreen : public QueryScreen {
public:
    enum Col {
        ColTipo, ColEmpresa, ColNome, ColDocumento, ColSerie, ColNumero, ColParcela, ColCategoria,
        ColEmissao, ColVencimento, ColRecebimento, ColDias, ColBruto, ColLiquido, ColDocRef,
        ColBanco, ColAgencia, ColConta, ColCarteira, ColDocRec, ColHistorico, ColumnCount
    };
    // Hidden per-row values.
    static inline const QString HiddenUnit = QStringLiteral("Unidade");
    static inline const QString HiddenCurrency = QStringLiteral("Moeda");
    static inline const QString HiddenGross = QStringLiteral("ValorBruto");   // unconverted
    static inline const QString HiddenNet = QStringLiteral("ValorLiquido");   // unconverted

    static inline const QString ObservationCaption = QStringLiteral("Consulte a Observação da Parcela");
    static inline const QString ObservationViewer = QStringLiteral("frmConsHist");

    explicit PositionScreen(const PositionSide& side);
    ~PositionScreen() override;

    const PositionSide& side() const { return m_side; }
    bool detailMode(const ScreenParams& params) const;
    Settlement settlement(const ScreenParams& params) const;

    // The instalment statement (plain or detail by the run's parameters).
    QString statementFor(const QueryContext& context) const { return statement(context); }
    // A run's context for the given parameters, dialect and clock (statement builders and tests).
    QueryContext contextFor(const ScreenParams& params, const Dialect& dialect, const QDateTime& serverNow) const;

    // Drill-down and print statements of a shown grid row, with the parameters of the last run.
    QString observationSql(int row) const;
    QString followUpSql(int row) const;
    // Grid double click: the row's observations in the note viewer.
    bool drillDown(int row) override;

    QString printTitle(const ScreenParams& params) const override;
    QStringList parameterLines(const ScreenParams& params) const override;
    QStringList columnHeadings(const ScreenParams& params) const override;
    void printTotals(PrintContext& context) override;

protected:
    ColumnTable columnTable(const QueryContext& context) const override;
    QString statement(const QueryContext& context) const override;
    void printRow(int row, PrintContext& context) override;
    bool printBody(PrintContext& context) override;

private:
    QString rowKeyCondition(int row, const QString& table, bool withInstalment) const;
    void printObservations(int row, PrintContext& context);
    void printFollowUp(int row, PrintContext& context);

    const PositionSide& m_side;
    QSet<QString> m_printedDocuments;     // documents whose follow-up the print run has shown
    QHash<QString, QString> m_names;      // application and category names of the print run
};

} // namespace fin
