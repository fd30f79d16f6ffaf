/*
 * Routes the F2 and F3 keys, the drill-down and the grid export of a screen to dialogs that are
 * plugged in at run time as functions. One shared registry holds those functions, so this code
 * needs no dialog's class beyond ResultViewer and a key press without a registered dialog simply
 * returns false. A key press travels from the caller window to its focused field, then to a
 * LookupKind and finally to the opener of that kind. Captions and statements reach a dialog
 * through the shared handover() record, so they must be stored before the dialog is created. The
 * chosen value comes back through LookupWriteBack or WritePartner.
 */
#include "pickers/DialogConventions.h"

#include "pickers/ResultViewer.h"
#include "platform/Grid.h"
#include "platform/MaskedEdit.h"
#include "services/ModFormata.h"
#include "services/ModGrid.h"
#include "services/ModKey.h"
#include "services/ModRemonta.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <memory>

namespace fin {

namespace {

// State shared by the functions below. Openers are keyed by the enum's integer value, and field
// names are stored upper-cased while viewer names keep their case.
struct Registry {
    // Keyed by name alone, so an entry applies to that field name in every window, and it wins
    // over the shared table.
    QHash<QString, LookupKind> names;          // screens' own uses of a name
    QHash<int, PickerOpener> openers;
    CodeLookupCatalogue catalogue;
    QHash<QString, ViewerFactory> viewers;
    GridExporter exporter;
    // The pointer serves only as a key and is not dereferenced through this table.
    QHash<const QWidget*, SecondLookup> second;   // F3 by field, dropped with the field
};

// The static is built on the first call, so a registration made from another source file's static
// initialiser already finds it ready.
Registry& registry()
{
    static Registry r;
    return r;
}

// The shared table of F2 by field name: exact names first, then beginnings.
LookupKind sharedKind(const QString& key)
{
    // Built once, on the first lookup. An exact hit must win over a prefix: TXTDOCUMENTOINICIAL is
    // a DocumentType here, while a longer name such as TXTDOCUMENTOX falls through to the prefix
    // TXTDOCUMENTO and becomes CodeName.
    static const QHash<QString, LookupKind> exact = [] {
        QHash<QString, LookupKind> h;
        const auto put = [&h](LookupKind kind, std::initializer_list<const char16_t*> names) {
            for (const char16_t* n : names)
                h.insert(QString::fromUtf16(n), kind);
        };
        put(LookupKind::CodeName,
            {u"TXTMOEDA", u"TXTMOEDAINICIAL", u"TXTMOEDAFINAL", u"TXTUNIDADE", u"TXTUNIDADEINICIAL",
             u"TXTUNIDADEFINAL", u"TXTCARTEIRAINI", u"TXTCARTEIRAFIN", u"TXTFORMADEPAGINI", u"TXTFORMADEPAGFIN",
             u"TXTFORMAPAGAMENTOINI", u"TXTEMPRESAINICIAL", u"TXTEMPRESAFINAL", u"TXTRESPONSAVEL", u"TXTCÓDIGO",
             u"TXTFUNCAOINICIAL"});
        put(LookupKind::Partner,
            {u"TXTTIPOEMPRESA", u"TXTCÓDIGOEMPRESA", u"TXTTIPOEMPRESAINICIAL", u"TXTCÓDIGOEMPRESAINICIAL",
             u"TXTTIPOEMPRESAFINAL", u"TXTCÓDIGOEMPRESAFINAL", u"TXTCGC", u"TXTCPF"});
        put(LookupKind::DocumentType,
            {u"TXTDOCUMENTO", u"TXTDOCUMENTOINICIAL", u"TXTDOCUMENTOFINAL", u"TXTDOCTORECEBIMENTOINICIAL",
             u"TXTDOCTORECEBIMENTOFINAL"});
        put(LookupKind::Application, {u"TXTAPLICAÇÃOINICIAL", u"TXTAPLICAÇÃOFINAL"});
        put(LookupKind::Category, {u"TXTCATEGORIAINICIAL", u"TXTCATEGORIAFINAL"});
        put(LookupKind::Date, {u"TXTINICIAL", u"TXTFINAL"});
        put(LookupKind::GridCopy, {u"GRDCONSULTA", u"GRDCONSULTAT"});
        return h;
    }();
    if (const auto it = exact.constFind(key); it != exact.constEnd())
        return *it;
    struct Prefix { const char16_t* text; LookupKind kind; };
    static const Prefix prefixes[] = {
        {u"TXTBANCO", LookupKind::CodeName},   {u"TXTAGÊNCIA", LookupKind::CodeName},
        {u"TXTCONTA", LookupKind::CodeName},   {u"TXTSTATUS", LookupKind::CodeName},
        {u"TXTMATRICULA", LookupKind::CodeName}, {u"TXTNÚMERO", LookupKind::CodeName},
        {u"TXTCHEQUE", LookupKind::CodeName},  {u"TXTDOCUMENTO", LookupKind::CodeName},
        {u"TXTDATA", LookupKind::Date},        {u"TXTREFERÊNCIA", LookupKind::Date},
    };
    // The first matching beginning decides, so a longer prefix that needs another kind has to
    // stand before a shorter one. TXTDATAINICIAL, for example, is in no exact list and gets Date
    // from TXTDATA.
    for (const Prefix& p : prefixes)
        if (key.startsWith(QStringView(p.text)))
            return p.kind;
    return LookupKind::None;
}

// Null and other widget types give an empty string, because qobject_cast returns null for both.
// MaskedEdit is tried first so that its own text() is the one used.
QString fieldText(const QWidget* field)
{
    if (auto* masked = qobject_cast<const MaskedEdit*>(field))
        return masked->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(field))
        return edit->text();
    if (auto* combo = qobject_cast<const QComboBox*>(field))
        return combo->currentText();
    return {};
}

// True means the widget is of a type that takes text. A combo box that is not editable selects the
// item whose text equals the value and keeps its current item when there is none.
bool setFieldText(QWidget* field, const QString& value)
{
    if (auto* masked = qobject_cast<MaskedEdit*>(field)) {
        masked->setText(value);
        return true;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        edit->setText(value);
        return true;
    }
    if (auto* combo = qobject_cast<QComboBox*>(field)) {
        if (combo->isEditable())
            combo->setEditText(value);
        else
            combo->setCurrentText(value);
        return true;
    }
    return false;
}

// The search goes through all levels of children and compares object names case-sensitively, so
// callers pass the mixed-case name and not a FieldKey.
QWidget* namedChild(QWidget* window, const QString& name)
{
    return window ? window->findChild<QWidget*>(name) : nullptr;
}

} // namespace

// ---- the caller ---------------------------------------------------------------

QWidget* CallerForm(QWidget* explicitCaller)
{
    if (explicitCaller)
        return explicitCaller;
    // The first top-level window whose MDI area has an active child wins; without one the result
    // is null, which F2Lookup and F3Lookup turn into false.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* area = top->findChild<QMdiArea*>();
        if (area && area->activeSubWindow())
            return area->activeSubWindow()->widget();
    }
    return nullptr;
}

QWidget* FocusedField(QWidget* caller)
{
    if (!caller)
        return nullptr;
    // The window's own focusWidget() is asked and not the application's, because it still names
    // the field after a modal picker has taken the keyboard focus.
    QWidget* focused = caller->focusWidget();
    return focused && (focused == caller || caller->isAncestorOf(focused)) ? focused : nullptr;
}

QString FieldKey(const QWidget* field)
{
    return field ? field->objectName().toUpper() : QString();
}

// ---- F2 ---------------------------------------------------------------------------

LookupKind LookupKindFor(const QString& fieldKey)
{
    // Expects a key that is already upper-cased, as FieldKey gives it. An entry of kind None
    // counts as found, so registering None switches off F2 for a name of the shared table.
    if (const auto it = registry().names.constFind(fieldKey); it != registry().names.constEnd())
        return *it;
    return sharedKind(fieldKey);
}

void registerLookup(const QString& fieldKey, LookupKind kind)
{
    registry().names.insert(fieldKey.toUpper(), kind);
}

void setPickerOpener(LookupKind kind, PickerOpener opener)
{
    // An empty opener is removed and not stored, which lets hasPickerOpener answer from the
    // presence of the key alone.
    if (opener)
        registry().openers.insert(int(kind), std::move(opener));
    else
        registry().openers.remove(int(kind));
}

bool hasPickerOpener(LookupKind kind)
{
    return registry().openers.contains(int(kind));
}

void setCodeLookupCatalogue(CodeLookupCatalogue catalogue)
{
    // There is one catalogue, so a later call replaces the earlier one; an empty function leaves
    // just the lookups that a LookupSource window declares.
    registry().catalogue = std::move(catalogue);
}

namespace {

// The code lookup F2 finds for a field: the caller's own declarations first, then the catalogue.
std::optional<CodeLookup> declaredCodeLookup(const LookupRequest& request)
{
    std::optional<CodeLookup> lookup;
    // A cross-cast from the widget to an interface it may also implement; it gives null for
    // windows that do not, and the catalogue is then asked.
    if (auto* source = dynamic_cast<LookupSource*>(request.caller))
        lookup = source->codeLookup(request.fieldKey);
    if (!lookup && registry().catalogue)
        lookup = registry().catalogue(request);
    return lookup;
}

// Opens the picker of the request's kind: a code picker over the lookup
// `code` gives (DialogCaption, then DialogSql), a calendar on the typed date.
bool openPicker(LookupRequest request, const std::function<std::optional<CodeLookup>(const LookupRequest&)>& code)
{
    // A dialog not built yet: the field keeps working with typed values.
    const PickerOpener opener = registry().openers.value(int(request.kind));
    // Tested before anything is written, so a kind without a dialog leaves DialogCaption and
    // DialogSql as they were. The local copy also keeps the function alive if it is registered
    // anew while its dialog is open.
    if (!opener)
        return false;
    if (request.kind == LookupKind::CodeName) {
        const std::optional<CodeLookup> lookup = code(request);
        if (!lookup)
            return false;
        handover().DialogCaption = lookup->caption;
        handover().DialogSql = lookup->sql;
    } else if (request.kind == LookupKind::Date) {
        const QString typed = fieldText(request.field);
        // The request was taken by value so that the date can be filled in here without touching
        // the caller's copy.
        request.date = CheckDate(typed) ? DateFromText(typed) : GetServerDateTime().date();
    }
    opener(request);
    return true;
}

} // namespace

bool F2Lookup(QWidget* caller, QWidget* field)
{
    // The caller must be settled first, since the focused field is searched inside it.
    caller = CallerForm(caller);
    if (!field)
        field = FocusedField(caller);
    if (!caller || !field)
        return false;
    LookupRequest request{caller, field, FieldKey(field), LookupKind::None, {}};
    // A Grid copies its selection whatever its name is; other controls are classed by name.
    request.kind = qobject_cast<Grid*>(field) ? LookupKind::GridCopy : LookupKindFor(request.fieldKey);
    switch (request.kind) {
    case LookupKind::None:
        return false;
    case LookupKind::GridCopy:
        CopyGridSelection(caller);
        return true;
    default:
        return openPicker(request, declaredCodeLookup);
    }
}

// ---- F3 ----------------------------------------------------------------------------

SecondLookup SecondLookup::codeName(CodeLookup lookup)
{
    SecondLookup s;
    // The lookup is captured by value and returned unchanged at each press; a statement that
    // depends on other fields needs a `code` function of its own. The kind stays at its default,
    // CodeName.
    s.code = [lookup](const LookupRequest&) { return std::optional<CodeLookup>(lookup); };
    return s;
}

SecondLookup SecondLookup::picker(LookupKind kind)
{
    // `code` stays empty, so picker(CodeName) uses the lookup that F2 would find.
    SecondLookup s;
    s.kind = kind;
    return s;
}

SecondLookup SecondLookup::run(std::function<bool(const LookupRequest&)> action)
{
    SecondLookup s;
    // With kind None an empty action ends in F3Lookup's None case and returns false.
    s.kind = LookupKind::None;
    s.action = std::move(action);
    return s;
}

void setSecondLookup(QWidget* field, SecondLookup lookup)
{
    if (!field)
        return;
    // Connects only for a field's first entry, so a replacement does not add a second handler.
    // Removal on destruction keeps a later widget at the same address from inheriting the lookup.
    if (!registry().second.contains(field))
        QObject::connect(field, &QObject::destroyed, [field] { registry().second.remove(field); });
    registry().second.insert(field, std::move(lookup));
}

bool hasSecondLookup(const QWidget* field)
{
    return registry().second.contains(field);
}

bool F3Lookup(QWidget* caller, QWidget* field)
{
    caller = CallerForm(caller);
    if (!field)
        field = FocusedField(caller);
    if (!caller || !field)
        return false;
    const QString key = FieldKey(field);
    // Holds a copy, so the lookup survives if its action replaces it or destroys the field. An
    // entry registered for the field hides the window's own declaration.
    std::optional<SecondLookup> second;
    if (const auto it = registry().second.constFind(field); it != registry().second.constEnd())
        second = *it;
    else if (auto* source = dynamic_cast<LookupSource*>(caller))
        second = source->secondLookup(key);
    if (!second)
        return false;
    const LookupRequest request{caller, field, key, second->kind, {}};
    // An action takes precedence over the kind, and its result becomes the result of the key
    // press.
    if (second->action)
        return second->action(request);
    switch (second->kind) {
    case LookupKind::None:
    case LookupKind::GridCopy:
        return false;
    default:
        // A code lookup of its own, else the one F2 would find for the field.
        return openPicker(request, second->code ? second->code : declaredCodeLookup);
    }
}

// ---- hand-back ----------------------------------------------------------------------

bool LookupWriteBack(QWidget* field, const QString& value)
{
    if (!field || !setFieldText(field, value))
        return false;
    // Sent after the text is in place, so that the keystroke confirms the new value.
    SendKeyStroke(field);
    return true;
}

PartnerFields PartnerFieldPair(const QString& focusedFieldName)
{
    // The test is case-sensitive: txtTipoEmpresaInicial gives the initial pair, but its
    // upper-cased key would fall through to the plain pair. Pass the object name.
    if (focusedFieldName.contains(QLatin1String("Ini")))
        return {QStringLiteral("txtTipoEmpresaInicial"), QStringLiteral("txtCódigoEmpresaInicial")};
    if (focusedFieldName.contains(QLatin1String("Fin")))
        return {QStringLiteral("txtTipoEmpresaFinal"), QStringLiteral("txtCódigoEmpresaFinal")};
    return {QStringLiteral("txtTipoEmpresa"), QStringLiteral("txtCódigoEmpresa")};
}

bool WritePartner(QWidget* caller, const QString& focusedFieldName, const QString& type, const QString& code)
{
    const PartnerFields pair = PartnerFieldPair(focusedFieldName);
    QWidget* typeField = namedChild(caller, pair.typeField);
    QWidget* codeField = namedChild(caller, pair.codeField);
    // Both controls are looked up before either is written, so a caller that lacks one of them
    // stays unchanged.
    if (!typeField || !codeField || !setFieldText(typeField, type) || !setFieldText(codeField, code))
        return false;
    // The field F2 was pressed on is the one confirmed.
    SendKeyStroke(focusedFieldName == pair.typeField ? typeField : codeField);
    return true;
}

// ---- drill-down ---------------------------------------------------------------------

void registerViewer(const QString& viewerName, ViewerFactory factory)
{
    if (factory)
        registry().viewers.insert(viewerName, std::move(factory));
    else
        registry().viewers.remove(viewerName);
}

bool hasViewer(const QString& viewerName)
{
    return registry().viewers.contains(viewerName);
}

bool DrillDown(QWidget* caller, const QString& viewerName, const QString& caption, const QString& sql,
               const QString& headerFormat)
{
    // Viewer names are matched exactly, case included.
    const ViewerFactory factory = registry().viewers.value(viewerName);
    if (!factory)
        return false;
    handover().DialogCaption = caption;
    handover().DialogSql = sql;
    // The viewer reads both while it is created; the header comes after its rows.
    std::unique_ptr<ResultViewer> viewer(factory(CallerForm(caller)));
    if (!viewer)
        return false;
    if (!headerFormat.isEmpty())
        viewer->setHeaderFormat(headerFormat);
    // Blocks until the viewer closes; the unique_ptr then deletes it, so a factory must return a
    // heap object that does not delete itself.
    viewer->exec();
    return true;
}

// ---- export --------------------------------------------------------------------------

void setGridExporter(GridExporter exporter)
{
    registry().exporter = std::move(exporter);
}

bool hasGridExporter()
{
    return bool(registry().exporter);
}

bool OpenGridExport(const GridExportRequest& request)
{
    // An empty std::function would throw when called, hence the test.
    if (!registry().exporter)
        return false;
    registry().exporter(request);
    return true;
}

// ---- captions --------------------------------------------------------------------------

QString ScreenCaptionSuffix()
{
    const SessionParams& s = session();
    QString suffix = QStringLiteral(" - ") + s.UserId + QStringLiteral(" (") + s.CompanyShortName + u')';
    const QDateTime now = GetServerDateTime();
    // Without a valid server time the suffix ends after the company, as in " - U1 (ABC)".
    if (now.isValid())
        suffix += QStringLiteral(" - ") + FormatDate(now, QStringLiteral("DD/MM/YYYY HH:MM:SS"));
    return suffix;
}

QString ScreenCaption(const QString& title)
{
    return title + ScreenCaptionSuffix();
}

void ActivateScreen(QWidget* window, const QString& formName)
{
    if (!window)
        return;
    handover().CurrentFormName = formName;
    // Takes the title as it is at this moment, so the window title has to be set before the call.
    handover().CurrentFormCaption = window->windowTitle();
    RescaleForm(window);
}

} // namespace fin
