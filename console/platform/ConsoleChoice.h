#pragma once

#include <optional>
#include <string_view>

#include "screen/ConsoleSides.h"

namespace davururi {

// What a platform learns about its surroundings once at start.
struct ConsoleFacts {
    bool inputIsConsole = false;
    bool outputIsConsole = false;
    // The console is to be used a line at a time (--line, or a terminal without cursor
    // addressing; see wantsLineMode).
    bool lineMode = false;
    // The console could be opened apart from the standard sides (/dev/tty, CONIN$/CONOUT$);
    // asked only when the choice needs it (see needsOwnConsole).
    bool ownConsoleOpened = false;
};

// Where the screen is drawn.
enum class ScreenTerminal { None, StandardOutput, OwnConsole, StandardInput };

// Where the replies' keys come from.
enum class ReplyInput {
    Keyboard,       // the console in raw mode, decoded key by key
    TerminalLines,  // the console in its normal mode, edited and echoed by it
    Bytes,          // a redirected standard input, one byte per key
};

struct ConsoleChoice {
    ConsoleSides sides;
    ScreenTerminal screen = ScreenTerminal::None;

    ReplyInput input() const;
    bool operator==(const ConsoleChoice&) const = default;
};

// Whether the choice depends on opening the console apart from the standard sides: only when
// the keyboard is the console with a screen and standard output is not, so that the typing can
// be shown.
bool needsOwnConsole(const ConsoleFacts& facts);

// The console of a run, the same on every platform. With neither side the console the run has
// no screen at all: a pipeline run at a terminal must not draw over the transcript it prints
// there.
ConsoleChoice chooseConsole(const ConsoleFacts& facts);

// Whether a terminal of type `term` (unset: none) is used a line at a time: "dumb", or an
// entry that the terminal database knows without cursor addressing. `hasCursorAddressing` is
// the database's answer, none when it does not know the type; an unknown or unset type keeps
// the screen.
bool wantsLineMode(std::optional<std::string_view> term, std::optional<bool> hasCursorAddressing);

}  // namespace davururi
