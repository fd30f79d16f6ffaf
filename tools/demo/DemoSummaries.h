#pragma once
#include "demo/DemoPasses.h"

namespace fin::demo {

// Receivables the summary windows must leave out or keep apart: collected at,
// or received into, an account that CONTA does not know, without a portfolio,
// without a planned date.
void summariesPass(const PassContext& context);

} // namespace fin::demo
