#pragma once

#include <string_view>

namespace davururi {

// Where bytes for outside the program go: a redirected standard output, a terminal. A write
// tells its caller of no failure: the bytes are lost and the run goes on. A sink that can fail
// keeps what went wrong (FileDescriptorSink, the first error but a closed pipe), and the
// failure of a redirected standard output is reported when the run has ended.
class ByteSink {
  public:
    virtual ~ByteSink() = default;
    virtual void write(std::string_view bytes) = 0;
};

}  // namespace davururi
