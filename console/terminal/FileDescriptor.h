#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "keys/ByteSource.h"
#include "screen/ByteSink.h"
#include "terminal/EventLoop.h"

namespace davururi {

// Writes all of `bytes`, going on after interruptions and short writes. Returns false when the
// descriptor refuses them (a closed pipe, a full disk); safe in a signal handler.
bool writeAll(int fd, const char* bytes, std::size_t length);

// A ByteSink on a file descriptor; failed writes are dropped.
class FileDescriptorSink final : public ByteSink {
  public:
    explicit FileDescriptorSink(int fd) : fd_(fd) {}
    void write(std::string_view bytes) override { writeAll(fd_, bytes.data(), bytes.size()); }

  private:
    int fd_;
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
