#pragma once

#include <windows.h>

#include <chrono>
#include <optional>

#include "io/Sleeper.h"
#include "windows/BreakSignal.h"

namespace davururi {

using Deadline = std::optional<std::chrono::steady_clock::time_point>;

// What ended a wait.
enum class Woken { Handle, Break, TimedOut };

// Waits until `handle` is signalled or a break comes, at most until the deadline (none: as long
// as it takes). A break that has come already ends the wait at once.
Woken waitFor(HANDLE handle, const BreakSignal& breakSignal, Deadline deadline);

// The deadline that a time-out from now gives (none: no deadline).
Deadline deadlineAfter(std::optional<std::chrono::microseconds> timeout);

// Lets time pass. The console's events come with its input records, and its break with the
// break signal: both are served by the waits for keys and lines, so a pause only waits.
class ConsoleSleeper final : public Sleeper {
  public:
    void sleepFor(std::chrono::microseconds duration) override;
};

}  // namespace davururi
