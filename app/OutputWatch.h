#pragma once

#include <chrono>
#include <optional>

#include "io/ByteSource.h"
#include "io/Sleeper.h"
#include "platform/Platform.h"

namespace davururi {

// A run with neither side the console shows nothing but what standard output receives. Once a
// write there has failed (a closed pipe, a full disk) nothing of it can be seen, and an endless
// input would keep it going for ever: the run then ends at its next wait, the way the end of
// its input ends it. The pauses pass at once, and the input has ended.
class OutputWatch final : public ByteSource, public Sleeper {
  public:
    OutputWatch(const Platform& platform, ByteSource& input, Sleeper& pauses)
        : platform_(platform), input_(input), pauses_(pauses) {}

    std::optional<unsigned char> next() override {
        if (platform_.outputRefused()) return std::nullopt;
        return input_.next();
    }
    void sleepFor(std::chrono::microseconds duration) override {
        if (!platform_.outputRefused()) pauses_.sleepFor(duration);
    }

  private:
    const Platform& platform_;
    ByteSource& input_;
    Sleeper& pauses_;
};

}  // namespace davururi
