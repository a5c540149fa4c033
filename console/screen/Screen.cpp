#include "screen/Screen.h"

#include <algorithm>

namespace davururi {

Screen::Screen(ScreenObserver& display) : display_(display) {
    for (auto& row : cells_) row.fill(BLANK);
}

Screen::Batch::Batch(Screen& screen) : screen_(screen) {
    ++screen_.batchDepth_;
}

Screen::Batch::~Batch() {
    if (--screen_.batchDepth_ == 0) screen_.display_.flush();
}

void Screen::put(int row, int column, std::uint8_t code) {
    cells_[row - 1][column - 1] = code;
    display_.cellChanged(row, column, code);
}

void Screen::hideCursor() {
    if (shape_ == CursorShape::Hidden) return;
    shape_ = CursorShape::Hidden;
    display_.cursorChanged(cursorRow_, cursorColumn_, shape_);
}

void Screen::writeChar(std::uint8_t code) {
    Batch batch(*this);
    hideCursor();
    if (cursorColumn_ == DEFERRED_WRAP_COLUMN) endLine();
    put(cursorRow_, cursorColumn_, code);
    ++cursorColumn_;
}

void Screen::scrollTextArea() {
    std::move(cells_.begin() + 1, cells_.begin() + TEXT_AREA_ROWS, cells_.begin());
    cells_[TEXT_AREA_ROWS - 1].fill(BLANK);
    display_.textAreaScrolled();
}

void Screen::endLine() {
    Batch batch(*this);
    hideCursor();
    cursorColumn_ = 1;
    if (cursorRow_ < TEXT_AREA_ROWS) {
        ++cursorRow_;
    } else {
        cursorRow_ = TEXT_AREA_ROWS;
        scrollTextArea();
    }
}

void Screen::clearTextArea() {
    Batch batch(*this);
    hideCursor();
    for (int row = 0; row < TEXT_AREA_ROWS; ++row) cells_[row].fill(BLANK);
    display_.textAreaCleared();
    cursorRow_ = 1;
    cursorColumn_ = 1;
}

void Screen::moveCursorLeft() {
    Batch batch(*this);
    hideCursor();
    if (cursorColumn_ > 1) {
        --cursorColumn_;
    } else if (cursorRow_ > 1) {
        --cursorRow_;
        cursorColumn_ = SCREEN_WIDTH;
    }
}

void Screen::placeCursor(int row, int column) {
    Batch batch(*this);
    hideCursor();
    cursorRow_ = std::clamp(row, 1, SCREEN_ROWS);
    cursorColumn_ = std::clamp(column, 1, DEFERRED_WRAP_COLUMN);
}

void Screen::setCursorShape(CursorShape shape) {
    Batch batch(*this);
    shape_ = shape;
    display_.cursorChanged(cursorRow_, cursorColumn_, shape_);
}

void Screen::writeBottomRow(std::string_view text) {
    Batch batch(*this);
    hideCursor();
    for (int column = 1; column <= SCREEN_WIDTH; ++column) {
        const std::size_t index = static_cast<std::size_t>(column - 1);
        const auto code = index < text.size() ? static_cast<std::uint8_t>(text[index]) : BLANK;
        if (cells_[BOTTOM_ROW - 1][index] != code) put(BOTTOM_ROW, column, code);
    }
}

void Screen::bell() {
    Batch batch(*this);
    display_.bell();
}

std::string Screen::rowText(int row) const {
    const auto& cells = cells_[row - 1];
    return std::string(cells.begin(), cells.end());
}

}  // namespace davururi
