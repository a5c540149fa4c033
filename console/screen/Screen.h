#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "screen/ScreenObserver.h"

namespace davururi {

inline constexpr int SCREEN_WIDTH = 80;
inline constexpr int SCREEN_ROWS = 25;
inline constexpr int TEXT_AREA_ROWS = 24;  // row 25 never scrolls
inline constexpr int BOTTOM_ROW = 25;
// The cursor column after a character went into column 80: the break to the next row waits
// for the next character.
inline constexpr int DEFERRED_WRAP_COLUMN = SCREEN_WIDTH + 1;
inline constexpr std::uint8_t BLANK = ' ';

// The console screen as the program sees it: 25 rows of 80 character codes, the cursor and its
// shape. Every change is mirrored on a ScreenObserver.
class Screen {
  public:
    explicit Screen(ScreenObserver& observer);
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    void writeChar(std::uint8_t code);
    void endLine();
    void clearTextArea();
    void moveCursorLeft();
    void placeCursor(int row, int column);
    void setCursorShape(CursorShape shape);
    // Writes a text of at most 80 characters over row 25, blank-filled; the cursor stays.
    void writeBottomRow(std::string_view text);
    void bell();

    int cursorRow() const { return cursorRow_; }
    int cursorColumn() const { return cursorColumn_; }
    CursorShape cursorShape() const { return shape_; }
    std::uint8_t cell(int row, int column) const { return cells_[row - 1][column - 1]; }
    // The row's 80 codes as a byte string; for the tests.
    std::string rowText(int row) const;

    // The end of one writer operation: everything changed so far must now be visible.
    void flush() { observer_.flush(*this); }

  private:
    void put(int row, int column, std::uint8_t code);
    void scrollTextArea();
    void hideCursor();

    ScreenObserver& observer_;
    std::array<std::array<std::uint8_t, SCREEN_WIDTH>, SCREEN_ROWS> cells_;
    int cursorRow_ = 1;
    int cursorColumn_ = 1;
    CursorShape shape_ = CursorShape::Hidden;
};

}  // namespace davururi
