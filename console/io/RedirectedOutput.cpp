/*
 * Bytes gather in pending_ and reach the sink in one write when flush is called.
 */
#include "io/RedirectedOutput.h"

namespace davururi {

namespace {
constexpr char BELL = '\a';
constexpr std::string_view LINE_END = "\r\n";
}  // namespace

void RedirectedOutput::writeChar(std::uint8_t code) {
    pending_.push_back(static_cast<char>(code));
    ++column_;
}

void RedirectedOutput::endLine() {
    pending_.append(LINE_END);
    column_ = 1;
}

// The bell takes no place on the line, so column_ stays.
void RedirectedOutput::bell() {
    pending_.push_back(BELL);
}

void RedirectedOutput::flush() {
    if (pending_.empty()) return;
    sink_.write(pending_);
    pending_.clear();
}

}  // namespace davururi
