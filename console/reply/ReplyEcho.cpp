#include "reply/ReplyEcho.h"

#include <algorithm>

namespace davururi {

// A cursor shown in column 1 below a reply that ended in column 80 stays the reply's line end
// until the cursor really moves.
void ReplyEcho::moveLeftTo(std::size_t index) {
    if (cursorIndex_ <= index) return;
    for (; cursorIndex_ > index; --cursorIndex_) writer_->moveCursorLeft();
    wrappedForCursor_ = false;
}

// Writes the line's characters from the cursor up to `to`; past the end of the line, blanks.
void ReplyEcho::writeFrom(const std::string& line, std::size_t to) {
    if (cursorIndex_ >= to) return;
    for (; cursorIndex_ < to; ++cursorIndex_) {
        const auto code =
            cursorIndex_ < line.size() ? static_cast<std::uint8_t>(line[cursorIndex_]) : BLANK;
        writer_->writeCharOnScreen(code);
    }
    wrappedForCursor_ = false;
}

void ReplyEcho::show(const std::string& line, std::size_t shownLength, EditChange change,
                     std::size_t position) {
    if (writer_ == nullptr) return;
    ConsoleWriter::Operation op(*writer_);
    if (change.rewriteFrom != EditChange::NO_REWRITE) {
        moveLeftTo(change.rewriteFrom);
        writeFrom(line, std::max(line.size(), shownLength));
    }
    if (position < cursorIndex_) {
        moveLeftTo(position);
    } else {
        writeFrom(line, position);  // moving right rewrites the cells passed over
    }
}

void ReplyEcho::showCursor(CursorShape shape) {
    if (writer_ == nullptr) return;
    ConsoleWriter::Operation op(*writer_);
    if (writer_->screen().cursorColumn() == DEFERRED_WRAP_COLUMN) {
        writer_->endLineOnScreen();
        wrappedForCursor_ = true;
    }
    writer_->setCursorShape(shape);
}

void ReplyEcho::moveToEnd(const std::string& line) {
    if (writer_ == nullptr || cursorIndex_ >= line.size()) return;
    ConsoleWriter::Operation op(*writer_);
    writeFrom(line, line.size());
}

void ReplyEcho::endLine() {
    if (writer_ == nullptr) return;
    // A cursor already shown in column 1 below a reply that ended in column 80 has made
    // the line end; a second one would leave an empty row.
    if (!wrappedForCursor_) writer_->endLineOnScreen();
    wrappedForCursor_ = false;
    cursorIndex_ = 0;
}

}  // namespace davururi
