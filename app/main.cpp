// Davururi: a fuel-economy calculator for text terminals. Every ending of a run exits with
// status 0, but for a failed write to a redirected standard output; a command line that is not
// understood exits with 2 before the terminal is touched.
#include <cstdio>
#include <cstring>

#include "Options.h"
#include "calculator/InstantPauses.h"
#include "calculator/RunDriver.h"
#include "reply/RunEnded.h"
#include "terminal/PosixConsole.h"

int main(int argc, char* argv[]) {
    const davururi::CommandLine command = davururi::readCommandLine(argc, argv);
    if (command.exitStatus) return *command.exitStatus;

    int outputError = 0;
    {
        davururi::PosixConsole console(command.options.lineMode);
        davururi::InstantPauses instantPauses(console.sleeper());
        davururi::Sleeper& pauses = command.options.pauses
                                        ? console.sleeper()
                                        : static_cast<davururi::Sleeper&>(instantPauses);
        try {
            davururi::RunDriver driver(console.writer(), console.reader(), pauses);
            driver.run();
        } catch (const davururi::RunEnded&) {
            // A break or the end of input: the last words are already on the screen.
        }
        outputError = console.outputError();
    }
    // Reported once the terminal is given back.
    if (outputError != 0) {
        std::fprintf(stderr, "davururi: write error: %s\n", std::strerror(outputError));
        return davururi::WRITE_FAILED_STATUS;
    }
    return 0;
}
