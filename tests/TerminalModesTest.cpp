// The terminal's signal handlers are given back as they were found: a handler that the program
// never installed (a sanitizer's, an embedding program's) outlives the run, and one it did
// install goes back to what it replaced.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <csignal>
#include <exception>
#include <vector>

#include "terminal/TerminalModes.h"

namespace davururi {
namespace {

void foundHandler(int) {}
[[noreturn]] void foundTerminate() {
    std::abort();
}

// A signal and what it is set to before the run.
struct Found {
    int signal;
    void (*handler)(int);
};

void (*handlerOf(int signal))(int) {
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    return action.sa_handler;
}

class SignalActionsFound : public testing::Test {
  protected:
    SignalActionsFound() {
        for (const Found& found : found_) {
            struct sigaction action {};
            action.sa_handler = found.handler;
            sigaction(found.signal, &action, &before_.emplace_back());
        }
        previousTerminate_ = std::set_terminate(foundTerminate);
        winsize size{.ws_row = 25, .ws_col = 80, .ws_xpixel = 0, .ws_ypixel = 0};
        if (openpty(&master_, &terminal_, nullptr, nullptr, &size) != 0) terminal_ = -1;
    }
    ~SignalActionsFound() override {
        for (std::size_t i = 0; i < found_.size(); ++i) {
            sigaction(found_[i].signal, &before_[i], nullptr);
        }
        std::set_terminate(previousTerminate_);
        close(master_);
        close(terminal_);
    }

    void expectAsFound() const {
        for (const Found& found : found_) {
            EXPECT_EQ(handlerOf(found.signal), found.handler) << "signal " << found.signal;
        }
        EXPECT_EQ(std::get_terminate(), foundTerminate);
    }

    // Installed over by the screen's modes, left alone by line mode's.
    const std::vector<Found> found_ = {
        {SIGTERM, foundHandler}, {SIGUSR1, foundHandler}, {SIGINT, foundHandler},
        {SIGTSTP, foundHandler}, {SIGCONT, foundHandler}, {SIGWINCH, foundHandler},
        {SIGQUIT, SIG_IGN},      {SIGALRM, SIG_DFL},
    };
    std::vector<struct sigaction> before_;
    std::terminate_handler previousTerminate_ = nullptr;
    int master_ = -1;
    int terminal_ = -1;
};

TEST_F(SignalActionsFound, AreGivenBackByTheScreensModes) {
    ASSERT_GE(terminal_, 0);
    {
        const TerminalModes modes(terminal_, -1, TerminalVocabulary::full());
        EXPECT_NE(handlerOf(SIGTERM), foundHandler) << "the terminal is not guarded";
    }
    expectAsFound();
}

TEST_F(SignalActionsFound, AreGivenBackByLineMode) {
    ASSERT_GE(terminal_, 0);
    {
        const TerminalModes modes(TerminalModes::Lines{}, terminal_);
        EXPECT_NE(handlerOf(SIGINT), foundHandler) << "the interrupt key is not the program's";
    }
    expectAsFound();
}

}  // namespace
}  // namespace davururi
