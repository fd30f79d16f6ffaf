/*
 * Supplies the SQL fragments, the filter widgets and the row loading that filtering pickers share.
 * The fragments are plain text to be joined into a statement, and fillPickerRows then runs that
 * statement and refills the grid from nothing. Nothing is kept between calls; the grid model
 * belongs to the picker.
 */
#include "pickers/PickerSupport.h"

#include "platform/Grid.h"
#include "services/ModCMDFoc.h"
#include "services/ModGrid.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace fin {

QString likeCondition(const QString& column, const QString& text, const Dialect& dialect)
{
    const QString t = text.trimmed();
    // The fragment opens with AND, so it must follow an existing condition; blank text adds no
    // filter. One arg() call fills both places at once, so a percent sign in the text is not read
    // as a placeholder.
    return t.isEmpty() ? QString() : QStringLiteral(" AND %1 LIKE %2").arg(column, dialect.sqlText(t));
}

// An empty list gives "()", which standard SQL does not accept, so at least one value is needed.
QString sqlInList(const QStringList& values, const Dialect& dialect)
{
    QStringList quoted;
    for (const QString& v : values)
        quoted << dialect.sqlText(v);
    return u'(' + quoted.join(u',') + u')';
}

int fillPickerRows(PickerDialog& picker, const QString& sql, const std::function<QStringList(const Recordset&)>& cells,
                   const QString& capacityMessage)
{
    GridModel& model = *picker.model();
    BusyOperation busy(&picker, QStringLiteral("S"));
    model.clear();
    model.setCapacity(GridCapacity());
    int added = 0;
    try {
        Recordset rs = session().db().query(sql);
        FillGridFromRecordset(model, rs, capacityMessage, [&](const Recordset& r) {
            const QStringList texts = cells(r);
            for (int c = 0; c < texts.size(); ++c)
                model.setText(c, texts[c]);
            ++added;
        });
    } catch (const DbError& e) {
        // The count keeps the rows filled before a failure; a query that fails at once gives 0 and
        // an empty grid.
        ShowError(e);
    }
    model.flush();
    AdjustFormGrids(&picker);
    return added;
}

QLineEdit* addFilterField(QWidget* parent, QWidget* grid, int row, const QString& name, const QString& label,
                          int width, const QString& hint)
{
    // The cast is unchecked: `grid` must already carry a QGridLayout.
    auto* layout = static_cast<QGridLayout*>(grid->layout());
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(width);
    edit->setToolTip(hint);
    auto* caption = new QLabel(label, parent);
    caption->setBuddy(edit);
    layout->addWidget(caption, row, 0);
    // As wide as its length (PickerDialog sets the width), from the left.
    layout->addWidget(edit, row, 1, Qt::AlignLeft);
    return edit;
}

QCheckBox* addCheck(QWidget* parent, const QString& name, const QString& text, bool on, const QString& hint)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setChecked(on);
    box->setToolTip(hint);
    return box;
}

QString textOf(const QLineEdit* edit)
{
    return edit->text().trimmed();
}

} // namespace fin
