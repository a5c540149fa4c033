/*
 * Collects text in memory and hands it to the sink in one write per flush; the column counts from
 * 1.
 */
#include "console/StandardOutput.h"

namespace davururi {

namespace {
constexpr char BELL = '\a';
constexpr std::string_view LINE_END = "\r\n";
}  // namespace

void StandardOutput::writeChar(std::uint8_t code) {
    pending_.push_back(static_cast<char>(code));
    ++column_;
}

void StandardOutput::endLine() {
    pending_.append(LINE_END);
    column_ = 1;
}

// Leaves the column alone, since a bell takes no space.
void StandardOutput::bell() {
    pending_.push_back(BELL);
}

void StandardOutput::flush() {
    if (pending_.empty()) return;
    sink_.write(pending_);
    pending_.clear();
}

}  // namespace davururi
