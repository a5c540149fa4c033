#pragma once

#include <chrono>

#include "io/Sleeper.h"

namespace davururi {

// The calculator's pauses for a run with --no-pauses: each lets no time pass, but still serves
// what arrived meanwhile (a resize is redrawn at once), as a pause of the shortest length would.
// The reader keeps the real sleeper, so its delay before "Hit any key" keeps its length.
class ZeroLengthPauses final : public Sleeper {
  public:
    explicit ZeroLengthPauses(Sleeper& sleeper) : sleeper_(sleeper) {}
    void sleepFor(std::chrono::microseconds) override { sleeper_.sleepFor({}); }

  private:
    Sleeper& sleeper_;
};

}  // namespace davururi
