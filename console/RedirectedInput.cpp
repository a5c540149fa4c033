/*
 * Supplies redirected input as keys, refilling a block only when the last one is used up; a read
 * error other than EINTR or EAGAIN counts as the end, which is permanent.
 */
#include "console/RedirectedInput.h"

#include <unistd.h>

#include <cerrno>

namespace davururi {

std::optional<unsigned char> FileDescriptorBytes::next() {
    while (start_ == end_) {
        if (ended_) return std::nullopt;
        loop_.waitReadable(fd_, std::nullopt);
        const ssize_t count = ::read(fd_, buffer_.data(), buffer_.size());
        if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (count <= 0) {
            ended_ = true;
            return std::nullopt;
        }
        start_ = 0;
        end_ = static_cast<std::size_t>(count);
    }
    return buffer_[start_++];
}

std::optional<Key> RedirectedInput::readKey() {
    const std::optional<unsigned char> byte = bytes_.next();
    if (!byte) return std::nullopt;
    // Must be worked out before the flag is updated: bytes 13, 10, 10 give Enter, Ctrl-J, Enter.
    const bool lineFeedEndsReply = *byte == KEY_LINE_FEED && !afterCarriageReturn_;
    afterCarriageReturn_ = *byte == KEY_ENTER;
    return Key::character(lineFeedEndsReply ? KEY_ENTER : *byte);
}

}  // namespace davururi
