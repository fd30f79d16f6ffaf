#pragma once
// Registers every picker of the program into F2Lookup (the openers by kind of
// field and the lookup catalogue of the code fields). Called once at start-up,
// before the first screen opens; calling it again is harmless.
namespace fin {

void RegisterPickers();

} // namespace fin
