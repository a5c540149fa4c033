#pragma once

#include "calculator/CalculationCycle.h"
#include "io/Sleeper.h"
#include "reply/ReplyReader.h"
#include "screen/ConsoleWriter.h"

namespace davururi {

// One run of the program: the opening screens, the calculation cycles and the closing notice.
// It owns the cycle, and with it the quantities and figures, for the whole run.
class RunDriver {
  public:
    RunDriver(ConsoleWriter& writer, ReplyReader& reader, Sleeper& sleeper);

    // Returns when the closing notice's pause has ended, the notice left on the screen.
    void run();

  private:
    void opening();
    void closing();

    ConsoleWriter& writer_;
    Sleeper& sleeper_;
    CalculationCycle cycle_;
};

}  // namespace davururi
