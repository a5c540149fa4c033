// Davururi in a web page: one module instance per run, its arguments given by the page (the
// address's ?no-pauses becomes --no-pauses). The screen and keyboard are the page's terminal
// widget; every ending gives status 0.
#include "app/Options.h"
#include "app/Program.h"
#include "browser/PagePlatform.h"

int main(int argc, char* argv[]) {
    const davururi::CommandLine command = davururi::readCommandLine(argc, argv);
    if (command.exitStatus) return *command.exitStatus;
    davururi::PagePlatform platform;
    davururi::runProgram(platform, command.options);
    return 0;
}
