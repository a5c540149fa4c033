/*
 * Drives a ConsoleWriter over an in-memory Screen and checks the row text and the cursor that
 * result. Columns run from 1 to 80, rows 1 to 24 scroll, and row 25 stands apart for the function
 * keys. A second fixture also gives the writer a redirected output, whose bytes are captured; text
 * then goes there and the writer counts columns on that output instead of on the screen.
 * GoogleTest builds a new fixture for each test, so no state passes between them.
 */
#include <gtest/gtest.h>

#include <string>

#include "screen/ConsoleWriter.h"
#include "support/CapturedBytes.h"

namespace davururi {
namespace {

// The writer on the screen model, with nothing behind it.
struct WriterFixture : ::testing::Test {
    // The declaration order matters: the screen is constructed from the observer and the writer
    // from the screen.
    NoScreenObserver display;
    Screen screen{display};
    ConsoleWriter writer{screen};

    // Counts from column 1, so the cursor must stand there first. Column 81 means 80 dots, which
    // leaves the cursor after a full row with the wrap still pending.
    void moveToColumn(int column) {
        for (int c = 1; c < column; ++c) writer.writeChar('.');
    }
    // Drops the blanks that pad the row. On a blank row the search returns npos, adding 1 wraps to
    // 0, and the whole text is erased.
    std::string row(int r) const {
        std::string text = screen.rowText(r);
        return text.erase(text.find_last_not_of(' ') + 1);
    }
};

TEST_F(WriterFixture, ProgressLineLettersStandInColumns31To44) {
    const std::string word = "Calculating...";
    for (int k = 1; k <= 14; ++k) {
        // Each letter leaves the cursor where the next tab points, so only the first tab, to
        // column 31, has blanks to write.
        writer.tab(static_cast<std::int16_t>(30 + k));
        writer.writeText(word.substr(static_cast<std::size_t>(k - 1), 1));
    }
    EXPECT_EQ(row(1), std::string(30, ' ') + word);
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 45);
}

struct TabCase {
    int fromColumn;
    int n;
    // Counted from row 1, where each case starts.
    int rowsDown;
    int toColumn;
};

// Targets below 1 count as 1 and those above 80 wrap round: 100 gives 20, and 32767 gives 47, as
// 409 * 80 is 32720. If the cursor is already past the target, the tab goes to the next row: from
// 5, TAB(81) means column 1, one row down.
TEST_F(WriterFixture, TabMovesByWritingBlanks) {
    const TabCase cases[] = {
        {14, 20, 0, 20}, {20, 12, 1, 12}, {1, 0, 0, 1},      {1, 1, 0, 1},
        {5, 81, 1, 1},   {1, 100, 0, 20}, {1, -5, 0, 1},     {81, 40, 1, 40},
        {40, 40, 0, 40}, {1, 80, 0, 80},  {1, 32767, 0, 47},
    };
    for (const TabCase& c : cases) {
        // Puts the cursor back at row 1, column 1, as moveToColumn needs.
        writer.clearScreen();
        moveToColumn(c.fromColumn);
        writer.tab(static_cast<std::int16_t>(c.n));
        EXPECT_EQ(screen.cursorRow(), 1 + c.rowsDown) << "TAB(" << c.n << ") from " << c.fromColumn;
        EXPECT_EQ(screen.cursorColumn(), c.toColumn) << "TAB(" << c.n << ") from " << c.fromColumn;
    }
}

TEST_F(WriterFixture, TabWritesBlanksOverWhatStoodThere) {
    writer.writeText("XXXXXXXXXX");
    writer.placeCursor(1, 3);
    // Five blanks cover columns 3 to 7, and the X in column 8 stays.
    writer.tab(8);
    EXPECT_EQ(row(1), "XX     XXX");
}

TEST_F(WriterFixture, DeferredWrapAfterColumn80) {
    writer.writeText(std::string(80, 'a'));
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), DEFERRED_WRAP_COLUMN);
    // The pending wrap and the line end together make one step down, not two.
    writer.endLine();
    EXPECT_EQ(screen.cursorRow(), 2);
    EXPECT_EQ(screen.cursorColumn(), 1);

    writer.writeText(std::string(80, 'b'));
    // Row 2 is full, so the wrap happens only now, and the character lands in row 3, column 1.
    writer.writeChar('c');
    EXPECT_EQ(row(3), "c");
    EXPECT_EQ(screen.cursorColumn(), 2);
}

TEST_F(WriterFixture, FitRuleMovesAnItemThatWouldRunPastColumn80) {
    moveToColumn(75);
    // Ten characters from column 75 would reach column 84, so the whole item moves to row 2.
    writer.writeText("0123456789");
    EXPECT_EQ(row(2), "0123456789");

    writer.clearScreen();
    moveToColumn(71);
    // From column 71 the same item ends exactly at column 80 and stays.
    writer.writeText("0123456789");
    EXPECT_EQ(row(1), std::string(70, '.') + "0123456789");
    EXPECT_EQ(screen.cursorColumn(), DEFERRED_WRAP_COLUMN);

    // From column 1 an item is never moved, however long: it runs on into the next row.
    writer.clearScreen();
    writer.writeText(std::string(85, 'x'));
    EXPECT_EQ(row(1), std::string(80, 'x'));
    EXPECT_EQ(row(2), "xxxxx");
}

TEST_F(WriterFixture, EmptyTextChangesNothingAndAnEmptyLineIsOneLineEnd) {
    writer.writeText(std::string(80, 'a'));
    // Must not set off the pending wrap.
    writer.writeText("");
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), DEFERRED_WRAP_COLUMN);
    writer.writeTextLine("");
    EXPECT_EQ(screen.cursorRow(), 2);
    writer.writeTextLine("");
    EXPECT_EQ(screen.cursorRow(), 3);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST_F(WriterFixture, LineEndOnRow24ScrollsTheTextAreaAndKeepsRow25) {
    writer.toggleFunctionKeyLine();
    // The first 23 line ends bring the cursor to row 24; the 24th scrolls once, so "row 1" is
    // lost.
    for (int r = 1; r <= 24; ++r) writer.writeTextLine("row " + std::to_string(r));
    EXPECT_EQ(screen.cursorRow(), 24);
    EXPECT_EQ(row(1), "row 2");
    EXPECT_EQ(row(23), "row 24");
    EXPECT_EQ(row(24), "");
    EXPECT_EQ(row(25).substr(0, 9), "1       2");

    // Ending a line from row 25 also lands on row 24 and scrolls.
    writer.placeCursor(25, 1);
    writer.endLine();
    EXPECT_EQ(screen.cursorRow(), 24);
    EXPECT_EQ(row(1), "row 3");
}

TEST_F(WriterFixture, ClearScreenRewritesRow25InTheFunctionKeyLineState) {
    writer.writeText("text");
    writer.clearScreen();
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(row(25), "");
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 1);

    // Clearing keeps this switch: row 25 comes back with the keys while it is on and blank while
    // it is off.
    writer.toggleFunctionKeyLine();
    writer.clearScreen();
    EXPECT_EQ(row(25),
              "1       2       3       4       5       6       7       8       9       10");
    writer.toggleFunctionKeyLine();
    EXPECT_EQ(row(25), "");
}

TEST_F(WriterFixture, NumberAfterTabAndOverflowingNumbersIgnoreTheFitRule) {
    writer.writeText("Kilometers = ");
    writer.tab(20);
    // Four digits do not fit the three places of the picture, so the number is written in full
    // behind a percent sign.
    writer.writeNumberLine(NumericPicture::parse("###.##"), 1000.0f);
    EXPECT_EQ(row(1), "Kilometers =       %1000.00");
    EXPECT_EQ(screen.cursorRow(), 2);

    // Written from column 76, the 9 characters break at column 80 instead of moving whole.
    moveToColumn(76);
    writer.writeNumberLine(NumericPicture::parse("###.##"), 12345.6f);
    EXPECT_EQ(row(2), std::string(75, '.') + "%1234");
    EXPECT_EQ(row(3), "5.60");
    EXPECT_EQ(screen.cursorRow(), 4);
}

TEST_F(WriterFixture, OutputLeavesTheCursorHidden) {
    // Starts from a visible shape, so that the hidden one can only come from the write.
    writer.setCursorShape(CursorShape::Underline);
    writer.writeChar('x');
    EXPECT_EQ(screen.cursorShape(), CursorShape::Hidden);
}

struct RedirectedWriterFixture : ::testing::Test {
    NoScreenObserver display;
    Screen screen{display};
    // Declared before the output, which is constructed from it.
    testing::CapturedBytes captured;
    RedirectedOutput output{captured};
    ConsoleWriter writer{screen, &output};
};

TEST_F(RedirectedWriterFixture, FitRuleAndTabWorkOnTheOutputColumn) {
    writer.writeText(std::string(39, 'a'));
    writer.writeText(std::string(50, 'b'));   // at output column 40: moves to the next line
    writer.writeText(std::string(100, 'c'));  // from column 51 on: also moved, then no wrap
    // The column is 101 by now, past the target, so the tab ends the line and writes 19 blanks.
    writer.tab(20);
    EXPECT_EQ(captured.bytes, std::string(39, 'a') + "\r\n" + std::string(50, 'b') + "\r\n" +
                                  std::string(100, 'c') + "\r\n" + std::string(19, ' '));
    EXPECT_EQ(writer.column(), 20);
}

TEST_F(RedirectedWriterFixture, ClearsReachOnlyTheScreenAndTheBellIsAByte) {
    // Written past the writer, to give the clear something to remove on the screen.
    screen.writeChar('x');
    writer.writeText("abc");
    writer.clearScreen();
    EXPECT_EQ(screen.rowText(1), std::string(80, ' '));
    EXPECT_EQ(writer.column(), 4);  // the output column is left alone
    writer.beep();
    writer.writeTextLine("d");
    EXPECT_EQ(captured.bytes, "abc\ad\r\n");
}

TEST_F(RedirectedWriterFixture, EachOperationIsOneWrite) {
    writer.writeTextLine("Enter number of litres used, digits only ...");
    // The text and its line end go out together.
    EXPECT_EQ(captured.writes, 1);
    writer.writeNumberLine(NumericPicture::parse("#,###.##"), 1234.5f);
    EXPECT_EQ(captured.writes, 2);
    EXPECT_EQ(captured.bytes, "Enter number of litres used, digits only ...\r\n1,234.50\r\n");
}

}  // namespace
}  // namespace davururi
