// The renderer's vocabulary carried out with the console's calls, read back from the screen
// buffer: each sequence does to the cells what a terminal does. Like ConsoleKeyboardTest it
// needs a console of its own: skipped by ctest, run in wine's console by WineConsoleTest.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "windows/ConsoleCalls.h"
#include "windows/HandleStreams.h"

namespace davururi {

namespace {

// Each test draws through calls_ and reads the result back from the console's own cells, so an
// expectation rests on what the screen holds and not on the calls made. Rows and columns count
// from 1 at the window's top left, as the sequences count them.
class ConsoleCallsTest : public testing::Test {
  protected:
    void SetUp() override {
        // The console's own output: the test's standard output may be redirected.
        screen_ =
            CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (!isConsole(screen_)) GTEST_SKIP() << "no console";
        GetConsoleMode(screen_, &savedMode_);
        // Without ENABLE_VIRTUAL_TERMINAL_PROCESSING the console interprets no sequence itself, so
        // what appears on the screen is the work of ConsoleCalls.
        SetConsoleMode(screen_, ENABLE_PROCESSED_OUTPUT);
        CONSOLE_SCREEN_BUFFER_INFO info{};
        GetConsoleScreenBufferInfo(screen_, &info);
        window_ = info.srWindow;
        calls_.emplace(screen_);
        calls_->write("\x1b[2J");
    }
    void TearDown() override {
        // TearDown runs after a skipped SetUp too; calls_ is then empty, and no mode was saved
        // that could be put back.
        if (calls_) {
            calls_->write("\x1b[2J\x1b[H");
            SetConsoleMode(screen_, savedMode_);
        }
        if (screen_ != INVALID_HANDLE_VALUE) CloseHandle(screen_);
    }

    // Row `row` of the window (from 1), without its trailing blanks.
    std::string row(int row) const {
        wchar_t cells[256] = {};
        DWORD read = 0;
        const int width = window_.Right - window_.Left + 1;
        ReadConsoleOutputCharacterW(screen_, cells, static_cast<DWORD>(width),
                                    COORD{window_.Left, static_cast<SHORT>(window_.Top + row - 1)},
                                    &read);
        std::string text;
        // A cell beyond ASCII becomes one '#', so the text's length still counts cells.
        for (DWORD i = 0; i < read; ++i) text += cells[i] < 128 ? static_cast<char>(cells[i]) : '#';
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }
    COORD cursor() const {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        GetConsoleScreenBufferInfo(screen_, &info);
        // Buffer coordinates count from 0 and the window may start further down the buffer, hence
        // the subtraction and the 1 added.
        return COORD{static_cast<SHORT>(info.dwCursorPosition.X - window_.Left + 1),
                     static_cast<SHORT>(info.dwCursorPosition.Y - window_.Top + 1)};
    }

    HANDLE screen_ = INVALID_HANDLE_VALUE;
    DWORD savedMode_ = 0;
    SMALL_RECT window_{};
    std::optional<ConsoleCalls> calls_;
};

TEST_F(ConsoleCallsTest, PositionsTextAndMoves) {
    calls_->write("\x1b[3;5Habc\x1b[2Dx");
    EXPECT_EQ(row(3), "    axc");
    // From column 7 of row 3: y goes to row 4, the move up keeps column 2 for z, three to the
    // right is column 6, where w replaces x and, after the backspace, v replaces w. The cursor
    // ends in column 7.
    calls_->write("\r\ny\x1b[Az\x1b[3Cw\bv");
    EXPECT_EQ(row(3), " z  avc");
    EXPECT_EQ(row(4), "y");
    EXPECT_EQ(cursor().X, 7);
    EXPECT_EQ(cursor().Y, 3);
}

TEST_F(ConsoleCallsTest, GlyphsBeyondAsciiAreOneCellEach) {
    // Five bytes of UTF-8 make two glyphs, so x lands in column 3 and leaves the cursor in column
    // 4.
    calls_->write("\x1b[2;1H\xc3\xa9\xe2\x96\x91x");
    EXPECT_EQ(row(2), "##x");
    EXPECT_EQ(cursor().X, 4);
}

TEST_F(ConsoleCallsTest, InsertsDeletesAndErasesInTheRow) {
    calls_->write("\x1b[2;1Habcdef\x1b[2;3H\x1b[2@XY");
    EXPECT_EQ(row(2), "abXYcdef");
    // Deleting three cells from column 2 takes b, X and Y, and the rest moves left.
    calls_->write("\x1b[2;2H\x1b[3P");
    EXPECT_EQ(row(2), "acdef");
    calls_->write("\x1b[2;3H\x1b[K");
    EXPECT_EQ(row(2), "ac");
}

TEST_F(ConsoleCallsTest, ALineFeedAtTheRegionsBottomScrollsOnlyTheRegion) {
    calls_->write("\x1b[1;3r\x1b[1;1Hone\x1b[2;1Htwo\x1b[3;1Hthree\x1b[4;1Hfour\x1b[3;1H\n");
    EXPECT_EQ(row(1), "two");
    EXPECT_EQ(row(2), "three");
    EXPECT_EQ(row(3), "");
    EXPECT_EQ(row(4), "four");
    calls_->write("\x1b[r");
}

TEST_F(ConsoleCallsTest, ErasesAboveAndTheWholeScreen) {
    // The erasure includes the cursor's own cell: "two" loses columns 1 and 2 and keeps its o in
    // column 3.
    calls_->write("\x1b[1;1Hone\x1b[2;1Htwo\x1b[3;1Hthree\x1b[2;2H\x1b[1J");
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(row(2), "  o");
    EXPECT_EQ(row(3), "three");
    calls_->write("\x1b[2J");
    EXPECT_EQ(row(3), "");
}

TEST_F(ConsoleCallsTest, TextStopsAtTheRowsEnd) {
    const int width = window_.Right - window_.Left + 1;
    // The five characters too many are dropped, not wrapped into row 3.
    calls_->write("\x1b[2;1H" + std::string(static_cast<std::size_t>(width) + 5, 'x'));
    EXPECT_EQ(row(2), std::string(static_cast<std::size_t>(width), 'x'));
    EXPECT_EQ(row(3), "");
}

TEST_F(ConsoleCallsTest, CursorVisibilityAndShape) {
    CONSOLE_CURSOR_INFO info{};
    calls_->write("\x1b[?25l");
    GetConsoleCursorInfo(screen_, &info);
    EXPECT_FALSE(info.bVisible);
    calls_->write("\x1b[?25h\x1b[1 q");
    GetConsoleCursorInfo(screen_, &info);
    EXPECT_TRUE(info.bVisible);
    // dwSize is the percentage of the cell that the cursor fills: 100 for the block, 25 for the
    // underline below.
    EXPECT_EQ(info.dwSize, 100u);
    calls_->write("\x1b[3 q");
    GetConsoleCursorInfo(screen_, &info);
    EXPECT_EQ(info.dwSize, 25u);
}

// As a console that took virtual-terminal processing only with its automatic return.
TEST_F(ConsoleCallsTest, ALineFeedReturnsWhereTheConsoleReturns) {
    // The line feed keeps the column: "ab" ends in column 6, so "cd" starts in column 7.
    calls_->write("\x1b[2;5Hab\ncd");
    EXPECT_EQ(row(3), "      cd");
    ConsoleCalls returning(screen_, true);
    returning.write("\x1b[2J\x1b[2;5Hab\ncd");
    EXPECT_EQ(row(2), "    ab");
    EXPECT_EQ(row(3), "cd");
}

}  // namespace

}  // namespace davururi
