/*
 * Pure decisions from facts that the caller has gathered: line mode must be settled first, then
 * the controlling terminal tried if it is needed, and only then the console chosen.
 */
#include "terminal/ConsoleChoice.h"

namespace davururi {

bool needsControllingTerminal(const ConsoleFacts& facts) {
    return facts.inputIsTerminal && !facts.outputIsTerminal && !facts.lineMode;
}

ConsoleChoice chooseConsole(const ConsoleFacts& facts) {
    ConsoleChoice choice;
    choice.textAsBytes = !facts.outputIsTerminal || facts.lineMode;
    if (facts.lineMode) {
        // Nothing is drawn; the terminal keeps its modes and edits the replies itself.
        choice.input = facts.inputIsTerminal ? ReplyInput::TerminalLines : ReplyInput::Bytes;
        // With standard output redirected, the terminal's echo does not reach it, so this stays
        // false there.
        choice.terminalEchoesReplies = facts.inputIsTerminal && facts.outputIsTerminal;
        return choice;
    }
    choice.input = facts.inputIsTerminal ? ReplyInput::Keyboard : ReplyInput::Bytes;
    if (facts.outputIsTerminal) {
        choice.screen = ScreenTerminal::StandardOutput;
    } else if (needsControllingTerminal(facts)) {
        // Standard input can stand in because needsControllingTerminal has just established that
        // it is a terminal.
        choice.screen = facts.controllingTerminalOpened ? ScreenTerminal::ControllingTerminal
                                                        : ScreenTerminal::StandardInput;
    }
    return choice;
}

bool wantsLineMode(std::optional<std::string_view> term, std::optional<bool> hasCursorAddressing) {
    if (!term || term->empty()) return false;
    // Tested before the database's answer, so "dumb" gives line mode even when that answer is
    // none.
    if (*term == "dumb") return true;
    return hasCursorAddressing.has_value() && !*hasCursorAddressing;
}

}  // namespace davururi
