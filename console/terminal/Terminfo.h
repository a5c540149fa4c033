#pragma once

#include <optional>

#include "render/TerminalVocabulary.h"

namespace davururi {

// What the terminal database's entry for a terminal type gives the screen, read once at start.
struct TerminfoEntry {
    // Cursor addressing in the ANSI form: without it the terminal is used in line mode.
    bool ansiCursorAddressing = false;
    // The renderer's sequences that the entry has, each in the ANSI form the renderer sends.
    // Cursor shapes and autowrap control are not read: entries leave them out of terminals
    // that act on them.
    TerminalVocabulary vocabulary;
};

// None when `term` is unset or unknown (or there is no database).
std::optional<TerminfoEntry> readTerminfo(const char* term);

}  // namespace davururi
