#pragma once
// The company overviews and receivable-versus-payable summaries on the menu.
namespace fin {

void registerOverviewWindows();

} // namespace fin
