// Davururi for the Windows console: the same program as on POSIX, on the Windows platform.
// Every ending of a run exits with status 0, but for a failed write to a redirected standard
// output; a command line that is not understood exits with 2 before the console is touched.
#include "app/Options.h"
#include "app/Program.h"
#include "windows/WindowsEntry.h"

int main(int argc, char* argv[]) {
    davururi::useBinaryStandardStreams();
    const davururi::CommandLine command = davururi::readCommandLine(argc, argv);
    if (command.exitStatus) return *command.exitStatus;
    int outputError = 0;
    {
        const std::unique_ptr<davururi::Platform> platform =
            davururi::makeWindowsPlatform(command.options.lineMode);
        outputError = davururi::runProgram(*platform, command.options);
    }
    return davururi::exitStatusAfter(outputError);
}
