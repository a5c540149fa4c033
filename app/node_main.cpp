// Davururi under Node, for redirected use: the same program as the native one on files and
// pipes, byte for byte. With a terminal on either side it refuses to run, as it could neither
// draw a screen nor read keys there.
#include <cstdio>
#include <cstring>

#include "Options.h"
#include "RunOn.h"
#include "browser/NodeConsole.h"

namespace {
// As for a command line that is not understood: the run was asked for where it cannot run.
constexpr int NOT_REDIRECTED_STATUS = 2;
}  // namespace

int main(int argc, char* argv[]) {
    const davururi::CommandLine command = davururi::readCommandLine(argc, argv);
    if (command.exitStatus) return *command.exitStatus;
    if (!davururi::NodeConsole::redirected()) {
        std::fputs(
            "davururi: this build is for redirected use: give it a file or a pipe as standard "
            "input and as standard output\n",
            stderr);
        return NOT_REDIRECTED_STATUS;
    }
    davururi::NodeConsole console;
    davururi::runOn(console, command.options);
    if (console.outputError() != 0) {
        std::fprintf(stderr, "davururi: write error: %s\n", std::strerror(console.outputError()));
        return davururi::WRITE_FAILED_STATUS;
    }
    return 0;
}
