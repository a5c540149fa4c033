#pragma once

#include <string_view>

namespace davururi {

// Where bytes for outside the program go: a redirected standard output, a terminal. A write
// tells its caller of no failure: the bytes are lost. A sink that can fail keeps what went wrong
// (FileDescriptorSink, the first error but a closed pipe), reported when the run has ended, and
// the platform tells the program that output was refused (Platform::outputRefused).
class ByteSink {
  public:
    virtual ~ByteSink() = default;
    virtual void write(std::string_view bytes) = 0;
};

}  // namespace davururi
