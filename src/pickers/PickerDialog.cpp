/*
 * Builds the common window of the pickers, loads query rows into its list and hands the chosen row
 * back to the field that had the focus in the caller. The constructor fixes caller and field and
 * leaves an empty layout above the list for subclasses to fill. Loading goes through load(),
 * whether the statement comes from the hand-over or from a picker's own search. The first showing
 * then sets tab order, hints and sizes, so filter controls must exist by then. Double-click and
 * Enter on the list both end in choose(), which closes the window only when writeBack() succeeds.
 */
#include "pickers/PickerDialog.h"

#include "pickers/DialogConventions.h"
#include "platform/Grid.h"
#include "services/ModCMDFoc.h"
#include "services/ModGrid.h"
#include "services/ModRemonta.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QVBoxLayout>

namespace fin {

namespace {

// Rows the list shows at opening before it scrolls.
constexpr int kVisibleRows = 12;

// Check boxes and option buttons are not matched, so they stay among the filter controls and Enter
// on them runs the search.
bool isPressButton(const QWidget* w)
{
    return qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w);
}

// A line edit wide enough for its length in digits (codes and numbers are
// the widest texts the filter fields take in their length), never narrower
// than three characters.
int fieldWidth(const QLineEdit* edit)
{
    const QFontMetrics fm(edit->font());
    // One digit more than the length is reserved: a length of 8 measures nine zeros, while a
    // length of 1 gives 2 and is raised to 3.
    const int chars = std::max(3, edit->maxLength() + 1);
    const QMargins text = edit->textMargins();
    const QMargins contents = edit->contentsMargins();
    const int inner = fm.horizontalAdvance(QString(chars, QLatin1Char('0'))) + 4 + text.left() + text.right()
        + contents.left() + contents.right();
    // The style adds its own frame and padding to the inner text size, so the result is an outer
    // width that can be set on the widget directly.
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    return edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, fm.height()), edit).width();
}

} // namespace

// m_field is worked out from m_caller, so m_caller must stay declared before it in the class. Both
// are taken here, before this window is shown and draws the focus to itself.
PickerDialog::PickerDialog(QWidget* caller, QWidget* parent)
    : QDialog(parent), m_caller(CallerForm(caller)), m_field(FocusedField(m_caller)), m_grid(new Grid(this)),
      m_status(new QLabel(this)), m_cancel(new QPushButton(QStringLiteral("&Cancelar"), this)),
      m_hint(new QLabel(this)), m_layout(new QVBoxLayout)
{
    setModal(true);
    m_grid->setObjectName(QString::fromLatin1(kResultGridName));
    // Tab leaves the list for the buttons; the arrows move in it.
    m_grid->setTabKeyNavigation(false);
    m_status->setObjectName(QStringLiteral("lblMensagem"));
    m_cancel->setObjectName(QStringLiteral("cmdFim"));
    QLabel* hint = m_hint;
    hint->setObjectName(QString::fromUtf8(kHintLineName));

    auto* root = new QVBoxLayout(this);
    root->addLayout(m_layout);
    root->addWidget(m_grid, 1);
    root->addWidget(m_status);
    auto* row = new QHBoxLayout;
    row->addWidget(hint, 1);
    row->addWidget(m_cancel);
    root->addLayout(row);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &Grid::rowDoubleClicked, this, [this](int r) { choose(r); });
    connect(m_grid, &Grid::copyRequested, this, [this] { CopyGridSelection(this); });
}

GridModel* PickerDialog::model() const
{
    return m_grid->gridModel();
}

int PickerDialog::loadFromHandover(const QString& gridFormat, const QStringList& aliases,
                                   const QString& capacityMessage)
{
    RescaleForm(this);
    setWindowTitle(handover().DialogCaption);
    model()->setFormat(gridFormat);
    return load(handover().DialogSql, aliases, capacityMessage);
}

// Clearing first makes a repeated search replace the earlier rows. Every path through here must
// reach EndOperation, which closes what BeginOperation opened.
int PickerDialog::load(const QString& sql, const QStringList& aliases, const QString& capacityMessage)
{
    BeginOperation(this);
    model()->clear();
    model()->setCapacity(GridCapacity());
    const int rows = FillGridFromSql(*model(), sql, aliases, capacityMessage);
    AdjustFormGrids(this);
    EndOperation(this);
    return rows;
}

bool PickerDialog::choose(int row)
{
    // The range is tested before writeBack(), so an override is handed only rows that exist in the
    // model.
    if (row < 0 || row >= model()->rowCount() || !writeBack(row))
        return false;
    accept();
    return true;
}

bool PickerDialog::writeBack(int row)
{
    return LookupWriteBack(m_field, model()->cellText(row, 0));
}

QPushButton* PickerDialog::searchButton() const
{
    return findChild<QPushButton*>(QStringLiteral("cmdConsultar"));
}

QList<QWidget*> PickerDialog::filterControls() const
{
    QList<QWidget*> controls;
    // The focus chain is a ring, so the walk ends when it comes back to this window. Widgets with
    // a focus proxy are skipped because they pass the focus on to another widget.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (w == m_grid || m_grid->isAncestorOf(w) || !isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus)
            || isPressButton(w) || w->focusProxy())
            continue;
        controls << w;
    }
    return controls;
}

void PickerDialog::setVisible(bool visible)
{
    // Done once and not in the constructor, because subclasses add their controls after the base
    // is built. A second run would also connect the search button twice.
    if (visible && !m_prepared) {
        m_prepared = true;
        prepareKeyboard();
        fitToContent();
    }
    QDialog::setVisible(visible);
    if (visible) {
        // The first filter field the user can reach, else the list.
        QWidget* first = nullptr;
        for (QWidget* w : std::as_const(m_filters))
            if (w->isVisibleTo(this) && w->isEnabled()) {
                first = w;
                break;
            }
        if (first)
            first->setFocus(Qt::TabFocusReason);
        else
            focusList();
    }
}

void PickerDialog::prepareKeyboard()
{
    // Filters and buttons are both collected before setTabOrder() below rearranges the chain they
    // are read from.
    m_filters = filterControls();
    QList<QWidget*> buttons;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (isPressButton(w) && isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus))
            buttons << w;
    // No button answers Enter of its own accord: Enter is decided by the focus (keyPressEvent).
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // The cancel button is created before any subclass button, so it is taken out and appended
    // again to come last.
    buttons.removeAll(m_cancel);
    buttons << m_cancel;
    QList<QWidget*> order = m_filters;
    order << m_grid << buttons;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    int widestHint = 0;
    const QFontMetrics fm(m_hint->font());
    for (QWidget* w : std::as_const(m_filters)) {
        w->installEventFilter(this);
        widestHint = std::max(widestHint, fm.horizontalAdvance(w->toolTip()));
    }
    m_grid->installEventFilter(this);
    widestHint = std::max(widestHint, fm.horizontalAdvance(m_grid->toolTip()));
    m_hint->setMinimumWidth(widestHint);

    // Runs after the picker's own search, connected in its constructor.
    if (QPushButton* search = searchButton())
        connect(search, &QPushButton::clicked, this, [this] {
            // A search without rows leaves the focus where it is, ready for other filter values.
            if (model()->rowCount() > 0)
                focusList();
        });
}

void PickerDialog::fitToContent()
{
    ensurePolished();
    // A line edit with no length set reports 32767, so the limit of 1000 keeps such fields at
    // their layout width.
    for (QWidget* w : std::as_const(m_filters))
        if (auto* edit = qobject_cast<QLineEdit*>(w); edit && edit->maxLength() < 1000) {
            const int width = fieldWidth(edit);
            edit->setMinimumWidth(width);
            edit->setMaximumWidth(width);
        }
    // Before a search the columns are as wide as their titles; after one
    // (and in the generic picker) AdjustFormGrids has fitted them to the rows.
    if (model()->rowCount() == 0)
        m_grid->resizeColumnsToContents();
    // Applies the widths set above before the size hints are read below.
    if (layout())
        layout()->activate();

    int columns = 2 * m_grid->frameWidth() + m_grid->verticalScrollBar()->sizeHint().width();
    if (m_grid->verticalHeader()->isVisible())
        columns += m_grid->verticalHeader()->sizeHint().width();
    for (int c = 0; c < model()->columnCount(); ++c)
        columns += m_grid->columnWidth(c);
    const int rows = 2 * m_grid->frameWidth() + m_grid->horizontalHeader()->sizeHint().height()
        + m_grid->horizontalScrollBar()->sizeHint().height() + kVisibleRows * m_grid->verticalHeader()->defaultSectionSize();
    const QSize hint = sizeHint();
    const QSize gridHint = m_grid->sizeHint();
    // Swaps the list's own hint for the size its content needs, but never shrinks the window. With
    // a hint of 500, a list hint of 256 and columns of 400 the width is 644; with columns of 200
    // it would be 444 and stays 500.
    QSize wanted(std::max(hint.width(), hint.width() - gridHint.width() + columns),
                 std::max(hint.height(), hint.height() - gridHint.height() + rows));
    const QScreen* screen = m_caller && m_caller->screen() ? m_caller->screen() : QApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        // The minimum size is applied last, so it wins over the 95 percent limit on a very small
        // screen.
        wanted = wanted.boundedTo(area.size() * 0.95).expandedTo(minimumSizeHint());
        resize(wanted);
        // Centred over the caller's window (or the screen), inside the screen.
        const QRect over = m_caller ? m_caller->window()->frameGeometry() : area;
        QRect placed(QPoint(), frameGeometry().size());
        placed.moveCenter(over.center());
        // The inner max keeps the upper bound from falling below the lower, which std::clamp
        // requires; a window wider than the area is aligned to its left edge. For an area from 0
        // to 1023 and a width of 600, left ranges from 0 to 424.
        placed.moveLeft(std::clamp(placed.left(), area.left(), std::max(area.left(), area.right() - placed.width() + 1)));
        placed.moveTop(std::clamp(placed.top(), area.top(), std::max(area.top(), area.bottom() - placed.height() + 1)));
        move(placed.topLeft());
    } else {
        resize(wanted);
    }
}

// Making row 0 current lets Enter choose it at once, without an arrow key first.
void PickerDialog::focusList()
{
    m_grid->setFocus(Qt::OtherFocusReason);
    if (model()->rowCount() > 0)
        m_grid->setCurrentIndex(model()->index(0, 0));
}

void PickerDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter on the numeric keypad carries the keypad modifier, so that one is allowed; with Shift,
    // Ctrl or Alt the key goes to QDialog.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier)) {
        QDialog::keyPressEvent(event);   // Esc cancels there
        return;
    }
    QWidget* focused = focusWidget();
    if (focused && (focused == m_grid || m_grid->isAncestorOf(focused))) {
        choose(m_grid->currentRow());
    } else if (focused && isPressButton(focused)) {
        // The cast holds because isPressButton() accepts only push and tool buttons. A disabled
        // button does nothing, and the search is not run in its place.
        if (focused->isEnabled())
            static_cast<QAbstractButton*>(focused)->click();
    } else if (QPushButton* search = searchButton(); search && search->isEnabled()) {
        search->click();
    }
    // Plain Enter is consumed even when nothing was done, so it does not travel on to a parent
    // widget.
    event->accept();
}

bool PickerDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Installed on the filters and the list only, so buttons show no hint through here. Events are
    // observed, not swallowed: the base class decides the result.
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_grid)
            ShowStatus(this, m_grid->toolTip());
        else if (auto* w = qobject_cast<QWidget*>(watched))
            ControlGotFocus(w->toolTip(), this);
    } else if (event->type() == QEvent::FocusOut) {
        ControlLostFocus(this);
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace fin
