#pragma once

#include "io/Sleeper.h"

namespace davururi {

// A pause in the page: the module unwinds to the browser, which goes on drawing and taking
// keys, and resumes when the time has passed. A pause of no time still lets the page draw.
class BrowserSleeper final : public Sleeper {
  public:
    void sleepFor(std::chrono::microseconds duration) override;
};

}  // namespace davururi
