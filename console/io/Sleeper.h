#pragma once

#include <chrono>

namespace davururi {

// Lets time pass without spinning the processor. The console's event loop keeps redrawing
// after a resize meanwhile; tests give one that does not wait at all.
class Sleeper {
  public:
    virtual ~Sleeper() = default;
    virtual void sleepFor(std::chrono::microseconds duration) = 0;
};

class NoSleep final : public Sleeper {
  public:
    void sleepFor(std::chrono::microseconds) override {}
};

}  // namespace davururi
