// A terminal that has stopped reading (a stalled link, a paused emulator): its output queue is
// full and the program's write to it waits. A fatal signal then still gives the terminal back,
// restore bytes included; a stop and a continue in the middle of that write take raw mode back
// at once, and every way out from there gives the terminal back.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include "Program.h"
#include "PtyTerminal.h"
#include "support/TerminalBytes.h"

namespace davururi {

namespace {

using namespace std::chrono_literals;

// The fault these guard against is a terminal left broken, not a slow end: the bound only
// keeps a hang from holding up the tests.
constexpr std::chrono::seconds END_BOUND{5};
// The restore starts by cancelling a sequence cut short, then resets the scrolling region and
// turns autowrap on; after it nothing may take the screen's settings again.
constexpr std::string_view RESTORE_START = "\x18\x1b[r\x1b[?7h";
constexpr std::string_view TAKING_SEQUENCES[] = {"\x1b[?7l", "\x1b[?25l", "\x1b[1 q", "\x1b[3 q"};
constexpr std::string_view SHOW_CURSOR = "\x1b[?25h";
constexpr std::string_view NORMAL_CURSOR_SHAPE = "\x1b[0 q";

// What the terminal shows once it reads again: the restore bytes arrived, and are the last word.
void expectRestoreBytesLast(PtyTerminal& terminal) {
    terminal.readAll();
    const std::string& bytes = terminal.received();
    const std::size_t restore = bytes.rfind(RESTORE_START);
    ASSERT_NE(restore, std::string::npos) << "the restore bytes were dropped";
    const std::string_view after = std::string_view(bytes).substr(restore);
    for (const std::string_view taking : TAKING_SEQUENCES) {
        EXPECT_EQ(after.find(taking), std::string_view::npos)
            << testing::symbolic(taking) << " after the restore: " << testing::symbolic(after);
    }
    EXPECT_NE(after.find(SHOW_CURSOR), std::string_view::npos) << testing::symbolic(after);
    EXPECT_NE(after.find(NORMAL_CURSOR_SHAPE), std::string_view::npos) << testing::symbolic(after);
}

// How long a resize's redraw is given to reach its write before the terminal is filled again.
constexpr int STALL_LOOKS = 20;
constexpr std::chrono::milliseconds STALL_LOOK_INTERVAL{50};

// The program at its first reply, in raw mode; then the terminal stops reading, and a resize's
// redraw waits in its write. On a busy machine the queue can take more a moment after it was
// found full, and the redraw then goes through: the terminal is filled and resized again,
// between two sizes, until a write waits.
void startAndStall(PtyTerminal& terminal) {
    ASSERT_TRUE(terminal.readUntil(LITRES_QUESTION)) << terminal.received();
    ASSERT_TRUE(terminal.waitFor([&] { return terminal.rawMode(); }));
    int rows = 31;
    ASSERT_TRUE(terminal.waitFor([&] {
        terminal.fillOutputQueue();
        rows = rows == 30 ? 31 : 30;
        terminal.resize(rows, 100);
        for (int look = 0; look < STALL_LOOKS; ++look) {
            if (terminal.programBlockedInWrite()) return true;
            std::this_thread::sleep_for(STALL_LOOK_INTERVAL);
        }
        return false;
    }));
}

TEST(StalledTerminal, AFatalSignalStillGetsTheRestoreBytesThrough) {
    PtyTerminal terminal(programWithoutPauses());
    startAndStall(terminal);

    ASSERT_EQ(kill(terminal.programPid(), SIGTERM), 0);
    const std::optional<ProcessEnd> end = terminal.waitForEnd(END_BOUND);
    ASSERT_TRUE(end) << "no end within the bound";
    EXPECT_TRUE(end->killedBy(SIGTERM));
    EXPECT_EQ(terminal.modes(), terminal.modesAtStart());
    expectRestoreBytesLast(terminal);
}

// How the program is left after it has continued, its write still waiting.
enum class WayOut { Termination, BreakKey };

void PrintTo(WayOut way, std::ostream* out) {
    *out << (way == WayOut::Termination ? "Termination" : "BreakKey");
}

class StopDuringABlockedWrite : public ::testing::TestWithParam<WayOut> {};

TEST_P(StopDuringABlockedWrite, RawModeComesBackAtTheContinueAndEveryWayOutGivesItBack) {
    PtyTerminal terminal(programWithoutPauses());
    startAndStall(terminal);
    const int pid = terminal.programPid();

    ASSERT_EQ(kill(pid, SIGTSTP), 0);
    ASSERT_TRUE(terminal.waitFor([&] { return terminal.programStopped(); }));
    EXPECT_EQ(terminal.modes(), terminal.modesAtStart()) << "not given back for the stop";
    // The terminal still reads nothing: the write goes on waiting after the continue (`fg`).
    terminal.fillOutputQueue();
    ASSERT_EQ(kill(pid, SIGCONT), 0);
    ASSERT_TRUE(terminal.waitFor(
        [&] { return !terminal.programStopped() && terminal.programBlockedInWrite(); }));
    EXPECT_TRUE(terminal.waitFor([&] { return terminal.rawMode(); }))
        << "raw mode not taken back while the write waits";

    std::optional<ProcessEnd> end;
    if (GetParam() == WayOut::Termination) {
        ASSERT_EQ(kill(pid, SIGTERM), 0);
        end = terminal.waitForEnd(END_BOUND);
        ASSERT_TRUE(end) << "no end within the bound";
        EXPECT_TRUE(end->killedBy(SIGTERM));
    } else {
        // In raw mode Ctrl-C is a key, read once the terminal takes the write: a break.
        terminal.type("\x03");
        ASSERT_TRUE(terminal.readUntil("Hit any key to return to system"));
        ASSERT_TRUE(terminal.waitFor([&] {
            end = terminal.waitForEnd(0ms);
            if (!end) terminal.type(" ");
            return end.has_value();
        }));
        EXPECT_TRUE(end->exitedWith(0)) << (end->signaled ? "signal " : "status ") << end->code;
    }
    EXPECT_EQ(terminal.modes(), terminal.modesAtStart());
    expectRestoreBytesLast(terminal);
}

INSTANTIATE_TEST_SUITE_P(StalledTerminal, StopDuringABlockedWrite,
                         ::testing::Values(WayOut::Termination, WayOut::BreakKey),
                         [](const ::testing::TestParamInfo<WayOut>& way) {
                             return ::testing::PrintToString(way.param);
                         });

}  // namespace

}  // namespace davururi
