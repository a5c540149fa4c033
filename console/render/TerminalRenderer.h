#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "io/ByteSink.h"
#include "render/GlyphEncoding.h"
#include "render/TerminalRestore.h"
#include "render/TerminalSize.h"
#include "render/TerminalVocabulary.h"
#include "screen/Screen.h"
#include "screen/ScreenObserver.h"

namespace davururi {

// Mirrors the screen model on a real terminal with ANSI/ECMA-48 control sequences, those of
// the terminal's vocabulary only. Each writer operation's bytes are gathered and sent with one
// write at flush(). The model's 25x80 screen sits at the terminal's top left; cells beyond the
// terminal's width are not drawn; on a terminal of fewer than 24 rows the view follows the
// cursor's row.
class TerminalRenderer final : public ScreenObserver {
  public:
    // `glyphs`: the terminal's character set.
    TerminalRenderer(ByteSink& terminal, TerminalSize size, TerminalVocabulary vocabulary,
                     GlyphEncoding glyphs = {});

    // Takes the terminal for the run: autowrap off, rows 1 to 24 as the scrolling region,
    // cursor hidden (each where the vocabulary has it), everything blank.
    void start(const Screen& screen);
    // When the terminal may have been changed by someone else (after a stop; its output
    // processing included, hence `vocabulary`): sets the modes again and draws the whole model.
    void redraw(const Screen& screen, TerminalSize size, TerminalVocabulary vocabulary);
    // After a resize: nothing when the size is the same; otherwise the whole model drawn at the
    // new size, and of the modes only the one a resize can change, the scrolling region (a
    // terminal resets it to its new height). `vocabulary` is taken for what follows either way.
    void resize(const Screen& screen, TerminalSize size, TerminalVocabulary vocabulary);

    void cellChanged(int row, int column, std::uint8_t code) override;
    void textAreaScrolled() override;
    void textAreaCleared() override;
    void bell() override;
    void flush(const Screen& screen) override;

    // Where the terminal's own cursor goes when the run ends; up to date after every flush, and
    // read by the signal handlers.
    const std::atomic<ExitRow>& exitRow() const { return exitRow_; }

  private:
    using Cell = std::uint16_t;
    static constexpr Cell UNKNOWN = 0xFFFF;  // a cell whose terminal content is unknown

    // Where the terminal's cursor is, in terminal rows and columns; 0 when unknown. `atEdge`:
    // a glyph went into the terminal's last column, and some terminals then keep a pending
    // wrap, so only a carriage return or an absolute position may move the cursor on from there.
    struct Cursor {
        int row = 0;
        int column = 0;
        bool atEdge = false;
        bool operator==(const Cursor&) const = default;
    };
    // The cheapest way found from one cursor position to another, and its cost in bytes.
    struct Motion {
        enum class Vertical : std::uint8_t { None, LineFeeds, Down, Up };
        enum class Horizontal : std::uint8_t { None, Return, Backspaces, Left, Right, Pass };
        int bytes = 0;
        bool absolute = false;
        Vertical vertical = Vertical::None;
        Horizontal horizontal = Horizontal::None;
        bool returnFirst = false;  // a carriage return before a move or a pass to the right
    };
    // How a row's changed cells are sent from a given cursor: each written where it differs,
    // left to right, and from `eraseFrom` on (0: nowhere) the rest erased to the row's end.
    struct Patch {
        int eraseFrom = 0;
        int bytes = 0;
    };
    // How a row is brought up to date: by rewriting its changed cells, or by inserting or
    // deleting characters at `column` first.
    struct RowPlan {
        enum class Shift : std::uint8_t { None, Insert, Delete };
        Shift shift = Shift::None;
        int column = 0;
        int count = 0;
        int bytes = 0;
    };

    // Where the cursor has been during the current write besides where it began: nowhere, only
    // at strayedTo_, or at several places or somewhere unknown.
    enum class Strayed : std::uint8_t { Nowhere, ToOnePlace, Widely };

    bool visible(int row, int column) const;
    bool writable(int terminalRowNumber, int terminalColumn) const;
    bool insertsIntoLastCell() const;
    int terminalRow(int row) const { return row - viewTop_ + 1; }
    int viewRows() const;
    int regionBottom() const;
    bool scrollsByLineFeed() const;
    int shiftBytes(TerminalVocabulary::Shifts shifts, int count) const;
    void appendShift(TerminalVocabulary::Shifts shifts, int count, char final);
    int glyphBytes(std::uint8_t code) const;
    int passBytes(const Cell* cells, int from, int to);
    Motion chooseMotion(const Cursor& from, int row, int column, const Cell* cells);
    Motion chooseHorizontal(const Cursor& from, int column, const Cell* cells);
    void moveTo(int terminalRowNumber, int terminalColumn, const Cell* cells);
    void moveToRow(int terminalRowNumber);
    void advanceCursor(Cursor& cursor) const;
    // Where the cursor has been: after a move, and after a glyph typed at it.
    void noteCursor();
    void noteStray();
    void putGlyph(std::uint8_t code);
    void loadTerminalRow(int terminalRowNumber, std::vector<Cell>& cells) const;
    Patch planPatch(int terminalRowNumber, const std::vector<Cell>& cells, Cursor cursor);
    void sendPatch(int terminalRowNumber, std::vector<Cell>& cells, const Patch& patch);
    RowPlan planRow(int terminalRowNumber);
    void updateRow(const Screen& screen, int row);
    void updateRows(const Screen& screen);
    void setModes();
    void setScrollingRegion();
    void repaint();
    void drawAll();
    void followCursor(const Screen& screen);
    void placeVisibleCursor(const Screen& screen);
    bool rowHasText(const Screen& screen, int row) const;
    void publishExitRow(const Screen& screen);

    ByteSink& terminal_;
    TerminalSize size_;
    TerminalVocabulary vocabulary_;
    std::atomic<ExitRow> exitRow_{ExitRow{}};
    const GlyphEncoding glyphs_;

    std::string out_;
    // What the terminal shows in the model's columns; columns beyond 80 on a wider terminal are
    // kept blank.
    std::array<std::array<Cell, SCREEN_WIDTH>, SCREEN_ROWS> shown_{};
    std::array<bool, SCREEN_ROWS> rowChanged_{};  // a model row that may differ from shown_
    // Scratch rows of the terminal's width: what it shows, what it must show, a trial.
    std::vector<Cell> line_;
    std::vector<Cell> wanted_;
    std::vector<Cell> trial_;
    std::vector<Cell> passed_;
    int viewTop_ = 1;  // the model row shown on the terminal's first row
    bool needsRedraw_ = false;
    int bellsPending_ = 0;  // one for each refusal, however many one write holds
    Cursor cursor_;
    // Where the cursor stood when the current write began, and where it has been since: a
    // visible cursor seen only there and where it ends needs no hiding.
    Cursor writeStart_;
    Cursor strayedTo_;
    Strayed strayed_ = Strayed::Nowhere;
    // Since the write began the cursor has only typed: each glyph where the last one left it,
    // the end of a row going on at the start of the next. It has then been seen nowhere but at
    // the end of the text as it appeared, like a terminal's own echo, and needs no hiding.
    bool typing_ = true;
    bool cursorVisible_ = true;  // unknown at start: assume shown so that the first hide is sent
    CursorShape shape_ = CursorShape::Hidden;
};

}  // namespace davururi
