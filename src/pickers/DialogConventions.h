#pragma once
// How query screens, pickers and viewers meet: the caller of a dialog, the F2
// key of a screen's field and its second lookup on F3, the hand-back of a
// chosen value into the caller, the partner field pairs, the drill-down into a result viewer and the hand-over of
// a grid to the export dialog.
//
// Dialogs are registered here by the engineers who build them; until one is
// registered, F2 on its fields does nothing, a drill-down into it opens nothing
// and the screens keep working with typed values.
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace fin {

class GridModel;
class ResultViewer;

// ---- the caller -------------------------------------------------------------

// The window that opened a dialog: `explicitCaller` when given, else the main
// window's active MDI child (pickers and viewers are top-level modal dialogs,
// so while one is open the active child is still the screen underneath).
QWidget* CallerForm(QWidget* explicitCaller = nullptr);
// The caller's focused control (the field F2 was pressed on); nullptr when the
// focus is outside the window.
QWidget* FocusedField(QWidget* caller);
// The control's object name upper-cased, as F2 dispatch compares it.
QString FieldKey(const QWidget* field);

// ---- F2 on a field ------------------------------------------------------------

enum class LookupKind {
    None,           // nothing happens
    CodeName,       // generic code picker over a caption and a SELECT (Codigo, Nome)
    Partner,        // partner picker: fills a PartnerFieldPair or a CNPJ / CPF field
    DocumentType,   // document-type picker
    Application,    // application picker
    Category,       // category picker
    LedgerAccount,  // ledger-account picker
    Date,           // calendar
    GridCopy,       // result grids: copy the selection
};

// The kind of lookup of a field, by its upper-cased object name.
LookupKind LookupKindFor(const QString& fieldKey);
// A screen's own use of a name, where it differs from the shared table (for
// example `TXTCONTAINICIAL` of the accounting reconciliation screens, which is a
// ledger account and not a bank account). Keys are upper-cased names.
void registerLookup(const QString& fieldKey, LookupKind kind);

// What a generic code picker shows: its caption and a complete SELECT whose
// columns are aliased Codigo and Nome.
struct CodeLookup {
    QString caption;
    QString sql;
};

// What F2 hands to a picker.
struct LookupRequest {
    QWidget* caller = nullptr;    // CallerForm
    QWidget* field = nullptr;     // the focused field
    QString fieldKey;             // its upper-cased name
    LookupKind kind = LookupKind::None;
    QDate date;                   // Date: the typed date when valid, else the server's date
};

// Opens the picker of a kind modally; the picker writes back by itself.
using PickerOpener = std::function<void(const LookupRequest&)>;
// An empty function unregisters.
void setPickerOpener(LookupKind kind, PickerOpener opener);
bool hasPickerOpener(LookupKind kind);

// The shared lookup catalogue: caption and SELECT of a code field of a caller
// (bank fields read the bank typed on the same caller ...). No value: the field
// has no catalogue entry.
using CodeLookupCatalogue = std::function<std::optional<CodeLookup>(const LookupRequest&)>;
void setCodeLookupCatalogue(CodeLookupCatalogue catalogue);

// What F3 opens on a field that has a second lookup: the code picker over a
// caption and statement (made when F3 is pressed, so that it can read the
// caller's other fields), another picker (`kind`, the document-type picker
// ...), or an action of the screen's own (a viewer over the field's value).
struct SecondLookup {
    LookupKind kind = LookupKind::CodeName;
    std::function<std::optional<CodeLookup>(const LookupRequest&)> code;   // CodeName
    std::function<bool(const LookupRequest&)> action;                      // instead of a picker

    static SecondLookup codeName(CodeLookup lookup);
    static SecondLookup picker(LookupKind kind);
    static SecondLookup run(std::function<bool(const LookupRequest&)> action);
};

// A window that names the code lookups of its own fields (asked before the
// catalogue). Query screens implement it from their declarations.
class LookupSource {
public:
    virtual ~LookupSource() = default;
    virtual std::optional<CodeLookup> codeLookup(const QString& fieldKey) const = 0;
    // The second lookup (F3) of a field, when the window declares one.
    virtual std::optional<SecondLookup> secondLookup(const QString& fieldKey) const { return std::nullopt; }
};

// F2 on the caller's focused field (or on `field` when given). CodeName fields
// set ScreenHandover DialogCaption, then DialogSql, and open the code picker;
// date fields open the calendar with the typed date, else the server's date;
// grids copy their selection (CopyGridSelection). True when something was done.
bool F2Lookup(QWidget* caller, QWidget* field = nullptr);

// ---- F3: a field's second lookup --------------------------------------------------

// Gives the field a second lookup (replacing an earlier one); it lives as long
// as the field.
void setSecondLookup(QWidget* field, SecondLookup lookup);
bool hasSecondLookup(const QWidget* field);

// F3 on the caller's focused field (or on `field`): the field's own second
// lookup, else the one the caller names (LookupSource::secondLookup). A code
// lookup sets DialogCaption and DialogSql and opens the code picker, as F2
// does; a picker kind opens that picker as F2 would. False when the field has
// none (the key then does nothing) or its picker is not registered.
bool F3Lookup(QWidget* caller, QWidget* field = nullptr);

// ---- the picker's hand-back -----------------------------------------------------

// Writes the chosen value into the field (a line edit's, masked edit's or
// combo box's text) and confirms it with SendKeyStroke, which moves the focus
// on. False (and nothing written) when the field cannot take text.
bool LookupWriteBack(QWidget* field, const QString& value);

// The two fields that hold a partner (type letter and five-digit code).
struct PartnerFields {
    QString typeField;
    QString codeField;
};
// The pair a partner picker fills from the name of the caller's focused
// control: a name containing "Ini" gives the "Inicial" pair, one containing
// "Fin" the "Final" pair, any other the plain pair (txtTipoEmpresa / txtCódigoEmpresa).
PartnerFields PartnerFieldPair(const QString& focusedFieldName);
// Fills both members of the pair on the caller (the code field is confirmed
// with SendKeyStroke). False when the caller has no such pair.
bool WritePartner(QWidget* caller, const QString& focusedFieldName, const QString& type, const QString& code);

// ---- drill-down into a result viewer ------------------------------------------------

// Creates a viewer; the viewer reads DialogCaption and DialogSql while it is
// being created.
using ViewerFactory = std::function<ResultViewer*(QWidget* caller)>;
// Viewers by window name ("frmConsHist", "frmConsTitulos" ...). An empty factory unregisters.
void registerViewer(const QString& viewerName, ViewerFactory factory);
bool hasViewer(const QString& viewerName);

// The drill-down of a screen, in order: DialogCaption, DialogSql, the viewer
// created (it loads its rows), then `headerFormat` (a grid format string) when
// given replaces the titles of its grid only, and the viewer is shown modally.
// False when no viewer of that name is registered (nothing is written then).
bool DrillDown(QWidget* caller, const QString& viewerName, const QString& caption, const QString& sql,
               const QString& headerFormat = {});

// ---- export of a result grid ------------------------------------------------

struct GridExportRequest {
    QWidget* caller = nullptr;
    const GridModel* model = nullptr;
    QString formName;             // the screen's window name
    QString title;                // the screen's title
};
using GridExporter = std::function<void(const GridExportRequest&)>;
void setGridExporter(GridExporter exporter);
bool hasGridExporter();
// Hands the grid to the export dialog. False when none is registered.
bool OpenGridExport(const GridExportRequest& request);

// ---- captions ----------------------------------------------------------------

// " - " + user + " (" + company short name + ") - " + the server's date and
// time ("DD/MM/YYYY HH:MM:SS"; left out when the clock cannot be read).
QString ScreenCaptionSuffix();
// The window title of a screen or a titled viewer: title + ScreenCaptionSuffix().
QString ScreenCaption(const QString& title);

// Records the window in ScreenHandover (CurrentFormName, CurrentFormCaption)
// and rescales it (RescaleForm): the activation of every screen and dialog.
void ActivateScreen(QWidget* window, const QString& formName);

} // namespace fin
