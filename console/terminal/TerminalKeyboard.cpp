#include "terminal/TerminalKeyboard.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace davururi {

bool TerminalKeyboard::waitReadable(std::optional<std::chrono::microseconds> timeout) {
    return loop_.waitReadable(fd_, timeout);
}

// A failed read (a hang-up) counts as the end of the keyboard.
std::size_t TerminalKeyboard::read(unsigned char* bytes, std::size_t capacity) {
    ssize_t count;
    do {
        count = ::read(fd_, bytes, capacity);
    } while (count < 0 && errno == EINTR);
    return count > 0 ? static_cast<std::size_t>(count) : 0;
}

bool TerminalKeyboard::readable() {
    pollfd fd{fd_, POLLIN, 0};
    return poll(&fd, 1, 0) > 0;
}

void TerminalKeyboard::discard() {
    tcflush(fd_, TCIFLUSH);
}

}  // namespace davururi
