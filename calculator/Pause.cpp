#include "calculator/Pause.h"

#include <cassert>
#include <cmath>

namespace davururi {

namespace {

// The smallest count that holds the screen for a pass.
constexpr float FIRST_PASS = 1.0f;
// 2^24: from here on binary32 whole numbers are more than one apart.
[[maybe_unused]] constexpr float COUNTER_LIMIT = 16777216.0f;  // checked by assert only

}  // namespace

std::int64_t pausePasses(float count) {
    if (!(count >= FIRST_PASS)) return 0;
    assert(count < COUNTER_LIMIT);
    return static_cast<std::int64_t>(std::floor(count));
}

void pause(Sleeper& sleeper, float count) {
    sleeper.sleepFor(pausePasses(count) * PAUSE_PASS_LENGTH);
}

}  // namespace davururi
