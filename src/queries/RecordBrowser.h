#pragma once
// The record-browser family: windows that show everything about ONE record
// (an instalment, a document) typed by its key or reached with "&Anterior" /
// "&Próximo" over the concatenated key.
//
// A browser declares its key fields (width, fill, drop-down, hint, the value
// an empty field counts as going back), checks each field on leave and all of
// them, in order, before a load; loads by key (the first row); steps to the
// previous or next record by comparing the concatenation of its key columns
// with the concatenation of the padded screen key (one form per dialect); and
// keeps the loaded record as it was read. Viewers, print, change log and
// attachments take the key from that record, never from the key fields, which
// the user may have changed since. "&Limpar" and a failed load drop it.
//
// Shown values are declared once (bound to a column with a mask, or derived by
// the browser after a load); grids and multi-line boxes by name. The logic runs
// without a display: the view (RecordBrowserView) only maps widgets to it.
#include "db/Dialect.h"
#include "platform/Grid.h"
#include "services/ModTabelas.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class QWidget;

namespace fin {

class RecordBinding;

struct BrowserKeyField {
    enum class Fill {
        Blank,   // compared blank-padded to its width
        Zeros,   // a digit-only entry is filled with zeros on the left ("1" -> "01", "00001")
    };
    QString name;              // "txtUnidade"
    QString column;            // "CODIGOUNIDADE" (the key column in the statement)
    int width = 0;
    QString hint;
    Fill fill = Fill::Blank;
    QStringList choices;       // a drop-down of these values ("C", "F", ...)
    QString highValue;         // what an empty field counts as going back (all "Z" / "9")
};

enum class StepDirection { Previous, Next };

// What a field's check says: nothing, a message that stops, or a warning that
// is shown while the load goes on.
struct KeyCheck {
    QString message;
    bool warning = false;
    bool failed() const { return !message.isEmpty() && !warning; }
    static KeyCheck ok() { return {}; }
    static KeyCheck fail(const QString& text) { return {text, false}; }
    static KeyCheck warn(const QString& text) { return {text, true}; }
};

// The record as its statement returned it.
struct BrowserRecord {
    QStringList key;                       // trimmed key values, in key-field order
    QHash<QString, QVariant> fields;       // upper-cased alias -> value

    bool isValid() const { return !key.isEmpty(); }
    QVariant value(const QString& alias) const { return fields.value(alias.toUpper()); }
    QString text(const QString& alias) const;          // trimmed; empty for NULL
    double number(const QString& alias) const;         // NULL or empty gives 0
    QDateTime dateTime(const QString& alias) const;    // invalid for NULL
};

// How a shown value is written.
enum class ValueMask {
    Text,       // trimmed
    Date,       // "DD/MM/YYYY"
    DateTime,   // "DD/MM/YYYY hh:mm"
    Amount,     // "###,###,##0.00"
    Count,      // "###,###,##0"
    Percent,    // "##0.00"
};
QString FormatValue(const QVariant& value, ValueMask mask);

// A read-only field of the window.
struct ShownValue {
    QString name;         // widget name ("lblEmissao")
    QString caption;      // "Emissão"; empty: no caption (a second part of a pair)
    QString alias;        // the record's column; empty: derived by the browser
    ValueMask mask = ValueMask::Text;
    int width = 10;       // characters shown

    static ShownValue column(const QString& name, const QString& caption, const QString& alias,
                             ValueMask mask = ValueMask::Text, int width = 10)
    {
        return {name, caption, alias, mask, width};
    }
    static ShownValue derived(const QString& name, const QString& caption, int width = 10)
    {
        return {name, caption, {}, ValueMask::Text, width};
    }
};

struct ShownGroup {
    QString title;
    QList<ShownValue> values;
    int perRow = 4;       // caption/value pairs on one row of the screen
};

struct BrowserGrid {
    QString name;         // "grdconsulta"
    QString title;        // shown above it
    QString format;       // grid format string
};

struct BrowserButton {
    QString name;         // "cmdConsultaEDI"
    QString text;         // "&EDI"
    QString hint;
    QString toolTip;      // a picture button's tool tip
};

class RecordBrowser {
public:
    explicit RecordBrowser(const Dialect& dialect);
    virtual ~RecordBrowser();
    RecordBrowser(const RecordBrowser&) = delete;
    RecordBrowser& operator=(const RecordBrowser&) = delete;

    // ---- declarations -------------------------------------------------------
    virtual QString formName() const = 0;
    virtual QString title() const = 0;                 // caption before ScreenCaptionSuffix
    virtual QList<BrowserKeyField> keyFields() const = 0;
    virtual QList<ShownGroup> shownGroups() const = 0;
    virtual QStringList textBoxes() const { return {}; }      // multi-line boxes, by name
    virtual QList<BrowserGrid> grids() const { return {}; }
    // The window's own buttons, between "&Próximo" and "&Imprimir".
    virtual QList<BrowserButton> buttons() const { return {}; }
    virtual QString notFoundMessage() const = 0;

    // The check of one key field, as it is left; may change the value (a
    // default for an empty unit, a normalised code, zero fill). `key` holds
    // every field as typed (a partner code is checked with its type).
    virtual KeyCheck checkField(int index, QString& value, const QStringList& key);
    // The load statement without its key filter: "SELECT ... FROM ... WHERE
    // <joins>", to which the company and key conditions are added with " AND ".
    virtual QString selectStatement() const = 0;
    // The qualified company column ("PARCELAR.CODIGOEMP") and the qualifier of
    // the key columns ("PARCELAR.").
    virtual QString companyColumn() const = 0;
    virtual QString keyQualifier() const = 0;

    // ---- statements -----------------------------------------------------------
    // Values are trimmed, filled (zero fill) and blank-padded to their widths.
    QString loadStatement(const QStringList& values) const;
    QString stepStatement(StepDirection direction, const QStringList& screenKey) const;
    // The concatenated, padded screen key compared by a step: an empty field is
    // its high value going back, blanks going forward. A screen key that is the
    // loaded record's own compares as stored: a blank series of the record is
    // blanks both ways, so that "&Anterior" gives the record before it.
    QString stepKey(StepDirection direction, const QStringList& screenKey) const;
    // A value as the field keeps it after leave: trimmed and zero-filled.
    QString filled(int index, const QString& value) const;

    // ---- runs -----------------------------------------------------------------
    // Checks every field in order (values may change); the index of the first
    // failure after its message, -1 when all pass. Warnings are shown and passed.
    int checkAll(QStringList& values);
    // Checks, then loads by key. False (after the message) when a check fails or
    // no row is found; the loaded record is dropped then.
    bool load(QStringList values);
    // The previous or next record from the screen key. False when there is none
    // (the loaded record stays) or the statement failed.
    bool step(StepDirection direction, const QStringList& screenKey);
    // Drops the loaded record and every shown value.
    void clear();

    bool hasRecord() const { return m_record.isValid(); }
    const BrowserRecord& record() const { return m_record; }
    // Shown values and boxes after a load, by widget name.
    QString shown(const QString& name) const { return m_shown.value(name); }
    const QHash<QString, QString>& shownValues() const { return m_shown; }

    // Grids: the view lends its models (useGrid); without one the browser keeps its own.
    void useGrid(const QString& name, GridModel* model);
    GridModel* grid(const QString& name);

    // ---- print ------------------------------------------------------------------
    virtual QString sheetTitle() const = 0;
    // The sheet's lines below the page header.
    virtual QStringList sheetLines() const = 0;
    // Prints the loaded record's sheet (nothing without one). False on an error.
    bool printSheet(QWidget* window);

    const Dialect& dialect() const { return m_dialect; }
    // Descriptions looked up once per key while the window is open.
    DescriptionCache& descriptions() { return m_descriptions; }

protected:
    // After a record is read: derived values, grids, boxes. Errors go to ShowError.
    virtual void loaded() = 0;
    void setShown(const QString& name, const QString& text) { m_shown.insert(name, text); }
    // Fills a declared grid from a statement (its columns laid out from the format).
    int fillGrid(const QString& name, const QString& sql, RecordBinding binding);
    // The first row of a statement as a record (no key); invalid record when empty.
    BrowserRecord firstRow(const QString& sql) const;
    // A literal of the dialect.
    QString text(const QString& value) const { return m_dialect.sqlText(value); }

private:
    bool readRecord(const QString& sql);
    void clearGrids();

    Dialect m_dialect;
    BrowserRecord m_record;
    QHash<QString, QString> m_shown;
    QHash<QString, GridModel*> m_grids;
    QList<std::shared_ptr<GridModel>> m_ownGrids;
    DescriptionCache m_descriptions;
};

// Key-check messages shared by the browsers.
namespace browsermsg {
inline const QString UnitNotFound = QStringLiteral("Unidade não cadastrada. Verifique e corrija");
inline const QString DocumentNotFound = QStringLiteral("Documento não cadastrado. Verifique e corrija");
inline const QString NumberEmpty = QStringLiteral("Número inválido, não pode estar em branco");
} // namespace browsermsg

} // namespace fin
