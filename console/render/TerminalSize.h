#pragma once

#include "screen/Screen.h"

namespace davururi {

// A terminal's size in character cells, as the kernel reports it.
struct TerminalSize {
    int rows = TEXT_AREA_ROWS;
    int columns = SCREEN_WIDTH;
    bool operator==(const TerminalSize&) const = default;
};

}  // namespace davururi
