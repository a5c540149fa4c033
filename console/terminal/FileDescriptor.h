#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "io/ByteSink.h"
#include "io/ByteSource.h"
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

// A ByteSink on a file descriptor. A failed write is dropped and remembered; the first failure
// other than a closed pipe is kept, to be reported at the end.
class FileDescriptorSink final : public ByteSink {
  public:
    explicit FileDescriptorSink(int fd) : fd_(fd) {}
    void write(std::string_view bytes) override;
    // The errno of the first failed write, 0 when none failed; a closed pipe is no failure.
    int error() const { return error_; }
    // Whether a write has failed, a closed pipe's included.
    bool refused() const { return refused_; }

  private:
    int fd_;
    int error_ = 0;
    bool refused_ = false;
};

// Standard input read in blocks, waiting in the event loop: a redirected input, or a terminal
// in its normal mode read a line at a time (line mode), which edits and echoes each line itself.
// That terminal's interrupt key arrives as a signal and is taken as the break byte (Ctrl-C) at
// the next read, whether it came during the read or before it.
class FileDescriptorBytes final : public ByteSource {
  public:
    FileDescriptorBytes(int fd, EventLoop& loop) : fd_(fd), loop_(loop) {}
    std::optional<unsigned char> next() override;
    // The interrupt key was pressed; called from the event loop.
    void interrupt();

  private:
    int fd_;
    EventLoop& loop_;
    std::array<unsigned char, 4096> buffer_{};
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
    bool interrupted_ = false;
};

}  // namespace davururi
