#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "io/Sleeper.h"
#include "terminal/TerminalEvent.h"

namespace davururi {

// The program's only ways of waiting: for input, or for a pause to pass. Both keep serving
// the terminal's events (a resize, a continue after a stop) while they wait, so that a redraw
// never waits for the next key or the end of a pause.
class EventLoop final : public Sleeper {
  public:
    // `eventFd` is the pipe of TerminalEvents, or -1 when there is no terminal.
    EventLoop(int eventFd, std::function<void(TerminalEvent)> onEvent);

    // Whether `fd` became readable before the time-out (none: wait as long as it takes).
    bool waitReadable(int fd, std::optional<std::chrono::microseconds> timeout);
    void sleepFor(std::chrono::microseconds duration) override;
    // Called while an event is served: the wait for input ends (waitReadable answers false) so
    // that the reader sees what the event brought; a pause goes on, and the next wait for input
    // ends at once instead.
    void stopInputWait() { inputWaitStopped_ = true; }

  private:
    // Waits for `fd` (or only for events when fd is -1) until the deadline.
    bool wait(int fd, std::optional<std::chrono::steady_clock::time_point> deadline);
    void serveEvents();

    int eventFd_;
    std::function<void(TerminalEvent)> onEvent_;
    bool inputWaitStopped_ = false;
};

}  // namespace davururi
