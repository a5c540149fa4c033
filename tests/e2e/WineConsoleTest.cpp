// The Windows program in wine's console, in a tmux pane of 80x25, used as a person would: a
// whole session typed with real keys, and the console and the Unix terminal as they were after
// the end and after a break. The console's modes and code pages are read by a small probe run
// that runs the program in its own console (each wine start from a shell gets a console of its
// own) and reports them before and after it. Run by scripts/windows-test.sh, which builds the
// Windows programs and gives their paths in DAVURURI_WINDOWS_PROGRAM and DAVURURI_WINDOWS_PROBE.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "EditedReplies.h"
#include "TmuxSession.h"
#include "support/GoldenScreens.h"

namespace davururi {

namespace {

// Debian 12 has no wine64 on PATH, and /usr/bin/wine starts a 32-bit loader whenever one is
// installed.
constexpr const char* WINE = "/usr/lib/wine/wine64";
constexpr int ANOTHER_PROMPT_ROW = 22;
// The probe's own status when it could not start the program (tests/windows/console_probe).
constexpr int PROBE_COULD_NOT_START = 126;

const std::vector<std::string> FIRST_CALCULATION = {"2", "Enter", "10", "Enter",
                                                    "3", "Enter", "y",  "Enter"};

std::string setting(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        ADD_FAILURE() << name << " is not set: run scripts/windows-test.sh";
        return {};
    }
    return value;
}

// wine's name for a Unix path: the whole file system is its drive Z:.
std::string windowsPath(const std::filesystem::path& path) {
    std::string name = "Z:" + std::filesystem::absolute(path).string();
    for (char& c : name) {
        if (c == '/') c = '\\';
    }
    return name;
}

// The program run by the probe, which reports the console's modes and code pages before and
// after it.
class ProbedRun {
  public:
    ProbedRun() : report_(std::filesystem::temp_directory_path() / reportName()) {
        std::filesystem::remove(report_);
    }
    ~ProbedRun() { std::filesystem::remove(report_); }

    // The Windows program with --no-pauses and `options`.
    std::vector<std::string> command(std::vector<std::string> options = {}) const {
        options.insert(options.begin(), "--no-pauses");
        return commandOf(setting("DAVURURI_WINDOWS_PROGRAM"), options);
    }
    // Another program of the Windows build's tests, beside the probe.
    std::vector<std::string> testProgram(std::string_view name,
                                         std::vector<std::string> arguments) const {
        const std::filesystem::path probe = setting("DAVURURI_WINDOWS_PROBE");
        return commandOf((probe.parent_path() / name).string(), arguments);
    }
    // The probe's whole report, as it is now.
    std::string report() const {
        std::ifstream file(report_);
        return std::string((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    }
    // The probe's report of the console "before" or "after" the program.
    std::string modes(std::string_view when) const {
        std::ifstream file(report_);
        std::string found;
        for (std::string line; std::getline(file, line);) {
            if (line.starts_with(when)) found += line.substr(when.size());
        }
        return found;
    }

  private:
    // A file name of its own for each test, parameterised ones included.
    static std::string reportName() {
        std::string name = std::string("davururi-wine-") + std::to_string(getpid()) + "-" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        return name;
    }

    std::vector<std::string> commandOf(const std::string& program,
                                       const std::vector<std::string>& arguments) const {
        std::vector<std::string> words = {WINE, setting("DAVURURI_WINDOWS_PROBE"),
                                          windowsPath(report_), windowsPath(program)};
        words.insert(words.end(), arguments.begin(), arguments.end());
        return words;
    }

    std::filesystem::path report_;
};

// The program has drawn, so it has the console: keys typed from now on reach it as keys,
// whatever wine's console shows of them.
bool programHasTheConsole(const TmuxSession& session) {
    for (const std::string& row : session.capture()) {
        if (!row.empty()) return true;
    }
    return false;
}

// The console and the Unix terminal as they were before the program; what the probe reported
// and what the terminal showed, when not.
void expectGivenBack(const TmuxSession& session, const ProbedRun& run) {
    ASSERT_FALSE(session.programEnd()->exitedWith(PROBE_COULD_NOT_START))
        << "the probe could not start the program\n"
        << run.report();
    EXPECT_EQ(session.modesAfter(), session.modesBefore()) << "the Unix terminal's modes";
    EXPECT_NE(run.modes("before"), "") << run.report() << session.dump();
    EXPECT_EQ(run.modes("after"), run.modes("before"))
        << "the console's modes and code pages; the probe's report:\n"
        << run.report() << session.dump();
}

void expectAllGivenBack(const TmuxSession& session, const ProbedRun& run) {
    ASSERT_TRUE(session.waitForProgramEnd()) << session.dump();
    EXPECT_TRUE(session.programEnd()->exitedWith(0)) << run.report();
    expectGivenBack(session, run);
}

// The program as wine's console takes it, and on a console that refuses virtual-terminal
// processing (tests/windows/refusing_console): without the automatic return's refusal, and
// refused outright. Each draws through the step down the program takes.
struct Console {
    const char* name;
    const char* refusal;  // nullptr: the console as it is
};

const Console CONSOLES[] = {
    {"AsItIs", nullptr},
    {"RefusingNoAutoReturn", "no-auto-return"},
    {"RefusingSequences", "no-sequences"},
};

std::vector<std::string> programOn(const Console& console) {
    if (console.refusal == nullptr) {
        return {WINE, setting("DAVURURI_WINDOWS_PROGRAM"), "--no-pauses"};
    }
    const std::filesystem::path probe = setting("DAVURURI_WINDOWS_PROBE");
    return {WINE, (probe.parent_path() / "refusing_console.exe").string(), console.refusal,
            "--no-pauses"};
}

class WineConsoleScreens : public testing::TestWithParam<Console> {};

// Drawn with the console's calls, wine's console shows the golden rows.
TEST_P(WineConsoleScreens, AWholeSessionShowsTheGoldenRows) {
    TmuxSession session(programOn(GetParam()));
    ASSERT_TRUE(session.waitForPrompt(LITRES_PROMPT_ROW)) << session.dump();
    session.sendKeys(FIRST_CALCULATION);
    const std::vector<std::string> results =
        golden::followedBy(golden::resultsOf2Litres10Kilometers3Paid(), {"?"});
    ASSERT_TRUE(session.waitForScreen(results))
        << screenDifferences(session.capture(), results) << session.dump();
    session.sendKeys({"n", "Enter"});
    ASSERT_TRUE(session.waitForText("All correspondence will be aknowledged.")) << session.dump();
    ASSERT_TRUE(session.waitForProgramEnd()) << session.dump();
    EXPECT_TRUE(session.programEnd()->exitedWith(0));
}

// The editing keys, as the native session test types them, but for Home and End, which wine's
// console drops when tmux sends them: Ctrl-K and Ctrl-N are the same keys to the editor.
const std::vector<EditStep> LITRES_EDITING = {
    {{"12"}, "? 12", 5},
    {{"C-k", "4"}, "? 42", 4},
    {{"C-n", "Left", "IC", "7"}, "? 472", 5},
    {{"Escape"}, "?", 3},
    {{"25", "C-Left"}, "? 25", 3},
    {{"DC"}, "? 5", 3},
    {{"C-n", ".75", "C-Left"}, "? 5.75", 5},
    {{"IC", "2"}, "? 5.275", 6},
    {{"BSpace"}, "? 5.75", 5},
    {{"2"}, "? 5.275", 6},
};

TEST_P(WineConsoleScreens, EditedRepliesAreEchoedAndConverted) {
    TmuxSession session(programOn(GetParam()));
    expectEditedRepliesEchoed(session, LITRES_EDITING);
}

INSTANTIATE_TEST_SUITE_P(Consoles, WineConsoleScreens, testing::ValuesIn(CONSOLES),
                         [](const testing::TestParamInfo<Console>& console) {
                             return std::string(console.param.name);
                         });

// These tests do not depend on what wine's console shows, only on how everything is left.
TEST(WineConsole, TheConsoleAndTheTerminalAreGivenBackAfterTheEnd) {
    ProbedRun run;
    TmuxSession session(run.command());
    ASSERT_TRUE(session.waitFor([&] { return programHasTheConsole(session); })) << session.dump();
    std::vector<std::string> keys = FIRST_CALCULATION;
    keys.insert(keys.end(), {"n", "Enter"});
    session.sendKeys(keys);
    expectAllGivenBack(session, run);
}

// A break, then a blank pressed until one is taken after the short delay that follows the
// message.
TEST(WineConsole, TheConsoleAndTheTerminalAreGivenBackAfterABreak) {
    ProbedRun run;
    TmuxSession session(run.command());
    ASSERT_TRUE(session.waitFor([&] { return programHasTheConsole(session); })) << session.dump();
    session.sendKeys({"C-c"});
    const bool ended = session.waitFor([&] {
        if (session.programEnd()) return true;
        session.sendKeys({"Space"});
        return false;
    });
    ASSERT_TRUE(ended) << session.dump();
    expectAllGivenBack(session, run);
}

// Line mode: the console's own editing and echo; a break ends the line being typed, and the run,
// at once (wine's console does not end the read of a line by itself).
TEST(WineConsole, InLineModeABreakEndsTheLineBeingTypedAndTheRun) {
    ProbedRun run;
    TmuxSession session(run.command({"--line"}));
    ASSERT_TRUE(session.waitForText(LITRES_QUESTION)) << session.dump();
    session.sendKeys({"2", "Enter"});
    ASSERT_TRUE(session.waitForText(KILOMETERS_QUESTION)) << session.dump();
    session.sendKeys({"10"});
    ASSERT_TRUE(session.waitForText("? 10")) << session.dump();
    session.sendKeys({"C-c"});
    ASSERT_TRUE(session.waitForText("? 10*Break*")) << session.dump();
    expectAllGivenBack(session, run);
}

// A crash after the console is taken: an exception that nothing handles (wine then prints its
// crash report on the terminal), or std::terminate. The console is given back all the same.
class WineConsoleCrash : public testing::TestWithParam<std::string> {};

TEST_P(WineConsoleCrash, GivesTheConsoleBack) {
    ProbedRun run;
    TmuxSession session(run.testProgram("console_crash.exe", {GetParam()}));
    ASSERT_TRUE(session.waitForProgramEnd()) << session.dump();
    EXPECT_FALSE(session.programEnd()->exitedWith(0)) << run.report();
    expectGivenBack(session, run);
}

INSTANTIATE_TEST_SUITE_P(Crashes, WineConsoleCrash,
                         testing::Values("access-violation", "terminate"),
                         [](const testing::TestParamInfo<std::string>& crash) {
                             std::string name = crash.param;
                             std::erase(name, '-');
                             return name;
                         });

// The Windows unit tests that need a console of their own (the keyboard's records, a resize made
// from inside, the console's calls) are skipped by ctest, which has none: here they run in
// wine's console.
TEST(WineConsole, TheConsoleUnitTestsPassInAConsole) {
    const std::filesystem::path results = std::filesystem::temp_directory_path() /
                                          ("davururi-wine-keyboard-" + std::to_string(getpid()));
    TmuxSession session({"sh", "-c",
                         std::string(WINE) + " \"$0\" "
                                             "--gtest_filter='ConsoleKeyboardTest.*:"
                                             "ConsoleCallsTest.*:WindowsPlatformTest.*' > \"$1\"",
                         setting("DAVURURI_WINDOWS_UNIT_TESTS"), results.string()});
    ASSERT_TRUE(session.waitForProgramEnd()) << session.dump();
    std::ifstream file(results);
    const std::string output((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
    std::filesystem::remove(results);
    EXPECT_TRUE(session.programEnd()->exitedWith(0)) << output;
    EXPECT_EQ(output.find("SKIPPED"), std::string::npos) << output;
    EXPECT_NE(output.find("[  PASSED  ]"), std::string::npos) << output;
}

}  // namespace

}  // namespace davururi
