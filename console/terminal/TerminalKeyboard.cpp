#include "terminal/TerminalKeyboard.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace davururi {

bool TerminalKeyboard::waitReadable(std::optional<std::chrono::microseconds> timeout) {
    return loop_.waitReadable(fd_, timeout);
}

// A failed read (a hang-up) counts as the end of the keyboard. A descriptor that another
// process sharing the terminal made non-blocking may have nothing after all (another reader
// took the bytes): that is no key yet, and the next bytes are waited for.
std::size_t TerminalKeyboard::read(unsigned char* bytes, std::size_t capacity) {
    for (;;) {
        const ssize_t count = ::read(fd_, bytes, capacity);
        if (count > 0) {
            restoreEnters(bytes, static_cast<std::size_t>(count));
            return static_cast<std::size_t>(count);
        }
        if (count == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) return 0;
        if (errno != EINTR) loop_.waitReadable(fd_, std::nullopt);
    }
}

// Only among the bytes typed ahead: in raw mode a line feed is Ctrl-J.
void TerminalKeyboard::restoreEnters(unsigned char* bytes, std::size_t count) {
    const std::size_t cooked = std::min(count, typedAhead_);
    std::replace(bytes, bytes + cooked, static_cast<unsigned char>('\n'),
                 static_cast<unsigned char>('\r'));
    typedAhead_ -= cooked;
}

bool TerminalKeyboard::readable() {
    pollfd fd{fd_, POLLIN, 0};
    return poll(&fd, 1, 0) > 0;
}

void TerminalKeyboard::discard() {
    tcflush(fd_, TCIFLUSH);
    typedAhead_ = 0;
}

}  // namespace davururi
