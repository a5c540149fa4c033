#pragma once

#include <windows.h>

#include <atomic>
#include <string_view>

#include "io/ByteSink.h"
#include "render/TerminalRestore.h"
#include "render/TerminalSize.h"
#include "windows/BreakSignal.h"

namespace davururi {

// How the screen is drawn, from what the console accepted when it was taken.
struct ScreenDrawing {
    // With the console's calls (ConsoleCalls): the console refused virtual-terminal processing
    // (Windows before 10, the legacy console), or it is wine's, which accepts it and acts on no
    // sequence.
    bool withCalls = false;
    // A line feed returns the cursor to column 1: the console took virtual-terminal processing
    // only without DISABLE_NEWLINE_AUTO_RETURN.
    bool lineFeedReturns = false;
};

// What the screen's console is: how its mode is set (SetConsoleMode, or a test's console that
// refuses some modes) and whether it is wine's.
struct ScreenConsole {
    BOOL(WINAPI* setMode)(HANDLE, DWORD) = SetConsoleMode;
    bool underWine = false;
};

// Sets the screen's output mode, stepping down as far as the console accepts: virtual-terminal
// processing without the automatic return at a line feed, else virtual-terminal processing
// alone, else neither (drawn with the console's calls). wine accepts the first and acts on no
// sequence: drawn with the console's calls there too.
ScreenDrawing takeScreenOutput(HANDLE screen, const ScreenConsole& console);

// The console the program shows its screen on or reads its lines from, taken for the run and
// given back as found on every way out: the normal end, a break, the end of input, the
// console's close, log-off and shut-down events, a crash (an exception nothing handles) and
// std::terminate. Taken, its output has virtual-terminal processing and no automatic return at
// a line end, as far as the console accepts them (ScreenDrawing), its input neither lines, echo
// nor processed input, no quick edit (a click would select text and hold the output) and window
// events. The code pages stay as they are: they belong to the whole console, and the program
// reads and writes it with the UTF-16 calls.
//
// The console's control handler runs on a thread of its own and never computes: a break
// (Ctrl-C, Ctrl-Break) that the program reads as a key only raises the break signal; any other
// event gives the console back there and then, and the process ends as the event's default.
class ConsoleModes {
  public:
    // The screen is shown on the console output `screen`; `keyboard` is the console input
    // when the replies come from the keyboard (nullptr when standard input is redirected, and
    // a break then ends the process at once).
    ConsoleModes(HANDLE screen, HANDLE keyboard, BreakSignal& breakSignal, ScreenConsole console);
    // Line mode on the console that is standard input: its modes stay as they are and nothing
    // is drawn; only its break is the program's.
    struct Lines {};
    ConsoleModes(Lines, BreakSignal& breakSignal);
    ~ConsoleModes();
    ConsoleModes(const ConsoleModes&) = delete;
    ConsoleModes& operator=(const ConsoleModes&) = delete;

    ScreenDrawing drawing() const { return drawing_; }
    // The console's window, in character cells.
    TerminalSize size() const;
    // Whether the window's size differs from the last time this was asked (or from when the
    // console was taken). Its place in the screen buffer does not count: a window scrolled by
    // its user is someone looking back, and a redraw would take the view away from there.
    bool windowResized();
    // The row where the cursor goes at the end, as the renderer keeps it.
    void watchExitRow(const std::atomic<ExitRow>& row);
    void restore();

  private:
    ScreenDrawing drawing_;
    TerminalSize window_{};
};

// The screen held for each write: the console is not given back in the middle of one, and once
// it has been, nothing more is written, so that no sequence reaches a console whose
// virtual-terminal processing is off again.
class HeldScreen final : public ByteSink {
  public:
    explicit HeldScreen(ByteSink& screen) : screen_(screen) {}
    void write(std::string_view bytes) override;

  private:
    ByteSink& screen_;
};

// The main thread inside its read of a console line (line mode), for as long as it lives: only
// then may a break cancel the thread's synchronous I/O, which could otherwise hit a write.
class LineRead {
  public:
    LineRead();
    ~LineRead();
    LineRead(const LineRead&) = delete;
    LineRead& operator=(const LineRead&) = delete;
};

}  // namespace davururi
