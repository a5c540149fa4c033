// Everything the program sends to a terminal is written in this file. The whole vocabulary:
//
//   CSI ? 25 l / CSI ? 25 h   hide / show the cursor: hidden during all output, shown only
//                             while a key is awaited.
//   CSI ? 7 l / CSI ? 7 h     autowrap off for the run (the program breaks its own lines, and
//                             writing the last cell of row 25 must not scroll), on at the end.
//   CSI 1 ; 24 r / CSI r      scrolling region rows 1 to 24, so that row 25 stays put; reset
//                             at the end (which also homes the cursor).
//   CSI row ; column H        absolute cursor position before each run of cells.
//   CSI 2 J                   erase the whole terminal when the run starts and on a redraw,
//                             and the text area on a terminal of 24 rows or fewer.
//   CSI 1 J                   with the cursor on row 24, column 80: erase rows 1 to 24 only.
//   ESC D                     index: on the bottom row of the region, scrolls rows 1 to 24.
//   CSI n SP q                cursor shape on xterm-like terminals: 3 blinking underline
//                             (overwrite mode), 1 blinking block (insert mode: these terminals
//                             have no lower half block), 0 the terminal's default at the end.
//   CSI ? n c                 the same on the Linux console, which has real shapes:
//                             2 underline, 4 lower half, 0 default at the end.
//   BEL                       the bell.
//   CR LF                     at the end, when the last row written is the terminal's last.
//   text                      the glyphs: codes 32 to 126 as themselves, every other code as
//                             its code page 437 glyph, in the terminal's character set
//                             (GlyphEncoding: UTF-8, or an 8-bit set with '?' where it has no
//                             such character). No byte that came from input is ever sent as it
//                             is, so typed control codes cannot act on the terminal.
#include "render/TerminalRenderer.h"

#include <algorithm>

namespace davururi {

namespace {

constexpr std::string_view HIDE_CURSOR = "\x1b[?25l";
constexpr std::string_view SHOW_CURSOR = "\x1b[?25h";
constexpr std::string_view AUTOWRAP_OFF = "\x1b[?7l";
constexpr std::string_view ERASE_TERMINAL = "\x1b[2J";
constexpr std::string_view ERASE_TO_CURSOR = "\x1b[1J";
constexpr std::string_view INDEX =
    "\x1b"
    "D";
constexpr char BELL = '\a';

void appendNumber(std::string& out, int n) {
    out += std::to_string(n);
}

std::string_view shapeSequence(CursorShape shape, bool linuxConsole) {
    if (linuxConsole) return shape == CursorShape::LowerHalfBlock ? "\x1b[?4c" : "\x1b[?2c";
    return shape == CursorShape::LowerHalfBlock ? "\x1b[1 q" : "\x1b[3 q";
}

}  // namespace

TerminalRenderer::TerminalRenderer(ByteSink& terminal, TerminalSize size, bool linuxConsole)
    : terminal_(terminal), size_(size), linuxConsole_(linuxConsole) {
    for (auto& row : shown_) row.fill(UNKNOWN);
}

int TerminalRenderer::viewRows() const {
    return std::min(size_.rows, SCREEN_ROWS);
}

bool TerminalRenderer::visible(int row, int column) const {
    return column <= size_.columns && row >= viewTop_ && terminalRow(row) <= viewRows();
}

void TerminalRenderer::hideCursor() {
    if (!cursorVisible_) return;
    out_ += HIDE_CURSOR;
    cursorVisible_ = false;
}

// A few cells ahead on the same row are cheaper to pass by sending what they already show
// than by positioning the cursor.
bool TerminalRenderer::passCellsTo(int row, int column) {
    constexpr int MAX_CELLS_PASSED = 4;
    if (row != cursorRow_ || cursorColumn_ == 0 || column < cursorColumn_ ||
        column - cursorColumn_ > MAX_CELLS_PASSED) {
        return false;
    }
    const int modelRow = row + viewTop_ - 1;
    for (int c = cursorColumn_; c < column; ++c) {
        if (shown_[modelRow - 1][c - 1] == UNKNOWN) return false;
    }
    while (cursorColumn_ < column) {
        putGlyph(static_cast<std::uint8_t>(shown_[modelRow - 1][cursorColumn_ - 1]));
    }
    return true;
}

void TerminalRenderer::moveTo(int row, int column) {
    if (row == cursorRow_ && column == cursorColumn_) return;
    if (passCellsTo(row, column)) return;
    out_ += "\x1b[";
    appendNumber(out_, row);
    out_ += ';';
    appendNumber(out_, column);
    out_ += 'H';
    cursorRow_ = row;
    cursorColumn_ = column;
}

void TerminalRenderer::putGlyph(std::uint8_t code) {
    out_ += glyphs_.bytesOf(code);
    // With autowrap off the cursor stays in the last column; some terminals keep a pending
    // wrap there, so its place is taken as unknown.
    cursorColumn_ = cursorColumn_ < size_.columns ? cursorColumn_ + 1 : 0;
}

void TerminalRenderer::cellChanged(int row, int column, std::uint8_t code) {
    if (needsRedraw_ || !visible(row, column)) return;
    if (shown_[row - 1][column - 1] == code) return;
    hideCursor();
    moveTo(terminalRow(row), column);
    putGlyph(code);
    shown_[row - 1][column - 1] = code;
}

void TerminalRenderer::textAreaScrolled() {
    if (size_.rows < TEXT_AREA_ROWS) {
        needsRedraw_ = true;  // no scrolling region to use: the view is drawn again
        return;
    }
    hideCursor();
    moveTo(TEXT_AREA_ROWS, 1);
    out_ += INDEX;
    std::move(shown_.begin() + 1, shown_.begin() + TEXT_AREA_ROWS, shown_.begin());
    shown_[TEXT_AREA_ROWS - 1].fill(BLANK);
}

void TerminalRenderer::textAreaCleared() {
    if (needsRedraw_) return;
    hideCursor();
    if (size_.rows > TEXT_AREA_ROWS) {
        moveTo(TEXT_AREA_ROWS, std::min(SCREEN_WIDTH, size_.columns));
        out_ += ERASE_TO_CURSOR;
    } else {
        out_ += ERASE_TERMINAL;  // every row shown belongs to the text area
    }
    for (int row = 0; row < TEXT_AREA_ROWS; ++row) shown_[row].fill(BLANK);
}

void TerminalRenderer::cursorChanged(int, int, CursorShape shape) {
    // Hiding is immediate; the place and the shape are taken from the model at flush.
    if (shape == CursorShape::Hidden) hideCursor();
}

void TerminalRenderer::bell() {
    bellPending_ = true;
}

void TerminalRenderer::setModes() {
    out_ += HIDE_CURSOR;
    cursorVisible_ = false;
    out_ += AUTOWRAP_OFF;
    if (size_.rows >= TEXT_AREA_ROWS) {
        out_ += "\x1b[1;";
        appendNumber(out_, TEXT_AREA_ROWS);
        out_ += 'r';
    }
    cursorRow_ = cursorColumn_ = 0;  // setting the region homes the cursor on some terminals
    shape_ = CursorShape::Hidden;    // unknown: a stop may have restored the default shape
}

void TerminalRenderer::start() {
    setModes();
    out_ += ERASE_TERMINAL;
    for (auto& row : shown_) row.fill(BLANK);
    flush();
}

void TerminalRenderer::drawAll() {
    setModes();
    out_ += ERASE_TERMINAL;
    for (auto& row : shown_) row.fill(UNKNOWN);
    for (int row = viewTop_; terminalRow(row) <= viewRows(); ++row) {
        shown_[row - 1].fill(BLANK);
        const std::string text = screen_->rowText(row);
        const auto last = text.find_last_not_of(static_cast<char>(BLANK));
        if (last == std::string::npos) continue;
        const int end = std::min(static_cast<int>(last) + 1, size_.columns);
        moveTo(terminalRow(row), 1);
        for (int column = 1; column <= end; ++column) {
            const auto code = static_cast<std::uint8_t>(text[column - 1]);
            putGlyph(code);
            shown_[row - 1][column - 1] = code;
        }
    }
    needsRedraw_ = false;
}

void TerminalRenderer::redraw(TerminalSize size) {
    size_ = size;
    viewTop_ = 1;
    followCursor();
    drawAll();
    flush();
}

// On a terminal of fewer than 24 rows the view moves to keep the cursor's row in sight.
void TerminalRenderer::followCursor() {
    if (screen_ == nullptr || size_.rows >= TEXT_AREA_ROWS) return;
    const int row = std::min(screen_->cursorRow(), TEXT_AREA_ROWS);
    int top = viewTop_;
    if (row < top) top = row;
    if (row >= top + size_.rows) top = row - size_.rows + 1;
    if (top != viewTop_) {
        viewTop_ = top;
        needsRedraw_ = true;
    }
}

void TerminalRenderer::placeVisibleCursor() {
    const CursorShape shape = screen_->cursorShape();
    if (shape == CursorShape::Hidden) {
        hideCursor();
        return;
    }
    if (!visible(screen_->cursorRow(), 1)) return;
    moveTo(terminalRow(screen_->cursorRow()),
           std::min({screen_->cursorColumn(), SCREEN_WIDTH, size_.columns}));
    if (shape != shape_) {
        out_ += shapeSequence(shape, linuxConsole_);
        shape_ = shape;
    }
    if (!cursorVisible_) {
        out_ += SHOW_CURSOR;
        cursorVisible_ = true;
    }
}

void TerminalRenderer::publishExitRow() {
    int last = 0;
    for (int row = viewTop_; row <= SCREEN_ROWS && terminalRow(row) <= viewRows(); ++row) {
        for (int column = 1; column <= SCREEN_WIDTH; ++column) {
            if (screen_->cell(row, column) != BLANK) {
                last = row;
                break;
            }
        }
    }
    const int below = last == 0 ? 1 : terminalRow(last) + 1;
    // Below the terminal's last row: the restore ends with a line end there, which scrolls.
    exitRow_.store(below > size_.rows ? -size_.rows : below);
}

void TerminalRenderer::flush() {
    if (screen_ != nullptr) {
        followCursor();
        if (needsRedraw_) {
            out_.clear();
            drawAll();
        }
        placeVisibleCursor();
        publishExitRow();
    }
    if (bellPending_) out_ += BELL;
    bellPending_ = false;
    if (out_.empty()) return;
    terminal_.write(out_);
    bytesSent_ += out_.size();
    ++writesSent_;
    out_.clear();
}

}  // namespace davururi
