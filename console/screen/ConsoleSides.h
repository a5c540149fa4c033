#pragma once

#include <cstdint>

namespace davururi {

// What the console of a run is, decided once at start from which sides are the console.
enum class ConsoleKind : std::uint8_t {
    ScreenAndKeyboard,  // keys decoded from a terminal in raw mode; the screen drawn
    ScreenOnly,         // standard input redirected; the screen drawn on standard output
    LineMode,           // the terminal used a line at a time, in its own modes; nothing drawn
    None,               // neither side is the console: no screen, no echo
};

// The console's kind and which standard sides are the console; everything the writer and the
// reader do differently follows from it.
struct ConsoleSides {
    ConsoleKind kind = ConsoleKind::None;
    bool inputIsConsole = false;
    bool outputIsConsole = false;

    // The screen is drawn, and with it the echo of editing.
    constexpr bool screenShown() const {
        return kind == ConsoleKind::ScreenAndKeyboard || kind == ConsoleKind::ScreenOnly;
    }
    // Text goes to standard output as bytes (CR LF line ends, the output column).
    constexpr bool textAsBytes() const { return !outputIsConsole || kind == ConsoleKind::LineMode; }
    // After "*Break*", "Hit any key to return to system" and a key: only where the message can be
    // read on the screen and a key typed on the same terminal.
    constexpr bool breakWaitsForKey() const {
        return kind == ConsoleKind::ScreenAndKeyboard && outputIsConsole;
    }
    // Line mode on a terminal that is both sides: it shows each reply and its line end itself,
    // so the reader writes no reply byte, and a break ends its own line.
    constexpr bool terminalEchoesReplies() const {
        return kind == ConsoleKind::LineMode && inputIsConsole && outputIsConsole;
    }

    constexpr bool operator==(const ConsoleSides&) const = default;
};

}  // namespace davururi
