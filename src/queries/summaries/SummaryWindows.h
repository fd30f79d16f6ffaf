#pragma once
// The summary windows of the menu: totals by due date, the partner /
// application / category / class and bank / portfolio / document summaries,
// and the receipts and payments by bank, each a receivable and payable twin.
// The shell registers them (registerWindow) from this list.
#include <QList>
#include <QString>
#include <functional>
#include <utility>

class QWidget;

namespace fin {

QList<std::pair<QString, std::function<QWidget*()>>> summaryWindows();

} // namespace fin
