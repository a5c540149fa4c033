#pragma once

#include <atomic>

#include "console/TerminalDisplay.h"

namespace davururi {

// What woke the event loop: sent by the signal handlers through a pipe, handled in the loop.
enum class TerminalEvent : char {
    Resized = 'W',
    Continued = 'C',
};

// The terminal the program shows its screen on, taken for the run and given back on every way
// out: the normal end, a break, the end of input, a fatal signal from outside, std::terminate.
// When it is also the keyboard it is in raw mode for the whole run.
class Terminal {
  public:
    // The screen is shown on `displayFd`; `keyboardFd` is the same terminal's input when it is
    // the keyboard too (-1 when standard input is redirected).
    Terminal(int displayFd, int keyboardFd);
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    bool isLinuxConsole() const { return linuxConsole_; }
    TerminalSize size() const;
    // The row where the cursor goes at the end; kept up to date by the display.
    std::atomic<int>& exitRow();
    // The read end of the pipe on which the signal handlers report TerminalEvents.
    int eventFd() const;
    // After a stop and continue: raw mode again (a shell may have changed the modes).
    void resumeRawMode();
    void restore();

  private:
    bool linuxConsole_;
};

}  // namespace davururi
