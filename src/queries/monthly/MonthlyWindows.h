#pragma once
// The menu windows and openers of the monthly matrix, band, ranking, index and chart windows.
namespace fin {
void registerMonthlyWindows();
}
