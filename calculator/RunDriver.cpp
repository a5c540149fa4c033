/*
 * Shows the opening screens, runs the cycles and shows the closing notice strictly in that
 * sequence, through a writer and a sleeper held by reference, which must outlive the driver.
 */
#include "calculator/RunDriver.h"

#include "calculator/FramingScreens.h"

namespace davururi {

RunDriver::RunDriver(ConsoleWriter& writer, ReplyReader& reader, Sleeper& sleeper)
    : writer_(writer), sleeper_(sleeper), cycle_(writer, reader, sleeper) {}

void RunDriver::run() {
    writer_.clearScreen();
    opening();
    cycle_.run();
    closing();
}

void RunDriver::opening() {
    showTitleScreen(writer_, sleeper_);
    showIntroScreen(writer_, sleeper_);
    showFeedbackNotice(writer_, sleeper_);
}

void RunDriver::closing() {
    showFeedbackNotice(writer_, sleeper_);
}

}  // namespace davururi
