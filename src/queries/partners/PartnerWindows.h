#pragma once
// The partner windows of menu 8.1.1: positions and statements of business
// partners across both ledgers, and the title change log.
namespace fin {

// Registers every window of this folder with the menu tree (one call from
// registerAllWindows).
void registerPartnerWindows();

} // namespace fin
