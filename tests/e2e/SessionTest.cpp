// The whole program in a terminal (tmux), used as a person would: typing ahead during the
// held screens, editing replies with the editing keys, the function-key line, a break. Golden
// screens are 25x80 with symbolic key names.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "EditedReplies.h"
#include "Program.h"
#include "TmuxSession.h"
#include "support/GoldenScreens.h"

namespace davururi {

namespace {

constexpr std::string_view TITLE = "D A V U R U R I";
using golden::ANOTHER_QUESTION;

constexpr int CONFIRMATION_PROMPT_ROW = 17;
constexpr int ANOTHER_PROMPT_ROW = 22;
constexpr int BOTTOM_ROW = 25;

// 2 litres, 10 kilometers, a cost of 3, confirmed.
const std::vector<std::string> FIRST_CALCULATION = {"2", "Enter", "10", "Enter",
                                                    "3", "Enter", "y",  "Enter"};

// The closing screen, left on the terminal at the end; the shell's next output comes below it.
const std::vector<std::string> FEEDBACK_NOTICE_AT_THE_END =
    golden::followedBy(golden::feedbackNotice(), {std::string(TmuxSession::NEXT_OUTPUT)});

// The figures of 2 litres, 10 kilometers and a cost of 3, awaiting the answer to the
// another-calculation question.
const std::vector<std::string> RESULTS_SCREEN =
    golden::followedBy(golden::resultsOf2Litres10Kilometers3Paid(), {"?"});

// The program has the terminal in raw mode once it has drawn anything; keys typed before that
// would go through the terminal's own line editing.
void startTypingAhead(const TmuxSession& session) {
    ASSERT_TRUE(session.waitForText(TITLE)) << session.dump();
}

void expectTerminalGivenBack(const TmuxSession& session) {
    ASSERT_TRUE(session.waitForProgramEnd()) << session.dump();
    EXPECT_TRUE(session.programEnd()->exitedWith(0));
    EXPECT_EQ(session.modesAfter(), session.modesBefore());
    EXPECT_TRUE(session.cursor().visible);
    EXPECT_EQ(session.format("#{wrap_flag}"), "1");
}

class WholeSession : public testing::TestWithParam<std::string> {};

// Under each type that has cursor addressing the screen is the same, and nothing may break.
// The keys are typed while the title screen is held, so the real pauses are kept.
TEST_P(WholeSession, TypedAheadEndsWithTheNoticeAndTheShellBelowIt) {
    TmuxOptions options;
    options.environment = {GetParam()};
    TmuxSession session(programWithPauses(), options);
    startTypingAhead(session);
    EXPECT_FALSE(session.cursor().visible) << "the cursor shows while a screen is held";

    session.sendKeys({"2", "Enter", "10", "Enter", "3", "Enter", "y", "Enter", "n", "Enter"});

    expectTerminalGivenBack(session);
    ASSERT_TRUE(session.waitForScreen(FEEDBACK_NOTICE_AT_THE_END))
        << screenDifferences(session.capture(), FEEDBACK_NOTICE_AT_THE_END) << session.dump();
}

INSTANTIATE_TEST_SUITE_P(Terminals, WholeSession,
                         testing::Values("TERM=screen", "TERM=tmux-256color", "TERM=linux"),
                         [](const testing::TestParamInfo<std::string>& setting) {
                             std::string name = setting.param.substr(setting.param.find('=') + 1);
                             std::erase(name, '-');
                             return name;
                         });

// The function-key line on at the end: the last screen stays where it is, the key line on row 25
// where the terminal has one, and the shell's next output goes to the free row below the text.
struct KeyLineAtTheEnd {
    const char* name;
    int rows;
    std::vector<std::string> environment;
};

void PrintTo(const KeyLineAtTheEnd& end, std::ostream* out) {
    *out << end.name;
}

class KeyLineAtTheEndOfARun : public testing::TestWithParam<KeyLineAtTheEnd> {};

TEST_P(KeyLineAtTheEndOfARun, LeavesTheLastScreenAsItWas) {
    TmuxOptions options;
    options.rows = GetParam().rows;
    options.environment = GetParam().environment;
    TmuxSession session(programWithoutPauses(), options);
    ASSERT_TRUE(session.waitForPrompt(LITRES_PROMPT_ROW)) << session.dump();
    session.sendKeys({"C-t"});
    session.sendKeys(FIRST_CALCULATION);
    ASSERT_TRUE(session.waitForPrompt(ANOTHER_PROMPT_ROW)) << session.dump();
    session.sendKeys({"n", "Enter"});
    expectTerminalGivenBack(session);

    std::vector<std::string> golden = FEEDBACK_NOTICE_AT_THE_END;
    golden.resize(static_cast<std::size_t>(GetParam().rows));
    if (GetParam().rows >= BOTTOM_ROW) golden[BOTTOM_ROW - 1] = functionKeyLine();
    EXPECT_TRUE(session.waitForScreen(golden))
        << screenDifferences(session.capture(), golden) << session.dump();
}

INSTANTIATE_TEST_SUITE_P(Terminals, KeyLineAtTheEndOfARun,
                         testing::Values(KeyLineAtTheEnd{"Rows25", 25, {}},
                                         KeyLineAtTheEnd{"Rows24", 24, {}},
                                         KeyLineAtTheEnd{"Ansi", 25, {"TERM=ansi"}}),
                         [](const testing::TestParamInfo<KeyLineAtTheEnd>& end) {
                             return std::string(end.param.name);
                         });

// A run started with hang-ups and interrupts ignored (nohup, a background job of a script) keeps
// them ignored: a SIGHUP or SIGINT from outside does not end it.
TEST(Session, SignalsIgnoredAtStartStayIgnored) {
    const std::string command = std::string("trap '' HUP INT; exec ") + programLine();
    TmuxSession session({"sh", "-c", command + " --no-pauses"});
    ASSERT_TRUE(session.waitForPrompt(LITRES_PROMPT_ROW)) << session.dump();
    ASSERT_EQ(kill(session.programPid(), SIGHUP), 0);
    ASSERT_EQ(kill(session.programPid(), SIGINT), 0);
    session.sendKeys({"2", "Enter", "10", "Enter", "3", "Enter", "y", "Enter", "n", "Enter"});
    expectTerminalGivenBack(session);
    EXPECT_TRUE(session.waitForScreen(FEEDBACK_NOTICE_AT_THE_END)) << session.dump();
}

// Overwrite mode at the start of each reply, insert mode switched by IC and kept by Backspace,
// Escape deleting the line, the word move, Delete at the edit position.
const std::vector<EditStep> LITRES_EDITING = {
    {{"12"}, "? 12", 5},
    {{"Home", "4"}, "? 42", 4},
    {{"End", "Left", "IC", "7"}, "? 472", 5},
    {{"Escape"}, "?", 3},
    {{"25", "C-Left"}, "? 25", 3},
    {{"DC"}, "? 5", 3},
    {{"End", ".75", "C-Left"}, "? 5.75", 5},
    {{"IC", "2"}, "? 5.275", 6},
    {{"BSpace"}, "? 5.75", 5},
    {{"2"}, "? 5.275", 6},
};

TEST(Session, EditedRepliesAreEchoedAndConverted) {
    TmuxSession session(programWithoutPauses());
    expectEditedRepliesEchoed(session, LITRES_EDITING);
    EXPECT_TRUE(session.waitForPrompt(CONFIRMATION_PROMPT_ROW)) << session.dump();
}

TEST(Session, CtrlTShowsAndHidesTheFunctionKeyLineWhichOutlivesAClear) {
    TmuxSession session(programWithoutPauses());
    ASSERT_TRUE(session.waitForPrompt(LITRES_PROMPT_ROW)) << session.dump();

    session.sendKeys({"C-t"});
    ASSERT_TRUE(session.waitForRow(BOTTOM_ROW, functionKeyLine())) << session.dump();
    EXPECT_TRUE(session.waitForPrompt(LITRES_PROMPT_ROW)) << "the cursor did not return";
    session.sendKeys({"C-t"});
    ASSERT_TRUE(session.waitForRow(BOTTOM_ROW, "")) << session.dump();
    session.sendKeys({"C-t"});
    ASSERT_TRUE(session.waitForRow(BOTTOM_ROW, functionKeyLine())) << session.dump();

    session.sendKeys({"2", "Enter", "10", "Enter", "3", "Enter"});
    ASSERT_TRUE(session.waitForPrompt(CONFIRMATION_PROMPT_ROW)) << session.dump();
    session.sendKeys({"n", "Enter"});

    // Declined: the entry screen is cleared and asked again, the function-key line still on.
    std::vector<std::string> golden = {std::string(LITRES_QUESTION), "?"};
    golden.resize(BOTTOM_ROW - 1);
    golden.push_back(functionKeyLine());
    ASSERT_TRUE(session.waitForScreen(golden))
        << screenDifferences(session.capture(), golden) << session.dump();
    EXPECT_TRUE(session.waitForPrompt(LITRES_PROMPT_ROW)) << session.dump();
}

TEST(Session, CtrlCBreaksTheRunAfterTheReplyAndAKeyReturnsToTheSystem) {
    TmuxSession session(programWithoutPauses());
    ASSERT_TRUE(session.waitForPrompt(LITRES_PROMPT_ROW)) << session.dump();
    session.sendKeys(FIRST_CALCULATION);
    ASSERT_TRUE(session.waitForPrompt(ANOTHER_PROMPT_ROW)) << session.dump();
    ASSERT_TRUE(session.waitForScreen(RESULTS_SCREEN))
        << screenDifferences(session.capture(), RESULTS_SCREEN) << session.dump();

    session.sendKeys({"n"});
    ASSERT_TRUE(session.waitForRow(ANOTHER_PROMPT_ROW, "? n")) << session.dump();
    session.sendKeys({"C-c"});
    std::vector<std::string> golden = RESULTS_SCREEN;
    golden.back() = "? n*Break*";
    golden.emplace_back("Hit any key to return to system");
    ASSERT_TRUE(session.waitForScreen(golden))
        << screenDifferences(session.capture(), golden) << session.dump();

    // Keys pressed during the short delay after the message are discarded, and nothing shows
    // when the key is awaited: a blank is pressed until one is taken.
    const bool ended = session.waitFor([&] {
        if (session.programEnd()) return true;
        session.sendKeys({"Space"});
        return false;
    });
    ASSERT_TRUE(ended) << session.dump();
    expectTerminalGivenBack(session);
    const std::vector<std::string> rows = session.capture();
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 23), golden);
    EXPECT_NE(rows[23].find(TmuxSession::NEXT_OUTPUT), std::string::npos)
        << "the shell's output is not below the last row\n"
        << session.dump();
}

}  // namespace

}  // namespace davururi
