/*
 * Passes the entry point's two calls on to WindowsPlatform, supplying the console settings it is
 * built with.
 */
#include "windows/WindowsEntry.h"

#include "windows/WindowsPlatform.h"
#include "windows/Wine.h"

namespace davururi {

void useBinaryStandardStreams() {
    WindowsPlatform::useBinaryStandardStreams();
}

std::unique_ptr<Platform> makeWindowsPlatform(bool lineModeAsked) {
    // The system's own SetConsoleMode goes in here, and wine is checked for once per platform
    // made.
    return std::make_unique<WindowsPlatform>(
        lineModeAsked, ScreenConsole{.setMode = SetConsoleMode, .underWine = runningUnderWine()});
}

}  // namespace davururi
