// Keys typed at a person's pace while a screen is held, a burst at the reply's limit, and a
// stop from outside during a pause: the whole program in a terminal (tmux).
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "Program.h"
#include "TmuxSession.h"

namespace davururi {

namespace {

constexpr std::string_view NOTICE_TEXT = "All comments and suggestions";
constexpr int LITRES_PROMPT_ROW = 2;
// The time a person leaves between Esc and the next key, from the moment the program has read
// the Esc: well over the Esc time-out of 100 ms, so that a loaded machine that holds the
// program back for a while still finds the time-out passed before the next key.
constexpr std::chrono::milliseconds PERSON_PACE{1000};

// Typed while the notice is held, before the first question: the keys are read as they come,
// so the Esc stands alone and deletes "abc", and the reply is 5.
TEST(Typing, KeysTypedDuringAPauseKeepTheirTiming) {
    TmuxSession session(programWithPauses());
    ASSERT_TRUE(session.waitForText(NOTICE_TEXT)) << session.dump();
    session.sendText("abc");
    session.sendKeys({"Escape"});
    ASSERT_TRUE(session.waitForInputTaken()) << session.dump();
    std::this_thread::sleep_for(PERSON_PACE);
    session.sendKeys({"5", "Enter"});

    ASSERT_TRUE(session.waitForRow(4, KILOMETERS_QUESTION)) << session.dump();
    EXPECT_EQ(session.row(LITRES_PROMPT_ROW), "? 5") << session.dump();
    EXPECT_EQ(session.row(3), "") << session.dump();
}

// 252 characters, then WXYZ in one write: W, X and Y make 255; Z, the last of the burst, is
// placed on its own and refused.
TEST(Typing, LastCharacterOfABurstIsPlacedOnItsOwn) {
    TmuxSession session(programWithoutPauses());
    ASSERT_TRUE(session.waitForPrompt(LITRES_PROMPT_ROW)) << session.dump();
    session.sendText(std::string(252, 'a'));
    // The prompt and 78 characters on row 2, 80 on rows 3 and 4, 14 on row 5.
    ASSERT_TRUE(session.waitForRow(5, std::string(14, 'a'))) << session.dump();
    ASSERT_TRUE(session.waitFor([&] { return session.cursor().column == 15; })) << session.dump();
    session.sendText("WXYZ");
    ASSERT_TRUE(session.waitForRow(5, std::string(14, 'a') + "WXY")) << session.dump();
    EXPECT_TRUE(session.waitFor([&] { return session.cursor().column == 18; })) << session.dump();
}

// On a full line, each refusal rings once, however many one write of the screen holds: a paste
// of "ab" is two refusals (the group "a", then "b" on its own), one of 40 characters four (two
// groups of 16, one of 7, the last character on its own). Ctrl-T after each paste shows on row
// 25 once the paste has been handled.
TEST(Typing, EachRefusalAtTheLimitRingsOnce) {
    const std::filesystem::path record =
        std::filesystem::temp_directory_path() / ("davururi-e2e-bells-" + std::to_string(getpid()));
    TmuxSession session(programWithoutPauses());
    ASSERT_TRUE(session.waitForPrompt(LITRES_PROMPT_ROW)) << session.dump();
    session.sendText(std::string(255, 'a'));
    // The prompt and 78 characters on row 2, 80 on rows 3 and 4, 17 on row 5.
    ASSERT_TRUE(session.waitForRow(5, std::string(17, 'a'))) << session.dump();
    session.recordOutput(record.string());
    auto bells = [&] {
        std::ifstream file(record, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file), {}};
        return std::count(bytes.begin(), bytes.end(), '\a');
    };
    session.sendText("ab");
    session.sendKeys({"C-t"});
    ASSERT_TRUE(session.waitFor([&] { return !session.row(25).empty(); })) << session.dump();
    EXPECT_EQ(bells(), 2);
    session.sendText(std::string(40, 'p'));
    session.sendKeys({"C-t"});
    ASSERT_TRUE(session.waitFor([&] { return session.row(25).empty(); })) << session.dump();
    EXPECT_EQ(bells(), 2 + 4);
    std::filesystem::remove(record);
}

bool stopped(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto end = line.rfind(')');
    return end != std::string::npos && line.size() > end + 2 && line[end + 2] == 'T';
}

// Keys typed during a pause before a stop from outside are dropped, even those already read
// and decoded. SIGSTOP, because tmux's pane is an orphaned process group, in which the kernel
// does not stop a process for SIGTSTP.
TEST(Typing, StopDuringAPauseDropsTheKeysTypedBeforeIt) {
    TmuxSession session(programWithPauses());
    ASSERT_TRUE(session.waitForText(NOTICE_TEXT)) << session.dump();
    session.sendText("12");
    ASSERT_TRUE(session.waitForInputTaken()) << session.dump();  // read and decoded
    ASSERT_EQ(kill(session.programPid(), SIGSTOP), 0);
    ASSERT_TRUE(session.waitFor([&] { return stopped(session.programPid()); }));
    ASSERT_EQ(kill(session.programPid(), SIGCONT), 0);

    ASSERT_TRUE(session.waitForPrompt(LITRES_PROMPT_ROW)) << session.dump();
    session.sendKeys({"7", "Enter"});
    ASSERT_TRUE(session.waitForRow(4, KILOMETERS_QUESTION)) << session.dump();
    EXPECT_EQ(session.row(LITRES_PROMPT_ROW), "? 7") << session.dump();
}

}  // namespace

}  // namespace davururi
