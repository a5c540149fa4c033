#pragma once

#include <string>
#include <vector>

namespace davururi {

// The program as the end-to-end tests start it. Most of them are about what it shows, not
// about when, and run it with its pauses taking no time; the few about the pauses themselves,
// or about keys typed while a screen is held, run it as a user would without options.
inline std::vector<std::string> programWithoutPauses() {
    return {DAVURURI_BINARY, "--no-pauses"};
}
inline std::vector<std::string> programWithPauses() {
    return {DAVURURI_BINARY};
}

}  // namespace davururi
