#pragma once

#include <optional>

namespace davururi {

// The exit status after a failed write to standard output: of a run, or of --help and
// --version.
constexpr int WRITE_FAILED_STATUS = 1;

// What the command line chooses for a run. A run without arguments gets the defaults, and with
// them the program as it has always been.
struct Options {
    // --no-pauses clears it: the calculator's counted pauses then take no time.
    bool pauses = true;
    // --line: the terminal is used a line at a time, in its own mode (as TERM=dumb does).
    bool lineMode = false;
};

// The command line read: either the options of a run, or the status to exit with at once
// because the command line was answered (--help, --version) or refused.
struct CommandLine {
    Options options;
    std::optional<int> exitStatus;
};

// Reads the options with getopt_long; writes the help and the version to standard output and a
// refusal, one line naming what was refused, to standard error. Nothing else is touched, so it
// runs before the terminal is set up.
CommandLine readCommandLine(int argc, char* argv[]);

}  // namespace davururi
