// Davururi: a fuel-economy calculator for text terminals. The one option is --line (the
// terminal used a line at a time); other arguments are ignored. Every ending exits with status
// 0, but for a failed write to a redirected standard output.
#include <getopt.h>

#include <cstdio>
#include <cstring>

#include "calculator/RunDriver.h"
#include "reply/RunEnded.h"
#include "terminal/PosixConsole.h"

namespace {

constexpr int LINE_OPTION = 'l';
constexpr int WRITE_FAILED_STATUS = 1;

bool lineModeAsked(int argc, char** argv) {
    static const option OPTIONS[] = {{"line", no_argument, nullptr, LINE_OPTION},
                                     {nullptr, 0, nullptr, 0}};
    opterr = 0;
    bool line = false;
    int found;
    while ((found = getopt_long(argc, argv, "", OPTIONS, nullptr)) != -1) {
        line |= found == LINE_OPTION;
    }
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    int outputError = 0;
    {
        davururi::PosixConsole console(lineModeAsked(argc, argv));
        try {
            davururi::RunDriver driver(console.writer(), console.reader(), console.sleeper());
            driver.run();
        } catch (const davururi::RunEnded&) {
            // A break or the end of input: the last words are already on the screen.
        }
        outputError = console.outputError();
    }
    // Reported once the terminal is given back.
    if (outputError != 0) {
        std::fprintf(stderr, "davururi: write error: %s\n", std::strerror(outputError));
        return WRITE_FAILED_STATUS;
    }
    return 0;
}
