#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <optional>

#include "render/TerminalRestore.h"
#include "render/TerminalSize.h"
#include "render/TerminalVocabulary.h"
#include "terminal/SignalActions.h"

namespace davururi {

// The terminal the program shows its screen on, taken for the run and given back on every way
// out: the normal end, a break, the end of input, a fatal signal from outside, std::terminate.
// When it is also the keyboard it is in raw mode for the whole run.
class TerminalModes {
  public:
    // The screen is shown on `displayFd`; `keyboardFd` is the same terminal's input when it is
    // the keyboard too (-1 when standard input is redirected); `vocabulary` is what the
    // terminal's type has.
    TerminalModes(int displayFd, int keyboardFd, TerminalVocabulary vocabulary);
    // Line mode on the terminal `fd`: it is not taken (its modes stay as they are and nothing
    // is drawn); only its interrupt key is the program's, reported as
    // TerminalEvent::Interrupted. The other signals keep their actions.
    struct Lines {};
    TerminalModes(Lines, int fd);
    ~TerminalModes();
    TerminalModes(const TerminalModes&) = delete;
    TerminalModes& operator=(const TerminalModes&) = delete;

    // What the renderer may send: the type's vocabulary as it reaches the terminal through its
    // output processing now (off in raw mode; as found where the keyboard is not the terminal,
    // and then read again at each redraw, since a stop lets the shell's user change it).
    TerminalVocabulary vocabulary() const;
    // How many of the first bytes the keyboard reads were typed before raw mode was taken, so
    // that a line feed among them is an Enter that the terminal's `icrnl` turned into one.
    std::size_t typedAhead() const { return typedAhead_; }
    // The terminal's descriptor, for the event loop to watch for its hang-up.
    int fd() const;
    TerminalSize size() const;
    // The row where the cursor goes at the end, as the renderer keeps it.
    void watchExitRow(const std::atomic<ExitRow>& row);
    // The read end of the pipe on which the signal handlers report TerminalEvents.
    int eventFd() const;
    // Gives the terminal back for good, with what it has not shown yet still to be shown. A
    // stop from outside gives it back for the while; the continue takes it again at once.
    void restore();

  private:
    SignalActions actions_;
    std::optional<std::terminate_handler> foundTerminate_;
    std::size_t typedAhead_ = 0;
};

}  // namespace davururi
