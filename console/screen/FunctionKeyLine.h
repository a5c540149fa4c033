#pragma once

#include <string>

namespace davururi {

// Row 25's function-key line: off at the start of a run, switched by Ctrl-T, kept for the rest
// of the run and redrawn by every clear of the screen.
struct FunctionKeyLine {
    bool on = false;

    // The 80 characters of row 25 in the current state.
    std::string rowText() const;
};

}  // namespace davururi
