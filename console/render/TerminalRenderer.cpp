// Everything the program sends to a terminal is listed in this file. The whole vocabulary, of
// which a terminal's TerminalVocabulary says what it takes (the restore at the end is in
// TerminalRestore.cpp):
//
//   CSI ? 25 l / CSI ? 25 h   hide / show the cursor: hidden while no key is awaited, and
//                             around a write that takes it away from the edit position (a
//                             write that only types at the cursor or moves it to its new place
//                             leaves it shown).
//   CSI ? 7 l / CSI ? 7 h     autowrap off for the run (the program breaks its own lines, and
//                             writing the last cell of row 25 must not scroll), on at the end.
//   CSI 1 ; 24 r / CSI r      scrolling region rows 1 to 24, so that row 25 stays put; reset
//                             at the end (which also homes the cursor).
//   CSI M on row 1, then      without a scrolling region: rows 1 to 24 scrolled by deleting
//   CSI L on row 24           row 1 and inserting a blank row 24, which pushes row 25 back
//                             down. Without either, the rows that moved are written again.
//   CSI row ; column H        absolute cursor position (CSI row H for column 1, CSI H for the
//                             top left), where no shorter move below gets there.
//   CR, LF, BS                column 1; down one row (only towards rows above the bottom of
//                             the scrolling region, where it would scroll; and to column 1
//                             too where output processing makes it CR LF); left one column.
//   CSI n A / B / C / D       up, down, right, left by n (n left out when 1); never down out
//                             of the scrolling region, where the move would stop.
//   CSI n @ / CSI n P         insert / delete n characters at the cursor (CSI @ / CSI P n
//                             times where the terminal takes only one), shifting the rest of
//                             the terminal's row: for a row's tail shifted by an insert or a
//                             delete, where cheaper than rewriting it. They act on the
//                             terminal's real width, so what they push beyond column 80 or
//                             pull in from there is rewritten or erased like any other cell.
//   CSI K                     erase from the cursor to the end of the row, where the rest of a
//                             row becomes blank.
//   CSI 2 J                   erase the whole terminal when the run starts and on a redraw,
//                             and the text area on a terminal of 24 rows or fewer.
//   CSI 1 J                   with the cursor on row 24, column 80: erase rows 1 to 24 only
//                             (without it, each of those rows is erased to its end).
//   LF on row 24              scrolls rows 1 to 24 (the bottom of the scrolling region).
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
//
// The bytes for a change are chosen by cost: the renderer keeps what the terminal shows, and at
// the end of each writer operation brings every changed row up to the model with the fewest
// bytes it finds, moving the cursor by the shortest of the moves above that the terminal has.
// Where writing the last column may wrap at once, the last cell of a row where that scrolls is
// never written.
#include "render/TerminalRenderer.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace davururi {

namespace {

constexpr std::string_view HIDE_CURSOR = "\x1b[?25l";
constexpr std::string_view SHOW_CURSOR = "\x1b[?25h";
constexpr std::string_view AUTOWRAP_OFF = "\x1b[?7l";
constexpr std::string_view ERASE_TERMINAL = "\x1b[2J";
constexpr std::string_view ERASE_TO_CURSOR = "\x1b[1J";
constexpr std::string_view CSI = "\x1b[";
constexpr std::string_view ERASE_TO_ROW_END = "\x1b[K";
constexpr char BELL = '\a';
constexpr char CARRIAGE_RETURN = '\r';
constexpr char LINE_FEED = '\n';
constexpr char BACKSPACE = '\b';
constexpr char CURSOR_UP = 'A';
constexpr char CURSOR_DOWN = 'B';
constexpr char CURSOR_RIGHT = 'C';
constexpr char CURSOR_LEFT = 'D';
constexpr char INSERT_CHARACTERS = '@';
constexpr char DELETE_CHARACTERS = 'P';
constexpr std::string_view INSERT_LINE = "\x1b[L";
constexpr std::string_view DELETE_LINE = "\x1b[M";
// Larger than any real cost: a way that is not open.
constexpr int IMPOSSIBLE = 1 << 20;

void appendNumber(std::string& out, int n) {
    out += std::to_string(n);
}

int digits(int n) {
    int count = 1;
    for (; n >= 10; n /= 10) ++count;
    return count;
}

// CSI n final, with n left out when it is 1.
int countedBytes(int n) {
    return static_cast<int>(CSI.size()) + 1 + (n == 1 ? 0 : digits(n));
}

void appendCounted(std::string& out, int n, char final) {
    out += CSI;
    if (n != 1) appendNumber(out, n);
    out.push_back(final);
}

int positionBytes(int row, int column) {
    if (column == 1) return row == 1 ? countedBytes(1) : countedBytes(row);
    return countedBytes(row) + 1 + digits(column);
}

void appendPosition(std::string& out, int row, int column) {
    out += CSI;
    if (row != 1 || column != 1) appendNumber(out, row);
    if (column != 1) {
        out.push_back(';');
        appendNumber(out, column);
    }
    out.push_back('H');
}

std::string_view shapeSequence(CursorShape shape, TerminalVocabulary::CursorShapes shapes) {
    if (shapes == TerminalVocabulary::CursorShapes::LinuxConsole)
        return shape == CursorShape::LowerHalfBlock ? "\x1b[?4c" : "\x1b[?2c";
    return shape == CursorShape::LowerHalfBlock ? "\x1b[1 q" : "\x1b[3 q";
}

}  // namespace

TerminalRenderer::TerminalRenderer(ByteSink& terminal, TerminalSize size,
                                   TerminalVocabulary vocabulary, GlyphEncoding glyphs)
    : terminal_(terminal), size_(size), vocabulary_(vocabulary), glyphs_(std::move(glyphs)) {
    for (auto& row : shown_) row.fill(UNKNOWN);
}

int TerminalRenderer::viewRows() const {
    return std::min(size_.rows, SCREEN_ROWS);
}

bool TerminalRenderer::visible(int row, int column) const {
    return column <= size_.columns && row >= viewTop_ && terminalRow(row) <= viewRows();
}

// Without a scrolling region (fewer than 24 rows, or none in the vocabulary) the whole
// terminal scrolls.
int TerminalRenderer::regionBottom() const {
    return size_.rows >= TEXT_AREA_ROWS && vocabulary_.scrollingRegion ? TEXT_AREA_ROWS
                                                                       : size_.rows;
}

// A line feed on row 24 scrolls rows 1 to 24 and nothing else.
bool TerminalRenderer::scrollsByLineFeed() const {
    return vocabulary_.lineFeed && regionBottom() == TEXT_AREA_ROWS;
}

// Where writing the last column may wrap at once, a glyph in the last cell of the region's
// bottom row or of the terminal's last row would scroll.
bool TerminalRenderer::writable(int row, int column) const {
    return !vocabulary_.lastColumnWraps || column < size_.columns ||
           (row != regionBottom() && row != size_.rows);
}

int TerminalRenderer::shiftBytes(TerminalVocabulary::Shifts shifts, int count) const {
    switch (shifts) {
        case TerminalVocabulary::Shifts::None:
            return IMPOSSIBLE;
        case TerminalVocabulary::Shifts::One:
            return count * countedBytes(1);
        case TerminalVocabulary::Shifts::Counted:
            return countedBytes(count);
    }
    return IMPOSSIBLE;
}

void TerminalRenderer::appendShift(TerminalVocabulary::Shifts shifts, int count, char final) {
    if (shifts == TerminalVocabulary::Shifts::Counted) {
        appendCounted(out_, count, final);
    } else {
        for (int i = 0; i < count; ++i) appendCounted(out_, 1, final);
    }
}

int TerminalRenderer::glyphBytes(std::uint8_t code) const {
    return static_cast<int>(glyphs_.bytesOf(code).size());
}

// The bytes of sending again what cells `from` to `to` - 1 of a row already show.
int TerminalRenderer::passBytes(const Cell* cells, int from, int to) {
    if (cells == nullptr) return IMPOSSIBLE;
    int bytes = 0;
    for (int column = from; column < to; ++column) {
        const Cell cell = cells[column - 1];
        if (cell == UNKNOWN) return IMPOSSIBLE;
        bytes += glyphBytes(static_cast<std::uint8_t>(cell));
    }
    return bytes;
}

// `cells` is the target row as the terminal shows it (for passing cells), or null.
TerminalRenderer::Motion TerminalRenderer::chooseMotion(const Cursor& from, int row, int column,
                                                        const Cell* cells) {
    using V = Motion::Vertical;
    if (from.row == row && from.column == column && !from.atEdge) return Motion{};
    Motion best{.bytes = positionBytes(row, column), .absolute = true};
    if (from.row == 0) return best;

    const int down = row - from.row;
    // A move down stops at the bottom of the scrolling region: row 25 is reached from the
    // region by an absolute position only.
    if (down > 0 && from.row <= regionBottom() && row > regionBottom()) return best;
    // Each way to the row, with the cursor it leaves, then the cheapest way along it.
    auto consider = [&](V vertical, int bytes, const Cursor& there) {
        Motion motion = chooseHorizontal(there, column, cells);
        motion.vertical = vertical;
        motion.bytes += bytes;
        if (motion.bytes < best.bytes) best = motion;
    };
    if (down == 0) consider(V::None, 0, from);
    if (down != 0 && vocabulary_.relativeMoves) {
        consider(down > 0 ? V::Down : V::Up, countedBytes(std::abs(down)),
                 Cursor{row, from.column, from.atEdge});
    }
    if (down > 0 && vocabulary_.lineFeed && row <= regionBottom()) {
        consider(
            V::LineFeeds, down,
            vocabulary_.lineFeedReturns ? Cursor{row, 1} : Cursor{row, from.column, from.atEdge});
    }
    return best;
}

// Along the row from `from` to `column`: from column 1 after a carriage return, or from the
// cursor's column where it is known.
TerminalRenderer::Motion TerminalRenderer::chooseHorizontal(const Cursor& from, int column,
                                                            const Cell* cells) {
    using H = Motion::Horizontal;
    // To the right from `start`: by a counted move, or by sending the cells passed again.
    auto rightward = [&](int start, H& how) {
        if (start == column) {
            how = H::None;
            return 0;
        }
        const int counted = vocabulary_.relativeMoves ? countedBytes(column - start) : IMPOSSIBLE;
        const int passed = passBytes(cells, start, column);
        how = passed < counted ? H::Pass : H::Right;
        return std::min(counted, passed);
    };
    Motion motion{.bytes = IMPOSSIBLE};
    if (vocabulary_.carriageReturn) {
        H afterReturn = H::None;
        motion.bytes = 1 + rightward(1, afterReturn);
        motion.horizontal = column == 1 ? H::Return : afterReturn;
        motion.returnFirst = column != 1;
    }
    if (from.column != 0 && !from.atEdge) {
        H how = H::None;
        int bytes = IMPOSSIBLE;
        if (column >= from.column) {
            bytes = rightward(from.column, how);
        } else {
            const int left = from.column - column;
            const int backspaces = vocabulary_.backspace ? left : IMPOSSIBLE;
            const int counted = vocabulary_.relativeMoves ? countedBytes(left) : IMPOSSIBLE;
            bytes = std::min(backspaces, counted);
            how = backspaces < counted ? H::Backspaces : H::Left;
        }
        if (bytes <= motion.bytes) {
            motion.bytes = bytes;
            motion.horizontal = how;
            motion.returnFirst = false;
        }
    }
    return motion;
}

void TerminalRenderer::moveTo(int row, int column, const Cell* cells) {
    using V = Motion::Vertical;
    using H = Motion::Horizontal;
    const Motion motion = chooseMotion(cursor_, row, column, cells);
    if (motion.bytes == 0) return;
    // Typing that reached the end of a row goes on at the start of the next.
    const bool typingGoesOn = typing_ && row == cursor_.row + 1 && column == 1 &&
                              (cursor_.atEdge || cursor_.column == SCREEN_WIDTH + 1);
    if (motion.absolute) {
        appendPosition(out_, row, column);
        cursor_ = Cursor{row, column};
        noteCursor();
        typing_ = typingGoesOn;
        return;
    }
    const int down = row - cursor_.row;
    switch (motion.vertical) {
        case V::None:
            break;
        case V::LineFeeds:
            out_.append(static_cast<std::size_t>(down), LINE_FEED);
            if (vocabulary_.lineFeedReturns) cursor_ = Cursor{cursor_.row, 1};
            break;
        case V::Down:
            appendCounted(out_, down, CURSOR_DOWN);
            break;
        case V::Up:
            appendCounted(out_, -down, CURSOR_UP);
            break;
    }
    cursor_.row = row;
    if (motion.returnFirst || motion.horizontal == H::Return) {
        out_.push_back(CARRIAGE_RETURN);
        cursor_ = Cursor{row, 1};
    }
    noteCursor();
    switch (motion.horizontal) {
        case H::None:
        case H::Return:
            break;
        case H::Backspaces:
            out_.append(static_cast<std::size_t>(cursor_.column - column), BACKSPACE);
            break;
        case H::Left:
            appendCounted(out_, cursor_.column - column, CURSOR_LEFT);
            break;
        case H::Right:
            appendCounted(out_, column - cursor_.column, CURSOR_RIGHT);
            break;
        case H::Pass:
            while (cursor_.column < column) {
                putGlyph(static_cast<std::uint8_t>(cells[cursor_.column - 1]));
            }
            break;
    }
    cursor_ = Cursor{row, column};
    noteCursor();
    typing_ = typingGoesOn;
}

// To the row alone: the column does not matter (a scroll at the bottom of the region).
void TerminalRenderer::moveToRow(int row) {
    if (cursor_.row == row) return;
    const bool keepColumn = cursor_.row != 0 && cursor_.column != 0 && !cursor_.atEdge;
    int column = keepColumn ? cursor_.column : 1;
    if (keepColumn && chooseMotion(cursor_, row, 1, nullptr).bytes <
                          chooseMotion(cursor_, row, column, nullptr).bytes) {
        column = 1;
    }
    moveTo(row, column, nullptr);
}

void TerminalRenderer::advanceCursor(Cursor& cursor) const {
    if (cursor.column == 0) return;
    if (cursor.column < size_.columns) {
        ++cursor.column;
    } else if (vocabulary_.lastColumnWraps) {
        cursor = Cursor{};  // in the last column, or at the start of the next row
    } else {
        cursor.atEdge = true;  // autowrap is off: the cursor stays in the last column
    }
}

void TerminalRenderer::noteCursor() {
    typing_ = false;
    noteStray();
}

void TerminalRenderer::noteStray() {
    Cursor at = cursor_;
    at.atEdge = false;  // still in the last column, as far as the eye can tell
    if (at.row == 0 || at.column == 0) {
        strayed_ = Strayed::Widely;
    } else if (at == writeStart_) {
        return;
    } else if (strayed_ == Strayed::Nowhere) {
        strayedTo_ = at;
        strayed_ = Strayed::ToOnePlace;
    } else if (at != strayedTo_) {
        strayed_ = Strayed::Widely;
    }
}

void TerminalRenderer::putGlyph(std::uint8_t code) {
    out_ += glyphs_.bytesOf(code);
    advanceCursor(cursor_);
    noteStray();
}

void TerminalRenderer::cellChanged(int row, int column, std::uint8_t code) {
    if (needsRedraw_ || !visible(row, column)) return;
    if (shown_[row - 1][column - 1] != code) rowChanged_[row - 1] = true;
}

void TerminalRenderer::textAreaScrolled() {
    if (needsRedraw_) return;
    if (size_.rows < TEXT_AREA_ROWS) {
        needsRedraw_ = true;  // no scrolling region to use: the view is drawn again
        return;
    }
    if (scrollsByLineFeed()) {
        moveToRow(TEXT_AREA_ROWS);
        out_.push_back(LINE_FEED);
        if (vocabulary_.lineFeedReturns) {
            cursor_ = Cursor{TEXT_AREA_ROWS, 1};
            noteCursor();
        }
    } else if (vocabulary_.insertDeleteLine) {
        // Both leave the cursor in column 1 where some terminals put it.
        moveTo(1, 1, nullptr);
        out_ += DELETE_LINE;
        moveTo(TEXT_AREA_ROWS, 1, nullptr);
        out_ += INSERT_LINE;
    } else {
        // The terminal cannot scroll the text area alone: the rows are written again, each
        // where it differs from what the terminal still shows.
        std::fill(rowChanged_.begin(), rowChanged_.begin() + TEXT_AREA_ROWS, true);
        return;
    }
    // Changes not yet sent move up with the rows that they belong to.
    std::move(shown_.begin() + 1, shown_.begin() + TEXT_AREA_ROWS, shown_.begin());
    shown_[TEXT_AREA_ROWS - 1].fill(BLANK);
    std::move(rowChanged_.begin() + 1, rowChanged_.begin() + TEXT_AREA_ROWS, rowChanged_.begin());
    rowChanged_[TEXT_AREA_ROWS - 1] = true;
}

void TerminalRenderer::textAreaCleared() {
    if (needsRedraw_) return;
    const bool erased = size_.rows <= TEXT_AREA_ROWS || vocabulary_.eraseAbove;
    if (size_.rows > TEXT_AREA_ROWS && vocabulary_.eraseAbove) {
        moveTo(TEXT_AREA_ROWS, std::min(SCREEN_WIDTH, size_.columns), nullptr);
        out_ += ERASE_TO_CURSOR;
    } else if (erased) {
        out_ += ERASE_TERMINAL;  // every row shown belongs to the text area
    }
    // Otherwise each row is erased to its end where it shows something.
    for (int row = 0; row < TEXT_AREA_ROWS; ++row) {
        if (erased) shown_[row].fill(BLANK);
        rowChanged_[row] = true;
    }
}

void TerminalRenderer::bell() {
    ++bellsPending_;
}

// A terminal row of the terminal's width as it shows it: columns beyond 80 are blank.
void TerminalRenderer::loadTerminalRow(int row, std::vector<Cell>& cells) const {
    const auto& shown = shown_[row + viewTop_ - 2];
    cells.assign(static_cast<std::size_t>(size_.columns), BLANK);
    const int width = std::min(size_.columns, SCREEN_WIDTH);
    std::copy(shown.begin(), shown.begin() + width, cells.begin());
}

// The bytes of bringing `cells` up to wanted_ from `cursor`: the cells that differ written left
// to right, passing or jumping over the others, and a tail that must become blank erased where
// that is cheaper.
TerminalRenderer::Patch TerminalRenderer::planPatch(int row, const std::vector<Cell>& cells,
                                                    Cursor cursor) {
    const int width = size_.columns;
    int lastShown = 0;  // the last column that must show something other than a blank
    for (int column = width; column >= 1; --column) {
        if (wanted_[column - 1] != BLANK) {
            lastShown = column;
            break;
        }
    }
    auto differs = [&](int column) { return cells[column - 1] != wanted_[column - 1]; };
    Patch patch;
    for (int column = 1; column <= width; ++column) {
        if (!differs(column)) continue;
        if (column > lastShown) {
            int written = 0;  // the blanks one by one, from here to the end
            Cursor at = cursor;
            for (int rest = column; rest <= width; ++rest) {
                if (!differs(rest)) continue;
                written += writable(row, rest) ? chooseMotion(at, row, rest, cells.data()).bytes + 1
                                               : IMPOSSIBLE;
                at = Cursor{row, rest};
                advanceCursor(at);
            }
            const int erased = chooseMotion(cursor, row, column, cells.data()).bytes +
                               static_cast<int>(ERASE_TO_ROW_END.size());
            if (erased < written) {
                patch.eraseFrom = column;
                patch.bytes += erased;
                return patch;
            }
        }
        const auto code = static_cast<std::uint8_t>(wanted_[column - 1]);
        if (!writable(row, column)) {
            if (!insertsIntoLastCell()) continue;
            const Cursor last{row, column};
            const auto before = static_cast<std::uint8_t>(wanted_[column - 2]);
            patch.bytes += chooseMotion(cursor, row, column - 1, cells.data()).bytes +
                           glyphBytes(code) + chooseMotion(last, row, column - 1, nullptr).bytes +
                           shiftBytes(vocabulary_.insertCharacters, 1) + glyphBytes(before);
            cursor = last;
            continue;
        }
        patch.bytes += chooseMotion(cursor, row, column, cells.data()).bytes + glyphBytes(code);
        cursor = Cursor{row, column};
        advanceCursor(cursor);
    }
    return patch;
}

// A cell that must not be written can still be filled by an insert: its glyph written in the
// column before, then pushed on by inserting a character in front of it.
bool TerminalRenderer::insertsIntoLastCell() const {
    return vocabulary_.insertCharacters != TerminalVocabulary::Shifts::None && size_.columns >= 2;
}

// Sends `patch`, planned from the real cursor, and brings `cells` up to date.
void TerminalRenderer::sendPatch(int row, std::vector<Cell>& cells, const Patch& patch) {
    const int end = patch.eraseFrom != 0 ? patch.eraseFrom : size_.columns + 1;
    for (int column = 1; column < end; ++column) {
        if (cells[column - 1] == wanted_[column - 1]) continue;
        const auto code = static_cast<std::uint8_t>(wanted_[column - 1]);
        if (!writable(row, column)) {
            if (!insertsIntoLastCell()) continue;
            moveTo(row, column - 1, cells.data());
            putGlyph(code);
            cells[column - 2] = code;
            moveTo(row, column - 1, cells.data());
            appendShift(vocabulary_.insertCharacters, 1, INSERT_CHARACTERS);
            cells[column - 1] = code;
            const auto before = static_cast<std::uint8_t>(wanted_[column - 2]);
            putGlyph(before);
            cells[column - 2] = before;
            continue;
        }
        moveTo(row, column, cells.data());
        putGlyph(code);
        cells[column - 1] = code;
    }
    if (patch.eraseFrom != 0) {
        moveTo(row, patch.eraseFrom, cells.data());
        out_ += ERASE_TO_ROW_END;
        std::fill(cells.begin() + patch.eraseFrom - 1, cells.end(), BLANK);
    }
}

// line_ holds what the terminal row shows and wanted_ what it must show. Tries, besides a plain
// rewrite, inserting or deleting characters where the first changed cell is, for every count
// that puts the first shifted cell right.
TerminalRenderer::RowPlan TerminalRenderer::planRow(int row) {
    const int width = size_.columns;
    int first = 0;
    int last = 0;
    for (int column = 1; column <= width; ++column) {
        if (line_[column - 1] == wanted_[column - 1]) continue;
        if (first == 0) first = column;
        last = column;
    }
    RowPlan best;
    if (first == 0) return best;
    best.bytes = planPatch(row, line_, cursor_).bytes;
    const bool somethingToShift = std::any_of(line_.begin() + first - 1, line_.end(),
                                              [](Cell cell) { return cell != BLANK; });
    if (!somethingToShift) return best;
    const int reach = chooseMotion(cursor_, row, first, line_.data()).bytes;
    const Cursor there{row, first};
    for (int count = 1; count <= last - first + 1 && first + count <= width; ++count) {
        const int inserts = shiftBytes(vocabulary_.insertCharacters, count);
        const int deletes = shiftBytes(vocabulary_.deleteCharacters, count);
        const Cell moved = line_[first - 1];
        if (inserts != IMPOSSIBLE && moved != UNKNOWN && moved == wanted_[first + count - 1]) {
            trial_ = line_;
            std::copy_backward(line_.begin() + first - 1, line_.end() - count, trial_.end());
            std::fill(trial_.begin() + first - 1, trial_.begin() + first - 1 + count, BLANK);
            const int bytes = reach + inserts + planPatch(row, trial_, there).bytes;
            if (bytes < best.bytes) best = {RowPlan::Shift::Insert, first, count, bytes};
        }
        const Cell pulled = line_[first + count - 1];
        if (deletes != IMPOSSIBLE && pulled != UNKNOWN && pulled == wanted_[first - 1]) {
            trial_ = line_;
            std::copy(line_.begin() + first - 1 + count, line_.end(), trial_.begin() + first - 1);
            std::fill(trial_.end() - count, trial_.end(), BLANK);
            const int bytes = reach + deletes + planPatch(row, trial_, there).bytes;
            if (bytes < best.bytes) best = {RowPlan::Shift::Delete, first, count, bytes};
        }
    }
    return best;
}

void TerminalRenderer::updateRow(const Screen& screen, int modelRow) {
    const int row = terminalRow(modelRow);
    const int width = size_.columns;
    loadTerminalRow(row, line_);
    wanted_.assign(static_cast<std::size_t>(width), BLANK);
    for (int column = 1; column <= std::min(width, SCREEN_WIDTH); ++column) {
        wanted_[column - 1] = screen.cell(modelRow, column);
    }
    const RowPlan plan = planRow(row);
    if (plan.shift != RowPlan::Shift::None) {
        moveTo(row, plan.column, line_.data());
        const auto begin = line_.begin() + plan.column - 1;
        if (plan.shift == RowPlan::Shift::Insert) {
            appendShift(vocabulary_.insertCharacters, plan.count, INSERT_CHARACTERS);
            std::copy_backward(begin, line_.end() - plan.count, line_.end());
            std::fill(begin, begin + plan.count, BLANK);
        } else {
            appendShift(vocabulary_.deleteCharacters, plan.count, DELETE_CHARACTERS);
            std::copy(begin + plan.count, line_.end(), begin);
            std::fill(line_.end() - plan.count, line_.end(), BLANK);
        }
    }
    sendPatch(row, line_, planPatch(row, line_, cursor_));
    auto& shown = shown_[modelRow - 1];
    std::copy(line_.begin(), line_.begin() + std::min(width, SCREEN_WIDTH), shown.begin());
}

void TerminalRenderer::updateRows(const Screen& screen) {
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        if (!rowChanged_[row - 1]) continue;
        rowChanged_[row - 1] = false;
        if (visible(row, 1)) updateRow(screen, row);
    }
}

void TerminalRenderer::setModes() {
    if (vocabulary_.cursorHiding) out_ += HIDE_CURSOR;
    cursorVisible_ = !vocabulary_.cursorHiding;
    if (vocabulary_.autowrapControl) out_ += AUTOWRAP_OFF;
    setScrollingRegion();
    shape_ = CursorShape::Hidden;  // unknown: a stop may have restored the default shape
}

void TerminalRenderer::setScrollingRegion() {
    if (size_.rows >= TEXT_AREA_ROWS && vocabulary_.scrollingRegion) {
        out_ += "\x1b[1;";
        appendNumber(out_, TEXT_AREA_ROWS);
        out_ += 'r';
    }
    cursor_ = Cursor{};  // setting the region homes the cursor on some terminals
    noteCursor();
}

void TerminalRenderer::start(const Screen& screen) {
    setModes();
    out_ += ERASE_TERMINAL;
    for (auto& row : shown_) row.fill(BLANK);
    flush(screen);
}

// The rows are drawn by the next flush, from a blank terminal.
void TerminalRenderer::drawAll() {
    setModes();
    repaint();
}

void TerminalRenderer::repaint() {
    out_ += ERASE_TERMINAL;
    for (auto& row : shown_) row.fill(UNKNOWN);
    for (int row = viewTop_; terminalRow(row) <= viewRows(); ++row) shown_[row - 1].fill(BLANK);
    rowChanged_.fill(true);
    needsRedraw_ = false;
}

void TerminalRenderer::redraw(const Screen& screen, TerminalSize size,
                              TerminalVocabulary vocabulary) {
    size_ = size;
    vocabulary_ = vocabulary;
    viewTop_ = 1;
    followCursor(screen);
    drawAll();
    flush(screen);
}

void TerminalRenderer::resize(const Screen& screen, TerminalSize size,
                              TerminalVocabulary vocabulary) {
    vocabulary_ = vocabulary;
    if (size == size_) return;
    size_ = size;
    viewTop_ = 1;
    followCursor(screen);
    setScrollingRegion();
    repaint();
    flush(screen);
}

// On a terminal of fewer than 24 rows the view moves to keep the cursor's row in sight.
void TerminalRenderer::followCursor(const Screen& screen) {
    if (size_.rows >= TEXT_AREA_ROWS) return;
    const int row = std::min(screen.cursorRow(), TEXT_AREA_ROWS);
    int top = viewTop_;
    if (row < top) top = row;
    if (row >= top + size_.rows) top = row - size_.rows + 1;
    if (top != viewTop_) {
        viewTop_ = top;
        needsRedraw_ = true;
    }
}

// Puts the cursor where the model shows it, in its shape, and decides whether the write must
// hide it: a cursor shown before and after that has been seen nowhere but at its old and its
// new place is left shown; one the model hides is hidden before the write's output.
void TerminalRenderer::placeVisibleCursor(const Screen& screen) {
    const CursorShape shape = screen.cursorShape();
    const bool shown = shape != CursorShape::Hidden && visible(screen.cursorRow(), 1);
    if (shown) {
        const int row = terminalRow(screen.cursorRow());
        loadTerminalRow(row, passed_);
        moveTo(row, std::min({screen.cursorColumn(), SCREEN_WIDTH, size_.columns}), passed_.data());
    }
    const bool strayed =
        !typing_ &&
        (strayed_ == Strayed::Widely ||
         (strayed_ == Strayed::ToOnePlace && strayedTo_ != Cursor{cursor_.row, cursor_.column}));
    // Without cursor hiding the cursor is always shown, wherever it goes.
    if (vocabulary_.cursorHiding && cursorVisible_ && (!shown || strayed)) {
        out_.insert(0, HIDE_CURSOR);
        cursorVisible_ = false;
    }
    if (!shown) return;
    if (shape != shape_) {
        if (vocabulary_.cursorShapes != TerminalVocabulary::CursorShapes::None) {
            out_ += shapeSequence(shape, vocabulary_.cursorShapes);
        }
        shape_ = shape;
    }
    if (!cursorVisible_) {
        out_ += SHOW_CURSOR;
        cursorVisible_ = true;
    }
}

bool TerminalRenderer::rowHasText(const Screen& screen, int row) const {
    for (int column = 1; column <= SCREEN_WIDTH; ++column) {
        if (screen.cell(row, column) != BLANK) return true;
    }
    return false;
}

// Below the last text row; the function-key line on row 25 is not text. Where the text reaches
// row 24 and the key line shows below it, the key line gives its row up: every text row stays
// where it is and nothing scrolls.
void TerminalRenderer::publishExitRow(const Screen& screen) {
    int last = 0;
    for (int row = viewTop_; row <= TEXT_AREA_ROWS && terminalRow(row) <= viewRows(); ++row) {
        if (rowHasText(screen, row)) last = row;
    }
    const int below = last == 0 ? 1 : terminalRow(last) + 1;
    // Below the terminal's last row: the restore ends with a line end there, which scrolls.
    const bool lineEnd = below > size_.rows;
    const bool keyLineThere =
        last == TEXT_AREA_ROWS && visible(SCREEN_ROWS, 1) && rowHasText(screen, SCREEN_ROWS);
    exitRow_.store(ExitRow{.row = static_cast<std::int16_t>(lineEnd ? size_.rows : below),
                           .lineEnd = lineEnd,
                           .eraseRow = keyLineThere});
}

void TerminalRenderer::flush(const Screen& screen) {
    followCursor(screen);
    if (needsRedraw_) {
        out_.clear();
        drawAll();
    }
    updateRows(screen);
    placeVisibleCursor(screen);
    publishExitRow(screen);
    out_.append(static_cast<std::size_t>(bellsPending_), BELL);
    bellsPending_ = 0;
    writeStart_ = cursor_;
    writeStart_.atEdge = false;
    strayed_ = Strayed::Nowhere;
    typing_ = true;
    if (out_.empty()) return;
    terminal_.write(out_);
    out_.clear();
}

}  // namespace davururi
