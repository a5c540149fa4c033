#pragma once

#include <string_view>

namespace davururi {

// Where bytes for outside the program go: a redirected standard output, a terminal. A failed write
// is not reported to the writer: output to a closed pipe or a full disk is lost, and the platform
// tells the program (Platform::outputRefused).
class ByteSink {
  public:
    virtual ~ByteSink() = default;
    virtual void write(std::string_view bytes) = 0;
};

}  // namespace davururi
