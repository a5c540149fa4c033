#pragma once

#include "Options.h"
#include "calculator/InstantPauses.h"
#include "calculator/RunDriver.h"
#include "io/Sleeper.h"
#include "reply/RunEnded.h"

namespace davururi {

// One run on a console of the browser edition (its writer, reader and sleeper); every ending
// gives status 0.
template <typename Console>
int runOn(Console& console, const Options& options) {
    InstantPauses instantPauses(console.sleeper());
    Sleeper& pauses = options.pauses ? console.sleeper() : static_cast<Sleeper&>(instantPauses);
    try {
        RunDriver driver(console.writer(), console.reader(), pauses);
        driver.run();
    } catch (const RunEnded&) {
        // A break or the end of input: the last words are already on the screen.
    }
    return 0;
}

}  // namespace davururi
