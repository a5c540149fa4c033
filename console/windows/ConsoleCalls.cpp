/*
 * Draws on a Windows console through its API by interpreting a byte stream of text, control
 * characters and escape sequences. Each write passes its bytes through a small state machine that
 * gathers runs of text and sequence parameters, and both survive from one call to the next. Cursor
 * moves change only a position kept here, which is passed to the console before text is written
 * and at the end of each write. Positions count from 0 at the window's top left corner, and the
 * window's origin in the screen buffer is added only when a console call is made.
 */
#include "windows/ConsoleCalls.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "windows/HandleStreams.h"

namespace davururi {

namespace {

constexpr char ESC = '\x1b';
constexpr char CAN = '\x18';
// The cursor's height in percent of a cell: an underline, and a block (insert mode).
constexpr DWORD UNDERLINE_CURSOR = 25;
constexpr DWORD BLOCK_CURSOR = 100;

// When the query fails the result stays all zeros, which readGeometry turns into a window of one
// cell.
CONSOLE_SCREEN_BUFFER_INFO screenInfo(HANDLE screen) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(screen, &info);
    return info;
}

DWORD cursorSizeOf(HANDLE screen) {
    CONSOLE_CURSOR_INFO info{};
    return GetConsoleCursorInfo(screen, &info) ? info.dwSize : UNDERLINE_CURSOR;
}

}  // namespace

// The cursor size is read before any sequence can change it, since shape 0 of the 'q' sequence
// goes back to it. The region's bottom is set last because the height is known only once the
// geometry is read.
ConsoleCalls::ConsoleCalls(HANDLE screen, bool lineFeedReturns)
    : screen_(screen), lineFeedReturns_(lineFeedReturns), defaultCursorSize_(cursorSizeOf(screen)) {
    readGeometry();
    regionBottom_ = height_ - 1;
}

void ConsoleCalls::readGeometry() {
    const CONSOLE_SCREEN_BUFFER_INFO info = screenInfo(screen_);
    origin_ = COORD{info.srWindow.Left, info.srWindow.Top};
    // The window's edges are inclusive, hence the 1 added: columns 0 to 79 make a width of 80.
    width_ = std::max(1, info.srWindow.Right - info.srWindow.Left + 1);
    height_ = std::max(1, info.srWindow.Bottom - info.srWindow.Top + 1);
    attributes_ = info.wAttributes;
    // The top is limited before the bottom because std::clamp needs its lower bound to be no
    // greater than its upper one. The region and the cursor then fit a window that has shrunk.
    regionTop_ = std::min(regionTop_, height_ - 1);
    regionBottom_ = std::clamp(regionBottom_, regionTop_, height_ - 1);
    x_ = std::min(x_, width_ - 1);
    y_ = std::min(y_, height_ - 1);
}

void ConsoleCalls::write(std::string_view bytes) {
    for (const char c : bytes) {
        switch (state_) {
            case State::Text:
                if (c == ESC) {
                    // Waiting text belongs at the position and in the state that hold before the
                    // escape or control takes effect, so it is written out first.
                    flushText();
                    state_ = State::Escape;
                } else if (static_cast<unsigned char>(c) < ' ') {
                    // The cast in the test keeps the bytes of a UTF-8 character, negative where
                    // char is signed, from being taken for controls.
                    flushText();
                    control(c);
                } else {
                    text_ += c;
                }
                break;
            case State::Escape:
                // Only ESC [ opens a sequence; another byte after ESC is dropped along with it.
                state_ = c == '[' ? State::Sequence : State::Text;
                parameters_.clear();
                break;
            case State::Sequence:
                // A byte from '@' to '~' ends the sequence. Others, such as digits, semicolons,
                // '?' and spaces, are collected for parameter() and sequence() to read.
                if (c >= '@' && c <= '~') {
                    sequence(c);
                    state_ = State::Text;
                } else {
                    parameters_ += c;
                }
                break;
        }
    }
    flushText();
    setCursor();
}

void ConsoleCalls::control(char c) {
    switch (c) {
        case '\r':
            x_ = 0;
            break;
        case '\n':
            if (lineFeedReturns_) x_ = 0;
            // At the region's bottom the rows move and the cursor stays. Below the region the
            // cursor still goes down, but stops at the window's last row without scrolling.
            if (y_ == regionBottom_) {
                scrollRegion();
            } else if (y_ < height_ - 1) {
                ++y_;
            }
            break;
        case '\b':
            x_ = std::max(0, x_ - 1);
            break;
        case '\a': {
            DWORD written = 0;
            WriteConsoleW(screen_, L"\a", 1, &written, nullptr);
            break;
        }
        case CAN:
        default:
            break;
    }
}

// The n-th number of the sequence's parameters, or `fallback` where it is left out or 0.
int ConsoleCalls::parameter(std::size_t index, int fallback) const {
    std::string_view rest = parameters_;
    // With "5;12", index 1 skips "5;" and gives 12; with "?25", index 0 gives 25. A number too
    // large for an int gives the fallback.
    if (!rest.empty() && rest.front() == '?') rest.remove_prefix(1);
    for (std::size_t i = 0; i < index; ++i) {
        const std::size_t semicolon = rest.find(';');
        if (semicolon == std::string_view::npos) return fallback;
        rest.remove_prefix(semicolon + 1);
    }
    int value = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    return error == std::errc() && end != rest.data() && value > 0 ? value : fallback;
}

void ConsoleCalls::sequence(char final) {
    const bool isPrivate = !parameters_.empty() && parameters_.front() == '?';
    const int n = parameter(0, 1);
    switch (final) {
        case 'H':
            // Sequences count rows and columns from 1, so "5;10" becomes y_ 4 and x_ 9.
            y_ = std::clamp(parameter(0, 1) - 1, 0, height_ - 1);
            x_ = std::clamp(parameter(1, 1) - 1, 0, width_ - 1);
            break;
        case 'A':
            // A cursor at or below the region's top stops at that top; one above the region can go
            // up to row 0. Moving down mirrors this.
            y_ = std::max(y_ >= regionTop_ ? regionTop_ : 0, y_ - n);
            break;
        case 'B':
            y_ = std::min(y_ <= regionBottom_ ? regionBottom_ : height_ - 1, y_ + n);
            break;
        case 'C':
            x_ = std::min(width_ - 1, x_ + n);
            break;
        case 'D':
            x_ = std::max(0, x_ - n);
            break;
        case '@':
            // With width 80, x_ 10 and n 3, the 67 cells from column 10 move to column 13 and
            // columns 10 to 12 are blanked. When n reaches past the row's end nothing is moved and
            // the rest of the row is blanked.
            moveRow(y_, x_, x_ + n, width_ - x_ - n);
            fill(x_, y_, std::min(n, width_ - x_));
            break;
        case 'P':
            // With width 80, x_ 10 and n 3, columns 13 to 79 move to column 10 and columns 77 to
            // 79 are blanked.
            moveRow(y_, x_ + n, x_, width_ - x_ - n);
            fill(std::max(x_, width_ - n), y_, std::min(n, width_ - x_));
            break;
        case 'K':
            fill(x_, y_, width_ - x_);
            break;
        case 'J':
            if (parameter(0, 0) == 2) {
                // The window may have been resized or scrolled, so it is measured again before it
                // is erased.
                readGeometry();
                fill(0, 0, width_ * height_);
            } else if (parameter(0, 0) == 1) {
                fill(0, 0, y_ * width_ + x_ + 1);
            }
            break;
        case 'r':
            regionTop_ = std::clamp(parameter(0, 1) - 1, 0, height_ - 1);
            // "5;20" gives rows 4 to 19, and no parameters give the whole window. A bottom above
            // the top is raised to it.
            regionBottom_ = std::clamp(parameter(1, height_) - 1, regionTop_, height_ - 1);
            x_ = 0;
            y_ = 0;
            break;
        case 'h':
        case 'l':
            // Autowrap (7) stays off, as the console's mode has it.
            if (isPrivate && n == 25) showCursor(final == 'h');
            break;
        case 'q':
            // The space before the 'q' is part of the cursor shape sequence; without it the
            // sequence is ignored.
            if (parameters_.ends_with(' ')) {
                const int shape = parameter(0, 0);
                cursorSize(shape == 0   ? defaultCursorSize_
                           : shape <= 2 ? BLOCK_CURSOR
                                        : UNDERLINE_CURSOR);
            }
            break;
        default:
            break;
    }
}

void ConsoleCalls::flushText() {
    if (text_.empty()) return;
    const std::size_t tail = unfinishedUtf8Tail(text_);
    const std::string_view complete(text_.data(), text_.size() - tail);
    // This first call only counts the UTF-16 units, so that the buffer can be sized for the
    // second.
    const int count = MultiByteToWideChar(CP_UTF8, 0, complete.data(),
                                          static_cast<int>(complete.size()), nullptr, 0);
    if (count > 0) {
        std::vector<wchar_t> units(static_cast<std::size_t>(count));
        MultiByteToWideChar(CP_UTF8, 0, complete.data(), static_cast<int>(complete.size()),
                            units.data(), count);
        // Every glyph is one cell; nothing is written beyond the row, as autowrap is off.
        const int cells = std::min(count, width_ - x_);
        // Controls and sequences have moved only x_ and y_ so far, so the console's own cursor
        // must catch up before the text is written there.
        setCursor();
        DWORD written = 0;
        WriteConsoleW(screen_, units.data(), static_cast<DWORD>(cells), &written, nullptr);
        // With width 80 and x_ 78, five units write two cells and leave the cursor in column 79,
        // the last.
        x_ = std::min(width_ - 1, x_ + cells);
    }
    // An incomplete character at the end stays in text_, to be joined by the bytes that follow.
    text_.erase(0, text_.size() - tail);
}

// Blanks `count` cells from (x, y) on, row after row.
void ConsoleCalls::fill(int x, int y, int count) {
    if (count <= 0) return;
    const COORD at{static_cast<SHORT>(origin_.X + x), static_cast<SHORT>(origin_.Y + y)};
    DWORD done = 0;
    FillConsoleOutputCharacterW(screen_, L' ', static_cast<DWORD>(count), at, &done);
    // The colours are filled too, or the blanks would keep those of the old text.
    FillConsoleOutputAttribute(screen_, attributes_, static_cast<DWORD>(count), at, &done);
}

// Moves `count` cells of row y from column `from` to column `to`.
void ConsoleCalls::moveRow(int y, int from, int to, int count) {
    if (count <= 0) return;
    const SHORT row = static_cast<SHORT>(origin_.Y + y);
    const SMALL_RECT source{static_cast<SHORT>(origin_.X + from), row,
                            static_cast<SHORT>(origin_.X + from + count - 1), row};
    // The clip keeps the move within this row of the window, so cells of the buffer outside it are
    // untouched.
    const SMALL_RECT clip{origin_.X, row, static_cast<SHORT>(origin_.X + width_ - 1), row};
    const CHAR_INFO blank{{L' '}, attributes_};
    ScrollConsoleScreenBufferW(screen_, &source, &clip,
                               COORD{static_cast<SHORT>(origin_.X + to), row}, &blank);
}

// A line feed at the bottom of the scrolling region: its rows move up one, the last is blank.
void ConsoleCalls::scrollRegion() {
    // A region of one row has nothing to move and is only blanked. With rows 4 to 19, rows 5 to 19
    // move to row 4 and row 19 is blanked.
    if (regionBottom_ > regionTop_) {
        const SMALL_RECT below{origin_.X, static_cast<SHORT>(origin_.Y + regionTop_ + 1),
                               static_cast<SHORT>(origin_.X + width_ - 1),
                               static_cast<SHORT>(origin_.Y + regionBottom_)};
        const CHAR_INFO blank{{L' '}, attributes_};
        ScrollConsoleScreenBufferW(screen_, &below, nullptr,
                                   COORD{origin_.X, static_cast<SHORT>(origin_.Y + regionTop_)},
                                   &blank);
    }
    fill(0, regionBottom_, width_);
}

void ConsoleCalls::setCursor() {
    SetConsoleCursorPosition(
        screen_, COORD{static_cast<SHORT>(origin_.X + x_), static_cast<SHORT>(origin_.Y + y_)});
}

void ConsoleCalls::showCursor(bool visible) {
    CONSOLE_CURSOR_INFO info{};
    // Size and visibility are set together, so the current size is read first and kept.
    // cursorSize() keeps the visibility in the same way.
    if (!GetConsoleCursorInfo(screen_, &info)) info.dwSize = defaultCursorSize_;
    info.bVisible = visible;
    SetConsoleCursorInfo(screen_, &info);
}

void ConsoleCalls::cursorSize(DWORD percent) {
    CONSOLE_CURSOR_INFO info{};
    if (!GetConsoleCursorInfo(screen_, &info)) info.bVisible = TRUE;
    info.dwSize = percent;
    SetConsoleCursorInfo(screen_, &info);
}

}  // namespace davururi
