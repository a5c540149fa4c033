#pragma once

#include <windows.h>

#include <atomic>

namespace davururi {

// The console's break (Ctrl-C, Ctrl-Break) as the control handler reports it from a thread of
// its own: a mark that the main thread takes, and an event that every wait of the main thread
// includes, so that a break never waits for the next key or the end of a pause.
class BreakSignal {
  public:
    BreakSignal();
    ~BreakSignal();
    BreakSignal(const BreakSignal&) = delete;
    BreakSignal& operator=(const BreakSignal&) = delete;

    // Signalled from a break until it is taken.
    HANDLE event() const { return event_; }
    // From the control handler's thread: sets the mark and signals, nothing more.
    void raise();
    // Whether a break came since the last call; the main thread's.
    bool take();

  private:
    HANDLE event_;
    std::atomic<bool> raised_{false};
};

}  // namespace davururi
