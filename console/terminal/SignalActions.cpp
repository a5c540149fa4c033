/*
 * Sets signal actions and remembers the first one found for each signal, which giveBack puts back.
 */
#include "terminal/SignalActions.h"

namespace davururi {

void SignalActions::installUnlessIgnored(int signal, const struct sigaction& action) {
    struct sigaction now {};
    if (sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_IGN) return;
    install(signal, action);
}

void SignalActions::install(int signal, const struct sigaction& action) {
    if (signal <= 0 || signal >= NSIG) return;
    struct sigaction found {};
    // Refused for the signals that cannot be caught: nothing to give back then.
    if (sigaction(signal, &action, &found) != 0) return;
    // On a second install for the same signal, the action found may be the one set here, so the
    // first record stays.
    if (!found_[signal]) found_[signal] = found;
}

void SignalActions::giveBack() {
    for (int signal = 1; signal < NSIG; ++signal) {
        if (found_[signal]) sigaction(signal, &*found_[signal], nullptr);
        // Emptied, so a repeated giveBack changes nothing.
        found_[signal].reset();
    }
}

}  // namespace davururi
