#include "terminal/FileDescriptor.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "keys/Key.h"

namespace davururi {

namespace {

constexpr long MILLISECONDS_PER_SECOND = 1000;
constexpr long NANOSECONDS_PER_MILLISECOND = 1'000'000;

long nowMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * MILLISECONDS_PER_SECOND + now.tv_nsec / NANOSECONDS_PER_MILLISECOND;
}

// Waits until `fd` takes more bytes, or fails, or the deadline (-1: none) passes.
bool waitWritable(int fd, long deadline) {
    int timeout = WAIT_AS_LONG_AS_IT_TAKES;
    if (deadline >= 0) {
        const long left = deadline - nowMilliseconds();
        if (left <= 0) return false;
        timeout = static_cast<int>(left);
    }
    pollfd writable{fd, POLLOUT, 0};
    const int ready = poll(&writable, 1, timeout);
    return ready > 0 || (ready < 0 && errno == EINTR);
}

}  // namespace

bool writeAll(int fd, const char* bytes, std::size_t length, int waitMilliseconds) {
    const long deadline =
        waitMilliseconds == WAIT_AS_LONG_AS_IT_TAKES ? -1 : nowMilliseconds() + waitMilliseconds;
    while (length > 0) {
        const ssize_t written = ::write(fd, bytes, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
            if (!waitWritable(fd, deadline)) {
                errno = EAGAIN;
                return false;
            }
            continue;
        }
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

void FileDescriptorSink::write(std::string_view bytes) {
    if (writeAll(fd_, bytes.data(), bytes.size())) return;
    refused_ = true;
    if (errno != EPIPE && error_ == 0) error_ = errno;
}

std::optional<unsigned char> FileDescriptorBytes::next() {
    for (;;) {
        // The terminal has dropped the line being typed; what was read of it goes too.
        if (std::exchange(interrupted_, false)) {
            start_ = end_;
            return KEY_CTRL_C;
        }
        // A redirected input ends with the terminal the screen was shown on.
        if (ended_ || loop_.terminalHungUp()) return std::nullopt;
        if (start_ < end_) return buffer_[start_++];
        if (!loop_.waitReadable(fd_, std::nullopt)) continue;
        const ssize_t count = ::read(fd_, buffer_.data(), buffer_.size());
        if (count < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        // At a terminal, Ctrl-D on an empty line reads nothing: the end of the input.
        if (count <= 0) {
            ended_ = true;
            continue;
        }
        start_ = 0;
        end_ = static_cast<std::size_t>(count);
    }
}

void FileDescriptorBytes::interrupt() {
    interrupted_ = true;
    loop_.stopInputWait();
}

}  // namespace davururi
