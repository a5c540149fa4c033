// Every signal that stops the program from outside gives the terminal back for the stop, and
// the continue takes it again; a continue that comes at any moment of the handover ends the
// stop. On a pseudo-terminal of the tests' own, where the program is a job of a parent in the
// terminal's session, so that the kernel stops it (tmux's pane is an orphaned process group).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>

#include <fstream>
#include <sstream>
#include <string>

#include "PtyTerminal.h"

namespace davururi {

namespace {

// The restore starts by cancelling a sequence cut short, then resets the scrolling region and
// turns autowrap on.
constexpr std::string_view RESTORE_START = "\x18\x1b[r\x1b[?7h";
// The bound only keeps a program left stopped from holding up the tests.
constexpr std::chrono::seconds END_BOUND{5};
// Enough pairs that a continue lands in every part of the stop's handler.
constexpr int STOP_AND_CONTINUE_PAIRS = 300;

std::size_t occurrences(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// The program has taken every signal sent to it, is not stopped, and waits for a key again.
bool settledRunning(int pid) {
    const std::string process = "/proc/" + std::to_string(pid);
    std::ifstream status(process + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("State:") && line.find('T') != std::string::npos) return false;
        const bool pending = line.starts_with("SigPnd:") || line.starts_with("ShdPnd:");
        if (pending &&
            line.find_first_not_of("0", line.find_first_not_of("\t ", 7)) != std::string::npos) {
            return false;
        }
    }
    std::ifstream syscall(process + "/syscall");
    long number = -1;
    return syscall >> number && number == SYS_ppoll;
}

void startAtTheFirstReply(PtyTerminal& terminal) {
    ASSERT_TRUE(terminal.readUntil(LITRES_QUESTION)) << terminal.received();
    ASSERT_TRUE(PtyTerminal::waitFor([&] { return terminal.rawMode(); }));
}

void endWithATermination(PtyTerminal& terminal) {
    ASSERT_EQ(kill(terminal.programPid(), SIGTERM), 0);
    const std::optional<ProcessEnd> end = terminal.waitForEnd(END_BOUND);
    ASSERT_TRUE(end) << "no end within the bound";
    EXPECT_TRUE(end->killedBy(SIGTERM));
    EXPECT_EQ(terminal.modes(), terminal.modesAtStart());
}

struct StoppingSignal {
    const char* name;
    int number;
};

void PrintTo(const StoppingSignal& signal, std::ostream* out) {
    *out << signal.name;
}

class StoppingSignals : public testing::TestWithParam<StoppingSignal> {};

TEST_P(StoppingSignals, GiveTheTerminalBackForTheStopAndTakeItAtTheContinue) {
    PtyTerminal terminal({DAVURURI_BINARY, "--no-pauses"});
    startAtTheFirstReply(terminal);
    const int pid = terminal.programPid();

    ASSERT_EQ(kill(pid, GetParam().number), 0);
    ASSERT_TRUE(PtyTerminal::waitFor([&] { return terminal.programStopped(); }));
    EXPECT_EQ(terminal.modes(), terminal.modesAtStart()) << "not given back for the stop";
    EXPECT_TRUE(terminal.readUntil(RESTORE_START)) << testing::PrintToString(terminal.received());

    const std::size_t drawn = occurrences(terminal.received(), LITRES_QUESTION);
    ASSERT_EQ(kill(pid, SIGCONT), 0);
    EXPECT_TRUE(PtyTerminal::waitFor([&] { return terminal.rawMode(); }))
        << "raw mode not taken back";
    EXPECT_TRUE(PtyTerminal::waitFor([&] {
        terminal.readArrived();
        return occurrences(terminal.received(), LITRES_QUESTION) > drawn;
    })) << "not drawn again";
    endWithATermination(terminal);
}

INSTANTIATE_TEST_SUITE_P(FromOutside, StoppingSignals,
                         testing::Values(StoppingSignal{"SIGTSTP", SIGTSTP},
                                         StoppingSignal{"SIGTTIN", SIGTTIN},
                                         StoppingSignal{"SIGTTOU", SIGTTOU}),
                         [](const testing::TestParamInfo<StoppingSignal>& signal) {
                             return std::string(signal.param.name);
                         });

// `kill -TSTP; kill -CONT`, back to back: however the continue falls against the stop's
// handler, the program runs on in raw mode.
TEST(Stops, AStopAndAContinueNeverLeaveTheProgramStopped) {
    PtyTerminal terminal({DAVURURI_BINARY, "--no-pauses"});
    startAtTheFirstReply(terminal);
    const int pid = terminal.programPid();
    for (int pair = 0; pair < STOP_AND_CONTINUE_PAIRS; ++pair) {
        ASSERT_EQ(kill(pid, SIGTSTP), 0);
        ASSERT_EQ(kill(pid, SIGCONT), 0);
        ASSERT_TRUE(PtyTerminal::waitFor([&] {
            terminal.readArrived();
            return settledRunning(pid);
        })) << "left stopped after pair "
            << pair;
    }
    EXPECT_TRUE(PtyTerminal::waitFor([&] { return terminal.rawMode(); }));
    endWithATermination(terminal);
}

// Output suspended (tcflow TCOOFF, or Ctrl-S where the terminal's modes take it) would keep
// the restore bytes out until their wait runs out: they are sent all the same.
TEST(Stops, AFatalSignalWithOutputSuspendedStillGetsTheRestoreBytesThrough) {
    PtyTerminal terminal({DAVURURI_BINARY, "--no-pauses"});
    startAtTheFirstReply(terminal);
    terminal.suspendOutput();
    endWithATermination(terminal);
    terminal.readAll();
    EXPECT_NE(terminal.received().rfind(RESTORE_START), std::string::npos)
        << "the restore bytes were dropped";
}

}  // namespace

}  // namespace davururi
