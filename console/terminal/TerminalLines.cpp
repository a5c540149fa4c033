#include "terminal/TerminalLines.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "keys/Key.h"

namespace davururi {

std::optional<unsigned char> TerminalLines::next() {
    for (;;) {
        // The terminal has dropped the line being typed; what was read of it goes too.
        if (std::exchange(interrupted_, false)) {
            start_ = end_;
            return KEY_CTRL_C;
        }
        if (start_ < end_) return buffer_[start_++];
        if (ended_) return std::nullopt;
        if (!loop_.waitReadable(fd_, std::nullopt)) continue;
        const ssize_t count = ::read(fd_, buffer_.data(), buffer_.size());
        if (count < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        // Ctrl-D on an empty line reads nothing: the end of the input.
        if (count <= 0) {
            ended_ = true;
            continue;
        }
        start_ = 0;
        end_ = static_cast<std::size_t>(count);
    }
}

void TerminalLines::interrupt() {
    interrupted_ = true;
    loop_.stopInputWait();
}

}  // namespace davururi
