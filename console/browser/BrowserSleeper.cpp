/*
 * Rounds a pause up to whole milliseconds, so 20 microseconds become 1, and a negative one becomes
 * 0.
 */
#include "browser/BrowserSleeper.h"

#include <emscripten.h>

namespace davururi {

void BrowserSleeper::sleepFor(std::chrono::microseconds duration) {
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(duration).count();
    emscripten_sleep(static_cast<unsigned>(milliseconds > 0 ? milliseconds : 0));
}

}  // namespace davururi
