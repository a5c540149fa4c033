#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "render/TerminalRenderer.h"
#include "render/TerminalRestore.h"
#include "reply/ReplyReader.h"
#include "screen/ConsoleWriter.h"
#include "support/CapturedBytes.h"
#include "support/KeyBursts.h"
#include "support/KeyScript.h"
#include "support/TerminalBytes.h"

namespace davururi {
namespace {

using testing::sent;
using testing::symbolic;

// The writer on a terminal display whose bytes are captured.
struct DisplayFixture : ::testing::Test {
    testing::CapturedBytes terminal;
    std::unique_ptr<TerminalRenderer> display;
    std::unique_ptr<Screen> screen;
    std::unique_ptr<ConsoleWriter> writer;

    void start(TerminalSize size = {25, 80},
               TerminalVocabulary vocabulary = TerminalVocabulary::full()) {
        display = std::make_unique<TerminalRenderer>(terminal, size, vocabulary);
        screen = std::make_unique<Screen>(*display);
        writer = std::make_unique<ConsoleWriter>(*screen);
        display->start(*screen);
        writer->clearScreen();
        terminal.take();
    }
};

TEST_F(DisplayFixture, StartTakesTheModesAndClears) {
    display = std::make_unique<TerminalRenderer>(terminal, TerminalSize{25, 80},
                                                 TerminalVocabulary::full());
    screen = std::make_unique<Screen>(*display);
    display->start(*screen);
    EXPECT_EQ(terminal.take(), sent("\x1b[?25l\x1b[?7l\x1b[1;24r\x1b[2J"));
}

TEST_F(DisplayFixture, SmallChangesSendFewBytesInOneWrite) {
    start();
    writer->writeText("Litres = ");
    // The trailing blank is already blank on the terminal: nothing is sent for it.
    EXPECT_EQ(terminal.take(), sent("\x1b[HLitres ="));
    const int writes = terminal.writes;
    writer->writeChar('x');
    EXPECT_EQ(terminal.take(), sent(" x"));  // passing one cell is cheaper than positioning
    EXPECT_EQ(terminal.writes, writes + 1);

    writer->clearScreen();
    EXPECT_EQ(terminal.take(), sent("\x1b[24;80H\x1b[1J"));  // rows 1 to 24 only; row 25 unchanged

    writer->placeCursor(24, 1);
    writer->endLine();
    // The cursor is on row 24 already: a line feed at the bottom of the region scrolls it.
    EXPECT_EQ(terminal.take(), sent("\n"));
}

// Relative moves are taken only where a real terminal makes them: a move down stops at the
// bottom of the scrolling region, so row 25 is reached from row 24 by an absolute position.
TEST_F(DisplayFixture, RowTwentyFiveIsReachedFromTheRegionByAnAbsolutePosition) {
    start();
    writer->placeCursor(24, 1);
    writer->writeText("x");
    terminal.take();
    writer->toggleFunctionKeyLine();
    EXPECT_EQ(terminal.take().bytes.rfind("\x1b[25H1", 0), 0u);
}

TEST_F(DisplayFixture, UnchangedCellsAreNotSentAgain) {
    start();
    writer->writeText("abc");
    terminal.take();
    writer->placeCursor(1, 1);
    writer->writeText("abd");
    EXPECT_EQ(terminal.take(), sent("\bd"));  // one column back from where "abc" left the cursor
}

TEST_F(DisplayFixture, EveryCodeIsSentAsAGlyphNeverAsAControlByte) {
    start();
    for (int code = 0; code < 256; ++code) writer->writeChar(static_cast<std::uint8_t>(code));
    const std::string bytes = terminal.take().bytes;
    // Strip the program's own control sequences and its moves to the next row; nothing else
    // may be a control byte.
    const std::string text =
        std::regex_replace(bytes, std::regex("\x1b\\[[0-9;]*[A-Za-z@]|\n\r"), "");
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_FALSE(byte < 0x20 || byte == 0x7F) << "control byte " << int(byte);
    }
    EXPECT_NE(text.find("\u263A\u263B\u2665"), std::string::npos);  // codes 1 to 3
    EXPECT_NE(text.find("\u2302\u00C7\u00FC"), std::string::npos);  // codes 127 to 129
}

TEST_F(DisplayFixture, CursorShapeIsShownOnlyWhileAKeyIsAwaited) {
    start();
    writer->setCursorShape(CursorShape::Underline);
    EXPECT_EQ(terminal.take(), sent("\x1b[H\x1b[3 q\x1b[?25h"));
    writer->writeChar('a');
    EXPECT_EQ(terminal.take(), sent("\x1b[?25la"));
    writer->setCursorShape(CursorShape::LowerHalfBlock);
    EXPECT_EQ(terminal.take(), sent("\x1b[1 q\x1b[?25h"));
}

TEST_F(DisplayFixture, LinuxConsoleHasItsOwnCursorShapes) {
    TerminalVocabulary linuxConsole;
    linuxConsole.cursorShapes = TerminalVocabulary::CursorShapes::LinuxConsole;
    start({25, 80}, linuxConsole);
    writer->setCursorShape(CursorShape::LowerHalfBlock);
    EXPECT_EQ(terminal.take(), sent("\x1b[H\x1b[?4c\x1b[?25h"));
}

TEST_F(DisplayFixture, OnA24RowTerminalRow25IsNotDrawn) {
    start({24, 80});
    writer->toggleFunctionKeyLine();
    EXPECT_EQ(terminal.take(), sent(""));
    writer->clearScreen();
    EXPECT_EQ(terminal.take(), sent("\x1b[2J"));
}

TEST_F(DisplayFixture, OnANarrowTerminalCellsBeyondItsWidthAreNotDrawn) {
    start({25, 40});
    writer->writeText(std::string(50, 'w'));
    EXPECT_EQ(terminal.take(), sent("\x1b[H" + std::string(40, 'w')));
}

TEST_F(DisplayFixture, OnAShortTerminalTheViewFollowsTheCursor) {
    start({10, 80});
    for (int r = 1; r <= 12; ++r) writer->writeTextLine("line " + std::to_string(r));
    // The cursor is on row 13: rows 4 to 13 are shown, drawn again from the top.
    const std::string bytes = terminal.take().bytes;
    const auto redraw = bytes.rfind("\x1b[2J");
    ASSERT_NE(redraw, std::string::npos);
    const std::string last = bytes.substr(redraw);
    EXPECT_NE(last.find("\x1b[Hline 4\n\r"), std::string::npos) << symbolic(last);
    EXPECT_NE(last.find("\n\rline 12"), std::string::npos) << symbolic(last);
    EXPECT_EQ(last.find("line 3"), std::string::npos) << symbolic(last);
}

TEST_F(DisplayFixture, RedrawSetsEveryModeAndDrawsTheWholeModel) {
    start();
    writer->writeTextLine("first");
    writer->toggleFunctionKeyLine();
    terminal.take();
    display->redraw(*screen, {30, 100}, TerminalVocabulary::full());
    const std::string bytes = terminal.take().bytes;
    EXPECT_EQ(bytes.find("\x1b[?25l\x1b[?7l\x1b[1;24r\x1b[2J"), 0u) << symbolic(bytes);
    EXPECT_NE(bytes.find("\x1b[Hfirst"), std::string::npos) << symbolic(bytes);
    // Blanks passed over.
    EXPECT_NE(bytes.find("\x1b[25H1\x1b[7C2"), std::string::npos) << symbolic(bytes);
}

// A resize to the same size (a SIGWINCH that changed nothing) sends nothing.
TEST_F(DisplayFixture, AResizeToTheSameSizeSendsNothing) {
    start();
    writer->writeTextLine("first");
    writer->setCursorShape(CursorShape::Underline);
    terminal.take();
    const int writes = terminal.writes;
    display->resize(*screen, {25, 80}, TerminalVocabulary::full());
    EXPECT_EQ(terminal.take(), sent(""));
    EXPECT_EQ(terminal.writes, writes);
}

// A resize to a new size draws the whole model again, and of the modes sets only the scrolling
// region, which the terminal resets to its new height: autowrap and the cursor's shape stay as
// they were. The visible cursor is hidden while the rows are drawn.
TEST_F(DisplayFixture, AResizeRepaintsAndSetsOnlyTheScrollingRegion) {
    start();
    writer->writeTextLine("first");
    writer->toggleFunctionKeyLine();
    writer->placeCursor(2, 1);
    writer->setCursorShape(CursorShape::Underline);
    terminal.take();
    display->resize(*screen, {30, 100}, TerminalVocabulary::full());
    const std::string bytes = terminal.take().bytes;
    EXPECT_EQ(bytes.find("\x1b[?25l\x1b[1;24r\x1b[2J"), 0u) << symbolic(bytes);
    EXPECT_NE(bytes.find("\x1b[Hfirst"), std::string::npos) << symbolic(bytes);
    EXPECT_NE(bytes.find("\x1b[25H1\x1b[7C2"), std::string::npos) << symbolic(bytes);
    EXPECT_EQ(bytes.find("\x1b[?7l"), std::string::npos) << symbolic(bytes);
    EXPECT_EQ(bytes.find(" q"), std::string::npos) << symbolic(bytes);
    EXPECT_TRUE(bytes.ends_with("\x1b[2H\x1b[?25h")) << symbolic(bytes);
}

TEST_F(DisplayFixture, RedrawSendsTheCursorShapeAgain) {
    start();
    writer->setCursorShape(CursorShape::Underline);
    terminal.take();
    // After a stop the terminal showed its default shape; the redraw on continuing must not
    // trust the shape it sent before.
    display->redraw(*screen, {25, 80}, TerminalVocabulary::full());
    EXPECT_NE(terminal.take().bytes.find("\x1b[3 q\x1b[?25h"), std::string::npos);
}

TEST_F(DisplayFixture, ExitRowIsJustBelowTheLastRowWritten) {
    start();
    writer->writeTextLine("a");
    writer->writeTextLine("b");
    EXPECT_EQ(display->exitRow().load(), (ExitRow{.row = 3}));
    start({10, 80});
    for (int r = 1; r <= 9; ++r) writer->writeTextLine("x");
    writer->writeText("x");
    // The last row: the restore adds a line end there.
    EXPECT_EQ(display->exitRow().load(), (ExitRow{.row = 10, .lineEnd = true}));
}

// With the function-key line on row 25, the shell's prompt goes to the row below the last
// text row, where one is free, and nothing scrolls; where the text reaches row 24, the prompt
// takes row 25 and the key line is erased first.
TEST_F(DisplayFixture, ExitRowWithTheFunctionKeyLineOn) {
    struct Case {
        const char* name;
        TerminalSize size;
        int textRows;
        ExitRow exitRow;
    };
    const Case cases[] = {
        {"free row below the text", {25, 80}, 11, ExitRow{.row = 12}},
        {"text down to row 24", {25, 80}, 24, ExitRow{.row = 25, .eraseRow = true}},
        {"24 rows, key line unseen", {24, 80}, 11, ExitRow{.row = 12}},
        {"24 rows, text to the last", {24, 80}, 24, ExitRow{.row = 24, .lineEnd = true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.size);
        writer->toggleFunctionKeyLine();
        for (int row = 1; row <= c.textRows; ++row) {
            writer->placeCursor(row, 1);
            writer->writeText("x");
        }
        EXPECT_EQ(display->exitRow().load(), c.exitRow);
    }
}

// Changes not yet sent when the text area scrolls go up with their rows, whichever way the
// terminal scrolls: by a line feed in the scrolling region, by deleting and inserting rows, or
// by writing the rows again.
TEST_F(DisplayFixture, ScrollWhileRowChangesArePending) {
    struct Case {
        const char* name;
        TerminalVocabulary vocabulary;
        std::string bytes;
    };
    TerminalVocabulary deleteInsertLine = TerminalVocabulary::full();
    deleteInsertLine.scrollingRegion = false;
    const Case cases[] = {
        {"line feed", TerminalVocabulary::full(), "\rold\n\x1b[A\rnew"},
        {"delete and insert line", deleteInsertLine, "\rold\x1b[H\x1b[M\x1b[24H\x1b[L\x1b[Anew"},
        // The rows that moved are written again: "new" a row up, and row 24 blanked.
        {"rewrite", TerminalVocabulary::basic(), "\x1b[24Hold\x1b[23Hnew\x1b[24H   "},
    };
    for (const Case& c : cases) {
        start({25, 80}, c.vocabulary);
        writer->placeCursor(24, 1);
        writer->writeText("old");
        // One writer operation: "new" on row 24, not yet sent, then the scroll.
        writer->placeCursor(24, 1);
        writer->writeTextLine("new");
        EXPECT_EQ(terminal.take(), sent(c.bytes)) << c.name;
        EXPECT_EQ(screen->rowText(23).substr(0, 3), "new");
    }
}

// One bell for each refusal at the 255-character limit, however many one write holds: a paste
// of "ab" on a full line is two refusals (the group "a", then "b" on its own); 40 characters
// are two groups of 16, one of 7 and the last character on its own.
TEST(RendererBells, OnePerRefusalAtTheLimit) {
    struct Case {
        std::string paste;
        int bells;
    };
    for (const Case& c : {Case{"ab", 2}, Case{std::string(40, 'p'), 4}}) {
        testing::CapturedBytes terminal;
        TerminalRenderer display(terminal, {25, 80}, TerminalVocabulary::full());
        Screen screen(display);
        display.start(screen);
        ConsoleWriter writer(screen);
        std::vector<std::vector<Key>> bursts;
        for (const Key& key : testing::typed(std::string(255, 'a'))) bursts.push_back({key});
        bursts.push_back(testing::typed(c.paste));
        bursts.push_back({testing::ENTER});
        testing::KeyBursts keys(std::move(bursts));
        NoSleep sleeper;
        ReplyReader reader(writer, keys, sleeper,
                           ConsoleSides{ConsoleKind::ScreenAndKeyboard, true, true});
        EXPECT_EQ(reader.readAnswer(), std::string(255, 'a'));
        EXPECT_EQ(std::count(terminal.bytes.begin(), terminal.bytes.end(), '\a'), c.bells)
            << c.paste;
    }
}

// Where output processing sends LF as CR LF, a line feed lands in column 1: the move to an
// indented row counts from there.
TEST_F(DisplayFixture, ALineFeedThatReturnsIsCountedFromColumnOne) {
    TerminalVocabulary returns = TerminalVocabulary::full();
    returns.lineFeedReturns = true;
    for (const auto& [vocabulary, bytes] :
         {std::pair{TerminalVocabulary::full(), std::string("\n\x1b[35Cb")},
          std::pair{returns, std::string("\n\x1b[36Cb")}}) {
        start({25, 80}, vocabulary);
        writer->writeText("a");
        terminal.take();
        writer->placeCursor(2, 37);
        writer->writeText("b");
        EXPECT_EQ(terminal.take(), sent(bytes));
    }
}

// The bytes of each step in a vocabulary hold only its sequences.
TEST_F(DisplayFixture, AVocabularyWithoutInsertCharacterRewritesTheRow) {
    TerminalVocabulary noShifts = TerminalVocabulary::full();
    noShifts.insertCharacters = TerminalVocabulary::Shifts::None;
    noShifts.cursorHiding = false;
    start({25, 80}, noShifts);
    writer->writeText("0123456789012345678901234567890123456789");
    terminal.take();
    writer->placeCursor(1, 1);
    writer->writeText("x0123456789012345678901234567890123456789");
    EXPECT_EQ(terminal.take(), sent("\rx0123456789012345678901234567890123456789"));
    start({25, 80});
    writer->writeText("0123456789012345678901234567890123456789");
    terminal.take();
    writer->placeCursor(1, 1);
    writer->writeText("x0123456789012345678901234567890123456789");
    EXPECT_EQ(terminal.take(), sent("\r\x1b[@x"));
}

TEST_F(DisplayFixture, DeletesOneAtATimeWhereTheTerminalHasOnlyThat) {
    TerminalVocabulary single = TerminalVocabulary::full();
    single.deleteCharacters = TerminalVocabulary::Shifts::One;
    start({25, 80}, single);
    writer->writeText("abc0123456789012345678901234567890123456789");
    terminal.take();
    writer->placeCursor(1, 1);
    writer->writeText("0123456789012345678901234567890123456789   ");
    EXPECT_EQ(terminal.take(), sent("\r\x1b[P\x1b[P\x1b[P"));
}

TEST_F(DisplayFixture, TheBasicVocabularyStartsAndMovesByAbsolutePositionsOnly) {
    display = std::make_unique<TerminalRenderer>(terminal, TerminalSize{25, 80},
                                                 TerminalVocabulary::basic());
    screen = std::make_unique<Screen>(*display);
    writer = std::make_unique<ConsoleWriter>(*screen);
    display->start(*screen);
    EXPECT_EQ(terminal.take(), sent("\x1b[?25l\x1b[2J"));
    writer->writeTextLine("a");
    writer->writeText("abc");
    writer->placeCursor(2, 1);
    writer->writeText("xbd");
    EXPECT_EQ(terminal.take(), sent("\x1b[Ha\x1b[2Habc\x1b[2Hxbd"));
    writer->clearScreen();
    // No erase above the cursor: each row that shows something is blanked.
    EXPECT_EQ(terminal.take(), sent("\x1b[H \x1b[2H   "));
}

// Where writing the last column may wrap at once and scroll, the last cell of the last row is
// never written, and after the last column of any other row the cursor is taken as unknown.
TEST_F(DisplayFixture, WhereTheLastColumnWrapsTheLastCellIsNotWritten) {
    TerminalVocabulary wraps = TerminalVocabulary::full();
    wraps.lastColumnWraps = true;
    start({25, 80}, wraps);
    writer->writeText(std::string(80, 'w'));
    writer->writeText("v");
    EXPECT_EQ(terminal.take(), sent("\x1b[H" + std::string(80, 'w') + "\x1b[2Hv"));
    TerminalVocabulary wrapsWithoutInserts = wraps;
    wrapsWithoutInserts.insertCharacters = TerminalVocabulary::Shifts::None;
    start({3, 40}, wrapsWithoutInserts);
    writer->placeCursor(3, 1);
    writer->writeText(std::string(40, 'w'));
    EXPECT_EQ(terminal.take(), sent("\x1b[3H" + std::string(39, 'w')));
}

// With insert character the last cell is filled all the same: its glyph written in the column
// before, then pushed on by an insert in front of it.
TEST_F(DisplayFixture, WhereTheLastColumnWrapsAnInsertFillsTheLastCell) {
    TerminalVocabulary wraps = TerminalVocabulary::full();
    wraps.lastColumnWraps = true;
    start({24, 80}, wraps);
    writer->placeCursor(24, 1);
    std::string text;
    for (int i = 0; i < 8; ++i) text += "0123456789";
    writer->writeText(text);
    EXPECT_EQ(terminal.take(), sent("\x1b[24H" + text.substr(0, 79) + "\b9\b\x1b[@8"));
}

TEST(TerminalRestore, GivesBackEveryModeAndPlacesTheCursor) {
    char buffer[TERMINAL_RESTORE_CAPACITY];
    std::size_t n =
        composeTerminalRestore(buffer, sizeof buffer, TerminalVocabulary::full(), {.row = 12});
    EXPECT_EQ(sent({buffer, n}), sent("\x18\x1b[r\x1b[?7h\x1b[0 q\x1b[?25h\x1b[12;1H"));
    TerminalVocabulary linuxConsole;
    linuxConsole.cursorShapes = TerminalVocabulary::CursorShapes::LinuxConsole;
    n = composeTerminalRestore(buffer, sizeof buffer, linuxConsole, {.row = 24, .lineEnd = true});
    EXPECT_EQ(sent({buffer, n}), sent("\x18\x1b[r\x1b[?7h\x1b[?0c\x1b[?25h\x1b[24;1H\r\n"));
    // The function-key line's row, taken by the shell's prompt.
    n = composeTerminalRestore(buffer, sizeof buffer, TerminalVocabulary::full(),
                               {.row = 25, .eraseRow = true});
    EXPECT_EQ(sent({buffer, n}), sent("\x18\x1b[r\x1b[?7h\x1b[0 q\x1b[?25h\x1b[25;1H\x1b[K"));
}

TEST(TerminalRestore, SendsOnlyWhatTheVocabularyHas) {
    char buffer[TERMINAL_RESTORE_CAPACITY];
    TerminalVocabulary vt100 = TerminalVocabulary::full();
    vt100.cursorHiding = false;
    std::size_t n =
        composeTerminalRestore(buffer, sizeof buffer, vt100, {.row = 25, .lineEnd = true});
    EXPECT_EQ(sent({buffer, n}), sent("\x18\x1b[r\x1b[?7h\x1b[0 q\x1b[25;1H\r\n"));
    TerminalVocabulary noReturn = TerminalVocabulary::full();
    noReturn.carriageReturn = false;  // CR would go out as a line feed
    n = composeTerminalRestore(buffer, sizeof buffer, noReturn, {.row = 25, .lineEnd = true});
    EXPECT_EQ(sent({buffer, n}), sent("\x18\x1b[r\x1b[?7h\x1b[0 q\x1b[?25h\x1b[25;1H\n"));
    n = composeTerminalRestore(buffer, sizeof buffer, TerminalVocabulary::basic(), {.row = 3});
    EXPECT_EQ(sent({buffer, n}), sent("\x18\x1b[?25h\x1b[3;1H"));
}

}  // namespace
}  // namespace davururi
