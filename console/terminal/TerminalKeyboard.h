#pragma once

#include "keys/KeyboardBytes.h"
#include "terminal/EventLoop.h"

namespace davururi {

// The bytes a terminal in raw mode sends, read from its descriptor; waiting goes through the
// event loop, so that a redraw never waits for a key.
class TerminalKeyboard final : public KeyboardBytes {
  public:
    TerminalKeyboard(int fd, EventLoop& loop) : fd_(fd), loop_(loop) {}

    bool waitReadable(std::optional<std::chrono::microseconds> timeout) override;
    std::size_t read(unsigned char* bytes, std::size_t capacity) override;
    bool readable() override;
    void discard() override;

  private:
    int fd_;
    EventLoop& loop_;
};

}  // namespace davururi
