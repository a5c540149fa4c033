#pragma once

#include <chrono>
#include <cstdint>

#include "io/Sleeper.h"

namespace davururi {

// The time one pass of a pause stands for. Every pause uses it, so the pauses keep
// the ratios of their counts; at 20 microseconds the title screen's 150000 passes hold it for
// 3 seconds.
inline constexpr std::chrono::microseconds PAUSE_PASS_LENGTH{20};

// The passes a pause count holds the screen for: floor(count) for a count of 1 or more, none
// for a count below 1 or NaN, so 2.5 is 2 passes and 0.5 none. The counts stay below 2^24
// (asserted; the longest here is 170000): from there on binary32 values are more than one
// apart, and a count no longer names a number of passes.
std::int64_t pausePasses(float count);

// Holds what is on the screen for the passes of the count, asleep rather than spinning.
void pause(Sleeper& sleeper, float count);

}  // namespace davururi
