// The terminal layer on a real terminal (tmux): what writer_driver draws, read back cell by
// cell; the terminal's modes and cursor given back on every way out; terminals of other sizes
// and a resize during the run.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "TmuxSession.h"

namespace davururi {

namespace {

constexpr int PROMPT_ROW = 24;

// The code page 437 glyphs of the codes 1 to 31, 127 to 191 and 192 to 255, one cell each.
constexpr std::string_view CONTROL_GLYPHS = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
constexpr std::string_view HIGH_GLYPHS_FIRST =
    "⌂ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐";
// Code 255 is a no-break space, which tmux keeps at the end of a row.
constexpr std::string_view HIGH_GLYPHS_SECOND =
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";

// writer_driver's picture on a 25x80 screen: 30 numbered lines have scrolled the text area, so
// that "Line 12" stands on row 1, while row 25 has kept the function-key line.
std::vector<std::string> writerPicture() {
    std::vector<std::string> rows;
    for (int n = 12; n <= 30; ++n) rows.push_back("Line " + std::to_string(n));
    rows.emplace_back(CONTROL_GLYPHS);
    rows.emplace_back(HIGH_GLYPHS_FIRST);
    rows.emplace_back(HIGH_GLYPHS_SECOND);
    std::string fullRow;
    for (int i = 0; i < 8; ++i) fullRow += "1234567890";
    rows.push_back(fullRow);
    rows.emplace_back("?");  // the prompt "? ", its blank dropped
    rows.push_back(functionKeyLine());
    return rows;
}

TmuxOptions terminalOfSize(int columns, int rows) {
    TmuxOptions options;
    options.columns = columns;
    options.rows = rows;
    return options;
}

std::vector<std::string> firstRows(std::vector<std::string> rows, int count) {
    rows.resize(static_cast<std::size_t>(count));
    return rows;
}

// The driver is drawing or waiting for its reply once its prompt shows with the cursor.
void expectPictureShown(const TmuxSession& session, const std::vector<std::string>& golden) {
    ASSERT_TRUE(session.waitForScreen(golden))
        << screenDifferences(session.capture(), golden) << session.dump();
    ASSERT_TRUE(session.waitForPrompt(PROMPT_ROW)) << session.dump();
}

void expectTerminalGivenBack(const TmuxSession& session) {
    EXPECT_EQ(session.modesAfter(), session.modesBefore());
    EXPECT_TRUE(session.cursor().visible);
    EXPECT_EQ(session.format("#{wrap_flag}"), "1") << "autowrap left off";
    EXPECT_EQ(session.format("#{scroll_region_upper} #{scroll_region_lower}"), "0 24")
        << "scrolling region left set";
}

TEST(TerminalLayer, DrawsThePictureCellByCellWithTheCursorAtTheReply) {
    TmuxSession session({WRITER_DRIVER});
    expectPictureShown(session, writerPicture());

    // Text stays in its cells only because the terminal neither wraps nor scrolls row 25.
    EXPECT_EQ(session.format("#{wrap_flag}"), "0");
    EXPECT_EQ(session.format("#{scroll_region_upper} #{scroll_region_lower}"), "0 23");
    const CommandResult modes = runCommand({"stty", "-F", session.format("#{pane_tty}"), "-a"});
    EXPECT_NE(modes.output.find("-icanon"), std::string::npos) << modes.output;
    EXPECT_NE(modes.output.find("-echo "), std::string::npos) << modes.output;
}

TEST(TerminalLayer, GivesTheTerminalBackAtTheEndWithTheShellBelowTheLastRow) {
    TmuxSession session({WRITER_DRIVER});
    expectPictureShown(session, writerPicture());
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitForProgramEnd()) << session.dump();

    EXPECT_TRUE(session.programEnd()->exitedWith(0));
    expectTerminalGivenBack(session);
    // The Enter scrolled the text area once and left row 24 free: the shell's output comes
    // there, the function-key line stays on the terminal's last row, and nothing scrolls.
    std::vector<std::string> golden = writerPicture();
    golden.erase(golden.begin());
    golden.insert(golden.end() - 1, std::string(TmuxSession::NEXT_OUTPUT));
    ASSERT_TRUE(session.waitForScreen(golden))
        << screenDifferences(session.capture(), golden) << session.dump();
}

TEST(TerminalLayer, GivesTheTerminalBackWhenTerminatedDuringAReply) {
    TmuxSession session({WRITER_DRIVER});
    expectPictureShown(session, writerPicture());
    ASSERT_EQ(kill(session.programPid(), SIGTERM), 0);
    ASSERT_TRUE(session.waitForProgramEnd()) << session.dump();

    EXPECT_TRUE(session.programEnd()->killedBy(SIGTERM));
    expectTerminalGivenBack(session);
}

TEST(TerminalLayer, ShowsRowsOneToTwentyFourOnATerminalOfTwentyFourRows) {
    TmuxSession session({WRITER_DRIVER}, terminalOfSize(80, 24));
    expectPictureShown(session, firstRows(writerPicture(), 24));
}

TEST(TerminalLayer, RedrawsTheWholeScreenToFitAfterAResize) {
    TmuxSession session({WRITER_DRIVER}, terminalOfSize(100, 30));
    // The 25x80 screen stands at the top left; nothing beyond it is drawn.
    expectPictureShown(session, writerPicture());

    session.resize(80, 24);
    expectPictureShown(session, firstRows(writerPicture(), 24));

    session.resize(80, 25);
    expectPictureShown(session, writerPicture());
}

}  // namespace

}  // namespace davururi
