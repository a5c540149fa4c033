// A signal from outside while the terminal changes hands: right after raw mode goes on, right
// after the modes are given back, and in the race of a stop and a termination. Every time the
// terminal ends in the modes it was found in, with the cursor shown and autowrap on.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Program.h"
#include "TmuxSession.h"

namespace davururi {

namespace {

constexpr std::string_view TITLE = "D A V U R U R I";
constexpr int LITRES_PROMPT_ROW = 2;
// Runs of the race; each is a fresh program, as a termination ends it.
constexpr int RACE_RUNS = 20;

void expectTerminalAsFound(const TmuxSession& session) {
    EXPECT_EQ(session.modesAfter(), session.modesBefore());
    EXPECT_TRUE(session.cursor().visible);
    EXPECT_EQ(session.format("#{wrap_flag}"), "1") << "autowrap left off";
}

TmuxOptions raisingSigtermAfter(const std::string& modes) {
    TmuxOptions options;
    options.environment = {std::string("LD_PRELOAD=") + RAISE_AFTER_TCSETATTR,
                           "DAVURURI_RAISE_AFTER=" + modes};
    // A sanitized program refuses a preloaded library ahead of its runtime unless told that
    // the order is meant.
    const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
    options.environment.push_back(std::string("ASAN_OPTIONS=") +
                                  (sanitizerOptions != nullptr ? sanitizerOptions : "") +
                                  ":verify_asan_link_order=0");
    return options;
}

TEST(SignalHandover, TerminatedRightAfterRawModeGoesOn) {
    TmuxSession session(programWithPauses(), raisingSigtermAfter("raw"));
    ASSERT_TRUE(session.waitForProgramEnd()) << session.dump();
    EXPECT_TRUE(session.programEnd()->killedBy(SIGTERM));
    expectTerminalAsFound(session);
}

// The give-back at the end of a run after a break: the restore bytes are sent before the
// signal can end the process.
TEST(SignalHandover, TerminatedRightAfterTheModesAreGivenBackAtTheEnd) {
    TmuxSession session(programWithoutPauses(), raisingSigtermAfter("cooked"));
    ASSERT_TRUE(session.waitForPrompt(LITRES_PROMPT_ROW)) << session.dump();
    session.sendKeys({"C-c"});
    ASSERT_TRUE(session.waitForText("Hit any key to return to system")) << session.dump();
    const bool ended = session.waitFor([&] {
        if (session.programEnd()) return true;
        session.sendKeys({"Space"});
        return false;
    });
    ASSERT_TRUE(ended) << session.dump();
    EXPECT_TRUE(session.programEnd()->killedBy(SIGTERM));
    expectTerminalAsFound(session);
}

// A stop from outside gives the terminal back and takes it again at once (the program's process
// group has no job-control shell, so it is not stopped); a termination sent right behind it
// lands anywhere in that handover.
TEST(SignalHandover, StopThenTerminationRace) {
    for (int run = 0; run < RACE_RUNS; ++run) {
        TmuxSession session(programWithPauses());
        ASSERT_TRUE(session.waitForText(TITLE)) << session.dump();
        const int pid = session.programPid();
        ASSERT_EQ(kill(pid, SIGTSTP), 0);
        ASSERT_EQ(kill(pid, SIGTERM), 0);
        ASSERT_TRUE(session.waitForProgramEnd()) << session.dump();
        EXPECT_TRUE(session.programEnd()->killedBy(SIGTERM)) << "run " << run;
        EXPECT_EQ(session.modesAfter(), session.modesBefore()) << "run " << run;
        EXPECT_TRUE(session.cursor().visible) << "run " << run;
    }
}

}  // namespace

}  // namespace davururi
