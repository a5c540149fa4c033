// Job control as a shell user meets it, in a real interactive shell (bash or dash) under tmux:
// a run in the background ends as `Done` and a `kill %1` ends it; a stop, a change of the
// terminal's modes and `fg` draw in the right columns; replies typed ahead of the start keep
// their Enter; Ctrl-C breaks a line-mode run even without a descriptor to spare.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TmuxSession.h"
#include "support/GoldenScreens.h"

namespace davururi {

namespace {

constexpr std::string_view TITLE = "D A V U R U R I";
// A whole run of replies: 2 litres, 10 kilometers, a cost of 3, confirmed, no other.
constexpr std::string_view REPLIES = "2\n10\n3\ny\nn\n";
// The shell's prompt, with nothing that the program's screens show.
constexpr std::string_view PROMPT = "%%";

// A file of replies, removed with it.
class RepliesFile {
  public:
    RepliesFile() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "davururi-replies-XXXXXX").string();
        const int fd = mkstemp(pattern.data());
        if (fd >= 0) close(fd);
        path_ = pattern;
        std::ofstream(path_) << REPLIES;
    }
    ~RepliesFile() { std::filesystem::remove(path_); }
    RepliesFile(const RepliesFile&) = delete;
    RepliesFile& operator=(const RepliesFile&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

enum class ShellName { Bash, Dash };

std::vector<std::string> interactiveShell(ShellName shell) {
    if (shell == ShellName::Bash) return {"bash", "--norc", "--noprofile", "-i"};
    return {"dash", "-i"};
}

// An interactive shell with job control in a tmux pane, its prompt PROMPT.
class Shell {
  public:
    explicit Shell(ShellName shell, TmuxOptions options = {})
        : session_(interactiveShell(shell), withShellSettings(std::move(options))) {}

    TmuxSession& session() { return session_; }
    // Types a command line and its Enter.
    void type(std::string_view line) {
        session_.sendText(line);
        session_.sendKeys({"Enter"});
    }
    // The status of the last job, as `wait` reports it once the job has ended.
    bool waitForStatus(int status) {
        const std::string marker = "end:" + std::to_string(status) + ":";
        return session_.waitForText(marker);
    }
    bool waitForPrompt() { return session_.waitForText(std::string(PROMPT)); }

  private:
    static TmuxOptions withShellSettings(TmuxOptions options) {
        options.environment.push_back("PS1=" + std::string(PROMPT) + " ");
        options.environment.emplace_back("ENV=/dev/null");
        options.environment.emplace_back("HISTFILE=/dev/null");
        return options;
    }

    TmuxSession session_;
};

// Waits for the last job and prints "end:<status>:" (the marker is never typed as it shows).
constexpr std::string_view WAIT_AND_REPORT = "wait %1; echo \"end:$?:\"";
constexpr std::string_view FOREGROUND_AND_REPORT = "fg; echo \"end:$?:\"";

std::string program() {
    return DAVURURI_BINARY;
}

struct BackgroundRun {
    const char* name;
    // The command line, with {program} and {replies} put in.
    std::string line;
    // Keys and lines that put it in the background after it has drawn its title, if any.
    bool stoppedAndSentToTheBackground = false;
    // A signal sent with `kill %1` once the title shows; 0 for none.
    int signal = 0;
    int status = 0;
    // With the terminal's `tostop` set, the job's first write stops it: `fg` finishes the run.
    bool stopsAtItsFirstWrite = false;
};

void PrintTo(const BackgroundRun& run, std::ostream* out) {
    *out << run.name;
}

std::string filledIn(std::string line, const std::string& replies) {
    for (const auto& [name, value] :
         {std::pair<std::string, std::string>{"{program}", program()}, {"{replies}", replies}}) {
        for (std::size_t at; (at = line.find(name)) != std::string::npos;) {
            line.replace(at, name.size(), value);
        }
    }
    return line;
}

class BackgroundRuns : public testing::TestWithParam<BackgroundRun> {};

// No call that changes the terminal's state is made from the background: without it the shell
// shows "Stopped (tty output)" at the end of the run, and a signal stops the job.
TEST_P(BackgroundRuns, EndWithTheirStatus) {
    const BackgroundRun& run = GetParam();
    const RepliesFile replies;
    Shell shell(ShellName::Bash);
    ASSERT_TRUE(shell.waitForPrompt()) << shell.session().dump();
    shell.type(filledIn(run.line, replies.path()));
    if (run.stoppedAndSentToTheBackground || run.signal != 0) {
        ASSERT_TRUE(shell.session().waitForText(TITLE)) << shell.session().dump();
    }
    if (run.stoppedAndSentToTheBackground) {
        shell.session().sendKeys({"C-z"});
        ASSERT_TRUE(shell.session().waitForText("Stopped")) << shell.session().dump();
        shell.type("bg");
    }
    if (run.signal != 0) shell.type("kill -" + std::to_string(run.signal) + " %1");
    if (run.stopsAtItsFirstWrite) {
        ASSERT_TRUE(shell.session().waitForText("Stopped")) << shell.session().dump();
        shell.type(FOREGROUND_AND_REPORT);
    } else {
        shell.type(WAIT_AND_REPORT);
    }
    EXPECT_TRUE(shell.waitForStatus(run.status)) << shell.session().dump();
}

INSTANTIATE_TEST_SUITE_P(
    InBash, BackgroundRuns,
    testing::Values(
        BackgroundRun{"RedirectedInput", "{program} --no-pauses < {replies} &"},
        BackgroundRun{"PipedInput", "cat {replies} | {program} --no-pauses &"},
        BackgroundRun{"StoppedThenBg", "{program} < {replies}", true},
        BackgroundRun{"Terminated", "{program} < {replies} &", false, SIGTERM, 128 + SIGTERM},
        BackgroundRun{"HungUp", "{program} < {replies} &", false, SIGHUP, 128 + SIGHUP},
        BackgroundRun{"Interrupted", "{program} < {replies} &", false, SIGINT, 128 + SIGINT},
        BackgroundRun{"WithTostop", "set -b; stty tostop; {program} --no-pauses < {replies} &",
                      false, 0, 0, true}),
    [](const testing::TestParamInfo<BackgroundRun>& run) { return std::string(run.param.name); });

// With output processing changed while the run is stopped (its line feed no longer returns),
// the screens drawn after `fg` still stand in their columns.
TEST(JobControl, OutputFlagsChangedDuringAStopAreSeen) {
    const RepliesFile replies;
    Shell shell(ShellName::Bash);
    ASSERT_TRUE(shell.waitForPrompt()) << shell.session().dump();
    shell.type(program() + " < " + replies.path());
    ASSERT_TRUE(shell.session().waitForText(TITLE)) << shell.session().dump();
    shell.session().sendKeys({"C-z"});
    ASSERT_TRUE(shell.session().waitForText("Stopped")) << shell.session().dump();
    shell.type("stty -onlcr");
    shell.type("fg");

    const std::vector<std::string> notice = golden::feedbackNotice();
    EXPECT_TRUE(shell.session().waitFor([&] {
        std::vector<std::string> rows = shell.session().capture();
        rows.resize(notice.size());
        return rows == notice;
    })) << screenDifferences(shell.session().capture(), notice)
        << shell.session().dump();
}

// Replies typed before the program takes the keyboard went through the terminal's own line
// discipline, which made each Enter a line feed: they are still replies of their own. The
// program starts only once the line discipline has echoed the last of them, so that they are
// all queued before it takes the keyboard.
TEST(JobControl, RepliesTypedAheadOfTheStartKeepTheirEnter) {
    const std::filesystem::path go =
        std::filesystem::temp_directory_path() / ("davururi-e2e-go-" + std::to_string(getpid()));
    Shell shell(ShellName::Dash);
    ASSERT_TRUE(shell.waitForPrompt()) << shell.session().dump();
    shell.session().sendText("while [ ! -e " + go.string() + " ]; do sleep 0.1; done; " +
                             program() + " --no-pauses");
    shell.session().sendKeys({"Enter", "2", "Enter", "10", "Enter", "3", "Enter", "y", "Enter"});
    ASSERT_TRUE(shell.session().waitFor([&] {
        const std::vector<std::string> rows = shell.session().capture();
        return std::find(rows.begin(), rows.end(), "y") != rows.end();
    })) << shell.session().dump();
    std::ofstream{go};

    const std::vector<std::string> results =
        golden::followedBy(golden::resultsOf2Litres10Kilometers3Paid(), {"?"});
    ASSERT_TRUE(shell.session().waitForScreen(results))
        << screenDifferences(shell.session().capture(), results) << shell.session().dump();
    shell.session().sendKeys({"n", "Enter"});
    EXPECT_TRUE(shell.session().waitForText(golden::feedbackNotice().back()));
    std::filesystem::remove(go);
}

// With no descriptors to spare there is no pipe for the signals' events: Ctrl-C in line mode
// then ends the run as the interrupt's default does.
TEST(JobControl, CtrlCBreaksALineModeRunWithoutADescriptorToSpare) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizers' runtime does not start with four descriptors";
#endif
    const std::string command = "ulimit -n 4 && exec " + program() + " --line --no-pauses";
    TmuxSession session({"sh", "-c", command});
    ASSERT_TRUE(session.waitForText(LITRES_QUESTION)) << session.dump();
    session.sendKeys({"C-c"});
    ASSERT_TRUE(session.waitForProgramEnd()) << session.dump();
    EXPECT_TRUE(session.programEnd()->killedBy(SIGINT))
        << (session.programEnd()->signaled ? "signal " : "status ") << session.programEnd()->code;
    EXPECT_EQ(session.modesAfter(), session.modesBefore());
}

}  // namespace

}  // namespace davururi
