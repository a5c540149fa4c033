#include "app/Options.h"

#include <getopt.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "calculator/FramingScreens.h"

namespace davururi {

namespace {

// The status of a command line that is not understood, as other command-line tools give it.
constexpr int USAGE_STATUS = 2;

// The long options take codes beyond every character, so that a refused short option is told
// from a refused long one by getopt's optopt alone.
enum LongOption : int {
    HELP = UCHAR_MAX + 1,
    VERSION,
    NO_PAUSES,
    LINE,
};

constexpr const char* SHORT_OPTIONS = "hV";
constexpr option LONG_OPTIONS[] = {
    {"help", no_argument, nullptr, HELP},
    {"version", no_argument, nullptr, VERSION},
    {"no-pauses", no_argument, nullptr, NO_PAUSES},
    {"line", no_argument, nullptr, LINE},
    {nullptr, 0, nullptr, 0},
};

// Lines of at most 79 characters, so that an 80-column terminal wraps none.
constexpr const char* USAGE = R"(Usage: davururi [OPTION]...
Fuel-economy calculator for text terminals: asks for the litres used, the
kilometers travelled and the amount paid, and shows the fuel economy and the
cost per kilometer.

  -h, --help       show this help and exit
  -V, --version    show the version and exit
      --no-pauses  show the held screens and the paced lines at once
      --line       plain lines: no screen, replies read a line at a time with
                   the terminal's own editing (for screen readers and dumb
                   terminals)

Replies may come from a file or a pipe, one per line:
)";
// The example and the pointer in the forms of each system: Windows has no printf and no man.
#ifdef _WIN32
constexpr const char* USAGE_END = R"(  type replies.txt | davururi --no-pauses
See README.txt for the keys and the rest.
)";
#else
constexpr const char* USAGE_END = R"(  printf '2\n10\n3\ny\nn\n' | davururi --no-pauses
See davururi(1) for the keys and the rest.
)";
#endif

// An argument as it may be shown on a terminal: control bytes, and every byte beyond ASCII
// (which an 8-bit terminal may take as a control), written as \ooo.
std::string shown(const std::string& argument) {
    std::string text;
    for (const char c : argument) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            text.push_back(c);
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\%03o", byte);
            text += escaped;
        }
    }
    return text;
}

CommandLine refused(const char* what, const std::string& argument) {
    std::fprintf(stderr, "davururi: %s '%s'; see 'davururi --help'\n", what,
                 shown(argument).c_str());
    return {{}, USAGE_STATUS};
}

// The answer written whole, or a failed write reported as a run reports it; a closed pipe
// loses it silently, as it loses a run's output.
CommandLine answered(const std::string& text) {
    errno = 0;
    const bool written = std::fputs(text.c_str(), stdout) != EOF && std::fflush(stdout) == 0;
    if (written || errno == EPIPE) return {{}, 0};
    std::fprintf(stderr, "davururi: write error: %s\n", std::strerror(errno));
    return {{}, WRITE_FAILED_STATUS};
}

}  // namespace

CommandLine readCommandLine(int argc, char* argv[]) {
    opterr = 0;  // the refusal is written here, in one line that points at --help
    CommandLine command;
    int code;
    while ((code = getopt_long(argc, argv, SHORT_OPTIONS, LONG_OPTIONS, nullptr)) != -1) {
        switch (code) {
            case 'h':
            case HELP:
                return answered(std::string(USAGE) + USAGE_END);
            case 'V':
            case VERSION:
                // The licence line is the title screen's own notice, so that the two never differ.
                return answered(std::string("davururi ") + DAVURURI_VERSION + "\n" +
                                std::string(RIGHTS_NOTICE) + "\n");
            case NO_PAUSES:
                command.options.pauses = false;
                break;
            case LINE:
                command.options.lineMode = true;
                break;
            default:
                // A short option is named by its character; a long one by the argument as
                // written, which getopt has already stepped over. A known long option given a
                // value comes back with its own code.
                if (optopt > 0 && optopt <= UCHAR_MAX) {
                    return refused("unknown option", std::string("-") + static_cast<char>(optopt));
                }
                if (optopt > UCHAR_MAX) return refused("unexpected value in", argv[optind - 1]);
                return refused("unknown option", argv[optind - 1]);
        }
    }
    if (optind < argc) return refused("unexpected argument", argv[optind]);
    return command;
}

}  // namespace davururi
