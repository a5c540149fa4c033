#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <string_view>

#include "io/ByteSink.h"

namespace davururi {

// Standard output when it is not the console: its bytes are gathered and written when they
// could first matter, before the program waits (a pause, a read of the input or of a key), at
// the end of the run, and whenever they reach GATHER_BOUND. Nothing is held back from a reader
// of the output while the program waits, and a run that never waits makes few writes.
//
// A signal handler or a crash may take what is gathered (takeUnsent) while the program is in
// the middle of a write here: the bytes count as gathered only once copied in whole, and bytes
// taken there or being sent are never sent again.
class GatheredOutput final : public ByteSink {
  public:
    // Large enough that a run without waits makes few writes, small enough to stay in the
    // processor's caches.
    static constexpr std::size_t GATHER_BOUND = 64 * 1024;

    explicit GatheredOutput(ByteSink& sink) : sink_(sink) {}
    GatheredOutput(const GatheredOutput&) = delete;
    GatheredOutput& operator=(const GatheredOutput&) = delete;

    void write(std::string_view bytes) override;
    // Writes what is gathered; before every wait and at the end of the run.
    void send();
    // What is gathered and not sent yet, no longer to be sent here: for a way out that writes
    // it itself (a fatal signal's handler). Async-signal-safe.
    std::string_view takeUnsent();

  private:
    ByteSink& sink_;
    // bytes_[sent_, length_) is still to be sent; both only grow between two sends.
    std::atomic<std::size_t> length_{0};
    std::atomic<std::size_t> sent_{0};
    std::array<char, GATHER_BOUND> bytes_{};
};

}  // namespace davururi
