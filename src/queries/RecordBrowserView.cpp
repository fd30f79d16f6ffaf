/*
 * Builds a browser screen from the lists its logic object returns, and carries input and results
 * between the two. Key text goes to the logic through leaveField(), loadTyped() and stepTo();
 * refresh() then copies the logic's state back into the widgets by name. Focus changes and key
 * presses arrive through one event filter set on the key fields, grids and buttons. m_busy marks a
 * check, load or step in progress, so that an event arriving in the middle doesn't start another.
 */
#include "queries/RecordBrowserView.h"

#include "pickers/DialogConventions.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "services/ModCMDFoc.h"
#include "services/ModGrid.h"
#include "services/ModSistemaPrint.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace fin {

namespace {

// The width is counted in digits: a value 6 wide gets the room of "000000" plus 8 pixels, and a
// width of 0 or 1 is taken as 2.
QLabel* valueLabel(QWidget* parent, const ShownValue& v)
{
    auto* label = new QLabel(parent);
    label->setObjectName(v.name);
    label->setFrameShape(QFrame::StyledPanel);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    const bool number = v.mask == ValueMask::Amount || v.mask == ValueMask::Count || v.mask == ValueMask::Percent;
    label->setAlignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    label->setFixedWidth(label->fontMetrics().horizontalAdvance(QString(std::max(v.width, 2), u'0')) + 8);
    return label;
}

} // namespace

RecordBrowserView::RecordBrowserView(std::unique_ptr<RecordBrowser> logic, QWidget* parent)
    : QWidget(parent), m_logic(std::move(logic))
{
    RecordBrowser& b = *m_logic;
    setObjectName(b.formName());
    setWindowTitle(ScreenCaption(b.title()));
    auto* root = new QVBoxLayout(this);

    // Key fields.
    auto* keyRow = new QHBoxLayout;
    const QList<BrowserKeyField> keys = b.keyFields();
    for (int i = 0; i < keys.size(); ++i) {
        const BrowserKeyField& f = keys[i];
        QWidget* w = nullptr;
        if (!f.choices.isEmpty()) {
            auto* combo = new QComboBox(this);
            // The blank entry must stay at index 0: setKeyText() falls back to that index for a
            // text that is not among the choices, which is also how clearAll() blanks the field.
            combo->addItem(QString());
            combo->addItems(f.choices);
            w = combo;
        } else {
            auto* edit = new QLineEdit(this);
            edit->setMaxLength(f.width);
            edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QString(f.width + 1, u'W')) + 8);
            w = edit;
        }
        w->setObjectName(f.name);
        w->installEventFilter(this);
        // Besides the hint text, m_hints serves as the list of filtered widgets that the
        // destructor detaches, so a widget given the event filter must be entered here too.
        m_hints.insert(w, f.hint);
        m_keys << w;
        if (!f.caption.isEmpty())
            keyRow->addWidget(new QLabel(f.caption, this));
        keyRow->addWidget(w);
    }
    keyRow->addStretch(1);
    root->addLayout(keyRow);

    // Shown values, in their groups.
    auto* content = new QWidget;
    auto* contentLayout = new QVBoxLayout(content);
    for (const ShownGroup& g : b.shownGroups()) {
        auto* box = new QGroupBox(g.title, content);
        auto* grid = new QGridLayout(box);
        int index = 0;
        for (const ShownValue& v : g.values) {
            // Each value takes two grid columns, caption then label. With perRow 3, index 4 lands
            // in row 1, caption in column 2 and label in column 3. The max() keeps a perRow of 0
            // from dividing by zero.
            const int row = index / std::max(g.perRow, 1);
            const int column = (index % std::max(g.perRow, 1)) * 2;
            if (!v.caption.isEmpty())
                grid->addWidget(new QLabel(v.caption, box), row, column);
            QLabel* label = valueLabel(box, v);
            // refresh() finds the label by this name, so names must be unique across the groups: a
            // second insert would replace the first label, which would then no longer be filled.
            m_labels.insert(v.name, label);
            grid->addWidget(label, row, column + 1);
            ++index;
        }
        // The empty column after the last pair takes the spare width, so captions and values stay
        // together on the left.
        grid->setColumnStretch(std::max(g.perRow, 1) * 2, 1);
        contentLayout->addWidget(box);
    }
    for (const QString& name : b.textBoxes()) {
        auto* text = new QPlainTextEdit(content);
        text->setObjectName(name);
        text->setReadOnly(true);
        QFont courier(QStringLiteral("Courier New"));
        courier.setStyleHint(QFont::Monospace);
        text->setFont(courier);
        text->setMaximumHeight(text->fontMetrics().height() * 5);
        m_boxes.insert(name, text);
        contentLayout->addWidget(new QLabel(QStringLiteral("Observações"), content));
        contentLayout->addWidget(text);
    }
    for (const BrowserGrid& g : b.grids()) {
        contentLayout->addWidget(new QLabel(g.title, content));
        auto* grid = new Grid(content);
        grid->setObjectName(g.name);
        grid->gridModel()->setFormat(g.format);
        grid->setMinimumHeight(grid->verticalHeader()->defaultSectionSize() * 5);
        connect(grid, &Grid::copyRequested, this, [this] { CopyGridSelection(this); });
        grid->installEventFilter(this);
        m_hints.insert(grid, QStringLiteral("F2-Copia seleção"));
        // The logic gets the model under the grid's name, because refresh() writes labels and text
        // boxes but no grid cells.
        b.useGrid(g.name, grid->gridModel());
        m_grids.insert(g.name, grid);
        contentLayout->addWidget(grid, 1);
    }
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    root->addWidget(scroll, 1);

    // Buttons.
    auto* buttons = new QHBoxLayout;
    // Buttons appear in the order of the add() calls. needsRecord puts the name on the list that
    // refreshButtons() enables and disables; the step buttons stay off it, so they work before a
    // record is loaded.
    auto add = [&](const QString& name, const QString& text, const QString& hint, bool needsRecord) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(name);
        button->installEventFilter(this);
        m_hints.insert(button, hint);
        m_buttons.insert(name, button);
        if (needsRecord)
            m_recordButtons << name;
        buttons->addWidget(button);
        return button;
    };
    connect(add(QStringLiteral("cmdAnterior"), QStringLiteral("&Anterior"), QStringLiteral("Exibir o registro anterior"), false),
            &QPushButton::clicked, this, [this] { stepTo(StepDirection::Previous); });
    connect(add(QStringLiteral("cmdPróximo"), QStringLiteral("&Próximo"), QStringLiteral("Exibir o próximo registro"), false),
            &QPushButton::clicked, this, [this] { stepTo(StepDirection::Next); });
    for (const BrowserButton& def : b.buttons()) {
        QPushButton* button = add(def.name, def.text, def.hint, true);
        if (!def.toolTip.isEmpty())
            button->setToolTip(def.toolTip);
        // The handler runs long after this loop has ended, so it captures its own copy of the name
        // and not the reference def.
        const QString name = def.name;
        // Tested again at the click, since a button can still look enabled while m_busy is set.
        connect(button, &QPushButton::clicked, this, [this, name] {
            if (m_logic->hasRecord() && !m_busy)
                buttonPressed(name);
        });
    }
    connect(add(QStringLiteral("cmdImprimir"), QStringLiteral("&Imprimir"), QString(), true), &QPushButton::clicked, this,
            [this] { printSheet(); });
    connect(add(QStringLiteral("cmdLimpar"), QStringLiteral("&Limpar"), QStringLiteral("Cancelar a operação em andamento"), false),
            &QPushButton::clicked, this, [this] { clearAll(); });
    connect(add(QStringLiteral("cmdFim"), QStringLiteral("&Fim"), QStringLiteral("Terminar a execução do programa"), false),
            &QPushButton::clicked, this, [this] {
                // Its own frame in the main window, or the window it stands alone in.
                if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
                    sub->close();
                else
                    window()->close();
            });
    root->addLayout(buttons);

    m_hint = new QLabel(this);
    m_hint->setObjectName(QString::fromUtf8(kHintLineName));
    root->addWidget(m_hint);
    // Virtual calls made in a constructor stay in this class, so a subclass's refreshButtons() is
    // not reached here and its own button rules first apply at a later refresh. recordChanged()
    // also fires before a caller can have connected to it.
    refresh();
}

RecordBrowserView::~RecordBrowserView()
{
    // The widgets outlive this part of the window while QWidget takes them
    // down, and losing the focus then would check a field of a browser that is
    // gone: they stop reporting here first.
    for (auto it = m_hints.cbegin(); it != m_hints.cend(); ++it) {
        // Members are destroyed after this body but before QWidget deletes the children, so
        // m_logic would already be gone when a late focus event reached eventFilter().
        it.key()->removeEventFilter(this);
        disconnect(it.key(), nullptr, this, nullptr);
    }
}

QPushButton* RecordBrowserView::button(const QString& name) const
{
    return m_buttons.value(name);
}

// An index outside the key fields yields a null widget, both casts fail, and the result is an
// empty string.
QString RecordBrowserView::keyText(int index) const
{
    QWidget* w = m_keys.value(index);
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    return {};
}

void RecordBrowserView::setKeyText(int index, const QString& text)
{
    QWidget* w = m_keys.value(index);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // Setting an equal text would still move the cursor to the end and drop the undo history,
        // so it is skipped.
        if (edit->text() != text)
            edit->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        const int at = combo->findText(text);
        combo->setCurrentIndex(at >= 0 ? at : 0);
    }
}

QStringList RecordBrowserView::screenKey() const
{
    QStringList key;
    for (int i = 0; i < m_keys.size(); ++i)
        key << keyText(i);
    return key;
}

// A key shorter than the field list blanks the remaining fields, since value() gives an empty
// string past the end; extra parts are ignored.
void RecordBrowserView::setScreenKey(const QStringList& key)
{
    for (int i = 0; i < m_keys.size(); ++i)
        setKeyText(i, key.value(i));
}

// Decides what leaving a field means. The last field loads the record if it has a value, the first
// is checked even when blank, and those between are checked only when filled. A single key field
// counts as last, so it loads.
void RecordBrowserView::leaveField(int index)
{
    if (m_busy)
        return;
    QWidget* w = m_keys.value(index);
    // Leaving for "&Limpar" or "&Fim" checks nothing.
    if (QWidget* next = QApplication::focusWidget(); next && (next->objectName() == u"cmdLimpar" || next->objectName() == u"cmdFim"))
        return;
    const bool last = index == m_keys.size() - 1;
    QString value = m_logic->filled(index, keyText(index));
    if (value.isEmpty() && !last && index != 0)
        return;   // blanks wait for the load's checks
    if (last) {
        // Every part is completed by filled() before the comparison, so a short form of the loaded
        // key still counts as equal. Tabbing through the last field of an unchanged record
        // therefore loads nothing.
        QStringList typed = screenKey();
        for (int i = 0; i < typed.size(); ++i)
            typed[i] = m_logic->filled(i, typed[i]);
        if (!value.isEmpty() && !(m_logic->hasRecord() && typed == m_logic->record().key))
            loadTyped();
        return;
    }
    m_busy = true;
    const KeyCheck check = m_logic->checkField(index, value, screenKey());
    // Puts the completed value on screen in place of what was typed, whether or not the check
    // passed.
    setKeyText(index, value);
    m_busy = false;
    if (!check.message.isEmpty()) {
        // The message takes the focus and runs its own event loop; with m_busy set, focus events
        // meanwhile cannot start a second check or a load. A message may also come with a check
        // that passed, and then the focus stays where it went.
        m_busy = true;
        showMessage(check.message, MsgIcon::Warning);
        m_busy = false;
        if (check.failed() && w)
            w->setFocus();
    }
}

// Refreshes after a failed load too, so the values and buttons match whatever state the logic is
// left in. The return value tells the caller whether the load succeeded.
bool RecordBrowserView::loadTyped()
{
    if (m_busy)
        return false;
    m_busy = true;
    BeginOperation(this);
    QStringList key = screenKey();
    const bool ok = m_logic->load(key);
    EndOperation(this);
    m_busy = false;
    refresh();
    return ok;
}

bool RecordBrowserView::stepTo(StepDirection direction)
{
    if (m_busy)
        return false;
    m_busy = true;
    BeginOperation(this);
    const bool ok = m_logic->step(direction, screenKey());
    EndOperation(this);
    m_busy = false;
    // Unlike a load, a step that fails leaves the screen untouched, including a key typed but not
    // yet loaded.
    if (ok)
        refresh();
    return ok;
}

// The logic is cleared first because refresh() reads from it. The key fields are blanked here
// since refresh() writes them only when a record is loaded.
void RecordBrowserView::clearAll()
{
    m_logic->clear();
    for (int i = 0; i < m_keys.size(); ++i)
        setKeyText(i, QString());
    refresh();
    if (QWidget* first = m_keys.value(0))
        first->setFocus();
}

void RecordBrowserView::printSheet()
{
    if (!m_logic->hasRecord() || PrintRunning())
        return;
    DisableButtons(QStringLiteral("N"), this);
    m_logic->printSheet(this);
    EnableButtons(this);
    // Has to follow EnableButtons(), which is told nothing about the record, so that the record
    // buttons end up in the state the logic calls for.
    refreshButtons();
}

void RecordBrowserView::refresh()
{
    const RecordBrowser& b = *m_logic;
    // Without a record the key fields are left alone, so a key that failed to load stays on screen
    // to be corrected.
    if (b.hasRecord())
        setScreenKey(b.record().key);
    for (auto it = m_labels.cbegin(); it != m_labels.cend(); ++it)
        it.value()->setText(b.shown(it.key()));
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        it.value()->setPlainText(b.shown(it.key()));
    if (b.hasRecord())
        AdjustFormGrids(this);
    refreshButtons();
    emit recordChanged();
}

void RecordBrowserView::refreshButtons()
{
    for (const QString& name : m_recordButtons)
        if (QPushButton* button = m_buttons.value(name))
            button->setEnabled(m_logic->hasRecord());
}

// Focus events are observed and passed on, so the widgets still handle them. F2, Esc during a
// print and the handled Enter cases return true and go no further.
bool RecordBrowserView::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::FocusIn && w)
        ControlGotFocus(m_hints.value(w), this);
    else if (event->type() == QEvent::FocusOut && w) {
        ControlLostFocus(this);
        // A field left for another field or button of the window is checked;
        // one left for another window (a picker, a message) is not.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        const int index = m_keys.indexOf(w);
        // Combo boxes are not checked on leaving; as the last key field, a combo loads through
        // Enter.
        if (index >= 0 && qobject_cast<QLineEdit*>(w) && reason != Qt::ActiveWindowFocusReason
            && reason != Qt::PopupFocusReason)
            leaveField(index);
    }
    else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F2) {
            F2Lookup(this, w);
            return true;
        }
        if (key->key() == Qt::Key_Escape && PrintRunning()) {
            RequestPrintStop();
            return true;
        }
        const int index = m_keys.indexOf(w);
        if (index >= 0 && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            // Enter in the last field loads even if that record is already shown. In an earlier
            // line edit it moves the focus on, and the resulting focus-out runs leaveField(). An
            // earlier combo box keeps Enter for itself.
            if (index == m_keys.size() - 1 || qobject_cast<QComboBox*>(w) == nullptr) {
                if (index == m_keys.size() - 1)
                    loadTyped();
                else
                    focusNextChild();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RecordBrowserView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A widget is shown again after being hidden, so the flag limits activation and the initial
    // focus to the first time.
    if (!m_activated) {
        m_activated = true;
        ActivateScreen(this, m_logic->formName());
        if (QWidget* first = m_keys.value(0))
            first->setFocus();
    }
}

} // namespace fin
