#pragma once
// The receipt, payment and reconciliation windows on the menu tree.
namespace fin {
void registerReceiptsWindows();
} // namespace fin
