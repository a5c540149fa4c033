/*
 * Moves raw bytes through Node's standard streams with blocking calls. Reads and pauses first send
 * the gathered output, which reaches the sink's retry loop here, so earlier text is out before the
 * wait.
 */
#include "browser/StandardStreams.h"

#include <unistd.h>

#include <cerrno>

#include "browser/Bindings.h"

namespace davururi {

namespace {
constexpr int FULL_PIPE_RETRY_MS = 1;
}  // namespace

std::optional<unsigned char> StandardInputBytes::next() {
    while (start_ == end_) {
        if (ended_) return std::nullopt;
        output_.send();
        const ssize_t count = ::read(STDIN_FILENO, buffer_.data(), buffer_.size());
        if (count < 0 && errno == EINTR) continue;
        // End of input and a read error alike end the source for good: later calls return none
        // without reading again.
        if (count <= 0) {
            ended_ = true;
            return std::nullopt;
        }
        start_ = 0;
        end_ = static_cast<std::size_t>(count);
    }
    return buffer_[start_++];
}

void StandardOutputSink::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (written >= 0) {
            // After a short write only the rest is tried again: with 4 of 10 bytes taken, the last
            // 6.
            bytes.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        if (errno == EINTR) continue;
        // A non-blocking pipe that is full: Node cannot wait for it to drain, so the write is
        // tried again after a short sleep.
        if (errno == EAGAIN) {
            davururiNodeSleep(FULL_PIPE_RETRY_MS);
            continue;
        }
        refused_ = true;
        if (errno != EPIPE && error_ == 0) error_ = errno;
        return;
    }
}

void BlockingSleeper::sleepFor(std::chrono::microseconds duration) {
    // Rounded up: 1500 microseconds sleep 2 ms. Zero or less returns at once, leaving the gathered
    // output unsent.
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(duration).count();
    if (milliseconds <= 0) return;
    output_.send();
    davururiNodeSleep(static_cast<int>(milliseconds));
}

}  // namespace davururi
