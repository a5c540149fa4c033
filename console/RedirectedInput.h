#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "console/EventLoop.h"
#include "console/KeySource.h"

namespace davururi {

// The bytes of a redirected standard input.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // The next byte; none once the input has ended.
    virtual std::optional<unsigned char> next() = 0;
};

// A standard input that is not the console: one byte per key, never decoded as a terminal's
// sequences or as UTF-8. Every byte counts as a key that is already waiting.
//
// A line feed that does not follow a carriage return ends the reply as Enter does, so that
// files with line-feed line ends are read one line per reply; after a carriage return it is
// Ctrl-J, which does nothing, so CR LF files read the same. The memory of the last byte lives
// here, across replies: a CR ends one reply and its LF is the next reply's first byte.
class RedirectedInput final : public KeySource {
  public:
    explicit RedirectedInput(ByteSource& bytes) : bytes_(bytes) {}

    std::optional<Key> readKey() override;
    bool keyWaiting() override { return true; }
    void discardWaiting() override {}

  private:
    ByteSource& bytes_;
    bool afterCarriageReturn_ = false;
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

// Bytes from memory, for tests and fuzzing.
class MemoryBytes final : public ByteSource {
  public:
    explicit MemoryBytes(std::string bytes) : bytes_(std::move(bytes)) {}
    std::optional<unsigned char> next() override {
        if (next_ == bytes_.size()) return std::nullopt;
        return static_cast<unsigned char>(bytes_[next_++]);
    }

  private:
    std::string bytes_;
    std::size_t next_ = 0;
};

}  // namespace davururi
