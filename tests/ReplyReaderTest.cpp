#include <gtest/gtest.h>

#include "numbers/BitCast.h"
#include "reply/ReplyReader.h"
#include "reply/RunEnded.h"
#include "support/CapturedBytes.h"
#include "support/KeyBursts.h"
#include "support/KeyScript.h"

namespace davururi {
namespace {

using namespace testing;

// Counts what reaches the display: the bell, and the writes of the echo.
struct CountingDisplay final : ScreenObserver {
    int bells = 0;
    int flushes = 0;
    void cellChanged(int, int, std::uint8_t) override {}
    void textAreaScrolled() override {}
    void textAreaCleared() override {}
    void bell() override { ++bells; }
    void flush(const Screen&) override { ++flushes; }
};

// A reader on the screen model; optionally with a redirected standard output.
struct ReaderFixture : ::testing::Test {
    CountingDisplay display;
    Screen screen{display};
    testing::CapturedBytes captured;
    RedirectedOutput output{captured};
    std::unique_ptr<ConsoleWriter> writer;
    std::unique_ptr<KeyScript> keys;
    NoSleep sleeper;
    std::unique_ptr<ReplyReader> reader;

    void start(std::vector<Key> script, bool typeAhead = false, bool redirectOutput = false,
               bool breakWaitsForKey = true) {
        writer = std::make_unique<ConsoleWriter>(screen, redirectOutput ? &output : nullptr);
        keys = std::make_unique<KeyScript>(std::move(script), typeAhead);
        reader = std::make_unique<ReplyReader>(
            *writer, *keys, sleeper,
            breakWaitsForKey ? ConsoleSides{ConsoleKind::ScreenAndKeyboard, true, true}
                             : ConsoleSides{ConsoleKind::ScreenOnly, false, true});
    }
    std::string row(int r) const {
        std::string text = screen.rowText(r);
        return text.erase(text.find_last_not_of(' ') + 1);
    }
};

TEST_F(ReaderFixture, NumberReplyIsPromptedEchoedAndConverted) {
    start(typed("14.53") + std::vector{ENTER});
    const float value = reader->readNumber();
    EXPECT_EQ(bitCast<std::uint32_t>(value), 0x41687AE1u);
    EXPECT_EQ(row(1), "? 14.53");
    EXPECT_EQ(screen.cursorRow(), 2);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST_F(ReaderFixture, FailedRepliesLeaveExactlyTheRowsOfTheTable) {
    start(typed("12abc") + std::vector{ENTER} + typed("1E39") + std::vector{ENTER} + typed("3.5%") +
          std::vector{ENTER} + typed("7") + std::vector{ENTER});
    EXPECT_EQ(reader->readNumber(), 7.0f);
    const std::vector<std::string> expected = {
        "? 12abc", "", "Redo from start", "? 1E39",          "",    "Overflow", "Redo from start",
        "? 3.5%",  "", "Type mismatch",   "Redo from start", "? 7",
    };
    for (int r = 1; r <= static_cast<int>(expected.size()); ++r) {
        EXPECT_EQ(row(r), expected[static_cast<std::size_t>(r - 1)]) << "row " << r;
    }
    EXPECT_EQ(screen.cursorRow(), 13);
}

TEST_F(ReaderFixture, AnswerKeepsItsCaseAndAFailedAnswerIsAskedAgain) {
    start(typed("Y,") + std::vector{ENTER} + typed("  yes  ") + std::vector{ENTER});
    EXPECT_EQ(reader->readAnswer(), "yes");
    EXPECT_EQ(row(1), "? Y,");
    EXPECT_EQ(row(3), "Redo from start");
}

TEST_F(ReaderFixture, LongReplyRunsOverRowsAndEditsAcrossThem) {
    // 100 characters from column 3: the reply fills row 1 and 22 cells of row 2.
    std::vector<Key> script = typed(std::string(100, 'a'));
    script = script + std::vector{HOME} + typed("X") + std::vector{END, BACKSPACE, ENTER};
    start(script);
    writer->placeCursor(24, 1);  // on the last row, so that the reply scrolls the text area
    EXPECT_EQ(reader->readAnswer(), "X" + std::string(98, 'a'));
    EXPECT_EQ(row(22), "? X" + std::string(77, 'a'));
    EXPECT_EQ(row(23), std::string(21, 'a'));
    EXPECT_EQ(screen.cursorRow(), 24);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST_F(ReaderFixture, ReplyEndingInColumn80LeavesNoEmptyRow) {
    start(typed(std::string(78, 'b')) + std::vector{ENTER});
    reader->readAnswer();
    EXPECT_EQ(row(1), "? " + std::string(78, 'b'));
    EXPECT_EQ(screen.cursorRow(), 2);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST_F(ReaderFixture, AKeyThatMovesNothingKeepsTheLineEndOfAReplyEndingInColumn80) {
    // The cursor already waits in column 1 below the reply; a beep, a silent key or a mode
    // switch does not move it, and Enter must not end the line a second time.
    const std::pair<const char*, Key> cases[] = {
        {"Up beeps", UP}, {"F1 does nothing", F1}, {"Ins", INS}, {"Ctrl-J", CTRL_J}};
    for (const auto& [name, key] : cases) {
        screen.clearTextArea();
        start(typed(std::string(78, 'b')) + std::vector{key, ENTER});
        reader->readAnswer();
        EXPECT_EQ(screen.cursorRow(), 2) << name;
        EXPECT_EQ(screen.cursorColumn(), 1) << name;
    }
}

TEST_F(ReaderFixture, EnterOnAnEarlierRowContinuesBelowTheWholeReply) {
    start(typed(std::string(150, 'c')) + std::vector{HOME, ENTER});
    reader->readAnswer();
    EXPECT_EQ(row(2), std::string(72, 'c'));
    EXPECT_EQ(screen.cursorRow(), 3);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST_F(ReaderFixture, ShorterLineBlanksTheCellsItGaveUp) {
    start(typed("123456") + std::vector{HOME, DEL, DEL, ENTER});
    EXPECT_EQ(reader->readNumber(), 3456.0f);
    EXPECT_EQ(row(1), "? 3456");
}

TEST_F(ReaderFixture, TypingBeyond255CharactersBeeps) {
    start(typed(std::string(256, '1')) + std::vector{ENTER});
    reader->readAnswer();
    EXPECT_EQ(display.bells, 1);
}

TEST_F(ReaderFixture, WaitingCharactersArePlacedInGroupsOf16) {
    // 240 characters, then 20 that all arrive at once: the first 16 do not fit and are refused
    // with one beep; the last 4 are placed.
    std::vector<Key> script = typed(std::string(240, 'a'));
    start(script + typed(std::string(20, 'b')) + std::vector{ENTER}, /*typeAhead=*/true);
    EXPECT_EQ(reader->readAnswer(), std::string(240, 'a') + "bbbb");
    EXPECT_EQ(display.bells, 1);
}

TEST_F(ReaderFixture, Code253LeavesAWaitingGroupGrowingAndOtherKeysEndIt) {
    // 240 characters, then 15 b, a key and c, all arriving at once. Across code 253 the group
    // grows to 16 and is refused whole; a silent key places the 15 and refuses c alone.
    const std::pair<Key, std::string> cases[] = {
        {Key::character(253), std::string(240, 'a')},
        {F1, std::string(240, 'a') + std::string(15, 'b')},
    };
    for (const auto& [key, line] : cases) {
        start(typed(std::string(240, 'a')) + typed(std::string(15, 'b')) + std::vector{key} +
                  typed("c") + std::vector{ENTER},
              /*typeAhead=*/true);
        EXPECT_EQ(reader->readAnswer(), line) << "after code " << int(key.code);
    }
    EXPECT_EQ(display.bells, 2);
}

// Keys typed one at a time, counting how often the reader asks whether one is waiting.
struct CountedKeys final : KeySource {
    std::vector<Key> keys;
    std::size_t next = 0;
    int questions = 0;
    std::optional<Key> readKey() override { return keys[next++]; }
    bool keyWaiting() override {
        ++questions;
        return false;
    }
    void discardWaiting() override {}
};

TEST_F(ReaderFixture, WhetherAKeyIsWaitingIsAskedOnceAtThePromptAndOncePerKey) {
    CountedKeys counted;
    counted.keys = typed("ab") + std::vector{HOME, F1, INS, Key::character(253)} + typed("c") +
                   std::vector{ENTER};
    ConsoleWriter plain(screen);
    ReplyReader countedReader(plain, counted, sleeper,
                              ConsoleSides{ConsoleKind::ScreenOnly, false, true});
    EXPECT_EQ(countedReader.readAnswer(), "cab");  // inserted after Ins
    EXPECT_EQ(counted.questions, 1 + static_cast<int>(counted.keys.size()));
}

TEST_F(ReaderFixture, LastCharacterOfABurstIsPlacedOnItsOwn) {
    // 252 characters typed one by one, then WXYZ in one write: W, X and Y arrive with further
    // keys waiting and are placed as a group; Z, the last, is placed alone and does not fit.
    std::vector<std::vector<Key>> bursts;
    for (const Key& key : typed(std::string(252, 'a'))) bursts.push_back({key});
    bursts.push_back(typed("WXYZ"));
    bursts.push_back({ENTER});
    KeyBursts burstKeys(std::move(bursts));
    ConsoleWriter plain(screen);
    ReplyReader burstReader(plain, burstKeys, sleeper,
                            ConsoleSides{ConsoleKind::ScreenAndKeyboard, true, true});
    EXPECT_EQ(burstReader.readAnswer(), std::string(252, 'a') + "WXY");
    EXPECT_EQ(display.bells, 1);
}

TEST_F(ReaderFixture, AGroupIsOneRewrite) {
    start(typed(std::string(32, 'x')) + std::vector{ENTER}, /*typeAhead=*/true);
    const int before = display.flushes;
    reader->readAnswer();
    // Two groups of 16, the line end: a handful of writes, not one per character.
    EXPECT_LE(display.flushes - before, 4);  // prompt, two groups, line end
}

TEST_F(ReaderFixture, CursorShowsTheModeWhileAKeyIsAwaited) {
    struct ShapeSpy final : KeySource {
        Screen* screen;
        std::vector<CursorShape> shapes;
        std::vector<Key> keys{INS, ch('a'), ENTER};
        std::size_t next = 0;
        std::optional<Key> readKey() override {
            shapes.push_back(screen->cursorShape());
            return keys[next++];
        }
        bool keyWaiting() override { return false; }
        void discardWaiting() override {}
    } spy;
    spy.screen = &screen;
    ConsoleWriter plain(screen);
    ReplyReader spyReader(plain, spy, sleeper,
                          ConsoleSides{ConsoleKind::ScreenAndKeyboard, true, true});
    spyReader.readAnswer();
    EXPECT_EQ(spy.shapes, (std::vector{CursorShape::Underline, CursorShape::LowerHalfBlock,
                                       CursorShape::LowerHalfBlock}));
    EXPECT_EQ(screen.cursorShape(), CursorShape::Hidden);
}

TEST_F(ReaderFixture, CtrlTSwitchesTheFunctionKeyLineAndTheCursorStays) {
    start(typed("12") + std::vector{CTRL_T} + typed("3") + std::vector{ENTER});
    EXPECT_EQ(reader->readNumber(), 123.0f);
    EXPECT_EQ(row(25).substr(0, 17), "1       2       3");
}

TEST_F(ReaderFixture, BreakWritesBreakAfterTheReplyAndWaitsForAKey) {
    start(typed("12") + std::vector{HOME, CTRL_C, ch('z')});
    EXPECT_THROW(reader->readNumber(), RunEnded);
    EXPECT_EQ(row(1), "? 12*Break*");
    EXPECT_EQ(row(2), "Hit any key to return to system");
    EXPECT_EQ(screen.cursorRow(), 3);
    EXPECT_TRUE(keys->discarded());
}

// An Esc typed just before Ctrl-C arrives as Alt-Ctrl-C: still a break.
TEST_F(ReaderFixture, CtrlCWithAltBreaksToo) {
    start(typed("12") + std::vector{Key::character(KEY_CTRL_C, ALT_MODIFIER), ch('z')});
    EXPECT_THROW(reader->readNumber(), RunEnded);
    EXPECT_EQ(row(1), "? 12*Break*");
}

TEST_F(ReaderFixture, BreakWithoutABothConsoleRunDoesNotWait) {
    start(typed("12") + std::vector{CTRL_C}, false, /*redirectOutput=*/true,
          /*breakWaitsForKey=*/false);
    EXPECT_THROW(reader->readNumber(), RunEnded);
    EXPECT_EQ(captured.bytes, "? 12*Break*");
}

TEST_F(ReaderFixture, EndOfInputEndsWithTheReport) {
    start(typed("12"), false, /*redirectOutput=*/true, /*breakWaitsForKey=*/false);
    EXPECT_THROW(reader->readNumber(), RunEnded);
    EXPECT_EQ(captured.bytes,
              "? \r\nInput past end of file in module VORTELAN at address 0000:0000\r\n");
}

TEST_F(ReaderFixture, RedirectedOutputGetsTheAcceptedLineOnceAndTheScreenTheEcho) {
    start(typed("15") + std::vector{LEFT, ch('4'), ENTER, BACKSPACE} + typed("x") +
              std::vector{ENTER} + typed("9") + std::vector{ENTER},
          false, /*redirectOutput=*/true);
    EXPECT_EQ(reader->readNumber(), 14.0f);
    EXPECT_EQ(reader->readNumber(), 9.0f);
    EXPECT_EQ(captured.bytes, "? 14\r\n? x\r\n\r\nRedo from start\r\n? 9\r\n");
    // The screen shows the typing only, one reply a row.
    EXPECT_EQ(row(1), "14");
    EXPECT_EQ(row(2), "x");
    EXPECT_EQ(row(3), "9");
}

}  // namespace
}  // namespace davururi
