#include "screen/FunctionKeyLine.h"

#include "screen/Screen.h"

namespace davururi {

namespace {
constexpr int FUNCTION_KEYS = 10;
constexpr int COLUMNS_PER_KEY = 8;  // the number, a label field and one blank
}  // namespace

std::string FunctionKeyLine::rowText() const {
    if (!on) return std::string(SCREEN_WIDTH, ' ');
    // No key has a label, so each eight columns hold just the key's number.
    std::string row;
    for (int key = 1; key <= FUNCTION_KEYS; ++key) {
        row += std::to_string(key);
        row.resize(static_cast<std::size_t>(key * COLUMNS_PER_KEY), ' ');
    }
    return row;
}

}  // namespace davururi
