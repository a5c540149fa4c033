// The Windows platform on a real console: the screen's mode and vocabulary as the step down
// gives them on a console that refuses some modes, and a resize of the console's window seen
// while it waits for a key, though no record reports it (the classic console sends none when
// only the window's height changes): the window is read again on every wake and tick, and an
// unchanged window redraws nothing; the keyboard it hands the program keeps Esc read together
// with the next key apart from it. Like ConsoleKeyboardTest it needs a console of its own:
// skipped by ctest, run in wine's console by WineConsoleTest, the window changed from inside.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "keys/KeyboardKeys.h"
#include "windows/HandleStreams.h"
#include "windows/WindowsPlatform.h"
#include "windows/Wine.h"

namespace davururi {

namespace {

using std::chrono::milliseconds;

// Long enough for several ticks of the wait, for a test that waits for a redraw that must not
// come.
constexpr milliseconds SETTLE{700};
// A wait for the redraw that must come, long only so that a missing one fails instead of
// hanging.
constexpr milliseconds SEEN{20000};

// Each redraw ends the wait for a key that follows it, with a key written into the console.
class RedrawCount final : public ConsoleEvents {
  public:
    RedrawCount(HANDLE input, Platform& platform) : input_(input), platform_(platform) {}
    void redraw() override {
        ++redraws;
        sizeSeen = platform_.screen()->size();
        INPUT_RECORD record{};
        record.EventType = KEY_EVENT;
        record.Event.KeyEvent.bKeyDown = TRUE;
        record.Event.KeyEvent.wRepeatCount = 1;
        record.Event.KeyEvent.wVirtualKeyCode = 'A';
        record.Event.KeyEvent.uChar.UnicodeChar = L'a';
        DWORD written = 0;
        WriteConsoleInputW(input_, &record, 1, &written);
    }
    void continued() override {}

    int redraws = 0;
    TerminalSize sizeSeen{};

  private:
    HANDLE input_;
    Platform& platform_;
};

HANDLE openConsole(const wchar_t* name) {
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
}

BOOL WINAPI refusesNoAutoReturn(HANDLE console, DWORD mode) {
    return (mode & DISABLE_NEWLINE_AUTO_RETURN) == 0 && SetConsoleMode(console, mode);
}
BOOL WINAPI refusesVirtualTerminal(HANDLE console, DWORD mode) {
    return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) == 0 && SetConsoleMode(console, mode);
}

struct StepCase {
    const char* what;
    ScreenConsole console;
    DWORD outputMode;  // the screen's, while the platform has the console
    bool lineFeedReturns;
};

// As on Windows (not wine, which is one more reason for the console's calls): wine's console
// accepts every mode, and refuses through the seam.
TEST(WindowsPlatformTest, TheScreensModeAndVocabularyFollowTheStepDown) {
    if (!isConsole(GetStdHandle(STD_INPUT_HANDLE))) GTEST_SKIP() << "no console";
    constexpr DWORD SEQUENCES = ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING;
    const StepCase cases[] = {
        {"every mode accepted",
         {SetConsoleMode, false},
         SEQUENCES | DISABLE_NEWLINE_AUTO_RETURN,
         false},
        {"no DISABLE_NEWLINE_AUTO_RETURN", {refusesNoAutoReturn, false}, SEQUENCES, true},
        {"no virtual-terminal processing",
         {refusesVirtualTerminal, false},
         ENABLE_PROCESSED_OUTPUT,
         false},
    };
    const HANDLE output = openConsole(L"CONOUT$");
    for (const StepCase& c : cases) {
        WindowsPlatform platform(false, c.console);
        DWORD mode = 0;
        GetConsoleMode(output, &mode);
        EXPECT_EQ(mode, c.outputMode) << c.what;
        EXPECT_EQ(platform.screen()->vocabulary().lineFeedReturns, c.lineFeedReturns) << c.what;
    }
    CloseHandle(output);
}

TEST(WindowsPlatformTest, AWindowChangedWithoutARecordIsSeenAndAnUnchangedOneRedrawsNothing) {
    if (!isConsole(GetStdHandle(STD_INPUT_HANDLE))) GTEST_SKIP() << "no console";
    const HANDLE input = openConsole(L"CONIN$");
    const HANDLE output = openConsole(L"CONOUT$");
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ASSERT_TRUE(GetConsoleScreenBufferInfo(output, &info));
    const SMALL_RECT saved = info.srWindow;
    ASSERT_GT(saved.Bottom, saved.Top + 1);
    {
        WindowsPlatform platform(false, ScreenConsole{SetConsoleMode, runningUnderWine()});
        RedrawCount events(input, platform);
        platform.serveEvents(events);
        KeyboardBytes& keyboard = platform.keyboard()->bytes;
        EXPECT_FALSE(keyboard.waitReadable(SETTLE));
        EXPECT_EQ(events.redraws, 0) << "nothing changed";

        // One row less, and no record of it: only the window read again can see it.
        std::thread resize([&] {
            SMALL_RECT smaller = saved;
            smaller.Bottom = static_cast<SHORT>(saved.Bottom - 1);
            SetConsoleWindowInfo(output, TRUE, &smaller);
            FlushConsoleInputBuffer(input);
        });
        EXPECT_TRUE(keyboard.waitReadable(SEEN)) << "the new window was not seen";
        resize.join();
        EXPECT_EQ(events.redraws, 1);
        EXPECT_EQ(events.sizeSeen.rows, saved.Bottom - saved.Top);
        keyboard.discard();
        EXPECT_FALSE(keyboard.waitReadable(SETTLE));
        EXPECT_EQ(events.redraws, 1) << "an unchanged window redraws nothing";
    }
    SetConsoleWindowInfo(output, TRUE, &saved);
    CloseHandle(input);
    CloseHandle(output);
}

// The keyboard the program is given, not only the console's own: Esc and 5 in one read are Esc,
// then 5, never Alt-5.
TEST(WindowsPlatformTest, EscReadTogetherWithTheNextKeyIsEscOnTheProgramsKeyboard) {
    if (!isConsole(GetStdHandle(STD_INPUT_HANDLE))) GTEST_SKIP() << "no console";
    const HANDLE input = openConsole(L"CONIN$");
    {
        WindowsPlatform platform(false, ScreenConsole{SetConsoleMode, runningUnderWine()});
        NoSleep idle;
        KeyboardKeys keys(platform.keyboard()->bytes, idle);
        INPUT_RECORD records[2]{};
        for (INPUT_RECORD& record : records) {
            record.EventType = KEY_EVENT;
            record.Event.KeyEvent.bKeyDown = TRUE;
            record.Event.KeyEvent.wRepeatCount = 1;
        }
        records[0].Event.KeyEvent.wVirtualKeyCode = VK_ESCAPE;
        records[1].Event.KeyEvent.wVirtualKeyCode = '5';
        records[1].Event.KeyEvent.uChar.UnicodeChar = L'5';
        DWORD written = 0;
        ASSERT_TRUE(WriteConsoleInputW(input, records, 2, &written));
        EXPECT_EQ(keys.readKey(), Key::character(KEY_ESCAPE));
        EXPECT_EQ(keys.readKey(), Key::character('5'));
    }
    CloseHandle(input);
}

}  // namespace

}  // namespace davururi
