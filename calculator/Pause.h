#pragma once

#include <chrono>
#include <cstdint>

#include "io/Sleeper.h"

namespace davururi {

// The time one pass of the counted idle loop stands for. Every pause uses it, so the pauses keep
// the ratios of their counts; at 20 microseconds the title screen's 150000 passes hold it for
// 3 seconds.
inline constexpr std::chrono::microseconds PAUSE_PASS_LENGTH{20};

// The passes of the counted idle loop: a binary32 counter starts at 1 and is raised by 1 after
// each pass until it exceeds the count, so floor(count) passes for a count of 1 or more and none
// below (nor for NaN). The counts must stay below 2^24: from there on a binary32 counter can no
// longer be raised and the loop would never end.
std::int64_t pausePasses(float count);

// Holds what is on the screen for the passes of the count, asleep rather than spinning.
void pause(Sleeper& sleeper, float count);

}  // namespace davururi
