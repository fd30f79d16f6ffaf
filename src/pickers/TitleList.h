#pragma once
// The title lists: the column contract of the statements handed to them, the
// rows and their totals in one currency, the observations and attachments of
// a row, and the printed lines. No display needed; the three viewer windows
// (frmConsTitulos.h) are built on it.
#include "db/LedgerRules.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace fin {

class GridModel;

// The aliases a title list statement returns, in grid column order.
inline const QStringList TitleListColumns{
    QStringLiteral("CodigoEmp"),   QStringLiteral("CodigoUnidade"),   QStringLiteral("TipoEmpresa"),
    QStringLiteral("CodigoEmpresa"), QStringLiteral("Nome"),          QStringLiteral("CodigoDocumento"),
    QStringLiteral("Serie"),       QStringLiteral("Numero"),          QStringLiteral("Parcela"),
    QStringLiteral("Emissao"),     QStringLiteral("Diferenca"),       QStringLiteral("Moeda"),
    QStringLiteral("Valor"),       QStringLiteral("Abatimento"),      QStringLiteral("Acrescimo"),
    QStringLiteral("DocRef"),      QStringLiteral("NumRef"),          QStringLiteral("Banco"),
    QStringLiteral("Agencia"),     QStringLiteral("Conta"),           QStringLiteral("Historico")};
// The default header of the title lists.
inline const QString TitleListLayout = QStringLiteral(
    "<Emp|<Unidade|<Tipo|<Empresa|<Nome|<Documento|<Série|<Número|<Parc.|^Emissão|>Adt/Atr|<Moeda|>Valor"
    "|>Abatimentos|>Acréscimos|<Docto. Ref|<Número Ref|<Bnc|<Agência|<Conta|<Histórico");

// The collection variant (frmConsTitVencCob): 26 shown columns, and the three
// stored amounts read for the totals only.
inline const QStringList TitleListCollectionColumns{
    QStringLiteral("CodigoEmp"),   QStringLiteral("CodigoUnidade"),   QStringLiteral("TipoEmpresa"),
    QStringLiteral("CodigoEmpresa"), QStringLiteral("Nome"),          QStringLiteral("CodigoDocumento"),
    QStringLiteral("Serie"),       QStringLiteral("Numero"),          QStringLiteral("Parcela"),
    QStringLiteral("Emissao"),     QStringLiteral("Diferenca"),       QStringLiteral("Moeda"),
    QStringLiteral("Valor"),       QStringLiteral("Abatimento"),      QStringLiteral("Desconto"),
    QStringLiteral("Acrescimo"),   QStringLiteral("Juros"),           QStringLiteral("Multa"),
    QStringLiteral("ValorLiquido"), QStringLiteral("ValorCalculado"), QStringLiteral("DocRef"),
    QStringLiteral("NumRef"),      QStringLiteral("Banco"),           QStringLiteral("Agencia"),
    QStringLiteral("Conta"),       QStringLiteral("Historico")};
inline const QStringList TitleListStoredColumns{QStringLiteral("DescontoVinc"), QStringLiteral("JurosVinc"),
                                                QStringLiteral("MultaVinc")};
inline const QString TitleListCollectionLayout = QStringLiteral(
    "<Emp|<Unidade|<Tipo|<Empresa|<Nome|<Documento|<Série|<Número|<Parc.|^Emissão|>Adt/Atr|<Moeda|>Valor"
    "|>Abatimentos|>Desconto|>Acréscimos|>Juros|>Multa|<Valor Líquido|<Valor Calculado|<Docto. Ref"
    "|<Número Ref|<Bnc|<Agência|<Conta|<Histórico");

// Grid columns shared by both layouts (0-based).
namespace titlecol {
enum : int { Emp, Unidade, Tipo, Empresa, Nome, Documento, Serie, Numero, Parcela, Emissao, Diferenca, Moeda, Valor,
             Abatimento };
}

enum class TitleListKind {
    General,      // frmConsTitulos
    Mixed,        // frmConsTitulosRecPag: receivables and payables (negated) together
    Collection,   // frmConsTitVencCob
};

// The columns of a kind, set on a model (typed: dates, day counts, amounts).
void SetTitleListColumns(GridModel& model, TitleListKind kind);
// The aliases of a kind in grid column order.
const QStringList& TitleListAliases(TitleListKind kind);

// Reads the statement's rows into the model (columns set first). Stops at the
// model's capacity with "Informação selecionada excede a capacidade da
// consulta, não será mostrada toda a informação"; errors go to ShowError and
// the rows read stay. The collection kind keeps its stored amounts as hidden
// values. Gives the number of rows read.
int LoadTitleRows(GridModel& model, const QString& sql, TitleListKind kind);

// One set of totals, in the totals' currency.
struct TitleTotals {
    double bruto = 0, abatimentos = 0, acrescimos = 0;
    // frmConsTitVencCob only.
    double desconto = 0, juros = 0, multa = 0, calculado = 0, valorLiquido = 0;
    double descontoVinc = 0, jurosVinc = 0, multaVinc = 0;

    double liquido() const { return bruto - abatimentos + acrescimos; }
    TitleTotals& operator+=(const TitleTotals& other);
};

// `first`: every row (General, Collection), or the rows valued zero or more
// (Mixed: receivables); `second`: the rows valued below zero (Mixed: payables).
// A row valued below zero is a payable handed negated: its deductions and
// additions count with the sign of its value, so that Líquido stays
// Bruto - Abatimentos + Acréscimos on each side.
struct TitleListTotals {
    TitleTotals first;
    TitleTotals second;
    TitleTotals balance() const;   // "Saldo": both together
};

// Converts each row's amounts from its own currency into `currency` at the
// row's date (Emissao) and adds them up. A row whose currency has no rate
// stays out of the totals (reported once). Each currency's rates are read
// once, whatever the number of dates.
TitleListTotals ComputeTitleTotals(const GridModel& model, TitleListKind kind, const QString& currency);

// Where the totals' currency comes from.
struct TitleCurrencySource {
    QString callerName;        // the caller's window name
    QString callerCurrency;    // the caller's txtMoeda
    QString unitRowCurrency;   // frmGridallUnidade: the currency of its selected row
    QString caption;           // DialogCaption
};
// Reads the source from the caller window and the caption.
TitleCurrencySource TitleCurrencySourceOf(const QWidget* caller, const QString& caption);
// The currency of the totals: the unit list's selected row; the company's
// default currency for frmMovRecAco, frmConRecAbc and frmConPagAbc; the bank
// of the listed rows (GetBankInfo "M") for the titles of a bank entry
// ("Consulte os Titulos Vinculados ..."); else the caller's txtMoeda. The
// collection kind always takes the caller's txtMoeda.
QString TitleListCurrency(TitleListKind kind, const TitleCurrencySource& source, const GridModel& rows);

// ---- observations and attachments of a row -------------------------------------

// The title of a row as the grid shows it.
struct TitleKey {
    QString company, unit, partnerType, partnerCode, document, series, number, instalment;
    double value = 0;
};
TitleKey TitleKeyOfRow(const GridModel& model, int row);
// The row stands for one instalment when the title of column 9 is "Parc.",
// else for a whole document.
bool RowIsInstalment(const GridModel& model);

// The ledger of a row: a negative value is a payable of a mixed list; else the
// side whose document table holds the document with the row's partner
// (receivables first); receivable when neither does.
LedgerKind TitleSide(const TitleKey& key);

// The statements of the note viewers (one column aliased Observacao), in the
// configured server's dialect, the row's values as padded literals.
QString ObservationSql(const TitleKey& key, LedgerKind side, bool instalment);
QString AttachmentListSql(const TitleKey& key, LedgerKind side);

// What "&Observação" / "Ane&xos" hand to frmConsHist / frmConsAnexos: the
// caption and statement when the row's own side has lines, else the message.
struct NoteHandover {
    QString caption;
    QString sql;
    QString emptyMessage;      // set when there is nothing to show
    bool found() const { return emptyMessage.isEmpty(); }
};
NoteHandover ObservationHandover(const TitleKey& key, bool instalment);
NoteHandover AttachmentHandover(const TitleKey& key);

// ---- statements of callers ----------------------------------------------------------

// The expressions of a title list statement that differ between callers.
struct TitleSelect {
    QString emissao;                 // the listed date
    QString diferenca = QStringLiteral("0");
    QString valor;                   // default: the instalment's Valor
    QString abatimento;
    QString acrescimo;
    QString docRef, numRef;          // default: the document's DocRef, NumRef
    QString banco, agencia, conta;   // default: the settlement bank, agency and account
};
// The select list "<expr> AS CodigoEmp, ..." of TitleListColumns over the
// side's instalment, document and SUPAEMPR tables.
QString TitleListSelectList(const LedgerRules& rules, const TitleSelect& select);

// ---- printing -----------------------------------------------------------------------------

inline const QString kTitleListPrintTitle = QStringLiteral("CONSULTA TÍTULOS");
inline const QString kTitleListPrintPrefix = QStringLiteral("CONSTITULOS - ");
// The column heading line, from the grid's current titles.
QString TitleListHeading(const GridModel& model, TitleListKind kind);
// The printed line of a row, under that heading.
QString TitleListPrintRow(const GridModel& model, int row, TitleListKind kind);
// "TOTAL GERAL EM " + currency, the totals' heading and the four totals.
QStringList TitleListTotalLines(const TitleTotals& totals, const QString& currency);

} // namespace fin
