// Draws a known picture through the real terminal layer and then waits for a reply, so that
// TerminalLayerTest can read it back cell by cell from a terminal. The picture (rows after the
// scrolling, on a 25x80 screen):
//
//   rows 1 to 19   "Line 12" to "Line 30": 30 numbered lines scroll the text area up
//   row 20         the glyphs of the codes 1 to 31
//   row 21         the glyphs of the codes 127 to 191
//   row 22         the glyphs of the codes 192 to 255
//   row 23         "1234567890" eight times: 80 characters, then one line end
//   row 24         the reply prompt "? ", the cursor in column 3
//   row 25         the function-key line, kept through the scrolling
#include <cstdint>
#include <string>

#include "app/Program.h"
#include "reply/RunEnded.h"
#include "terminal/PosixPlatform.h"

namespace {

constexpr int NUMBERED_LINES = 30;
constexpr int FULL_ROW = 80;
constexpr std::string_view DIGITS = "1234567890";

void writeCodes(davururi::ConsoleWriter& writer, int first, int last) {
    for (int code = first; code <= last; ++code) writer.writeChar(static_cast<std::uint8_t>(code));
    writer.endLine();
}

void drawPicture(davururi::ConsoleWriter& writer) {
    writer.clearScreen();
    writer.toggleFunctionKeyLine();
    for (int n = 1; n <= NUMBERED_LINES; ++n) {
        writer.writeTextLine((n < 10 ? "Line 0" : "Line ") + std::to_string(n));
    }
    writeCodes(writer, 1, 31);
    writeCodes(writer, 127, 191);
    writeCodes(writer, 192, 255);
    std::string fullRow;
    while (fullRow.size() < FULL_ROW) fullRow += DIGITS;
    writer.writeText(fullRow);  // leaves the line break deferred
    writer.endLine();
}

}  // namespace

int main() {
    davururi::PosixPlatform platform(false);
    davururi::Program program(platform, davururi::Options{});
    try {
        drawPicture(program.writer());
        program.reader().readAnswer();
    } catch (const davururi::RunEnded&) {
        // A break or the end of input ends the wait as it ends a run.
    }
    return 0;
}
