#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "io/ByteSink.h"
#include "io/ByteSource.h"
#include "io/GatheredOutput.h"
#include "io/Sleeper.h"

namespace davururi {

// Standard input under Node, read in blocks with plain blocking reads: Node's streams cannot be
// polled from the module, and a redirected input has nothing else to wait for. Standard output's
// gathered bytes are written before each read, which may wait.
class StandardInputBytes final : public ByteSource {
  public:
    explicit StandardInputBytes(GatheredOutput& output) : output_(output) {}
    std::optional<unsigned char> next() override;

  private:
    GatheredOutput& output_;
    std::array<unsigned char, 4096> buffer_{};
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
};

// Standard output under Node, as raw bytes. A failed write is dropped and remembered; the
// first failure other than a closed pipe (a full disk) is kept for the end of the run.
class StandardOutputSink final : public ByteSink {
  public:
    void write(std::string_view bytes) override;
    // The first failure other than a closed pipe, as an errno value; 0 when there was none.
    int error() const { return error_; }
    // Whether a write has failed, a closed pipe's included.
    bool refused() const { return refused_; }

  private:
    int error_ = 0;
    bool refused_ = false;
};

// A pause under Node: the process blocks, as it would in a native redirected run, once standard
// output's gathered bytes are written.
class BlockingSleeper final : public Sleeper {
  public:
    explicit BlockingSleeper(GatheredOutput& output) : output_(output) {}
    void sleepFor(std::chrono::microseconds duration) override;

  private:
    GatheredOutput& output_;
};

}  // namespace davururi
