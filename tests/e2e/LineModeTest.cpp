// Line mode at a terminal (TERM=dumb, or --line): the terminal keeps its normal mode, edits and
// echoes each reply itself, and the program sends only text, laid out as for a redirected
// standard output. Ctrl-C is the terminal's interrupt and breaks the run; Ctrl-D on an empty
// line is the end of input.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Program.h"
#include "TmuxSession.h"
#include "support/GoldenScreens.h"

namespace davururi {

namespace {

constexpr std::string_view TITLE = "D A V U R U R I";
const std::string LAST_NOTICE_ROW = golden::feedbackNotice().back();

struct LineModeStart {
    const char* name;
    std::vector<std::string> environment;
    std::vector<std::string> arguments;
};

void PrintTo(const LineModeStart& start, std::ostream* out) {
    *out << start.name;
}

enum class Pauses { Instant, Held };

// With the pauses held only where a key is typed during one.
std::unique_ptr<TmuxSession> started(const LineModeStart& start, Pauses pauses = Pauses::Instant) {
    TmuxOptions options;
    options.environment = start.environment;
    std::vector<std::string> command = programCommand();
    command.insert(command.end(), start.arguments.begin(), start.arguments.end());
    if (pauses == Pauses::Instant) command.emplace_back("--no-pauses");
    return std::make_unique<TmuxSession>(command, options);
}

// The last row that is not blank, from 1; 0 when all are.
int lastTextRow(const std::vector<std::string>& rows) {
    for (int i = static_cast<int>(rows.size()); i > 0; --i) {
        if (!rows[static_cast<std::size_t>(i - 1)].empty()) return i;
    }
    return 0;
}

// Until the pane ends with these rows (the blank rows after them aside).
bool waitForLastRows(const TmuxSession& session, const std::vector<std::string>& golden) {
    return session.waitFor([&] {
        const std::vector<std::string> rows = session.capture();
        const int last = lastTextRow(rows);
        if (last < static_cast<int>(golden.size())) return false;
        return std::equal(golden.begin(), golden.end(), rows.begin() + last - golden.size());
    });
}

// A reply is typed only once its prompt stands: keys typed earlier are echoed by the terminal
// where they are typed, amid the program's text.
void answer(TmuxSession& session, const std::string& previousRow, const std::string& reply) {
    ASSERT_TRUE(waitForLastRows(session, {previousRow, "?"})) << session.dump();
    session.sendKeys({reply, "Enter"});
}

std::string terminalModes(const TmuxSession& session) {
    return runCommand({"stty", "-F", session.format("#{pane_tty}"), "-a"}).output;
}

class LineMode : public testing::TestWithParam<LineModeStart> {};

TEST_P(LineMode, TheTerminalEditsTheRepliesAndTheTextScrollsByWithoutClears) {
    const std::unique_ptr<TmuxSession> session = started(GetParam());
    // The entry screen's question follows the notice: nothing was cleared.
    ASSERT_TRUE(waitForLastRows(*session, {LAST_NOTICE_ROW, std::string(LITRES_QUESTION), "?"}))
        << session->dump();
    const std::string modes = terminalModes(*session);
    EXPECT_EQ(modes.find("-icanon"), std::string::npos) << modes;
    EXPECT_EQ(modes.find("-echo "), std::string::npos) << modes;

    // Edited by the terminal: the Backspace never reaches the program.
    session->sendKeys({"25", "BSpace", "Enter"});
    answer(*session, std::string(KILOMETERS_QUESTION), "10");
    answer(*session, std::string(COST_QUESTION), "3");
    // Each reply shows once, as the terminal echoed it, and output goes on in column 1.
    ASSERT_TRUE(waitForLastRows(*session, {"Is this correct? (y or n)", "?"})) << session->dump();
    const std::vector<std::string> entry = {
        std::string(LITRES_QUESTION),     "? 2",  "",
        std::string(KILOMETERS_QUESTION), "? 10", "",
        std::string(COST_QUESTION),       "? 3",  "You have entered:",
    };
    const std::vector<std::string> rows = session->capture();
    EXPECT_NE(std::search(rows.begin(), rows.end(), entry.begin(), entry.end()), rows.end())
        << session->dump();

    session->sendKeys({"y", "Enter"});
    answer(*session, golden::ANOTHER_QUESTION, "n");
    std::vector<std::string> ending = {golden::ANOTHER_QUESTION, "? n",
                                       "Thank you for using this program."};
    for (const std::string& row : golden::feedbackNotice()) ending.push_back(row);
    ending.emplace_back(TmuxSession::NEXT_OUTPUT);
    ASSERT_TRUE(session->waitForProgramEnd()) << session->dump();
    EXPECT_TRUE(session->programEnd()->exitedWith(0));
    EXPECT_EQ(session->modesAfter(), session->modesBefore());
    EXPECT_TRUE(waitForLastRows(*session, ending)) << session->dump();
}

// The terminal shows "^C" where it was pressed and drops the line; the break follows, without
// "Hit any key", and the shell's output starts a line of its own.
TEST_P(LineMode, CtrlCDuringAReplyBreaksTheRun) {
    const std::unique_ptr<TmuxSession> session = started(GetParam());
    ASSERT_TRUE(waitForLastRows(*session, {std::string(LITRES_QUESTION), "?"})) << session->dump();
    session->sendKeys({"12"});
    ASSERT_TRUE(waitForLastRows(*session, {std::string(LITRES_QUESTION), "? 12"}))
        << session->dump();
    session->sendKeys({"C-c"});
    ASSERT_TRUE(session->waitForProgramEnd()) << session->dump();
    EXPECT_TRUE(session->programEnd()->exitedWith(0));
    EXPECT_EQ(session->modesAfter(), session->modesBefore());
    EXPECT_TRUE(waitForLastRows(*session, {std::string(LITRES_QUESTION), "? 12^C*Break*",
                                           std::string(TmuxSession::NEXT_OUTPUT)}))
        << session->dump();
}

// During a pause the interrupt is kept, and breaks the run at the next reply.
TEST_P(LineMode, CtrlCDuringAPauseBreaksAtTheNextReply) {
    const std::unique_ptr<TmuxSession> session = started(GetParam(), Pauses::Held);
    ASSERT_TRUE(session->waitForText(TITLE)) << session->dump();
    session->sendKeys({"C-c"});
    ASSERT_TRUE(session->waitForProgramEnd()) << session->dump();
    EXPECT_TRUE(session->programEnd()->exitedWith(0));
    EXPECT_TRUE(waitForLastRows(*session, {LAST_NOTICE_ROW, std::string(LITRES_QUESTION),
                                           "? *Break*", std::string(TmuxSession::NEXT_OUTPUT)}))
        << session->dump();
}

TEST_P(LineMode, CtrlDOnAnEmptyLineIsTheEndOfInput) {
    const std::unique_ptr<TmuxSession> session = started(GetParam());
    ASSERT_TRUE(waitForLastRows(*session, {std::string(LITRES_QUESTION), "?"})) << session->dump();
    session->sendKeys({"C-d"});
    ASSERT_TRUE(session->waitForProgramEnd()) << session->dump();
    EXPECT_TRUE(session->programEnd()->exitedWith(0));
    EXPECT_TRUE(
        waitForLastRows(*session, {std::string(LITRES_QUESTION), "?",
                                   "Input past end of file in module VORTELAN at address 0000:0000",
                                   std::string(TmuxSession::NEXT_OUTPUT)}))
        << session->dump();
}

INSTANTIATE_TEST_SUITE_P(Starts, LineMode,
                         testing::Values(LineModeStart{"DumbTerminal", {"TERM=dumb"}, {}},
                                         LineModeStart{"LineOption", {"TERM=screen"}, {"--line"}}),
                         [](const testing::TestParamInfo<LineModeStart>& start) {
                             return std::string(start.param.name);
                         });

// Replies from a file shown a line at a time on the terminal: the accepted line is written as
// its glyphs, so a control code in it cannot act on the terminal. Ctrl-A is its glyph ☺ (and
// Ctrl-B moved the cursor back to type "b" over the "a").
TEST(LineModeChoice, RepliesFromAFileAreShownAsGlyphs) {
    const std::string command =
        std::string("printf 'a\\001\\002b\\n' | ") + programLine() + " --line --no-pauses";
    TmuxSession session({"sh", "-c", command});
    ASSERT_TRUE(session.waitForText("Input past end of file")) << session.dump();
    const std::vector<std::string> rows = session.capture();
    EXPECT_NE(std::find(rows.begin(), rows.end(), "? b\xE2\x98\xBA"), rows.end()) << session.dump();
}

// A type the terminal database does not know keeps the screen.
TEST(LineModeChoice, AnUnknownTerminalTypeKeepsTheScreen) {
    TmuxOptions options;
    options.environment = {"TERM=no-such-terminal"};
    TmuxSession session(programWithoutPauses(), options);
    constexpr int LITRES_PROMPT_ROW = 2;
    ASSERT_TRUE(session.waitForPrompt(LITRES_PROMPT_ROW)) << session.dump();
    EXPECT_EQ(session.row(1), LITRES_QUESTION) << session.dump();
}

}  // namespace

}  // namespace davururi
