#pragma once

#include <csignal>

namespace davururi {

// The signals whose default action spares the process: it ignores them, stops or continues.
// Every other signal ends it, the real-time ones and those of one system alone included.
inline constexpr int SPARING_SIGNALS[] = {SIGCHLD, SIGURG,  SIGWINCH, SIGCONT,
                                          SIGSTOP, SIGTSTP, SIGTTIN,  SIGTTOU};

constexpr bool isOneOf(int signal, const auto& signals) {
    for (const int each : signals) {
        if (each == signal) return true;
    }
    return false;
}

// Every signal whose default action ends the process, derived from the numbers the system has;
// those that cannot be caught (SIGKILL, and those the C library keeps for itself) are refused
// a handler by sigaction, and one ignored from the start (SIGPIPE) stays ignored.
// Async-signal-safe.
template <typename Each>
void forEachFatalSignal(Each each) {
    for (int signal = 1; signal <= SIGRTMAX; ++signal) {
        if (!isOneOf(signal, SPARING_SIGNALS)) each(signal);
    }
}

}  // namespace davururi
