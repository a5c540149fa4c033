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

namespace davururi {
namespace {

// The writer on a terminal display whose bytes are captured.
struct DisplayFixture : ::testing::Test {
    testing::CapturedBytes terminal;
    std::unique_ptr<TerminalRenderer> display;
    std::unique_ptr<Screen> screen;
    std::unique_ptr<ConsoleWriter> writer;

    void start(TerminalSize size = {25, 80}, bool linuxConsole = false) {
        display = std::make_unique<TerminalRenderer>(terminal, size, linuxConsole);
        screen = std::make_unique<Screen>(*display);
        display->attach(*screen);
        writer = std::make_unique<ConsoleWriter>(*screen);
        display->start();
        writer->clearScreen();
        terminal.take();
    }
};

TEST_F(DisplayFixture, StartTakesTheModesAndClears) {
    display = std::make_unique<TerminalRenderer>(terminal, TerminalSize{25, 80}, false);
    screen = std::make_unique<Screen>(*display);
    display->attach(*screen);
    display->start();
    EXPECT_EQ(terminal.take(), "\x1b[?25l\x1b[?7l\x1b[1;24r\x1b[2J");
}

TEST_F(DisplayFixture, SmallChangesSendFewBytesInOneWrite) {
    start();
    writer->writeText("Litres = ");
    // The trailing blank is already blank on the terminal: nothing is sent for it.
    EXPECT_EQ(terminal.take(), "\x1b[HLitres =");
    const int writes = terminal.writes;
    writer->writeChar('x');
    EXPECT_EQ(terminal.take(), " x");  // passing one cell is cheaper than positioning
    EXPECT_EQ(terminal.writes, writes + 1);

    writer->clearScreen();
    EXPECT_EQ(terminal.take(), "\x1b[24;80H\x1b[1J");  // rows 1 to 24 only; row 25 unchanged

    writer->placeCursor(24, 1);
    writer->endLine();
    // The cursor is on row 24 already: a line feed at the bottom of the region scrolls it.
    EXPECT_EQ(terminal.take(), "\n");
}

// Relative moves are taken only where a real terminal makes them: a move down stops at the
// bottom of the scrolling region, so row 25 is reached from row 24 by an absolute position.
TEST_F(DisplayFixture, RowTwentyFiveIsReachedFromTheRegionByAnAbsolutePosition) {
    start();
    writer->placeCursor(24, 1);
    writer->writeText("x");
    terminal.take();
    writer->toggleFunctionKeyLine();
    EXPECT_EQ(terminal.take().rfind("\x1b[25H1", 0), 0u);
}

TEST_F(DisplayFixture, UnchangedCellsAreNotSentAgain) {
    start();
    writer->writeText("abc");
    terminal.take();
    writer->placeCursor(1, 1);
    writer->writeText("abd");
    EXPECT_EQ(terminal.take(), "\bd");  // one column back from where "abc" left the cursor
}

TEST_F(DisplayFixture, EveryCodeIsSentAsAGlyphNeverAsAControlByte) {
    start();
    for (int code = 0; code < 256; ++code) writer->writeChar(static_cast<std::uint8_t>(code));
    const std::string bytes = terminal.take();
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
    EXPECT_EQ(terminal.take(), "\x1b[H\x1b[3 q\x1b[?25h");
    writer->writeChar('a');
    EXPECT_EQ(terminal.take(), "\x1b[?25la");
    writer->setCursorShape(CursorShape::LowerHalfBlock);
    EXPECT_EQ(terminal.take(), "\x1b[1 q\x1b[?25h");
}

TEST_F(DisplayFixture, LinuxConsoleHasItsOwnCursorShapes) {
    start({25, 80}, /*linuxConsole=*/true);
    writer->setCursorShape(CursorShape::LowerHalfBlock);
    EXPECT_EQ(terminal.take(), "\x1b[H\x1b[?4c\x1b[?25h");
}

TEST_F(DisplayFixture, OnA24RowTerminalRow25IsNotDrawn) {
    start({24, 80});
    writer->toggleFunctionKeyLine();
    EXPECT_EQ(terminal.take(), "");
    writer->clearScreen();
    EXPECT_EQ(terminal.take(), "\x1b[2J");
}

TEST_F(DisplayFixture, OnANarrowTerminalCellsBeyondItsWidthAreNotDrawn) {
    start({25, 40});
    writer->writeText(std::string(50, 'w'));
    EXPECT_EQ(terminal.take(), "\x1b[H" + std::string(40, 'w'));
}

TEST_F(DisplayFixture, OnAShortTerminalTheViewFollowsTheCursor) {
    start({10, 80});
    for (int r = 1; r <= 12; ++r) writer->writeTextLine("line " + std::to_string(r));
    // The cursor is on row 13: rows 4 to 13 are shown, drawn again from the top.
    const std::string bytes = terminal.take();
    const auto redraw = bytes.rfind("\x1b[2J");
    ASSERT_NE(redraw, std::string::npos);
    const std::string last = bytes.substr(redraw);
    EXPECT_NE(last.find("\x1b[Hline 4\n\r"), std::string::npos);
    EXPECT_NE(last.find("\n\rline 12"), std::string::npos);
    EXPECT_EQ(last.find("line 3"), std::string::npos);
}

TEST_F(DisplayFixture, RedrawAfterAResizeDrawsTheWholeModel) {
    start();
    writer->writeTextLine("first");
    writer->toggleFunctionKeyLine();
    terminal.take();
    display->redraw({30, 100});
    const std::string bytes = terminal.take();
    EXPECT_EQ(bytes.find("\x1b[?25l\x1b[?7l\x1b[1;24r\x1b[2J"), 0u);
    EXPECT_NE(bytes.find("\x1b[Hfirst"), std::string::npos);
    EXPECT_NE(bytes.find("\x1b[25H1\x1b[7C2"), std::string::npos);  // blanks passed over
}

TEST_F(DisplayFixture, RedrawSendsTheCursorShapeAgain) {
    start();
    writer->setCursorShape(CursorShape::Underline);
    terminal.take();
    // After a stop the terminal showed its default shape; the redraw on continuing must not
    // trust the shape it sent before.
    display->redraw({25, 80});
    EXPECT_NE(terminal.take().find("\x1b[3 q\x1b[?25h"), std::string::npos);
}

TEST_F(DisplayFixture, ExitRowIsJustBelowTheLastRowWritten) {
    start();
    writer->writeTextLine("a");
    writer->writeTextLine("b");
    EXPECT_EQ(display->exitRow().load(), 3);
    start({10, 80});
    for (int r = 1; r <= 9; ++r) writer->writeTextLine("x");
    writer->writeText("x");
    EXPECT_EQ(display->exitRow().load(), -10);  // the last row: the restore adds a line end there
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
        TerminalRenderer display(terminal, {25, 80}, /*linuxConsole=*/false);
        Screen screen(display);
        display.attach(screen);
        display.start();
        ConsoleWriter writer(screen);
        std::vector<std::vector<Key>> bursts;
        for (const Key& key : testing::typed(std::string(255, 'a'))) bursts.push_back({key});
        bursts.push_back(testing::typed(c.paste));
        bursts.push_back({testing::ENTER});
        testing::KeyBursts keys(std::move(bursts));
        NoSleep sleeper;
        ReplyReader reader(writer, keys, sleeper,
                           ReplyReaderSetup{.echoShown = true, .breakWaitsForKey = true});
        EXPECT_EQ(reader.readAnswer(), std::string(255, 'a'));
        EXPECT_EQ(std::count(terminal.bytes.begin(), terminal.bytes.end(), '\a'), c.bells)
            << c.paste;
    }
}

TEST(TerminalRestore, GivesBackEveryModeAndPlacesTheCursor) {
    char buffer[TERMINAL_RESTORE_CAPACITY];
    std::size_t n = composeTerminalRestore(buffer, sizeof buffer, false, 12);
    EXPECT_EQ(std::string(buffer, n), "\x18\x1b[r\x1b[?7h\x1b[0 q\x1b[?25h\x1b[12;1H");
    n = composeTerminalRestore(buffer, sizeof buffer, true, -24);
    EXPECT_EQ(std::string(buffer, n), "\x18\x1b[r\x1b[?7h\x1b[?0c\x1b[?25h\x1b[24;1H\r\n");
}

}  // namespace
}  // namespace davururi
