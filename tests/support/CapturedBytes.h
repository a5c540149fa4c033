#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "io/RedirectedOutput.h"
#include "support/TerminalBytes.h"

namespace davururi::testing {

// What the program sent to a terminal or a redirected standard output, and in how many writes.
struct CapturedBytes final : ByteSink {
    std::string bytes;
    int writes = 0;

    void write(std::string_view b) override {
        bytes += b;
        ++writes;
    }
    TerminalBytes take() { return {std::exchange(bytes, {})}; }
};

}  // namespace davururi::testing
