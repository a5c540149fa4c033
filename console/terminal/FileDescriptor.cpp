#include "terminal/FileDescriptor.h"

#include <unistd.h>

#include <cerrno>

namespace davururi {

bool writeAll(int fd, const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, bytes, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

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

}  // namespace davururi
