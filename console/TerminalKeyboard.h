#pragma once

#include "console/EventLoop.h"
#include "console/KeyDecoder.h"
#include "console/KeySource.h"

namespace davururi {

// The keys of a terminal in raw mode, decoded from the bytes it sends.
class TerminalKeyboard final : public KeySource {
  public:
    TerminalKeyboard(int fd, EventLoop& loop) : fd_(fd), loop_(loop) {}

    std::optional<Key> readKey() override;
    bool keyWaiting() override;
    void discardWaiting() override;

  private:
    // Reads what the terminal has sent; at its end (a hang-up) the keyboard has ended.
    void readBytes();

    int fd_;
    EventLoop& loop_;
    KeyDecoder decoder_;
    bool ended_ = false;
};

}  // namespace davururi
