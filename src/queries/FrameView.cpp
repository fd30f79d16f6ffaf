/*
 * Builds a screen's widgets from its ScreenDefinition and moves values between those widgets and
 * the ScreenParams held by the screen's logic. ScreenView lays out the parameter panel, then lets
 * the logic load its start values, then writes them into the fields; later readFields takes the
 * widgets back into the params before a run, and writeFields shows them again after a clear. Radio
 * groups write their choice to the params at once, while typed text waits for readFields. One
 * event filter serves the watched widgets with hints, function keys and checks on leaving.
 * QueryScreenView adds the grids, totals, figures and command buttons, and refreshes what they
 * show after a query. Widgets are found again by object name, so the names given while building
 * must match those used for reading and writing.
 */
#include "queries/FrameView.h"

#include "platform/Grid.h"
#include "platform/MaskedEdit.h"
#include "platform/Messages.h"
#include "queries/QueryScreen.h"
#include "services/ModCMDFoc.h"
#include "services/ModConverte.h"
#include "services/ModFormata.h"
#include "services/ModGrid.h"
#include "services/ModHelp.h"
#include "services/ModMoeda.h"
#include "services/ModSistema.h"
#include "services/ModSistemaPrint.h"
#include "services/SessionParams.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QScrollBar>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QComboBox>
#include <algorithm>
#include <QStyle>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace fin {

namespace {

// Object name of one member of a group: name g and index 2 give "g(2)". buildPanel names widgets
// with it and the reading and writing code looks them up with it, so a change of format has to
// reach both.
QString indexed(const QString& name, int i)
{
    return name + u'(' + QString::number(i) + u')';
}

// A text field of the panel, sized for the widest of its start values and the
// open bound of its width. Every field refuses control characters.
MaskedEdit* lineEdit(QWidget* parent, const QString& name, int width, QStringList samples = {})
{
    auto* edit = new MaskedEdit(parent);
    edit->setObjectName(name);
    // A width of zero or less sets no length limit and adds no open bound to the samples, so only
    // the start values size the field.
    if (width > 0) {
        edit->setMaxLength(width);
        samples << OpenRangeDefaults(width);
    }
    // Empty samples say nothing about the width needed. When none is left the field keeps its
    // default size.
    samples.removeAll(QString());
    if (!samples.isEmpty())
        edit->fitToContent(samples);
    return edit;
}

// A grand total: never narrower than the widest amount its mask writes (with
// a sign and one more group of thousands), in whatever font it has now.
class TotalLabel : public QLabel {
public:
    // The widest amount is formatted once here, since the mask does not change; its width in
    // pixels is measured later, at each size hint.
    TotalLabel(const QString& mask, QWidget* parent)
        : QLabel(parent), m_sample(FormatNumber(-999999999999.99, mask))
    {
    }

    QSize minimumSizeHint() const override { return widened(QLabel::minimumSizeHint()); }
    QSize sizeHint() const override { return widened(QLabel::sizeHint()); }

private:
    // Adds to the text what surrounds it. With a frame of 1, no margin, an automatic indent
    // (negative in Qt) and an "x" 8 pixels wide, that is 2 + 4 * 2 + 2 = 12 pixels more than the
    // sample. Only the width can grow, and a larger hint from QLabel wins.
    QSize widened(QSize size) const
    {
        const QFontMetrics fm = fontMetrics();
        // The frame, the margins and the indent QLabel keeps inside a frame.
        const int needed = fm.horizontalAdvance(m_sample) + 2 * (frameWidth() + margin())
                           + (indent() >= 0 ? indent() : fm.horizontalAdvance(u'x') / 2) * 2 + 2;
        size.setWidth(qMax(size.width(), needed));
        return size;
    }

    QString m_sample;
};

// Cells as the model paints them (row colours and text colours kept) and the
// current row framed as a whole in the highlight colour, so that the row the
// keyboard is on shows on coloured rows without changing any text colour.
class CurrentRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The style draws the cell first and the frame goes over it. A cell of the current row draws
    // its own stretch of the top and bottom lines, and the outermost visible cells add the sides,
    // so the pieces join into one frame around the row.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // Must follow initStyleOption, which is what puts the model's text into opt.
        cutToCell(opt);
        QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        const auto* view = qobject_cast<const QTableView*>(option.widget);
        // Without a current cell currentIndex().row() is -1, which no valid index matches, so no
        // row is framed.
        if (!view || !index.isValid() || view->currentIndex().row() != index.row())
            return;
        // The Active group is named explicitly so that the frame keeps its colour when the window
        // or the grid loses the focus.
        const QColor colour = option.palette.color(QPalette::Active, QPalette::Highlight);
        const QRect r = option.rect;
        constexpr int kLine = 2;
        painter->fillRect(QRect(r.left(), r.top(), r.width(), kLine), colour);
        // QRect::bottom() is the last row of pixels inside the rectangle: with top 0 and height 20
        // it is 19, so the line starts at 18 and covers 18 and 19. The right edge below is worked
        // out the same way.
        painter->fillRect(QRect(r.left(), r.bottom() - kLine + 1, r.width(), kLine), colour);
        const QHeaderView* header = view->horizontalHeader();
        // The sides belong to the columns that stand first and last on screen, hence visual
        // positions: logical numbers would put them wrong once columns are moved.
        const int visual = header->visualIndex(index.column());
        if (visual == firstShown(header))
            painter->fillRect(QRect(r.left(), r.top(), kLine, r.height()), colour);
        if (visual == lastShown(header))
            painter->fillRect(QRect(r.right() - kLine + 1, r.top(), kLine, r.height()), colour);
    }

private:
    // A one-line text far longer than its cell is cut before the style lays it
    // out: the cell shows the same elided start, and a long history or path no
    // longer costs a layout of all its characters at every repaint (while a
    // query runs the window repaints every 100 ms). The cut keeps more
    // characters than the narrowest glyphs could fit.
    // A left-aligned text is also cut at the edge of the view: what lies
    // beyond it is not drawn.
    static void cutToCell(QStyleOptionViewItem& opt)
    {
        // Short texts are cheap to lay out as they are. A text with line breaks is left whole
        // because a limit counted for one line would drop its later lines.
        if (opt.text.size() < 64 || opt.text.contains(u'\n'))
            return;
        const QFontMetrics fm(opt.font);
        // Dividing by the narrowest likely glyph overstates how many characters fit, so the cut
        // errs towards keeping too many.
        int narrowest = fm.horizontalAdvance(u' ');
        for (QChar c : {u'i', u'l', u'.', u'|', u'\'', u'j', u'!', u','})
            narrowest = std::min(narrowest, fm.horizontalAdvance(c));
        int room = opt.rect.width();
        const auto* area = qobject_cast<const QAbstractScrollArea*>(opt.widget);
        // Only a left-aligned text starts at the cell's left edge, so only there does the distance
        // from that edge to the viewport's edge limit what can be seen.
        const bool left = !(opt.displayAlignment & (Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify));
        if (area && left)
            room = std::min(room, std::max(0, area->viewport()->width() - opt.rect.left()));
        // With 300 pixels of room and a narrowest glyph of 3, 100 + 16 = 116 characters stay. Even
        // at 3 pixels each they take 348, more than the room, so the cut end itself does not come
        // into view. The inner max keeps a font that reports zero width from dividing by zero.
        const qsizetype keep = qsizetype(room) / std::max(1, narrowest) + 16;
        if (opt.text.size() > keep)
            opt.text.truncate(keep);
    }

    // Visual position of the first column that is not hidden, or -1 when all are hidden or there
    // are none. lastShown gives the same answer from the other end.
    static int firstShown(const QHeaderView* header)
    {
        for (int v = 0; v < header->count(); ++v)
            if (!header->isSectionHidden(header->logicalIndex(v)))
                return v;
        return -1;
    }
    static int lastShown(const QHeaderView* header)
    {
        for (int v = header->count() - 1; v >= 0; --v)
            if (!header->isSectionHidden(header->logicalIndex(v)))
                return v;
        return -1;
    }
};

// Options of a group in rows of at most three, so that the side column stays narrow.
void addToOptionGrid(QGridLayout* layout, QWidget* option, int i)
{
    // The index fills a row before starting the next: option 4 goes to row 1, column 1.
    layout->addWidget(option, i / 3, i % 3);
}

// MaskedEdit is tried before QLineEdit because it also passes as one and QLineEdit::text() is not
// virtual. A null pointer or another kind of widget gives an empty text, so callers may pass the
// result of field() unchecked.
QString widgetText(const QWidget* w)
{
    if (auto* m = qobject_cast<const MaskedEdit*>(w))
        return m->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    return {};
}

// Counterpart of widgetText, with the same order of tests and the same tolerance of null. A combo
// text that is not in the list makes findText return -1, which is raised to 0; in the combos of
// buildPanel that is the blank entry.
void setWidgetText(QWidget* w, const QString& text)
{
    if (auto* m = qobject_cast<MaskedEdit*>(w))
        m->setText(text);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setCurrentIndex(std::max(0, c->findText(text)));
}

} // namespace

// ---- the common view ------------------------------------------------------------------

ScreenView::ScreenView(std::unique_ptr<ScreenLogic> logic, QWidget* parent)
    : QWidget(parent), m_logic(std::move(logic)), m_main(new QVBoxLayout(this)), m_panel(new QGridLayout),
      m_side(new QVBoxLayout), m_buttons(new QHBoxLayout), m_hint(new QLabel(this))
{
    const ScreenDefinition& d = m_logic->definition();
    setObjectName(d.formName);
    m_logic->setWindow(this);
    m_hint->setObjectName(QString::fromUtf8(kHintLineName));
    m_hint->setFrameShape(QFrame::StyledPanel);
    // A long hint is cut at the window's edge; it never widens the window.
    m_hint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The panel and the side column stand side by side, and the stretch after them takes the spare
    // width, keeping both at the left.
    auto* top = new QHBoxLayout;
    top->addLayout(m_panel);
    top->addLayout(m_side);
    top->addStretch(1);
    m_panel->setColumnStretch(1, 0);
    m_panel->setColumnStretch(3, 0);
    m_main->addLayout(top);
    m_main->addLayout(m_buttons);
    m_main->addWidget(m_hint);
    // The window is never made smaller than its fields and captions need,
    // whatever frame or rescaling sizes it.
    m_main->setSizeConstraint(QLayout::SetMinimumSize);
    m_buttons->addStretch(1);
    buildPanel();
    // A long column of option frames (the listing reports' level lists) is split
    // in two side by side, so that the window fits a laptop's screen.
    if (m_side->count() > 6) {
        // With 7 groups, keep is (7 + 1) / 2 = 4: four stay and three move to the second column. A
        // column of 6 is not split.
        auto* second = new QVBoxLayout;
        const int keep = (m_side->count() + 1) / 2;
        while (m_side->count() > keep) {
            // Taking the same index repeatedly works because the later items move up, and it keeps
            // their order. takeAt hands the layout item over, so it is deleted here; the widget
            // inside is not deleted with it and goes into the new layout.
            QLayoutItem* item = m_side->takeAt(keep);
            if (QWidget* w = item->widget())
                second->addWidget(w);
            delete item;
        }
        second->addStretch(1);
        // Index 2 is just after the panel (0) and the first side column (1), before the stretch.
        top->insertLayout(2, second);
    }
    // Added only after the split, since a stretch counts as a layout item and would have changed
    // the count above.
    m_side->addStretch(1);
    // Load: caption and start values.
    m_logic->load();
    setWindowTitle(m_logic->caption());
    // Needs both the widgets of buildPanel and the values left by load(), so it comes last. The
    // refreshLabels it reaches is ScreenView's own here, because the derived part is not
    // constructed yet; QueryScreenView calls its version at the end of its own constructor.
    writeFields();
}

ScreenView::~ScreenView() = default;

// Creates the widgets in the order of the definition's sections. Single fields take the next row
// of the panel and framed groups go to the side column. Creation order is also Qt's default tab
// order, so moving a section changes how the keyboard walks the screen.
void ScreenView::buildPanel()
{
    const ScreenDefinition& d = m_logic->definition();
    int row = 0;
    // Registers a finished widget: by name for field(), by pointer for its hint, and for the event
    // filter. The first one registered is the one showEvent focuses; on a screen without ranges or
    // currency but with period bases, that is the first radio button.
    const auto put = [this](QWidget* w, const QString& name, const QString& hint) {
        m_fields.insert(name, w);
        m_hints.insert(w, hint);
        if (!m_firstField)
            m_firstField = w;
        watch(w);
    };
    for (const RangePair& r : d.ranges) {
        // Both fields get the same samples, the defaults of both bounds, so the pair comes out
        // equally wide.
        QStringList starts{r.lowerDefault, r.upperDefault};
        starts << r.variantUpperDefaults;   // wide enough for every option's values
        QLineEdit* lower = lineEdit(this, r.lowerField, r.width, starts);
        QLineEdit* upper = lineEdit(this, r.upperField, r.width, starts);
        // Lets hintFor and checkOnLeave get from a widget back to its pair.
        m_rangeOf.insert(lower, r.stem);
        m_rangeOf.insert(upper, r.stem);
        auto* caption = new QLabel(r.caption, this);
        m_rangeLabels.insert(r.stem, caption);
        m_panel->addWidget(caption, row, 0);
        m_panel->addWidget(lower, row, 1);
        m_panel->addWidget(new QLabel(QStringLiteral("até"), this), row, 2);
        m_panel->addWidget(upper, row, 3);
        put(lower, r.lowerField, r.lowerHint);
        put(upper, r.upperField, r.upperHint);
        ++row;
    }
    if (d.currency) {
        QLineEdit* edit = lineEdit(this, d.currency->field, 5, {session().DefaultCurrency.trimmed()});
        m_panel->addWidget(new QLabel(d.currency->caption, this), row, 0);
        m_panel->addWidget(edit, row, 1);
        put(edit, d.currency->field, d.currency->hint);
        ++row;
    }
    if (d.period) {
        const PeriodParam& p = *d.period;
        if (!p.bases.isEmpty()) {
            auto* box = new QGroupBox(p.frameCaption, this);
            auto* layout = new QGridLayout(box);
            auto* group = new QButtonGroup(box);
            // The button's id is its position in the list, and that same number is stored in the
            // params as the chosen option.
            for (int i = 0; i < p.bases.size(); ++i) {
                auto* option = new QRadioButton(p.bases[i].caption, box);
                option->setObjectName(indexed(p.basisGroup, i));
                group->addButton(option, i);
                addToOptionGrid(layout, option, i);
                put(option, option->objectName(), p.bases[i].hint);
            }
            // A change of choice emits idToggled for the button going off as well as for the one
            // going on; only the latter carries the new choice. setChecked calls from writeFields
            // arrive here too.
            connect(group, &QButtonGroup::idToggled, this, [this, name = p.basisGroup](int id, bool on) {
                if (!on)
                    return;
                m_logic->params().setOption(name, id);
                refreshLabels();
            });
            m_side->addWidget(box);
        }
        // Left without text here: refreshLabels fills it from the chosen basis and changes it with
        // the basis.
        m_basisLabel = new QLabel(this);
        m_basisLabel->setObjectName(p.captionLabel);
        auto* lower = new MaskedEdit(QString::fromLatin1(kDateMask), this);
        lower->setObjectName(p.lowerField);
        lower->fitToContent();
        m_panel->addWidget(m_basisLabel, row, 0);
        m_panel->addWidget(lower, row, 1);
        // Registered without a hint because hintFor works out the text of the period fields from
        // the current basis.
        put(lower, p.lowerField, {});
        // A single-date period has no upper widget. field() then gives null for the upper name,
        // which the text helpers accept.
        if (!p.single()) {
            auto* upper = new MaskedEdit(QString::fromLatin1(kDateMask), this);
            upper->setObjectName(p.upperField);
            upper->fitToContent();
            m_panel->addWidget(new QLabel(QStringLiteral("até"), this), row, 2);
            m_panel->addWidget(upper, row, 3);
            put(upper, p.upperField, {});
        }
        ++row;
    }
    for (const DateParam& date : d.dates) {
        auto* edit = new MaskedEdit(QString::fromLatin1(kDateMask), this);
        edit->setObjectName(date.field);
        edit->fitToContent();
        m_panel->addWidget(new QLabel(date.caption, this), row, 0);
        m_panel->addWidget(edit, row, 1);
        put(edit, date.field, date.hint);
        ++row;
    }
    for (const OptionGroup& g : d.options) {
        auto* box = new QGroupBox(g.frameCaption, this);
        auto* layout = new QGridLayout(box);
        auto* group = new QButtonGroup(box);
        for (int i = 0; i < g.captions.size(); ++i) {
            auto* option = new QRadioButton(g.captions[i], box);
            option->setObjectName(indexed(g.name, i));
            group->addButton(option, i);
            addToOptionGrid(layout, option, i);
            // An option without a hint of its own takes the hint of its group.
            put(option, option->objectName(), g.optionHints.value(i, g.hint));
        }
        // Pairs enabled by, or worded after, this group follow it at once.
        connect(group, &QButtonGroup::idToggled, this, [this, name = g.name](int id, bool on) {
            if (!on)
                return;
            // The choice must be stored first, because followOption and refreshLabels both read it
            // back from the params.
            m_logic->params().setOption(name, id);
            followOption(name);
            refreshLabels();
        });
        m_side->addWidget(box);
    }
    for (const CheckGroup& g : d.checks) {
        // A lone box without a frame is named after the group itself, with no "(0)". fieldValues,
        // writeFields and followingBox repeat this same test to find it, so the condition has to
        // stay identical in all four places.
        if (g.captions.size() == 1 && g.frameCaption.isEmpty()) {
            auto* box = new QCheckBox(g.captions.front(), this);
            box->setObjectName(g.name);
            m_side->addWidget(box);
            put(box, g.name, g.hint);
            continue;
        }
        auto* frame = new QGroupBox(g.frameCaption, this);
        auto* layout = new QGridLayout(frame);
        for (int i = 0; i < g.captions.size(); ++i) {
            auto* box = new QCheckBox(g.captions[i], frame);
            box->setObjectName(indexed(g.name, i));
            addToOptionGrid(layout, box, i);
            put(box, box->objectName(), g.hint);
            // clicked, unlike toggled, is not emitted by setChecked, so tick can correct the boxes
            // without calling itself again.
            if (g.pick != CheckGroup::Pick::Any)
                connect(box, &QCheckBox::clicked, this, [this, name = g.name, i](bool on) { tick(name, i, on); });
        }
        m_side->addWidget(frame);
    }
    for (const TextParam& t : d.texts) {
        if (!t.choices.isEmpty()) {
            auto* combo = new QComboBox(this);
            combo->setObjectName(t.field);
            // The blank entry stands for no choice and reads back as an empty text.
            combo->addItem(QString());
            combo->addItems(t.choices);
            // A hint that names the choice (a level's "Totalização" box) follows it at once.
            connect(combo, &QComboBox::currentTextChanged, this, [this] {
                if (QWidget* focused = focusWidget(); focused && followsPanel(focused))
                    ControlGotFocus(hintFor(focused), this);
            });
            m_panel->addWidget(new QLabel(t.caption, this), row, 0);
            m_panel->addWidget(combo, row, 1, 1, 3);
            put(combo, t.field, t.hint);
            ++row;
            continue;
        }
        QLineEdit* edit = lineEdit(this, t.field, t.width, {t.defaultValue});
        m_panel->addWidget(new QLabel(t.caption, this), row, 0);
        m_panel->addWidget(edit, row, 1, 1, 3);
        put(edit, t.field, t.hint);
        ++row;
    }
}

// Sends the widget's events through eventFilter. A validator already set on a field is kept; a new
// one is owned by the field.
void ScreenView::watch(QWidget* widget)
{
    widget->installEventFilter(this);
    // A screen's own text field refuses control characters as the frame's do.
    if (auto* edit = qobject_cast<QLineEdit*>(widget); edit && !edit->validator())
        edit->setValidator(new PlainTextValidator(edit));
}

// Null when no widget was registered under the name. Command buttons are not in this table, only
// fields and grids.
QWidget* ScreenView::field(const QString& name) const
{
    return m_fields.value(name);
}

// For widgets a derived view builds itself. The object name must be set beforehand, as it becomes
// the key. With parameter true the widget is also read by fieldValues and written by writeFields;
// a result grid is added with false, just for hints, keys and lookup by name.
void ScreenView::addField(QWidget* widget, const QString& hint, bool parameter)
{
    m_hints.insert(widget, hint);
    m_fields.insert(widget->objectName(), widget);
    if (parameter)
        m_ownParams << widget;
    watch(widget);
}

// The button goes after the stretch put into the row by the constructor, so buttons line up at the
// right in the order they are added.
QPushButton* ScreenView::addButton(const QString& name, const QString& text, const QString& hint)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    m_buttons->addWidget(button);
    m_hints.insert(button, hint);
    watch(button);
    return button;
}

// Starts from a copy of the stored params, so that values without a widget survive, and overlays
// what the widgets show now. The params themselves stay untouched, which lets hints and lookups
// use half-typed input before readFields has run.
ScreenParams ScreenView::fieldValues() const
{
    const ScreenDefinition& d = m_logic->definition();
    ScreenParams p = m_logic->params();
    const auto text = [&](const QString& name) {
        if (!name.isEmpty())
            p.setText(name, widgetText(field(name)));
    };
    for (const RangePair& r : d.ranges) {
        text(r.lowerField);
        text(r.upperField);
    }
    if (d.currency)
        text(d.currency->field);
    if (d.period) {
        text(d.period->lowerField);
        text(d.period->upperField);
        // With no base checked the stored basis remains from the copy.
        for (int i = 0; i < d.period->bases.size(); ++i)
            if (auto* o = qobject_cast<QRadioButton*>(field(indexed(d.period->basisGroup, i))); o && o->isChecked())
                p.setOption(d.period->basisGroup, i);
    }
    for (const OptionGroup& g : d.options) {
        // Unlike the basis above, a group is first reset to -1, so a group with nothing checked is
        // reported as having no choice.
        p.setOption(g.name, -1);
        for (int i = 0; i < g.captions.size(); ++i)
            if (auto* o = qobject_cast<QRadioButton*>(field(indexed(g.name, i))); o && o->isChecked())
                p.setOption(g.name, i);
    }
    for (const CheckGroup& g : d.checks) {
        const bool single = g.captions.size() == 1 && g.frameCaption.isEmpty();
        for (int i = 0; i < g.captions.size(); ++i)
            if (auto* b = qobject_cast<QCheckBox*>(field(single ? g.name : indexed(g.name, i))))
                p.setChecked(g.name, i, b->isChecked());
    }
    for (const TextParam& t : d.texts)
        text(t.field);
    for (const DateParam& date : d.dates)
        text(date.field);
    // An own check box is stored as box 0 under its object name; other widgets are stored as text.
    for (QWidget* w : m_ownParams) {
        if (auto* b = qobject_cast<QCheckBox*>(w))
            p.setChecked(w->objectName(), 0, b->isChecked());
        else
            p.setText(w->objectName(), widgetText(w));
    }
    return p;
}

// Has to run before the logic queries or prints, since typed text and most ticks reach the params
// only here.
void ScreenView::readFields()
{
    m_logic->params() = fieldValues();
}

void ScreenView::writeFields()
{
    const ScreenDefinition& d = m_logic->definition();
    const ScreenParams& p = m_logic->params();
    const auto text = [&](const QString& name) {
        if (!name.isEmpty())
            setWidgetText(field(name), p.text(name));
    };
    // The values are written as they stand: an option set below resets nothing.
    const bool writing = m_writingFields;
    // Checking a radio button below fires its idToggled handler, which calls followOption. Without
    // this flag that would replace the upper bound about to be shown with the variant's open
    // default. The earlier value is kept and put back, so a nested call does not end the
    // protection of the outer one.
    m_writingFields = true;
    for (const RangePair& r : d.ranges) {
        // A pair tied to no option, or an option not chosen, gives -1, for which value() returns 0
        // and the pair's own width applies. With variant widths 4 and 10, option 1 gives 10. The
        // limit is set before the text, because a QLineEdit cuts text longer than its limit.
        const int i = r.followsOption.isEmpty() ? -1 : p.option(r.followsOption);
        const int width = r.variantWidths.value(i) > 0 ? r.variantWidths.value(i) : r.width;
        for (const QString& name : {r.lowerField, r.upperField})
            if (auto* edit = qobject_cast<QLineEdit*>(field(name)); edit && width > 0)
                edit->setMaxLength(width);
        text(r.lowerField);
        text(r.upperField);
    }
    if (d.currency)
        text(d.currency->field);
    const auto option = [&](const QString& group, int count) {
        // Read once before the loop, because the handlers fired by setChecked write to the same
        // params.
        const int chosen = p.option(group);
        for (int i = 0; i < count; ++i)
            if (auto* o = qobject_cast<QRadioButton*>(field(indexed(group, i))))
                o->setChecked(i == chosen);
    };
    if (d.period) {
        text(d.period->lowerField);
        text(d.period->upperField);
        option(d.period->basisGroup, int(d.period->bases.size()));
    }
    for (const OptionGroup& g : d.options)
        option(g.name, int(g.captions.size()));
    for (const CheckGroup& g : d.checks) {
        const bool single = g.captions.size() == 1 && g.frameCaption.isEmpty();
        for (int i = 0; i < g.captions.size(); ++i)
            if (auto* b = qobject_cast<QCheckBox*>(field(single ? g.name : indexed(g.name, i))))
                b->setChecked(p.checked(g.name, i));
    }
    for (const TextParam& t : d.texts)
        text(t.field);
    for (const DateParam& date : d.dates)
        text(date.field);
    for (QWidget* w : m_ownParams) {
        if (auto* b = qobject_cast<QCheckBox*>(w))
            b->setChecked(p.checked(w->objectName()));
        else
            setWidgetText(w, p.text(w->objectName()));
    }
    m_writingFields = writing;
    refreshLabels();
}

// Works from the stored params, not from the widgets, so it reflects the latest option chosen but
// not text still being typed.
void ScreenView::refreshLabels()
{
    if (m_basisLabel)
        m_basisLabel->setText(m_logic->basisCaption());
    const ScreenDefinition& d = m_logic->definition();
    const ScreenParams& p = m_logic->params();
    for (const RangePair& r : d.ranges) {
        // An inactive pair is only greyed: its text stays in the fields, and fieldValues still
        // reads it.
        const bool active = RangeActive(d, p, r.stem);
        for (const QString& name : {r.lowerField, r.upperField})
            if (QWidget* w = field(name))
                w->setEnabled(active);
        if (QLabel* caption = m_rangeLabels.value(r.stem)) {
            caption->setEnabled(active);
            caption->setText(RangeShown(d, p, r.stem).caption);
        }
    }
}

// The pairs worded after an option group take the chosen variant's width, and
// their upper field its open default.
void ScreenView::followOption(const QString& group)
{
    const ScreenDefinition& d = m_logic->definition();
    ScreenParams& p = m_logic->params();
    for (const RangePair& r : d.ranges) {
        if (r.followsOption != group)
            continue;
        // Without a choice the pair keeps the width and bounds it has.
        const int i = p.option(group);
        if (i < 0)
            continue;
        // A variant without a width of its own uses the pair's. A smaller limit also cuts text
        // already standing in either field.
        const int width = r.variantWidths.value(i) > 0 ? r.variantWidths.value(i) : r.width;
        for (const QString& name : {r.lowerField, r.upperField})
            if (auto* edit = qobject_cast<QLineEdit*>(field(name)))
                edit->setMaxLength(width);
        const QString upper = r.variantUpperDefaults.value(i);
        // The new default goes to both the params and the widget so that they agree before the
        // next readFields. A variant without a default leaves the typed bound alone, and while
        // writeFields runs only the width changes.
        if (!upper.isEmpty() && !m_writingFields) {
            p.setText(r.upperField, upper);
            if (QWidget* w = field(r.upperField))
                setWidgetText(w, upper);
        }
    }
}

// A box of a group with a Pick rule: the rule decides, the boxes show its answer.
void ScreenView::tick(const QString& group, int index, bool on)
{
    const CheckGroup* g = m_logic->definition().check(group);
    if (!g)
        return;
    ScreenParams& p = m_logic->params();
    // When clicked arrives the box has already flipped. Writing !on for it gives the rule the
    // state before the click: box 1 just ticked goes in as unticked, the others as shown, and the
    // call below then asks to turn box 1 on.
    for (int i = 0; i < g->captions.size(); ++i)
        if (auto* b = qobject_cast<QCheckBox*>(field(indexed(group, i))))
            p.setChecked(group, i, i == index ? !on : b->isChecked());
    const bool done = TickCheck(*g, p, index, on);
    // The boxes are set from the params after the rule has run, so whatever it decided replaces
    // the state Qt gave the clicked box.
    for (int i = 0; i < g->captions.size(); ++i)
        if (auto* b = qobject_cast<QCheckBox*>(field(indexed(group, i))))
            b->setChecked(p.checked(group, i));
    if (!done && !g->refusedMessage.isEmpty())
        showMessage(g->refusedMessage, MsgIcon::Warning, {}, this);
}

// Finds the check group and position of a widget, among groups with a boxHint only; otherwise null
// and -1. The test for a null widget matters because field() also returns null for an unknown
// name, and the two would match.
std::pair<const CheckGroup*, int> ScreenView::followingBox(const QWidget* widget) const
{
    for (const CheckGroup& g : m_logic->definition().checks) {
        if (!g.boxHint)
            continue;
        const bool single = g.captions.size() == 1 && g.frameCaption.isEmpty();
        for (int i = 0; i < g.captions.size(); ++i)
            if (widget && widget == field(single ? g.name : indexed(g.name, i)))
                return {&g, i};
    }
    return {nullptr, -1};
}

// The computed hints come first: the period's dates, then boxes with a boxHint, then pairs worded
// after an option. The fixed text stored at registration is used only when none of these applies.
QString ScreenView::hintFor(QWidget* widget) const
{
    const ScreenDefinition& d = m_logic->definition();
    if (d.period) {
        const QString caption = m_logic->basisCaption();
        // For a single date the hint written for it wins, with the basis caption in place of %1 if
        // it has one; the test avoids the warning QString::arg gives when there is no marker.
        // Otherwise the definition's lower hint is used, and failing that the general one built
        // from the caption.
        if (widget == field(d.period->lowerField))
            return d.period->single() && !d.period->singleHint.isEmpty()
                       ? (d.period->singleHint.contains(QStringLiteral("%1")) ? d.period->singleHint.arg(caption)
                                                                              : d.period->singleHint)
                   : !d.period->lowerHint.isEmpty()                     ? d.period->lowerHint
                                                                        : hints::lowerDate(caption);
        if (!d.period->single() && widget == field(d.period->upperField))
            return d.period->upperHint.isEmpty() ? hints::upperDate(caption) : d.period->upperHint;
    }
    // A box whose hint follows the panel (a level's "Totalização" box) says it as the panel stands.
    if (const auto [group, box] = followingBox(widget); group)
        return group->boxHint(box, fieldValues());
    // Both fields of a pair share one stem, so the object name decides which of the two hints is
    // meant. Pairs that follow no option fall through to the stored hint.
    if (const QString stem = m_rangeOf.value(widget); !stem.isEmpty()) {
        const RangePair* r = d.range(stem);
        if (r && !r->followsOption.isEmpty()) {
            const RangePair::Variant v = RangeShown(d, m_logic->params(), stem);
            return widget->objectName() == r->lowerField ? v.lowerHint : v.upperHint;
        }
    }
    return m_hints.value(widget);
}

std::optional<SecondLookup> ScreenView::secondLookup(const QString& fieldKey) const
{
    const ScreenDefinition& d = m_logic->definition();
    if (!d.secondLookup)
        return std::nullopt;
    // Asked with the values as they stand in the fields, so the lookup can depend on input that
    // has not been stored yet.
    std::optional<CodeLookup> lookup = d.secondLookup(fieldKey, fieldValues());
    if (!lookup)
        return std::nullopt;
    return SecondLookup::codeName(*lookup);
}

std::optional<CodeLookup> ScreenView::codeLookup(const QString& fieldKey) const
{
    const ScreenDefinition& d = m_logic->definition();
    const ScreenParams values = fieldValues();
    // A lookup tied to the pair's current variant takes precedence over the screen's general one.
    if (std::optional<CodeLookup> variant = RangeLookup(d, values, fieldKey))
        return variant;
    if (!d.codeLookup)
        return std::nullopt;
    return d.codeLookup(fieldKey, values);
}

// True means the key is used up: eventFilter then keeps it from the focused widget.
bool ScreenView::handleKey(int key)
{
    switch (key) {
    case Qt::Key_F1:
        ShowHelp(m_logic->definition().formName);
        return true;
    case Qt::Key_F2:
        // F2 is used up even on a field where no lookup is allowed, so the field does not get the
        // key either.
        if (QWidget* focused = focusWidget(); !focused || m_logic->definition().lookupAllowed(focused->objectName()))
            F2Lookup(this);
        return true;
    case Qt::Key_F3:
        return F3Lookup(this);
    // Escape is taken only while a print is running, where it asks for a stop; at other times it
    // goes on to the widget.
    case Qt::Key_Escape:
        if (!PrintRunning())
            return false;
        RequestPrintStop();
        return true;
    default:
        return false;
    }
}

// A code of a pair that fills with zeros shows its filled value once left.
// A field leaving with a value it cannot hold says so at once and takes the
// focus back with its text selected; blanks are left to the checks of the
// run, and so is a field left for "&Limpar" or "&Fim".
void ScreenView::checkOnLeave(QWidget* widget)
{
    const ScreenDefinition& d = m_logic->definition();
    // A zero-filled pair is finished here and does not reach the message checks below. The field
    // is rewritten only if filling changes the normalized input, so a value already complete is
    // not set again.
    if (const RangePair* r = d.range(m_rangeOf.value(widget)); r && r->zeroFill) {
        const QString typed = widgetText(widget);
        const QString filled = RangeCode(*r, typed);
        if (filled != NormalizeInput(typed, r->code))
            setWidgetText(widget, filled);
        return;
    }
    const QString text = NormalizeInput(widgetText(widget));
    if (text.isEmpty())
        return;
    // Qt has already moved its focus widget to the next control when FocusOut is delivered, so
    // this is where the user is going. The two names are those given to the buttons in the
    // QueryScreenView constructor.
    if (const QWidget* next = QApplication::focusWidget();
        next && (next->objectName() == QLatin1String("cmdLimpar") || next->objectName() == QLatin1String("cmdFim")))
        return;
    QString message;
    if (d.period && (widget == field(d.period->lowerField)
                     || (!d.period->single() && widget == field(d.period->upperField)))) {
        if (!CheckDate(text))
            message = framemsg::DateFormat;
    } else if (d.currency && widget == field(d.currency->field) && !CurrencyExists(text)) {
        message = framemsg::CurrencyUnknown;
    }
    if (message.isEmpty())
        return;
    // After the focus has settled on the next control: the box, then the
    // field again.
    QTimer::singleShot(0, this, [this, message, back = QPointer<QWidget>(widget)] {
        showMessage(message, MsgIcon::Warning, {}, this);
        // The field may have been destroyed before the timer fired or while the message was up;
        // the QPointer is null then. With this as the timer's context, the call is dropped
        // altogether if the view goes first.
        if (!back)
            return;
        selectField(back);
    });
}

void ScreenView::selectField(QWidget* widget)
{
    widget->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->selectAll();
}

// Runs after a query or print to take the user to the field the logic reports. An empty or unknown
// name, or a field hidden or disabled at the moment, leaves the focus where it is.
void ScreenView::focusFailedField()
{
    const QString name = m_logic->takeFailedField();
    if (QWidget* w = name.isEmpty() ? nullptr : field(name); w && w->isVisible() && w->isEnabled())
        selectField(w);
}

bool ScreenView::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
        ControlGotFocus(hintFor(widget), this);
        break;
    case QEvent::FocusOut:
        ControlLostFocus(this);
        // Opening a popup or switching to another window also takes the focus, but the user has
        // not left the field. Checking then would raise a message for unfinished input, and a
        // message box opening would itself set off another check.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason
            && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason)
            checkOnLeave(widget);
        break;
    case QEvent::KeyPress:
        if (handleKey(static_cast<QKeyEvent*>(event)->key()))
            return true;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool ScreenView::event(QEvent* event)
{
    // Reports the screen again when its window becomes active; the first showing is reported by
    // showEvent.
    if (event->type() == QEvent::WindowActivate)
        ActivateScreen(this, m_logic->definition().formName);
    return QWidget::event(event);
}

void ScreenView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first showing sets the focus. Later ones, such as after being hidden, leave it
    // where the user had it.
    if (!m_activated) {
        m_activated = true;
        // The window opens on its first field, whatever frame shows it.
        if (m_firstField)
            m_firstField->setFocus(Qt::OtherFocusReason);
        ActivateScreen(this, m_logic->definition().formName);
    }
}

void ScreenView::clearScreen()
{
    m_logic->clear();
    writeFields();
}

void ScreenView::printScreen()
{
    // The logic prints from the params, so the fields are read first; a field it reports as failed
    // gets the focus afterwards.
    readFields();
    m_logic->print();
    focusFailedField();
}

// Inside an MDI area the surrounding subwindow is closed, since closing only this widget would
// leave its empty frame behind.
void ScreenView::closeWindow()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

// ---- query screens ------------------------------------------------------------------------

QueryScreenView::QueryScreenView(std::unique_ptr<QueryScreen> logic, QWidget* parent)
    : ScreenView(std::move(logic), parent), m_grid(new Grid(this))
{
    QueryScreen& q = queryLogic();
    const ScreenDefinition& d = q.definition();
    m_grid->setObjectName(QString::fromLatin1(kResultGridName));
    m_grid->setItemDelegate(new CurrentRowDelegate(m_grid));
    // Qt repaints only the cells whose state changed, but the frame spans the whole row, so both
    // the old and the new row need a full repaint. The connection belongs to the present selection
    // model: setting another model on the grid would replace it and end these updates.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, m_grid->viewport(),
            qOverload<>(&QWidget::update));
    q.useModel(m_grid->gridModel());
    addField(m_grid, d.gridHint, false);

    auto* results = new QHBoxLayout;
    const auto swatch = [this, results](const QColor& colour, const QString& text) {
        auto* box = new QLabel(this);
        box->setFixedSize(14, 14);
        box->setAutoFillBackground(true);
        QPalette p = box->palette();
        p.setColor(QPalette::Window, colour);
        box->setPalette(p);
        results->addWidget(box);
        results->addWidget(new QLabel(text, this));
    };
    for (const auto& [colour, text] : d.legend)
        swatch(colour, text);
    results->addStretch(1);
    // Labels are left out only when a totals grid exists and the definition shows totals there
    // alone; a screen may have both.
    const bool totalLabels = !d.totals.isEmpty() && !(d.totalsGrid && d.totalsInGridOnly);
    if (totalLabels)
        results->addWidget(new QLabel(QStringLiteral("Totais"), this));
    // A caption and the framed label of an amount, wide enough for its mask.
    const auto amount = [this, results](const QString& caption, const QString& name, const QString& mask) {
        results->addWidget(new QLabel(caption, this));
        auto* label = new TotalLabel(mask, this);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setFrameShape(QFrame::StyledPanel);
        results->addWidget(label);
        return label;
    };
    // A total that is not shown still gets a null entry, so that positions match d.totals.
    // refreshLabels passes the same index to totalText, and skipping entries would show amounts
    // under the wrong captions.
    if (totalLabels)
        for (const TotalDef& t : d.totals)
            m_totalLabels << (t.shown ? amount(t.caption, t.field, t.mask) : nullptr);
    // The filter is installed directly, not through watch, because these labels only need their
    // double-click caught by eventFilter.
    for (const PanelFigure& f : d.figures) {
        QLabel* label = amount(f.caption, f.field, f.mask);
        label->installEventFilter(this);
        m_figureLabels.insert(f.field, label);
    }
    // Position 0 of the main layout is the panel row, with the buttons and the hint line after it;
    // new items go in between. With a caption and a totals grid, the caption takes 1, the grid 2,
    // the totals 3 and the results row 4, which pushes the buttons to 5.
    int at = 1;
    if (!d.gridCaption.isEmpty()) {
        auto* caption = new QLabel(d.gridCaption, this);
        caption->setObjectName(QStringLiteral("lblConsulta"));
        mainLayout()->insertWidget(at++, caption);
    }
    mainLayout()->insertWidget(at++, m_grid, 1);
    if (d.totalsGrid) {
        buildTotalsGrid();
        mainLayout()->insertWidget(at++, m_totalsGrid);
    }
    for (const NamedGrid& g : d.grids) {
        auto* grid = new Grid(this);
        grid->setObjectName(g.name);
        q.useNamedGrid(g.name, grid->gridModel());
        connect(grid, &Grid::copyRequested, this, [this] { CopyGridSelection(this); });
        m_namedGrids.insert(g.name, grid);
        // A hidden grid is still created, bound to its model and registered, so the logic can fill
        // it. It just takes no place in the layout.
        if (g.hidden) {
            grid->setVisible(false);
            continue;
        }
        mainLayout()->insertWidget(at++, grid, 1);
    }
    mainLayout()->insertLayout(at, results);

    connect(addButton(QStringLiteral("cmdConsultar"), QStringLiteral("&Consultar"), hints::Query),
            &QPushButton::clicked, this, &QueryScreenView::runQuery);
    connect(addButton(QStringLiteral("cmdImprimir"), QStringLiteral("&Imprimir"), d.printHint), &QPushButton::clicked, this,
            &ScreenView::printScreen);
    connect(addButton(QStringLiteral("cmdGeraArq"), QStringLiteral("&Gera Arq."), {}), &QPushButton::clicked, this,
            &QueryScreenView::exportGrid);
    // checkOnLeave recognizes this button and cmdFim by object name; renaming either would bring
    // the field message up when the user clears or closes.
    connect(addButton(QStringLiteral("cmdLimpar"), QStringLiteral("&Limpar"), hints::Clear), &QPushButton::clicked,
            this, &ScreenView::clearScreen);
    connect(addButton(QStringLiteral("cmdFim"), QStringLiteral("&Fim"), hints::Close), &QPushButton::clicked, this,
            &ScreenView::closeWindow);
    // The signal carries only the row, so the column comes from the current cell.
    connect(m_grid, &Grid::rowDoubleClicked, this,
            [this](int row) { queryLogic().drillDown(row, m_grid->currentIndex().column()); });
    connect(m_grid, &Grid::copyRequested, this, [this] { CopyGridSelection(this); });
    InitGrid(this);
    // First filling of the totals, figures and totals grid widths, now that these widgets exist.
    refreshLabels();
}

// The cast holds because the constructor accepts nothing but a QueryScreen as logic.
QueryScreen& QueryScreenView::queryLogic() const
{
    return static_cast<QueryScreen&>(logic());
}

void QueryScreenView::runQuery()
{
    readFields();
    queryLogic().query();
    focusFailedField();
    // Comes before refreshLabels, which copies the result grid's column widths to the totals grid.
    AdjustFormGrids(this);
    refreshLabels();
}

void QueryScreenView::refreshSorting()
{
    // Subtotal rows stand between the rows they close: sorting would scatter them.
    const bool subtotals = queryLogic().subtotalsShown();
    // With sections not clickable, a click on the header no longer sorts. The stored hint is
    // exchanged along with it, so the grid does not offer a sort it will not do.
    m_grid->horizontalHeader()->setSectionsClickable(!subtotals);
    const ScreenDefinition& d = queryLogic().definition();
    m_hints.insert(m_grid, subtotals ? d.gridHintUnsorted : d.gridHint);
}

// grdConsultaT: one row high, no header of its own, its columns as wide as the
// result grid's and scrolled with it; F2 copies from it as from the result grid.
void QueryScreenView::buildTotalsGrid()
{
    m_totalsGrid = new Grid(this);
    m_totalsGrid->setObjectName(QString::fromLatin1(kTotalsGridName));
    queryLogic().useTotalsModel(m_totalsGrid->gridModel());
    m_totalsGrid->horizontalHeader()->hide();
    // Both grids must agree on the row header, or the total columns would start at a different x
    // from the columns they sum.
    m_totalsGrid->verticalHeader()->setVisible(m_grid->verticalHeader()->isVisible());
    m_totalsGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_totalsGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_totalsGrid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // One row plus the frame above and below: a row of 24 with a frame of 1 gives 26.
    m_totalsGrid->setFixedHeight(m_totalsGrid->verticalHeader()->defaultSectionSize() + 2 * m_totalsGrid->frameWidth());
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, m_totalsGrid,
            [this](int column, int, int width) { m_totalsGrid->setColumnWidth(column, width); });
    // The totals grid's own bar is hidden but still drives its scrolling, so setting its value
    // moves the columns along. The link is one way, from the result grid to the totals.
    connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, m_totalsGrid->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(m_totalsGrid, &Grid::copyRequested, this, [this] { CopyGridSelection(this); });
}

bool QueryScreenView::eventFilter(QObject* watched, QEvent* event)
{
    // Finds the figure whose label was double-clicked and drills down by its field name. The event
    // ends there; a double-click elsewhere goes on to the common filter.
    if (event->type() == QEvent::MouseButtonDblClick)
        for (auto it = m_figureLabels.constBegin(); it != m_figureLabels.constEnd(); ++it)
            if (it.value() == watched) {
                queryLogic().figureDrillDown(it.key());
                return true;
            }
    return ScreenView::eventFilter(watched, event);
}

void QueryScreenView::exportGrid()
{
    queryLogic().exportGrid();
}

void QueryScreenView::refreshLabels()
{
    ScreenView::refreshLabels();
    for (int i = 0; i < m_totalLabels.size(); ++i)
        if (m_totalLabels[i])
            m_totalLabels[i]->setText(queryLogic().totalText(i));
    for (auto it = m_figureLabels.constBegin(); it != m_figureLabels.constEnd(); ++it)
        it.value()->setText(queryLogic().figureText(it.key()));
    // Takes over all widths in one go, including those set before buildTotalsGrid connected the
    // headers; single changes afterwards come through that connection.
    if (m_totalsGrid)
        for (int c = 0; c < m_grid->gridModel()->columnCount(); ++c)
            m_totalsGrid->setColumnWidth(c, m_grid->columnWidth(c));
    // Done at each refresh because a new query may bring subtotal rows or remove them.
    refreshSorting();
}

} // namespace fin
