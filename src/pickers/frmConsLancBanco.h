#pragma once
// The bank entries list: movements of bank accounts handed over as a statement
// (DialogSql with BankEntryColumns), totalled in one currency as inflows,
// outflows and balance, printed, and opened into the titles an entry settled.
// Its title is fixed: "Consulte os Lançamentos Bancários" and the caption
// suffix (" - " user ...).
#include "db/Dialect.h"
#include "pickers/ResultViewer.h"

#include <QStringList>

class QLabel;

namespace fin {

// The aliases of the statement, in grid column order; then the two read but not shown.
inline const QStringList BankEntryColumns{
    QStringLiteral("CodigoEmp"),     QStringLiteral("CodigoBanco"),   QStringLiteral("CodigoAgencia"),
    QStringLiteral("CodigoConta"),   QStringLiteral("CodigoDocumento"), QStringLiteral("Numero"),
    QStringLiteral("Data"),          QStringLiteral("Moeda"),         QStringLiteral("Valor"),
    QStringLiteral("Historico"),     QStringLiteral("CodigoUnidade"), QStringLiteral("Aplicacao"),
    QStringLiteral("Categoria"),     QStringLiteral("Contabilizado"), QStringLiteral("Transferencia"),
    QStringLiteral("Adiantamento"),  QStringLiteral("CreditoCheque")};
inline const QStringList BankEntryHiddenColumns{QStringLiteral("Manual"), QStringLiteral("Sinal")};
inline const QString BankEntryLayout = QStringLiteral(
    "<Emp|<Banco|<Agência|<Conta|<Documento|<Número|^Data|<Moeda|>Valor|<Histórico|<Unidade|<Aplicação"
    "|<Categoria|^Contabilizado|^Transferência|^Adiantamento|^Cred. Automático");

inline const QString kBankEntriesTitle = QStringLiteral("Consulte os Lançamentos Bancários");
inline const QString kEntryTitlesCaption = QStringLiteral("Consulte os Titulos Vinculados ao lançamento bancario");
inline const QString kEntryTitlesLayout = QStringLiteral(
    "<Emp|<Unidade|<Tipo|<Empresa|<Nome|<Documento|<Série|<Número|<Parc.|^Baixa|>Atraso|<Moeda|>Valor"
    "|>Abatimentos|>Acréscimos|<Doc. Vinc.|<Número|<Bnc|<Agência|<Conta|<Histórico");

class GridModel;

// Columns of the entries grid (0-based).
namespace bankcol {
enum : int { Emp, Banco, Agencia, Conta, Documento, Numero, Data, Moeda, Valor, Historico, Unidade, Aplicacao,
             Categoria, Contabilizado, Transferencia, Adiantamento, CreditoCheque };
}

// Sets the typed columns of the entries grid.
void SetBankEntryColumns(GridModel& model);
// Reads the entries (Manual and Sinal as the row's hidden values "Manual",
// "Sinal"); capacity message and errors as the title lists. The number read.
int LoadBankEntries(GridModel& model, const QString& sql);

struct BankEntryTotals {
    double entradas = 0;   // Sinal "1"
    double saidas = 0;     // Sinal "2", always counted as outflows (negative)
    double saldo = 0;      // every row
};
// Each row's Valor converted from its currency into `currency` at its date.
BankEntryTotals ComputeBankEntryTotals(const GridModel& model, const QString& currency);
// The totals' currency: the caller's ParamMoeda when it is frmGridallBanco,
// else the caller's txtMoeda.
QString BankEntryCurrency(const QWidget* caller);

// The entry of a row.
struct BankEntryKey {
    QString company, bank, agency, account, document, number;
    bool manual = false;   // typed by hand: settles no titles
};
BankEntryKey BankEntryOfRow(const GridModel& model, int row);
// The titles an entry settled: payables (negated) UNION ALL receivables, in
// TitleListColumns, the entry's values as padded literals.
QString EntryTitlesSql(const BankEntryKey& entry, const Dialect& dialect);

// The printed lines.
QStringList BankEntryHeadings();
QStringList BankEntryPrintRow(const GridModel& model, int row);
QStringList BankEntryTotalLines(const BankEntryTotals& totals, const QString& currency);

class frmConsLancBanco : public ResultViewer {
    Q_OBJECT
public:
    explicit frmConsLancBanco(QWidget* caller = nullptr, QWidget* parent = nullptr);

    QString currency() const { return m_currency; }
    const BankEntryTotals& totals() const { return m_totals; }
    QLabel* currencyLabel() const { return m_currencyLabel; }
    // "txtTotalEntradas", "txtTotalSaidas", "txtTotalB".
    QLabel* totalLabel(const QString& name) const;

    // Double-click: the titles the entry settled, in frmConsTitulos. False
    // for an entry typed by hand (it settles none) or without a row.
    bool openEntryTitles(int row);
    bool print();

private:
    QString m_currency;
    BankEntryTotals m_totals;
    QLabel* m_currencyLabel;
    QLabel* m_entradas;
    QLabel* m_saidas;
    QLabel* m_saldo;
};

} // namespace fin
