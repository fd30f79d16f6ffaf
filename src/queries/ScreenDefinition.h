#pragma once
// What a query or report screen declares about its parameter panel: range
// pairs, the currency, the period and its date bases, option and check groups,
// plain text fields, and the order of its checks. The frame builds from these
// the defaults ("&Limpar"), the hints, the checks with their messages, the
// printed parameter lines and the widgets of the panel.
//
// Parameter values live in ScreenParams, keyed by the field names the screens
// use ("txtUnidadeInicial", "txtMoeda", "chkTipoRec", "optData").
#include "db/LedgerRules.h"
#include "queries/ColumnTable.h"
#include "pickers/DialogConventions.h"
#include "pickers/PickerDialog.h"
#include "platform/PrintJob.h"
#include "services/ModSistemaPrint.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace fin {

// The highest text of a field's width: "ZZZZZZZZ" for width 8, or "99999" for
// width 5 when `digits`. The upper field of a range starts with it.
QString OpenRangeDefaults(int width, bool digits = false);

// A lower / upper pair of a filtered code.
struct RangePair {
    QString stem;             // "Unidade": names the pair in checks and lookups
    QString caption;          // label of the panel ("Unidade")
    QString lowerField;       // "txtUnidadeInicial"
    QString upperField;       // "txtUnidadeFinal"
    int width = 0;            // maximum length; codes are padded to it
    QString lowerDefault;     // usually empty
    QString upperDefault;     // usually OpenRangeDefaults(width)
    QString lowerHint;
    QString upperHint;
    QString message;          // check failure; empty: the pair is not checked on its own
    QString printLabel;       // "UNIDADE   DE: "; empty: no printed line
    bool code = true;         // normalised as a code (trimmed, upper-cased)
    // Codes stored with leading zeros ("00012", bank "001"): a digit-only entry
    // shorter than the width is filled with zeros on the left before it is
    // shown, checked or compared; any other entry is blank-padded.
    bool zeroFill = false;
    // The pair's frame is enabled only while the option group `enabledBy` has
    // the option `enabledWhen` on; a disabled pair is neither checked nor a condition.
    QString enabledBy;
    int enabledWhen = 0;
    QList<int> enabledAlso;   // further options of `enabledBy` that enable it (a pair two groupings share)
    // Caption, hints and picker that follow an option group: `variants[i]` while
    // option i of `followsOption` is on (the screen's codeLookup reads the option).
    struct Variant {
        QString caption;
        QString lowerHint;
        QString upperHint;
        // The picker of both fields while the option is on; none: the field's usual one.
        std::optional<CodeLookup> lookup = std::nullopt;
    };
    QString followsOption;
    QList<Variant> variants;
    // By option, like `variants`: the fields' width while the option is on (0 or
    // none: the pair's), and the upper field's value once the option is chosen
    // (empty or none: kept).
    QList<int> variantWidths;
    QStringList variantUpperDefaults;
    bool lookup = true;       // false: F2 does nothing on its fields

    // A pair named txt<stem>Inicial / txt<stem>Final, upper start OpenRangeDefaults(width).
    static RangePair standard(const QString& stem, const QString& caption, int width, const QString& message,
                              const QString& lowerHint = {}, const QString& upperHint = {},
                              const QString& printLabel = {});
};

// A typed bound of a pair as the checks, statements and the field itself use
// it: NormalizeInput, then, for a pair with zeroFill, a digit-only entry
// shorter than the width filled with zeros on the left ("12" -> "00012").
QString RangeCode(const RangePair& pair, const QString& typed);

// The frame's standard pairs: widths, defaults and hints as every screen has
// them; `message` is the screen's wording of the check. The partner code and
// bank pairs fill digit-only entries with zeros.
namespace ranges {
RangePair unit(const QString& message);                              // txtUnidadeInicial/Final, 8
// Partner type (1, "C" to `upperType`) and code (5, "00000" to "99999").
RangePair partnerType(const QString& upperType, const QString& message);
RangePair partnerCode(const QString& message);
RangePair documentType(const QString& message);                      // txtDocumentoInicial/Final, 10
RangePair documentNumber(const QString& message);                    // txtNúmeroInicial/Final, 8
RangePair application(const QString& message);                       // txtAplicaçãoInicial/Final, 15
RangePair category(const QString& message);                          // txtCategoriaInicial/Final, 2
RangePair bank(const QString& message = {});                         // txtBancoInicial/Final, 3
RangePair agency(const QString& message = {});                       // txtAgênciaInicial/Final, 10
RangePair account(const QString& message = {});                      // txtContaInicial/Final, 12
RangePair portfolio(const QString& message);                         // txtCarteiraIni/Fin, 2
RangePair paymentForm(const QString& message);                       // txtFormadePagIni/Fin, 2
RangePair groupCompany(const QString& message);                      // txtEmpresaInicial/Final, 2
} // namespace ranges

// One option of the date basis ("Período").
struct DateBasis {
    QString caption;          // "Vencimento": also the caption of lblDataInicial
    QString column;           // "PARCELAR.Vencimento"
    QString hint;             // "Informação será selecionada pela data de Vencimento"
    QString printedName;      // "VENCIMENTO"
    QString ordering;         // " 10,1,2,4,5,6,7,8 ASC " (after " ORDER BY  ")
};


// The period: two masked date fields and, when there are bases, the option
// group that chooses the date they filter.
struct PeriodParam {
    QString lowerField = QStringLiteral("txtInicial");
    QString upperField = QStringLiteral("txtFinal");
    QString basisGroup = QStringLiteral("optData");
    QString captionLabel = QStringLiteral("lblDataInicial");
    QString frameCaption = QStringLiteral("Período");
    QList<DateBasis> bases;
    int defaultBasis = 0;
    bool required = false;    // "Data inválida, não pode estar em branco" for an empty end
    // Hints of the two fields as the screen words them; empty: hints::lowerDate /
    // upperDate of the chosen basis' caption.
    QString lowerHint = {};
    QString upperHint = {};
    // A single date: upperField left empty gives one masked field, captioned
    // by the chosen basis, with this hint (empty: the lower date's hint; a "%1"
    // in it takes the basis' caption).
    QString singleHint;
    bool single() const { return upperField.isEmpty(); }
};

// The currency of the amounts shown (txtMoeda, 5, SessionParams.DefaultCurrency).
struct CurrencyParam {
    QString field = QStringLiteral("txtMoeda");
    QString caption = QStringLiteral("Moeda");
    QString hint = QStringLiteral("Informe o código da moeda para consulta. F2 - Consulta Moedas.");
    QString printLabel = QStringLiteral("MOEDA : ");   // empty: no printed line
};

// Mutually exclusive options ("optData" is the period's; others such as "OptTipoConta").
struct OptionGroup {
    QString name;             // "OptTipoConta": widgets OptTipoConta(0) ...
    QString frameCaption;     // "Dados Bancários"
    QStringList captions;
    int defaultIndex = 0;
    QString hint;
    QString noneMessage;      // when no option is on; empty: not checked
    QStringList optionHints = {};   // a hint of each option's own; missing ones take `hint`
};

class ScreenParams;

// Check boxes of one frame ("chkTipoRec"), or a single box (one caption).
struct CheckGroup {
    // Any: boxes on and off freely; AtLeastOne: the last ticked box cannot be
    // unticked; ExactlyOne: ticking a box unticks the others, and the ticked one stays.
    enum class Pick { Any, AtLeastOne, ExactlyOne };
    QString name;             // "chkTipoRec": widgets chkTipoRec(0) ...; a single box: its name
    QString frameCaption;     // "Tipo de Documento"; empty for a single box
    QStringList captions;
    QList<bool> defaults;
    QString hint;
    QString noneMessage;      // when none is ticked; empty: not checked
    Pick pick = Pick::Any;
    // Said at once when the rule refuses to untick the last box; empty: refused silently.
    QString refusedMessage = {};
    // The hint of box `index` as the panel stands now (a level's "Totalização"
    // box names the level chosen in the list beside it); empty function: `hint`.
    std::function<QString(int index, const ScreenParams& values)> boxHint = {};
};

// Ticks or unticks box `index` of a group under its Pick rule; false when the
// rule refuses (the last ticked box of an AtLeastOne or ExactlyOne group).
bool TickCheck(const CheckGroup& group, ScreenParams& params, int index, bool on);

// A single date field ("txtDataBase"): masked "##/##/####", F2 opens the calendar.
struct DateParam {
    QString field;
    QString caption;
    QString hint;
    bool required = false;    // "Data inválida, não pode estar em branco" when empty
    bool today = false;       // starts with the workstation's date (else empty)
};

// A plain text field of the panel (with its own default and hint).
struct TextParam {
    QString field;
    QString caption;
    int width = 0;
    QString defaultValue;
    QString hint;
    bool code = true;
    bool lookup = true;       // false: F2 does nothing on it
    // A list to choose from (a combo box whose first entry is empty); the
    // parameter holds the chosen text. Empty: a text field.
    QStringList choices;
};

// A grand total: its label field on the screen ("txtTotalB"), its caption and
// where the printed grand-total line ends it.
struct TotalDef {
    QString field;            // "txtTotalB"
    QString caption;          // "Bruto"
    int printEndColumn = 0;   // last column of the amount on the printed total line
    QString mask = QStringLiteral("###,###,##0.00");
    bool shown = true;        // false: a column total of the totals grid and the printout only
};

// A second list of a query screen, filled after the main rows by the screen's
// named statement of the same name (QueryScreen::namedStatement); a chart can
// bind its model (QueryScreen::namedGrid).
struct NamedGrid {
    QString name;             // also the grid widget's object name
    ColumnTable columns;
    // Filled before the result rows (the openings of a running balance): a
    // failure stops the run with `failureMessage` (empty: the error itself).
    bool beforeRows = false;
    QString failureMessage;
    bool hidden = false;      // a work grid the window does not show
    // Rows with equal values of these fields add their amounts into one row
    // (the statement orders by them); `summed` with no fields: one row in all.
    bool summed = false;
    QStringList sumBy;
};

// A figure of the result panel: a label showing, with its mask, the sum of the
// first field of the rows of the screen's named statement of the same name
// (each row converted into the screen's currency when the statement has a
// "Moeda" field). A double click drills down (QueryScreen::figureDrill).
struct PanelFigure {
    QString field;            // the label's object name and the statement's name ("lblVencido")
    QString caption;          // shown before it ("Vencido")
    QString mask = QStringLiteral("###,###,##0.00");
};

class ScreenParams;

// One check of the order in which a screen checks its parameters.
struct CheckStep {
    enum class Kind { Range, Composite, Period, Currency, Checks, Options, Date, Custom };
    Kind kind = Kind::Custom;
    QStringList stems;        // Range: one stem; Composite: the pairs compared as one key
    QString name;             // Checks / Options: the group
    QString message;          // Composite
    std::function<QString(const ScreenParams&)> custom;   // the message, empty when fine

    static CheckStep range(const QString& stem);
    // The pairs' lower fields concatenated (each padded to its width) against
    // the upper ones: "Banco/Agência/Conta inicial deve ser menor ou igual ao final."
    static CheckStep composite(const QStringList& stems, const QString& message);
    static CheckStep period();
    static CheckStep currency();
    static CheckStep checks(const QString& group);
    static CheckStep options(const QString& group);
    static CheckStep date(const QString& field);
    static CheckStep customCheck(std::function<QString(const ScreenParams&)> check);
};

// Frame messages.
namespace framemsg {
inline const QString DateFormat = QStringLiteral("Data inválida, formato incorreto");
inline const QString DateBlank = QStringLiteral("Data inválida, não pode estar em branco");
inline const QString DateOrder = QStringLiteral("Data final deve ser maior ou igual a data inicial");
inline const QString CurrencyBlank = QStringLiteral("Moeda inválida, não pode estar em branco");
inline const QString CurrencyUnknown = QStringLiteral("Moeda não cadastrada. Verifique e corrija");
inline const QString NoMovementType = QStringLiteral("Pelo menos um tipo de movimento deve ser escolhido");
inline const QString NoType = QStringLiteral("Pelo menos um tipo deve ser escolhido");
inline const QString NoAccountType = QStringLiteral("Pelo menos uma opção de tipo de conta deve ser escolhido");
inline const QString NoExportData = QStringLiteral("Dados insuficientes para gerar arquivo");
inline const QString PrintStopped = PrintInterruptedLine;
inline const QString GrandTotal = QStringLiteral("T O T A L   G E R A L");
} // namespace framemsg

// The frame's standard hints.
namespace hints {
inline const QString Query = QStringLiteral("Inicia a consulta com os parâmetros solicitados");
inline const QString Clear = QStringLiteral("Cancelar a operação em andamento");
inline const QString Close = QStringLiteral("Termina o programa");
inline const QString ReportPrint = QStringLiteral("Iniciar a impressão do relátorio");
inline const QString ReportClose = QStringLiteral("Terminar a execução do programa atual");
inline const QString Grid = QStringLiteral(
    "Consultando documentos conforme parâmetros solicitados. Selecione a coluna para ordenação. "
    "Selecione o lançamento para consultar a observação. F2-Copia seleção");
inline const QString GridUnsorted = QStringLiteral(
    "Consultando documentos conforme parâmetros solicitados. Selecione o lançamento para consultar a observação. "
    "F2-Copia seleção");
inline const QString DocumentState = QStringLiteral("Informe o tipo de documento");
inline const QString BankData = QStringLiteral("Escolha o tipo de Banco, Agência, Conta a consultar.");
// "Informe a data " + caption + " inicial. F2 - Consulta Calendário." / " final. ..."
QString lowerDate(const QString& basisCaption);
QString upperDate(const QString& basisCaption);
} // namespace hints

// Everything a screen declares. Order of the lists is the order of the panel.
struct ScreenDefinition {
    QString formName;         // "frmConRecPos": CurrentFormName, help document, PDF name
    QString title;            // caption title ("Contas a Receber, Posição Geral")
    QString reportTitle;      // printed title in capitals
    QList<RangePair> ranges;
    std::optional<CurrencyParam> currency;
    std::optional<PeriodParam> period;
    QList<OptionGroup> options;
    QList<CheckGroup> checks;
    QList<TextParam> texts;
    QList<DateParam> dates;
    // Checks in order; empty: each checked range in order, the period, the
    // date fields, the currency, the check groups, the option groups.
    QList<CheckStep> checkOrder;
    QString gridHint = hints::Grid;
    // A caption over the result grid ("Documentos a Receber/Recebidos"); empty: none.
    QString gridCaption = {};
    // The hint of "&Imprimir"; empty: none.
    QString printHint = {};
    // The grid's hint while its rows cannot be sorted (subtotal rows shown).
    QString gridHintUnsorted = hints::GridUnsorted;
    // Shown through ShowError when the grid cannot take every row.
    QString capacityMessage = kCapacityNarrow;
    // An empty result shows one "Sem movimento " row (no data row).
    bool noMovementRow = false;
    // The statement's rows are read ahead on a second thread while the row
    // loop fills the grid (Recordset::readAhead): for a screen whose row
    // reading runs no statement that changes what its statement reads.
    bool readAhead = false;
    // Code lookups of the screen's own fields, by upper-cased field name
    // (asked by F2 before the shared catalogue).
    std::function<std::optional<CodeLookup>(const QString& fieldKey, const ScreenParams&)> codeLookup;
    // The second lookups (F3) of the screen's own fields, by upper-cased field name.
    std::function<std::optional<CodeLookup>(const QString& fieldKey, const ScreenParams&)> secondLookup;
    QList<TotalDef> totals;   // grand totals, in the order of their total indexes
    // The declared columns of a query screen (a screen whose titles follow its
    // parameters builds them per run instead: QueryScreen::columnTable).
    ColumnTable columns;
    QList<NamedGrid> grids;   // second lists, in the order they are filled
    QList<PanelFigure> figures;
    // A totals grid (grdConsultaT) under the result grid, its columns aligned
    // and scrolled with it: the table's totals under the columns that feed them.
    bool totalsGrid = false;
    QString totalsGridCaption = QStringLiteral("Totais");   // the first cell of its row ("Totais", "Total Geral")
    // The totals are shown in the totals grid only, with no labels in the panel.
    bool totalsInGridOnly = false;
    // The caption of the printed grand-total line ("TOTAL GERAL", "T O T A I S");
    // empty: the run prints no grand-total line.
    QString grandTotalCaption = framemsg::GrandTotal;
    PageOrientation orientation = PageOrientation::Landscape;
    bool printStoppable = true;    // Esc stops a print run with the interruption line
    // Said when a print is asked for while one runs (empty: the request is simply ignored).
    QString printBusyMessage;
    bool pageNumbers = true;       // false: page headers without "PÁGINA :"
    // The title, parameter and heading lines depend on the run's parameters
    // only: they are made for the first page of a run and kept for the others.
    bool fixedPageHeader = false;
    // The colour legend under the result grid (a colour and its caption each).
    QList<std::pair<QColor, QString>> legend;

    const RangePair* range(const QString& stem) const;
    const OptionGroup* option(const QString& name) const;
    const CheckGroup* check(const QString& name) const;
    const DateParam* date(const QString& field) const;
    // False for a field whose F2 the screen turned off.
    bool lookupAllowed(const QString& field) const;
    QList<CheckStep> effectiveCheckOrder() const;
};

// The values of a panel. Texts are kept as typed; code() and date() read
// them the way checks and statements use them.
class ScreenParams {
public:
    QString text(const QString& field) const;
    void setText(const QString& field, const QString& value);
    // NormalizeInput of the text (trimmed; upper-cased unless `code` is false),
    // without control characters, which no statement literal may carry.
    QString code(const QString& field, bool asCode = true) const;
    QDate date(const QString& field) const;           // invalid when blank or not a date

    bool checked(const QString& group, int index = 0) const;
    void setChecked(const QString& group, int index, bool on);
    void setChecked(const QString& group, bool on) { setChecked(group, 0, on); }
    int option(const QString& group) const;           // -1 when none is on
    void setOption(const QString& group, int index);

    bool operator==(const ScreenParams&) const = default;

private:
    QHash<QString, QString> m_texts;
    QHash<QString, QList<bool>> m_checks;
    QHash<QString, int> m_options;
};

// The start values of every declared parameter ("&Limpar" puts them back);
// the currency takes session().DefaultCurrency.
ScreenParams DefaultParams(const ScreenDefinition& definition);
// The first failing check's message, in the screen's order; empty when all pass.
// `failedField`, when given, names the field the failing check is about (the
// empty date, the range's first bound, the currency), or is empty.
QString CheckParams(const ScreenDefinition& definition, const ScreenParams& params, QString* failedField = nullptr);

// The period as the date basis chosen (the first basis when none is on; null
// when the screen has no bases).
const DateBasis* ChosenBasis(const ScreenDefinition& definition, const ScreenParams& params);
// The period's condition on a column: lower date from "000000", upper to
// "235959", an empty end adds nothing; "" when both ends are empty.
QString PeriodCondition(const ScreenDefinition& definition, const ScreenParams& params, const QString& column,
                        const Dialect& dialect);
// A range pair's condition on a column (RangeCondition::code with the pair's
// width): an empty lower bound or an upper one at its open default adds nothing.
QString RangeSql(const ScreenDefinition& definition, const ScreenParams& params, const QString& stem,
                 const QString& column, const Dialect& dialect);
// Whether a pair's frame is enabled by the parameters (RangePair::enabledBy).
bool RangeActive(const ScreenDefinition& definition, const ScreenParams& params, const QString& stem);
// The caption and hints of a pair as its option has them now.
RangePair::Variant RangeShown(const ScreenDefinition& definition, const ScreenParams& params, const QString& stem);
// The picker a pair's variant gives the field (upper-cased name) now; none when
// the field is no such pair's or its variant keeps the usual picker.
std::optional<CodeLookup> RangeLookup(const ScreenDefinition& definition, const ScreenParams& params,
                                      const QString& fieldKey);
// The lower and upper typed values of a pair, normalised (RangeCode).
QString RangeLower(const ScreenDefinition& definition, const ScreenParams& params, const QString& stem);
QString RangeUpper(const ScreenDefinition& definition, const ScreenParams& params, const QString& stem);

} // namespace fin
