#pragma once
// The view of a position screen: the frame's query view over a PositionScreen,
// with the click rules of the position's check boxes (one state box and one
// authorisation box always stay ticked).
#include "queries/FrameView.h"
#include "queries/positions/PositionScreen.h"

namespace fin {

class PositionView : public QueryScreenView {
    Q_OBJECT
public:
    PositionScreen& position() const;

protected:
    PositionView(const PositionSide& side, QWidget* parent);
    // A view over a screen of the position design with its own logic.
    PositionView(std::unique_ptr<PositionScreen> screen, QWidget* parent);
    // F2 on the partner type fields of a side without that lookup does nothing.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keepOneTicked(const QString& group, int index, const QString& message);
};

} // namespace fin
