#pragma once

#include <optional>
#include <string_view>

namespace davururi {

// What the program learns about its surroundings once at start.
struct ConsoleFacts {
    bool inputIsTerminal = false;
    bool outputIsTerminal = false;
    // The terminal is to be used a line at a time (--line, or a terminal without cursor
    // addressing; see wantsLineMode).
    bool lineMode = false;
    // The controlling terminal (/dev/tty) could be opened; asked only when the choice needs it
    // (see needsControllingTerminal).
    bool controllingTerminalOpened = false;
};

// Where the screen is drawn.
enum class ScreenTerminal { None, StandardOutput, ControllingTerminal, StandardInput };

// Where the replies' keys come from.
enum class ReplyInput {
    Keyboard,       // the terminal in raw mode, decoded key by key
    TerminalLines,  // the terminal in its normal mode, edited and echoed by the terminal
    Bytes,          // a redirected standard input, one byte per key
};

struct ConsoleChoice {
    ScreenTerminal screen = ScreenTerminal::None;
    ReplyInput input = ReplyInput::Bytes;
    // Text goes to standard output as bytes (CR LF line ends, the output column).
    bool textAsBytes = true;
    // The terminal showed the reply and its line end itself: the reader writes neither.
    bool terminalEchoesReplies = false;

    bool operator==(const ConsoleChoice&) const = default;
};

// Whether the choice depends on the controlling terminal: only when the keyboard is a terminal
// with a screen and standard output is not, so that the typing can be shown.
bool needsControllingTerminal(const ConsoleFacts& facts);

// The console of a run. With neither side a terminal the run has no screen at all: a pipeline
// run at a terminal must not draw over the transcript it prints there.
ConsoleChoice chooseConsole(const ConsoleFacts& facts);

// Whether a terminal of type `term` (unset: none) is used a line at a time: "dumb", or an
// entry that the terminal database knows without cursor addressing. `hasCursorAddressing` is
// the database's answer, none when it does not know the type; an unknown or unset type keeps
// the screen.
bool wantsLineMode(std::optional<std::string_view> term, std::optional<bool> hasCursorAddressing);

}  // namespace davururi
