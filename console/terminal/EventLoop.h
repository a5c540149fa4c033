#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "io/GatheredOutput.h"
#include "io/Sleeper.h"
#include "terminal/TerminalEvent.h"

namespace davururi {

// The program's only ways of waiting: for input, or for a pause to pass. Both keep serving
// the terminal's events (a resize, a continue after a stop) while they wait, so that a redraw
// never waits for the next key or the end of a pause. Both watch the terminal for its hang-up,
// which ends the run even when no SIGHUP comes (under nohup): from then on no wait waits.
class EventLoop final : public Sleeper {
  public:
    // `eventFd` is the pipe of TerminalEvents and `terminalFd` the terminal, each -1 when there
    // is no terminal.
    EventLoop(int eventFd, int terminalFd, std::function<void(TerminalEvent)> onEvent);

    // Whether `fd` became readable before the time-out (none: wait as long as it takes).
    bool waitReadable(int fd, std::optional<std::chrono::microseconds> timeout);
    void sleepFor(std::chrono::microseconds duration) override;
    // Called while an event is served: the wait for input ends (waitReadable answers false) so
    // that the reader sees what the event brought; a pause goes on, and the next wait for input
    // ends at once instead.
    void stopInputWait() { inputWaitStopped_ = true; }
    // The terminal has hung up: nothing can be seen or typed any more. Every wait for input
    // answers at once that the input is readable, so that its read reports the end, and a
    // pause passes at once.
    bool terminalHungUp() const { return terminalHungUp_; }
    // Standard output's gathered bytes are written before every wait that waits at all.
    void sendBeforeWaiting(GatheredOutput& output) { output_ = &output; }

  private:
    // Waits for `fd` (or only for events when fd is -1) until the deadline.
    bool wait(int fd, std::optional<std::chrono::steady_clock::time_point> deadline);
    void serveEvents();

    int eventFd_;
    int terminalFd_;
    std::function<void(TerminalEvent)> onEvent_;
    bool inputWaitStopped_ = false;
    bool terminalHungUp_ = false;
    GatheredOutput* output_ = nullptr;
};

}  // namespace davururi
