/*
 * Decides from the facts gathered at start where the screen is drawn and where replies come from.
 * chooseConsole settles the kind of console and the screen, and input() derives the reply source
 * from that stored result. needsOwnConsole is asked beforehand, because its answer tells whether
 * ownConsoleOpened will matter.
 */
#include "platform/ConsoleChoice.h"

namespace davururi {

ReplyInput ConsoleChoice::input() const {
    switch (sides.kind) {
        case ConsoleKind::ScreenAndKeyboard:
            return ReplyInput::Keyboard;
        case ConsoleKind::LineMode:
            return sides.inputIsConsole ? ReplyInput::TerminalLines : ReplyInput::Bytes;
        case ConsoleKind::ScreenOnly:
        case ConsoleKind::None:
            break;
    }
    return ReplyInput::Bytes;
}

bool needsOwnConsole(const ConsoleFacts& facts) {
    return facts.inputIsConsole && !facts.outputIsConsole && !facts.lineMode;
}

ConsoleChoice chooseConsole(const ConsoleFacts& facts) {
    ConsoleChoice choice;
    choice.sides.inputIsConsole = facts.inputIsConsole;
    choice.sides.outputIsConsole = facts.outputIsConsole;
    if (!facts.inputIsConsole && !facts.outputIsConsole) return choice;
    // Tested before the single sides, so line mode wins even when only standard output is the
    // console; input() then yields Bytes.
    if (facts.lineMode) {
        // Nothing is drawn; the console keeps its modes and edits the replies itself.
        choice.sides.kind = ConsoleKind::LineMode;
        return choice;
    }
    if (!facts.inputIsConsole) {
        choice.sides.kind = ConsoleKind::ScreenOnly;
        choice.screen = ScreenTerminal::StandardOutput;
        return choice;
    }
    choice.sides.kind = ConsoleKind::ScreenAndKeyboard;
    if (facts.outputIsConsole) {
        choice.screen = ScreenTerminal::StandardOutput;
    } else {
        // Standard output is redirected here, so the screen falls back to standard input's
        // terminal when no separate console was opened.
        choice.screen =
            facts.ownConsoleOpened ? ScreenTerminal::OwnConsole : ScreenTerminal::StandardInput;
    }
    return choice;
}

bool wantsLineMode(std::optional<std::string_view> term, std::optional<bool> hasCursorAddressing) {
    if (!term || term->empty()) return false;
    if (*term == "dumb") return true;
    // Only a definite "no" counts; a missing answer gives false.
    return hasCursorAddressing.has_value() && !*hasCursorAddressing;
}

}  // namespace davururi
