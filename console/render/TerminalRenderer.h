#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

#include "render/GlyphEncoding.h"
#include "render/TerminalSize.h"
#include "screen/ByteSink.h"
#include "screen/Screen.h"
#include "screen/ScreenObserver.h"

namespace davururi {

// Mirrors the screen model on a real terminal with ANSI/ECMA-48 control sequences. Each
// writer operation's bytes are gathered and sent with one write at flush(). The model's
// 25x80 screen sits at the terminal's top left; cells beyond the terminal's width are not
// drawn; on a terminal of fewer than 24 rows the view follows the cursor's row.
class TerminalRenderer final : public ScreenObserver {
  public:
    TerminalRenderer(ByteSink& terminal, TerminalSize size, bool linuxConsole);

    // The model whose cells a redraw takes; the screen is built on this display, so it comes
    // after construction.
    void attach(const Screen& screen) { screen_ = &screen; }
    // The terminal's character set, when it is not UTF-8; before start().
    void useGlyphs(GlyphEncoding glyphs) { glyphs_ = std::move(glyphs); }
    // Takes the terminal for the run: autowrap off, rows 1 to 24 as the scrolling region,
    // cursor hidden, everything blank.
    void start();
    // After a resize, or when the terminal may have been changed by someone else: sets the
    // modes again and draws the whole model.
    void redraw(TerminalSize size);

    void cellChanged(int row, int column, std::uint8_t code) override;
    void textAreaScrolled() override;
    void textAreaCleared() override;
    void cursorChanged(int row, int column, CursorShape shape) override;
    void bell() override;
    void flush() override;

    // The terminal row just below the last row written, where the terminal's own cursor goes
    // when the run ends (negated when that is the terminal's last row, where a line end is
    // added); up to date after every flush, and read by the signal handlers.
    const std::atomic<int>& exitRow() const { return exitRow_; }

    // Counters for the benchmarks: bytes and writes sent so far.
    std::size_t bytesSent() const { return bytesSent_; }
    std::size_t writesSent() const { return writesSent_; }

  private:
    static constexpr std::uint16_t UNKNOWN = 0xFFFF;  // a cell whose terminal content is unknown

    bool visible(int row, int column) const;
    int terminalRow(int row) const { return row - viewTop_ + 1; }
    int viewRows() const;
    void hideCursor();
    bool passCellsTo(int terminalRowNumber, int terminalColumn);
    void moveTo(int terminalRowNumber, int terminalColumn);
    void putGlyph(std::uint8_t code);
    void setModes();
    void drawAll();
    void followCursor();
    void placeVisibleCursor();
    void publishExitRow();

    ByteSink& terminal_;
    TerminalSize size_;
    bool linuxConsole_;
    std::atomic<int> exitRow_{0};
    const Screen* screen_ = nullptr;
    GlyphEncoding glyphs_;

    std::string out_;
    std::array<std::array<std::uint16_t, SCREEN_WIDTH>, SCREEN_ROWS> shown_{};
    int viewTop_ = 1;  // the model row shown on the terminal's first row
    bool needsRedraw_ = false;
    bool bellPending_ = false;
    int cursorRow_ = 0;  // where the terminal's cursor is; 0 when unknown
    int cursorColumn_ = 0;
    bool cursorVisible_ = true;  // unknown at start: assume shown so that the first hide is sent
    CursorShape shape_ = CursorShape::Hidden;
    std::size_t bytesSent_ = 0;
    std::size_t writesSent_ = 0;
};

}  // namespace davururi
