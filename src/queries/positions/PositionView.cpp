/*
 * Puts the position screens' own input rules on top of the generic query view. The constructors
 * hand the screen to the base, then read its side to decide which check box groups get a guard.
 * Later key presses consult that same side before the base filter sees them.
 */
#include "queries/positions/PositionView.h"

#include "platform/Messages.h"

#include <QCheckBox>
#include <QKeyEvent>

namespace fin {

PositionView::PositionView(const PositionSide& side, QWidget* parent)
    : PositionView(std::make_unique<PositionScreen>(side), parent)
{
}

PositionView::PositionView(std::unique_ptr<PositionScreen> screen, QWidget* parent)
    : QueryScreenView(std::move(screen), parent)
{
    const PositionSide& side = position().side();
    keepOneTicked(QStringLiteral("chkTipoRec"), 2, framemsg::NoMovementType);
    if (side.authorisation)
        keepOneTicked(QStringLiteral("chkTipoMatricula"), 2, framemsg::NoType);
}

PositionScreen& PositionView::position() const
{
    // The unchecked cast holds because both constructors accept only a PositionScreen or build
    // one.
    return static_cast<PositionScreen&>(logic());
}

bool PositionView::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true consumes the key press, so neither the base filter nor the field receives it.
    if (!position().side().partnerTypeLookup && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2
        && watched->objectName().startsWith(QStringLiteral("txtTipoEmpresa")))
        return true;
    return QueryScreenView::eventFilter(watched, event);
}

// Unticking the last ticked box of the group says why and ticks it again.
void PositionView::keepOneTicked(const QString& group, int count, const QString& message)
{
    // With count 2, chkTipoRec yields "chkTipoRec(0)" and "chkTipoRec(1)"; a name that isn't a
    // check box is skipped.
    QList<QCheckBox*> boxes;
    for (int i = 0; i < count; ++i)
        if (auto* box = qobject_cast<QCheckBox*>(field(group + u'(' + QString::number(i) + u')')))
            boxes << box;
    // setChecked emits toggled but not clicked, so ticking the box again below doesn't re-enter
    // this handler.
    for (QCheckBox* box : boxes)
        connect(box, &QCheckBox::clicked, this, [this, box, boxes, message](bool on) {
            if (on)
                return;
            for (const QCheckBox* other : boxes)
                if (other->isChecked())
                    return;
            showMessage(message, MsgIcon::Warning, {}, this);
            box->setChecked(true);
        });
}

} // namespace fin
