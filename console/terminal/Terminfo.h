#pragma once

#include <optional>

namespace davururi {

// Whether the terminal database's entry for `term` has cursor addressing; none when the type is
// unknown (or there is no database). Asked only to choose between the screen and line mode:
// the screen's own sequences do not come from the database.
std::optional<bool> terminfoHasCursorAddressing(const char* term);

}  // namespace davururi
