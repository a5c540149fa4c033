#include "render/TerminalRestore.h"

#include <string_view>

namespace davururi {

namespace {

// Appends without allocating, for the signal handlers.
struct FixedBuffer {
    char* data;
    std::size_t capacity;
    std::size_t length = 0;

    void append(std::string_view s) {
        for (const char c : s) {
            if (length < capacity) data[length++] = c;
        }
    }
    void appendNumber(int n) {
        char digits[12];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n > 0 && count < 12);
        while (count > 0) append(std::string_view(&digits[--count], 1));
    }
};

}  // namespace

std::size_t composeTerminalRestore(char* buffer, std::size_t capacity,
                                   const TerminalVocabulary& vocabulary, ExitRow exitRow) {
    using Shapes = TerminalVocabulary::CursorShapes;
    FixedBuffer out{buffer, capacity};
    // CAN first: a sequence cut off by a signal in the middle of a write is cancelled, so that
    // the terminal takes what follows as it is meant.
    out.append("\x18");
    if (vocabulary.scrollingRegion) out.append("\x1b[r");
    if (vocabulary.autowrapControl) out.append("\x1b[?7h");
    if (vocabulary.cursorShapes == Shapes::Xterm) out.append("\x1b[0 q");
    if (vocabulary.cursorShapes == Shapes::LinuxConsole) out.append("\x1b[?0c");
    if (vocabulary.cursorHiding) out.append("\x1b[?25h");  // cursor shown
    if (exitRow.row != 0) {
        out.append("\x1b[");
        out.appendNumber(exitRow.row);
        out.append(";1H");
        if (exitRow.eraseRow) out.append("\x1b[K");
        if (exitRow.lineEnd && vocabulary.lineFeed) {
            out.append(vocabulary.carriageReturn ? "\r\n" : "\n");
        }
    }
    return out.length;
}

}  // namespace davururi
