// Davururi: a fuel-economy calculator for text terminals. Every ending of a run exits with
// status 0, but for a failed write to a redirected standard output; a command line that is not
// understood exits with 2 before the terminal is touched.
#include "app/Options.h"
#include "app/Program.h"
#include "terminal/PosixPlatform.h"

int main(int argc, char* argv[]) {
    const davururi::CommandLine command = davururi::readCommandLine(argc, argv);
    if (command.exitStatus) return *command.exitStatus;
    int outputError = 0;
    {
        davururi::PosixPlatform platform(command.options.lineMode);
        outputError = davururi::runProgram(platform, command.options);
    }
    return davururi::exitStatusAfter(outputError);
}
