// Davururi in a web page: one module instance per run, its arguments given by the page (the
// address's ?no-pauses becomes --no-pauses). The screen and keyboard are the page's terminal
// widget.
#include "Options.h"
#include "RunOn.h"
#include "browser/WebConsole.h"

int main(int argc, char* argv[]) {
    const davururi::CommandLine command = davururi::readCommandLine(argc, argv);
    if (command.exitStatus) return *command.exitStatus;
    davururi::WebConsole console;
    return davururi::runOn(console, command.options);
}
