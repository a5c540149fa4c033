#pragma once

#include <cstdint>

namespace davururi {

// What a terminal understands of the renderer's sequences, one flag each: the renderer sends
// only what is here, and its cost model counts only these ways. Every vocabulary has the
// absolute cursor position, erase to the row's end, erase of the whole terminal, text and the
// bell; the rest is the terminal's. The sequences are always the ANSI forms listed in
// TerminalRenderer.cpp: a terminal that understands other forms has none of these.
struct TerminalVocabulary {
    // How many characters one insert or delete may take: none, one at a time (CSI @, CSI P),
    // or any count (CSI n @, CSI n P).
    enum class Shifts : std::uint8_t { None, One, Counted };
    enum class CursorShapes : std::uint8_t { None, Xterm, LinuxConsole };

    bool carriageReturn = true;    // CR: to column 1
    bool lineFeed = true;          // LF: down one row, scrolling at the bottom of the region
    bool lineFeedReturns = false;  // LF lands in column 1 (output processing sends CR LF)
    bool backspace = true;         // BS: left one column
    bool relativeMoves = true;     // CSI n A / B / C / D
    Shifts insertCharacters = Shifts::Counted;
    Shifts deleteCharacters = Shifts::Counted;
    bool scrollingRegion = true;   // CSI 1 ; 24 r keeps row 25 while rows 1 to 24 scroll
    bool insertDeleteLine = true;  // CSI L / CSI M: row 25 kept without a scrolling region
    bool eraseAbove = true;        // CSI 1 J
    bool cursorHiding = true;      // CSI ? 25 l / h
    bool autowrapControl = true;   // CSI ? 7 l / h
    // Writing the last column may move the cursor on to the next row at once, and on the last
    // row scroll: the renderer then never writes the last cell where that scrolls, and takes
    // the cursor as unknown after the last column.
    bool lastColumnWraps = false;
    CursorShapes cursorShapes = CursorShapes::Xterm;

    bool operator==(const TerminalVocabulary&) const = default;

    // Everything the renderer can send: an unknown terminal, or one whose entry has it all.
    static constexpr TerminalVocabulary full() { return {}; }
    // A console that takes absolute positions, erases, text, cursor hiding and the bell only:
    // no control characters for moves, no relative moves, no inserts or deletes, no scrolling
    // region (rows 1 to 24 scroll by being written again), no autowrap control; for the tests.
    static constexpr TerminalVocabulary basic() {
        return {.carriageReturn = false,
                .lineFeed = false,
                .backspace = false,
                .relativeMoves = false,
                .insertCharacters = Shifts::None,
                .deleteCharacters = Shifts::None,
                .scrollingRegion = false,
                .insertDeleteLine = false,
                .eraseAbove = false,
                .autowrapControl = false,
                .lastColumnWraps = true,
                .cursorShapes = CursorShapes::None};
    }
};

}  // namespace davururi
