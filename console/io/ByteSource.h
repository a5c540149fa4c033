#pragma once

#include <optional>

namespace davururi {

// The bytes of a redirected standard input.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // The next byte; none once the input has ended.
    virtual std::optional<unsigned char> next() = 0;
};

}  // namespace davururi
