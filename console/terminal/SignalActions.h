#pragma once

#include <signal.h>

#include <array>
#include <optional>

namespace davururi {

// The actions of the signals that the program takes over for a while, each kept as it was
// found when first taken over and given back exactly: a handler the program never installed (a
// sanitizer's, an embedding program's) outlives the run, and a signal it never touched is left
// alone.
class SignalActions {
  public:
    SignalActions() = default;
    ~SignalActions() { giveBack(); }
    SignalActions(const SignalActions&) = delete;
    SignalActions& operator=(const SignalActions&) = delete;

    // Installs `action` for `signal`, unless the signal was found ignored (nohup, a background
    // job of a script): then it stays ignored.
    void installUnlessIgnored(int signal, const struct sigaction& action);
    void install(int signal, const struct sigaction& action);
    // Every action taken over goes back to the one found.
    void giveBack();

  private:
    std::array<std::optional<struct sigaction>, NSIG> found_{};
};

}  // namespace davururi
