#include "console/TerminalKeyboard.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace davururi {

namespace {
// A lone Esc is told from the start of a sequence by no further byte within this time: short
// enough that Esc feels immediate, long enough for a sequence split by a slow link.
constexpr std::chrono::microseconds ESCAPE_TIMEOUT{50'000};
constexpr std::size_t READ_SIZE = 256;
}  // namespace

void TerminalKeyboard::readBytes() {
    unsigned char bytes[READ_SIZE];
    ssize_t count;
    do {
        count = ::read(fd_, bytes, sizeof bytes);
    } while (count < 0 && errno == EINTR);
    if (count <= 0) {
        ended_ = true;
        return;
    }
    for (ssize_t i = 0; i < count; ++i) decoder_.feed(bytes[i]);
}

std::optional<Key> TerminalKeyboard::readKey() {
    while (!decoder_.hasKey()) {
        if (ended_) return std::nullopt;
        if (decoder_.midSequence()) {
            if (!loop_.waitReadable(fd_, ESCAPE_TIMEOUT)) {
                decoder_.expire();
                continue;
            }
        } else {
            loop_.waitReadable(fd_, std::nullopt);
        }
        readBytes();
    }
    return decoder_.takeKey();
}

bool TerminalKeyboard::keyWaiting() {
    if (decoder_.hasKey()) return true;
    pollfd fd{fd_, POLLIN, 0};
    if (!ended_ && poll(&fd, 1, 0) > 0) readBytes();
    return decoder_.hasKey() || decoder_.midSequence();
}

void TerminalKeyboard::discardWaiting() {
    tcflush(fd_, TCIFLUSH);
    decoder_.clear();
}

}  // namespace davururi
