#pragma once

#include <cstddef>
#include <string>

#include "reply/ReplyEditor.h"
#include "screen/ConsoleWriter.h"

namespace davururi {

// Shows the reply line being edited on the console screen, from the cell where typing starts.
// All cursor movement is relative (moves to the left cell by cell, rewrites to the right), so
// the echo stays right when the text area scrolls under a long reply. Everything goes through
// the writer; without one (the echo goes nowhere) every operation does nothing.
class ReplyEcho {
  public:
    explicit ReplyEcho(ConsoleWriter* writer) : writer_(writer) {}

    // Brings the screen up to date after a change of `line` (shown until now as `shownLength`
    // characters) and puts the cursor at `position`.
    void show(const std::string& line, std::size_t shownLength, EditChange change,
              std::size_t position);
    // The cursor, in this shape, while a key is awaited. An edit position just after column 80
    // is shown in column 1 of the next row.
    void showCursor(CursorShape shape);
    // The line is done: the cursor goes to the end of the line.
    void moveToEnd(const std::string& line);
    // The line end after an accepted reply: to column 1 of the row below the reply's last row.
    void endLine();

  private:
    void moveLeftTo(std::size_t index);
    void writeFrom(const std::string& line, std::size_t to);

    ConsoleWriter* writer_;
    std::size_t cursorIndex_ = 0;  // where in the reply the screen's cursor stands
    bool wrappedForCursor_ = false;
};

}  // namespace davururi
