#pragma once

#include "io/GatheredOutput.h"
#include "terminal/SignalActions.h"

namespace davururi {

// Standard output's gathered bytes written on the ways out that the program's own code never
// reaches: a fatal signal and std::terminate. For its lifetime, every fatal signal that still
// has its default action (none where the terminal's own handlers are installed, which call
// handOverGatheredOutput themselves) writes them before the process dies of it, and
// std::terminate writes them before the handler it found runs.
class OutputHandover {
  public:
    OutputHandover(GatheredOutput& output, int fd);
    ~OutputHandover();
    OutputHandover(const OutputHandover&) = delete;
    OutputHandover& operator=(const OutputHandover&) = delete;

  private:
    SignalActions actions_;
};

// Writes what the OutputHandover watches and has not sent yet, waiting a bounded time for an
// output that takes nothing for now; nothing without one. Async-signal-safe.
void handOverGatheredOutput();

}  // namespace davururi
