#pragma once

#include <cstddef>
#include <string_view>

#include "console/StandardOutput.h"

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

}  // namespace davururi
