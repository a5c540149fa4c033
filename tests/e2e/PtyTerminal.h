#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TmuxSession.h"

namespace davururi {

struct PtyOptions {
    // NAME=value settings for the program, over the tests' own (TERM is xterm's).
    std::vector<std::string> environment;
    // Started with SIGHUP ignored, as under nohup.
    bool hangUpIgnored = false;
    // A file for standard input instead of the terminal.
    std::string standardInput;
};

// The program on a pseudo-terminal of 25 rows of 80 columns whose other side is the test: it
// reads what the program sends, or stops reading as a stalled terminal does; types keys; hangs
// up. The program runs in the foreground as a job of a small parent in the terminal's session,
// as under a shell with job control, so that a stop from outside stops it and a continue is
// its `fg`.
class PtyTerminal {
  public:
    explicit PtyTerminal(const std::vector<std::string>& command, PtyOptions options = {});
    ~PtyTerminal();
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    int programPid() const { return programPid_; }

    // Reads what the program sends until it has sent `text`; false after the safety time-out,
    // or once the program has ended without sending it.
    bool readUntil(std::string_view text);
    // Reads until nothing more has come for a moment, or the program has ended and all is read.
    void readAll();
    // Reads what has arrived by now, without waiting for more.
    void readArrived();
    // Everything read so far.
    const std::string& received() const { return received_; }

    // Fills the terminal's output queue from a descriptor of its own, as another process on the
    // same terminal may: while the test does not read, the program's next write waits.
    void fillOutputQueue();
    void type(std::string_view bytes);
    // A new size: the terminal's foreground job is sent SIGWINCH.
    void resize(int rows, int columns);
    // Suspends the terminal's output from a descriptor of its own, as another program or
    // Ctrl-S may (tcflow TCOOFF): the program's next write waits until output is resumed.
    void suspendOutput();
    // Closes the test's side: the program's terminal is hung up.
    void hangUp();

    // The terminal's modes, in a form that compares as `stty -g` does.
    std::string modes() const;
    std::string modesAtStart() const { return modesAtStart_; }
    bool rawMode() const;
    // The program waits in a write to the terminal.
    bool programBlockedInWrite() const;
    bool programStopped() const;

    // Polls until the condition holds; false after the safety time-out, or once the program
    // has ended with the condition still false.
    bool waitFor(const std::function<bool()>& condition);
    // The program's end, waited for at most `timeout`; none when it has not ended by then.
    std::optional<ProcessEnd> waitForEnd(std::chrono::milliseconds timeout);

  private:
    bool readSome(std::chrono::milliseconds timeout);
    bool ended() { return waitForEnd(std::chrono::milliseconds{0}).has_value(); }

    int master_ = -1;
    int slave_ = -1;  // the test's own descriptor of the terminal
    int parentPid_ = -1;
    int programPid_ = -1;
    int statusPipe_ = -1;  // the parent reports the program's wait status on it
    std::optional<ProcessEnd> end_;
    std::string modesAtStart_;
    std::string received_;
};

}  // namespace davururi
