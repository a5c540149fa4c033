#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "keys/ByteSource.h"
#include "screen/ByteSink.h"
#include "terminal/EventLoop.h"

namespace davururi {

// No limit to the wait of writeAll.
inline constexpr int WAIT_AS_LONG_AS_IT_TAKES = -1;

// Writes all of `bytes`, going on after interruptions and short writes. A descriptor that takes
// nothing for now (non-blocking, set so by whoever shares it) is waited for, at most
// `waitMilliseconds` in all. Returns false, with errno set, when the descriptor refuses the
// bytes (a closed pipe, a full disk) or the wait ran out; safe in a signal handler.
bool writeAll(int fd, const char* bytes, std::size_t length,
              int waitMilliseconds = WAIT_AS_LONG_AS_IT_TAKES);

// A ByteSink on a file descriptor. A failed write is dropped and the run goes on; the first
// failure other than a closed pipe is kept, to be reported at the end.
class FileDescriptorSink final : public ByteSink {
  public:
    explicit FileDescriptorSink(int fd) : fd_(fd) {}
    void write(std::string_view bytes) override;
    // The errno of the first failed write, 0 when none failed; a closed pipe is no failure.
    int error() const { return error_; }

  private:
    int fd_;
    int error_ = 0;
};

// Standard input read in blocks, waiting in the event loop.
class FileDescriptorBytes final : public ByteSource {
  public:
    FileDescriptorBytes(int fd, EventLoop& loop) : fd_(fd), loop_(loop) {}
    std::optional<unsigned char> next() override;

  private:
    int fd_;
    EventLoop& loop_;
    std::array<unsigned char, 4096> buffer_{};
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
};

}  // namespace davururi
