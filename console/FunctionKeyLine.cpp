#include "console/FunctionKeyLine.h"

#include "console/Screen.h"

namespace davururi {

namespace {
constexpr int FUNCTION_KEYS = 10;
constexpr int COLUMNS_PER_KEY = 8;  // the number, a label field and one blank
}  // namespace

std::string FunctionKeyLine::rowText() const {
    std::string row(SCREEN_WIDTH, ' ');
    if (!on) return row;
    // No key has a label, so each eight columns hold just the key's number.
    for (int key = 1; key <= FUNCTION_KEYS; ++key) {
        const std::string number = std::to_string(key);
        row.replace(static_cast<std::size_t>((key - 1) * COLUMNS_PER_KEY), number.size(), number);
    }
    return row;
}

}  // namespace davururi
