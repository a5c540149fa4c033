#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "keys/ByteSource.h"
#include "terminal/EventLoop.h"

namespace davururi {

// A terminal in its normal mode, read a line at a time: the terminal edits and echoes each line
// itself, and its bytes are taken as a redirected input's. Its interrupt key arrives as a signal
// and is taken as the break byte (Ctrl-C) at the next read, whether it came during the read or
// before it.
class TerminalLines final : public ByteSource {
  public:
    TerminalLines(int fd, EventLoop& loop) : fd_(fd), loop_(loop) {}

    std::optional<unsigned char> next() override;
    // The interrupt key was pressed; called from the event loop.
    void interrupt();

  private:
    int fd_;
    EventLoop& loop_;
    std::array<unsigned char, 4096> buffer_{};
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
    bool interrupted_ = false;
};

}  // namespace davururi
