// How the screen's console is taken: the step down from virtual-terminal processing as far as
// the console accepts, and the screen's writes held against the console's handover. No console
// is needed: the modes are set through a console that refuses some, and the handover is the
// program's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "windows/ConsoleModes.h"

namespace davururi {

namespace {

// The modes asked of the refusing consoles below, in order.
std::vector<DWORD> asked;

BOOL WINAPI acceptsAll(HANDLE, DWORD mode) {
    asked.push_back(mode);
    return TRUE;
}
// Windows 10 before version 1703 with virtual-terminal processing, as Microsoft describes it.
BOOL WINAPI refusesNoAutoReturn(HANDLE, DWORD mode) {
    asked.push_back(mode);
    return (mode & DISABLE_NEWLINE_AUTO_RETURN) == 0;
}
// Windows 7 and 8.1, and the legacy console.
BOOL WINAPI refusesVirtualTerminal(HANDLE, DWORD mode) {
    asked.push_back(mode);
    return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) == 0;
}

constexpr DWORD SEQUENCES = ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING;
constexpr DWORD SEQUENCES_NO_RETURN = SEQUENCES | DISABLE_NEWLINE_AUTO_RETURN;
constexpr DWORD CALLS = ENABLE_PROCESSED_OUTPUT;

struct StepCase {
    const char* what;
    ScreenConsole console;
    bool withCalls;
    bool lineFeedReturns;
    std::vector<DWORD> modes;  // asked, the last one kept
};

TEST(ConsoleModesTest, TheScreenModeStepsDownAsFarAsTheConsoleAccepts) {
    const StepCase cases[] = {
        {"Windows 10 and 11", {acceptsAll, false}, false, false, {SEQUENCES_NO_RETURN}},
        {"no DISABLE_NEWLINE_AUTO_RETURN",
         {refusesNoAutoReturn, false},
         false,
         true,
         {SEQUENCES_NO_RETURN, SEQUENCES}},
        {"no virtual-terminal processing",
         {refusesVirtualTerminal, false},
         true,
         false,
         {SEQUENCES_NO_RETURN, SEQUENCES, CALLS}},
        {"wine, which accepts it and acts on no sequence",
         {acceptsAll, true},
         true,
         false,
         {SEQUENCES_NO_RETURN, CALLS}},
        {"wine refusing the automatic return (the test's console)",
         {refusesNoAutoReturn, true},
         true,
         true,
         {SEQUENCES_NO_RETURN, SEQUENCES, CALLS}},
    };
    for (const StepCase& c : cases) {
        asked.clear();
        const ScreenDrawing drawing = takeScreenOutput(nullptr, c.console);
        EXPECT_EQ(drawing.withCalls, c.withCalls) << c.what;
        EXPECT_EQ(drawing.lineFeedReturns, c.lineFeedReturns) << c.what;
        EXPECT_EQ(asked, c.modes) << c.what;
    }
}

class RecordedSink final : public ByteSink {
  public:
    void write(std::string_view bytes) override { text += bytes; }
    std::string text;
};

// Once the console is given back, a write of the main thread's reaches it no more: the check
// and the write are one step under the handover's lock.
TEST(ConsoleModesTest, TheScreenIsWrittenOnlyWhileTheConsoleIsTaken) {
    BreakSignal breakSignal;
    RecordedSink screen;
    HeldScreen held(screen);
    {
        ConsoleModes modes(nullptr, nullptr, breakSignal, ScreenConsole{acceptsAll, false});
        held.write("drawn");
        modes.restore();
        held.write("late");
    }
    EXPECT_EQ(screen.text, "drawn");
}

}  // namespace

}  // namespace davururi
