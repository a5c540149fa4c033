#pragma once

#include "keys/KeyboardBytes.h"
#include "terminal/EventLoop.h"

namespace davururi {

// The bytes a terminal in raw mode sends, read from its descriptor; waiting goes through the
// event loop, so that a redraw never waits for a key.
class TerminalKeyboard final : public KeyboardBytes {
  public:
    // `typedAhead`: the first bytes that were typed before raw mode was taken, through the
    // terminal's `icrnl`, so that each line feed among them is an Enter.
    TerminalKeyboard(int fd, EventLoop& loop, std::size_t typedAhead)
        : fd_(fd), loop_(loop), typedAhead_(typedAhead) {}

    bool waitReadable(std::optional<std::chrono::microseconds> timeout) override;
    std::size_t read(unsigned char* bytes, std::size_t capacity) override;
    bool readable() override;
    void discard() override;

  private:
    void restoreEnters(unsigned char* bytes, std::size_t count);

    int fd_;
    EventLoop& loop_;
    std::size_t typedAhead_;  // still to be read
};

}  // namespace davururi
