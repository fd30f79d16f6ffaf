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
#include "db/InstalmentKey.h"
#include "queries/QueryScreen.h"
#include "queries/positions/PositionSide.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace fin {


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
    // The shown row's instalment key (its own company when the row keeps one)
    // and the category of a detail row; the drill-down and print read them.
    virtual InstalmentKey rowKey(int row) const;
    virtual QString rowCategory(int row) const;
    void printObservations(int row, PrintContext& context, int column);
    void printAllocation(int row, PrintContext& context, int indent, int categoryAt);

    ColumnTable columnTable(const QueryContext& context) const override;
    QString statement(const QueryContext& context) const override;
    void prepareRows(const Recordset& rs, const QueryContext& context) override;
    void readRow(const Recordset& rs, RowFill& fill) override;
    void printRow(int row, PrintContext& context) override;
    bool printBody(PrintContext& context) override;

private:
    // What a run's columns and statement both derive from its parameters.
    struct RunShape {
        bool detail = false;
        QString I, D, A;          // instalment, document and allocation tables
        QString dates;            // the table the row's dates come from
        QString days;             // days late (or early) by the settlement chosen
        QString issueColumn;      // the first date column: issue, planned or arrival
        Settlement which = Settlement::Open;
        int basis = 0;
    };
    RunShape shape(const QueryContext& context) const;
    QString selectionConditions(const QueryContext& context) const;
    QString bankRange(const QueryContext& context) const;
    QString rowKeyCondition(int row, const QString& table, bool withInstalment) const;
    // The status lists' print layout (StatusPrint.cpp).
    QString statusTitle(const ScreenParams& params) const;
    QStringList statusParameterLines(const ScreenParams& params) const;
    QStringList statusHeadings(const ScreenParams& params) const;
    void statusPrintRow(int row, PrintContext& context);
    void statusPrintTotals(PrintContext& context);
    int m_statusField = -1;               // payables by status: the status code read per row
    void printFollowUp(int row, PrintContext& context);

    const PositionSide& m_side;
    QSet<QString> m_printedDocuments;     // documents whose follow-up the print run has shown
    QHash<QString, QString> m_names;      // application and category names of the print run
};

} // namespace fin
