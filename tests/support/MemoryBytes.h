/*
 * Serves an owned string byte by byte and, once the end is reached, answers every further call
 * with nullopt.
 */
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "io/ByteSource.h"

namespace davururi {

// Bytes from memory, for tests, benchmarks and fuzzing.
class MemoryBytes final : public ByteSource {
  public:
    explicit MemoryBytes(std::string bytes) : bytes_(std::move(bytes)) {}
    std::optional<unsigned char> next() override {
        // The size marks the end, so a zero byte is ordinary data.
        if (next_ == bytes_.size()) return std::nullopt;
        return static_cast<unsigned char>(bytes_[next_++]);
    }

  private:
    std::string bytes_;
    std::size_t next_ = 0;
};

}  // namespace davururi
