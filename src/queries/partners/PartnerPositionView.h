#pragma once
// The view of the partner position windows: the frame's query view with the
// printouts of the advance and cancelled grids, the partner's registration
// sheet, the partner's name and the balance captions that follow the sign.
#include "queries/FrameView.h"
#include "queries/partners/PartnerPosition.h"

#include <QHash>

class QLabel;

namespace fin {

class PartnerPositionView : public QueryScreenView {
public:
    explicit PartnerPositionView(bool byCnpj, QWidget* parent = nullptr);
    PartnerPositionScreen& position() const;
    // F3 on the CNPJ or CPF field: the partners of the typed type that have one.
    std::optional<SecondLookup> secondLookup(const QString& fieldKey) const override;

protected:
    void refreshLabels() override;
    // A double click on a panel figure opens its title list.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_name = nullptr;
    QLabel* m_balance = nullptr;
    QLabel* m_withAdvance = nullptr;
    QHash<QObject*, int> m_figures;
};

} // namespace fin
