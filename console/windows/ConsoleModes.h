#pragma once

#include <windows.h>

#include <atomic>

#include "render/TerminalRestore.h"
#include "render/TerminalSize.h"
#include "windows/BreakSignal.h"

namespace davururi {

// The console the program shows its screen on or reads its lines from, taken for the run and
// given back as found on every way out: the normal end, a break, the end of input, the
// console's close, log-off and shut-down events, a crash (an exception nothing handles) and
// std::terminate. Taken, its output has virtual-terminal processing (or, drawn with the
// console's calls, none) and no automatic return at a line end, its input neither lines, echo nor
// processed input, no quick edit (a click would select text and hold the output) and window events;
// both code pages are UTF-8.
//
// The console's control handler runs on a thread of its own and never computes: a break
// (Ctrl-C, Ctrl-Break) that the program reads as a key only raises the break signal; any other
// event gives the console back there and then, and the process ends as the event's default.
class ConsoleModes {
  public:
    // The screen is shown on the console output `screen`; `keyboard` is the console input
    // when the replies come from the keyboard (nullptr when standard input is redirected, and
    // a break then ends the process at once). `drawsWithCalls`: the screen is drawn with the
    // console's calls (ConsoleCalls), not with virtual-terminal sequences.
    ConsoleModes(HANDLE screen, HANDLE keyboard, BreakSignal& breakSignal, bool drawsWithCalls);
    // Line mode on the console that is standard input: its modes stay as they are and nothing
    // is drawn; only its break is the program's. The code pages are UTF-8 all the same.
    struct Lines {};
    ConsoleModes(Lines, BreakSignal& breakSignal);
    ~ConsoleModes();
    ConsoleModes(const ConsoleModes&) = delete;
    ConsoleModes& operator=(const ConsoleModes&) = delete;

    // The console's window, in character cells.
    TerminalSize size() const;
    // The row where the cursor goes at the end, as the renderer keeps it.
    void watchExitRow(const std::atomic<ExitRow>& row);
    // False once the console is given back: nothing more may be drawn.
    const std::atomic<bool>& taken() const;
    void restore();
};

}  // namespace davururi
