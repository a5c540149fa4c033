/*
 * Keeps the cells, cursor and cursor shape in memory and tells the observer of cell changes,
 * scrolls and clears as they happen. Rows and columns count from 1, the arrays from 0. Writing,
 * moving and clearing all hide the cursor, so a caller that wants it visible sets the shape last.
 */
#include "screen/Screen.h"

#include <algorithm>

namespace davururi {

Screen::Screen(ScreenObserver& observer) : observer_(observer) {
    for (auto& row : cells_) row.fill(BLANK);
}

// Does no range check: callers must keep to rows 1 to 25 and columns 1 to 80.
void Screen::put(int row, int column, std::uint8_t code) {
    cells_[row - 1][column - 1] = code;
    observer_.cellChanged(row, column, code);
}

void Screen::hideCursor() {
    shape_ = CursorShape::Hidden;
}

void Screen::writeChar(std::uint8_t code) {
    hideCursor();
    // A character in column 80 leaves the cursor at 81, and only the next one moves to a new row,
    // so a full row followed by endLine leaves no blank row.
    if (cursorColumn_ == DEFERRED_WRAP_COLUMN) endLine();
    put(cursorRow_, cursorColumn_, code);
    ++cursorColumn_;
}

void Screen::scrollTextArea() {
    std::move(cells_.begin() + 1, cells_.begin() + TEXT_AREA_ROWS, cells_.begin());
    cells_[TEXT_AREA_ROWS - 1].fill(BLANK);
    observer_.textAreaScrolled();
}

void Screen::endLine() {
    hideCursor();
    cursorColumn_ = 1;
    if (cursorRow_ < TEXT_AREA_ROWS) {
        ++cursorRow_;
    } else {
        // Also brings a cursor placed on row 25 back into the text area.
        cursorRow_ = TEXT_AREA_ROWS;
        scrollTextArea();
    }
}

void Screen::clearTextArea() {
    hideCursor();
    for (int row = 0; row < TEXT_AREA_ROWS; ++row) cells_[row].fill(BLANK);
    observer_.textAreaCleared();
    cursorRow_ = 1;
    cursorColumn_ = 1;
}

void Screen::moveCursorLeft() {
    hideCursor();
    // From column 81 this steps to 80, the cell last written; at row 1, column 1 the cursor stays.
    if (cursorColumn_ > 1) {
        --cursorColumn_;
    } else if (cursorRow_ > 1) {
        --cursorRow_;
        cursorColumn_ = SCREEN_WIDTH;
    }
}

void Screen::placeCursor(int row, int column) {
    hideCursor();
    cursorRow_ = std::clamp(row, 1, SCREEN_ROWS);
    cursorColumn_ = std::clamp(column, 1, DEFERRED_WRAP_COLUMN);
}

void Screen::setCursorShape(CursorShape shape) {
    shape_ = shape;
}

void Screen::writeBottomRow(std::string_view text) {
    hideCursor();
    for (int column = 1; column <= SCREEN_WIDTH; ++column) {
        const std::size_t index = static_cast<std::size_t>(column - 1);
        const auto code = index < text.size() ? static_cast<std::uint8_t>(text[index]) : BLANK;
        // Unchanged cells are skipped, so the observer hears only of real differences.
        if (cells_[BOTTOM_ROW - 1][index] != code) put(BOTTOM_ROW, column, code);
    }
}

void Screen::bell() {
    observer_.bell();
}

std::string Screen::rowText(int row) const {
    const auto& cells = cells_[row - 1];
    return std::string(cells.begin(), cells.end());
}

}  // namespace davururi
