// The console's keyboard on a real console: the records written into its input come out as the
// decoder's keys, records without a key wake the wait without ending it, a new buffer size is
// reported, and a break reads as Ctrl-C. Run by ctest, the tests have no console and are
// skipped; the interactive tests (tests/e2e/WineConsoleTest.cpp) run them in wine's console.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "keys/KeyboardKeys.h"
#include "windows/ConsoleKeyboard.h"
#include "windows/HandleStreams.h"

namespace davururi {

namespace {

using std::chrono::milliseconds;

// Long enough for the console to pass a record on, short enough for a test that waits for one
// that must not come.
constexpr milliseconds SETTLE{300};

class ConsoleKeyboardTest : public testing::Test {
  protected:
    void SetUp() override {
        if (!isConsole(GetStdHandle(STD_INPUT_HANDLE))) GTEST_SKIP() << "no console";
        input_ =
            CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        nullptr, OPEN_EXISTING, 0, nullptr);
        output_ =
            CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_TRUE(isConsole(input_)) << "no console";
        GetConsoleMode(input_, &savedMode_);
        SetConsoleMode(input_, ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS);
        FlushConsoleInputBuffer(input_);
    }
    void TearDown() override {
        if (!isConsole(input_)) return;
        SetConsoleMode(input_, savedMode_);
        CloseHandle(input_);
        CloseHandle(output_);
    }

    void write(std::vector<INPUT_RECORD> records) {
        DWORD written = 0;
        ASSERT_TRUE(WriteConsoleInputW(input_, records.data(), static_cast<DWORD>(records.size()),
                                       &written));
        ASSERT_EQ(written, records.size());
    }

    static INPUT_RECORD key(bool down, WORD virtualKey, wchar_t character, DWORD state = 0) {
        INPUT_RECORD record{};
        record.EventType = KEY_EVENT;
        record.Event.KeyEvent.bKeyDown = down;
        record.Event.KeyEvent.wRepeatCount = 1;
        record.Event.KeyEvent.wVirtualKeyCode = virtualKey;
        record.Event.KeyEvent.uChar.UnicodeChar = character;
        record.Event.KeyEvent.dwControlKeyState = state;
        return record;
    }
    static INPUT_RECORD focus() {
        INPUT_RECORD record{};
        record.EventType = FOCUS_EVENT;
        record.Event.FocusEvent.bSetFocus = TRUE;
        return record;
    }

    HANDLE input_ = INVALID_HANDLE_VALUE;
    HANDLE output_ = INVALID_HANDLE_VALUE;
    DWORD savedMode_ = 0;
    BreakSignal break_;
};

TEST_F(ConsoleKeyboardTest, RecordsInTheConsoleComeOutAsKeys) {
    ConsoleKeyboard keyboard(input_, break_, [](bool) {});
    NoSleep idle;
    KeyboardKeys keys(keyboard, idle);
    write({key(true, 'A', L'a'), key(false, 'A', L'a'), key(true, VK_LEFT, 0, LEFT_CTRL_PRESSED),
           key(true, VK_F5, 0, SHIFT_PRESSED), key(true, VK_RETURN, L'\r')});
    EXPECT_EQ(keys.readKey(), Key::character('a'));
    EXPECT_EQ(keys.readKey(), Key::named(KeyName::Left, CTRL_MODIFIER));
    EXPECT_EQ(keys.readKey(), Key::named(KeyName::F5, SHIFT_MODIFIER));
    EXPECT_EQ(keys.readKey(), Key::character(KEY_ENTER));
}

// Esc and the keys after it written in one batch, read in one read of the records: each Esc
// stays Esc, through the decoder that KeyboardKeys drives.
TEST_F(ConsoleKeyboardTest, EscReadTogetherWithTheNextKeysIsEsc) {
    ConsoleKeyboard keyboard(input_, break_, [](bool) {});
    NoSleep idle;
    KeyboardKeys keys(keyboard, idle);
    const INPUT_RECORD esc = key(true, VK_ESCAPE, 0);
    write({esc, key(true, '5', L'5'), esc, key(true, VK_OEM_4, L'['), key(true, 'A', L'A'), esc,
           key(true, VK_UP, 0, ENHANCED_KEY), esc, key(true, 'X', L'x', LEFT_ALT_PRESSED), esc});
    const Key escKey = Key::character(KEY_ESCAPE);
    const std::vector<Key> expected = {escKey,
                                       Key::character('5'),
                                       escKey,
                                       Key::character('['),
                                       Key::character('A'),
                                       escKey,
                                       Key::named(KeyName::Up),
                                       escKey,
                                       Key::character('x', ALT_MODIFIER),
                                       escKey};
    for (const Key& each : expected) EXPECT_EQ(keys.readKey(), each);
}

TEST_F(ConsoleKeyboardTest, RecordsWithoutAKeyDoNotEndTheWait) {
    ConsoleKeyboard keyboard(input_, break_, [](bool) {});
    write({focus(), key(false, 'A', L'a'), key(true, VK_SHIFT, 0, SHIFT_PRESSED)});
    EXPECT_FALSE(keyboard.waitReadable(SETTLE));
    EXPECT_FALSE(keyboard.readable());
}

TEST_F(ConsoleKeyboardTest, ABreakFromTheControlHandlerReadsAsCtrlC) {
    ConsoleKeyboard keyboard(input_, break_, [](bool) {});
    break_.raise();
    ASSERT_TRUE(keyboard.waitReadable(SETTLE));
    unsigned char byte = 0;
    ASSERT_EQ(keyboard.read(&byte, 1), 1u);
    EXPECT_EQ(byte, KEY_CTRL_C);
    EXPECT_FALSE(keyboard.waitReadable(SETTLE)) << "a break is read once";
}

TEST_F(ConsoleKeyboardTest, DiscardDropsTheWaitingRecords) {
    ConsoleKeyboard keyboard(input_, break_, [](bool) {});
    write({key(true, 'A', L'a'), key(true, 'B', L'b')});
    ASSERT_TRUE(keyboard.readable());
    keyboard.discard();
    write({key(true, 'C', L'c')});
    ASSERT_TRUE(keyboard.waitReadable(SETTLE));
    unsigned char bytes[8] = {};
    ASSERT_EQ(keyboard.read(bytes, sizeof bytes), 1u);
    EXPECT_EQ(bytes[0], 'c');
}

// A resize made from inside, as wine sees no resize of its Unix terminal: the console reports
// the new buffer size as a record, which wakes the wait and is served, and is no key.
TEST_F(ConsoleKeyboardTest, ANewBufferSizeIsReportedOnceAndIsNoKey) {
    int resizes = 0;
    ConsoleKeyboard keyboard(input_, break_, [&](bool resized) { resizes += resized ? 1 : 0; });
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ASSERT_TRUE(GetConsoleScreenBufferInfo(output_, &info));
    const COORD saved = info.dwSize;
    COORD larger = saved;
    larger.Y = static_cast<SHORT>(saved.Y + 10);
    ASSERT_TRUE(SetConsoleScreenBufferSize(output_, larger));
    EXPECT_FALSE(keyboard.waitReadable(SETTLE));
    EXPECT_EQ(resizes, 1);
    SetConsoleScreenBufferSize(output_, saved);
}

}  // namespace

}  // namespace davururi
