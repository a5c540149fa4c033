// Every combination of what the standard descriptors are, run at a terminal (tmux, 80x25): input
// from the terminal, a file or a pipe; output to the terminal, a file or a pipe; the screen or
// line mode. For each: what the terminal shows at the end, what the file or the pipe received,
// the terminal's modes afterwards and the exit status. Where a screen is drawn the run is made
// again as a VT100, whose entry has no insert or delete character and no cursor hiding: the
// bytes hold none, and the screen is the same.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Program.h"
#include "TmuxSession.h"
#include "support/GoldenScreens.h"

namespace davururi {

namespace {

enum class Side { Terminal, File, Pipe };
enum class Mode { Screen, Lines };

struct Combination {
    Side input;
    Side output;
    Mode mode;
};

const char* sideName(Side side) {
    switch (side) {
        case Side::Terminal:
            return "Terminal";
        case Side::File:
            return "File";
        case Side::Pipe:
            return "Pipe";
    }
    return "";
}

std::string nameOf(const Combination& c) {
    return std::string(sideName(c.input)) + "To" + sideName(c.output) +
           (c.mode == Mode::Screen ? "Screen" : "Lines");
}

void PrintTo(const Combination& c, std::ostream* out) {
    *out << nameOf(c);
}

bool drawsAScreen(const Combination& c) {
    return c.mode == Mode::Screen && (c.input == Side::Terminal || c.output == Side::Terminal);
}

// 2 litres, 10 kilometers, a cost of 3, confirmed, and no other calculation.
constexpr std::string_view REPLIES = "2\n10\n3\ny\nn\n";
// The same typed at the keyboard, the first reply edited: on the screen by deleting 20
// different characters from its start one key at a time (where the terminal has delete
// character, the cheapest way to show each); in line mode by the terminal's own line editing.
const std::vector<std::string> KEYS_AFTER_FIRST_REPLY = {"10", "Enter", "3", "Enter",
                                                         "y",  "Enter", "n", "Enter"};

std::string readWholeFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// The last row that is not blank, from 1; 0 when all are.
int lastTextRow(const std::vector<std::string>& rows) {
    for (int i = static_cast<int>(rows.size()); i > 0; --i) {
        if (!rows[static_cast<std::size_t>(i - 1)].empty()) return i;
    }
    return 0;
}

bool endsWith(const std::vector<std::string>& rows, const std::vector<std::string>& golden) {
    const int last = lastTextRow(rows);
    if (last < static_cast<int>(golden.size())) return false;
    return std::equal(golden.begin(), golden.end(), rows.begin() + last - golden.size());
}

// The end of the transcript as a terminal shows it: the last question and its reply, the
// closing notice, the shell's output below.
std::vector<std::string> transcriptEnding() {
    std::vector<std::string> rows = {golden::ANOTHER_QUESTION, "? n",
                                     "Thank you for using this program."};
    return golden::followedBy(golden::followedBy(rows, golden::feedbackNotice()),
                              {std::string(TmuxSession::NEXT_OUTPUT)});
}

// What the program sends through a redirected standard output: the same whatever the input.
std::string transcript() {
    static const std::string bytes =
        runRedirected(programWithoutPauses(), REPLIES, InputChannel::File).output;
    return bytes;
}

// A run of one combination in a tmux session: the shell line that starts it waits until the
// test has started recording the terminal's bytes.
class CombinationRun {
  public:
    CombinationRun(const Combination& c, std::vector<std::string> environment)
        : directory_(std::filesystem::temp_directory_path() /
                     ("davururi-e2e-combination-" + std::to_string(getpid()) + "-" + nameOf(c) +
                      (environment.empty() ? "" : "-" + environment.front()))) {
        std::filesystem::create_directories(directory_);
        std::ofstream(directory_ / "replies", std::ios::binary) << REPLIES;
        std::string program = programLine() + " --no-pauses";
        if (c.mode == Mode::Lines) program += " --line";
        const std::string dir = directory_.string();
        if (c.input == Side::File) program += " < " + dir + "/replies";
        if (c.input == Side::Pipe) program = "cat " + dir + "/replies | " + program;
        if (c.output == Side::File) program += " > " + dir + "/output";
        // The pipe's reader shows what it receives on the terminal where the program does not
        // use the terminal at all, so that the transcript shows that nothing cleared it.
        std::string reader = c.input == Side::Terminal ? "cat > " : "tee ";
        std::string line = "while [ ! -e " + dir + "/go ]; do sleep 0.05; done; { " + program +
                           "; echo $? > " + dir + "/status; }";
        if (c.output == Side::Pipe) line += " | " + reader + dir + "/output";
        TmuxOptions options;
        options.environment = std::move(environment);
        session_ =
            std::make_unique<TmuxSession>(std::vector<std::string>{"sh", "-c", line}, options);
        session_->recordOutput(dir + "/terminal");
        std::ofstream(directory_ / "go");
    }
    ~CombinationRun() {
        session_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
    CombinationRun(const CombinationRun&) = delete;
    CombinationRun& operator=(const CombinationRun&) = delete;

    TmuxSession& session() { return *session_; }
    std::string output() const { return readWholeFile(directory_ / "output"); }
    // Every byte the terminal received.
    std::string terminalBytes() const { return readWholeFile(directory_ / "terminal"); }
    std::string status() const {
        std::string text = readWholeFile(directory_ / "status");
        text.erase(text.find_last_not_of('\n') + 1);
        return text;
    }

  private:
    std::filesystem::path directory_;
    std::unique_ptr<TmuxSession> session_;
};

std::string terminalModes(const TmuxSession& session) {
    return runCommand({"stty", "-F", session.format("#{pane_tty}"), "-a"}).output;
}

// Until the pane ends with these rows (the blank rows after them aside).
bool waitForLastRows(const TmuxSession& session, const std::vector<std::string>& golden) {
    return session.waitFor([&] { return endsWith(session.capture(), golden); });
}

void typeReplies(const Combination& c, TmuxSession& session) {
    if (c.input != Side::Terminal) return;
    if (c.mode == Mode::Screen) {
        // Typed once the keyboard is the program's (raw), ahead of the prompts.
        ASSERT_TRUE(session.waitFor([&] {
            return terminalModes(session).find("-icanon") != std::string::npos;
        })) << session.dump();
        session.sendText("abcdefghijklmnopqrst2");
        std::vector<std::string> keys = {"Home"};
        keys.insert(keys.end(), 20, "DC");
        keys.emplace_back("Enter");
        session.sendKeys(keys);
        session.sendKeys(KEYS_AFTER_FIRST_REPLY);
        return;
    }
    if (c.output != Side::Terminal) {
        // The terminal echoes the lines and keeps them until the program reads them.
        session.sendKeys({"25", "BSpace", "Enter"});
        session.sendKeys(KEYS_AFTER_FIRST_REPLY);
        return;
    }
    // Each reply once its prompt stands: typed earlier, the terminal would echo it amid the
    // program's text.
    const std::vector<std::pair<std::string, std::vector<std::string>>> answers = {
        {std::string(LITRES_QUESTION), {"25", "BSpace", "Enter"}},
        {std::string(KILOMETERS_QUESTION), {"10", "Enter"}},
        {std::string(COST_QUESTION), {"3", "Enter"}},
        {"Is this correct? (y or n)", {"y", "Enter"}},
        {golden::ANOTHER_QUESTION, {"n", "Enter"}},
    };
    for (const auto& [question, keys] : answers) {
        ASSERT_TRUE(waitForLastRows(session, {question, "?"})) << session.dump();
        session.sendKeys(keys);
    }
}

// What the terminal shows once the run has ended.
std::vector<std::string> expectedEnding(const Combination& c, bool& exact) {
    exact = true;
    if (drawsAScreen(c) && c.output != Side::Terminal) {
        // The screen showed the typing only, cleared with each screen of the run.
        return {std::string(TmuxSession::NEXT_OUTPUT)};
    }
    if (drawsAScreen(c)) {
        // The closing screen, as a keyboard run leaves it, and the shell's output below it.
        return golden::followedBy(golden::feedbackNotice(),
                                  {std::string(TmuxSession::NEXT_OUTPUT)});
    }
    if (c.input == Side::Terminal && c.output != Side::Terminal) {
        // Line mode with the text elsewhere: only the terminal's echo of the typed lines.
        return {"2", "10", "3", "y", "n", std::string(TmuxSession::NEXT_OUTPUT)};
    }
    if (c.output == Side::Terminal || (c.output == Side::Pipe && c.input != Side::Terminal)) {
        exact = false;  // the transcript, scrolled by as it was printed
        return transcriptEnding();
    }
    return {std::string(TmuxSession::NEXT_OUTPUT)};  // the terminal left alone
}

void expectRun(const Combination& c, std::vector<std::string> environment, bool checkVocabulary) {
    CombinationRun run(c, std::move(environment));
    TmuxSession& session = run.session();
    typeReplies(c, session);
    ASSERT_TRUE(session.waitForProgramEnd()) << session.dump();
    EXPECT_TRUE(session.programEnd()->exitedWith(0));
    EXPECT_EQ(run.status(), "0");
    EXPECT_EQ(session.modesAfter(), session.modesBefore());

    bool exact = true;
    const std::vector<std::string> ending = expectedEnding(c, exact);
    if (exact) {
        EXPECT_TRUE(session.waitForScreen(ending))
            << screenDifferences(session.capture(), ending) << session.dump();
    } else {
        EXPECT_TRUE(waitForLastRows(session, ending)) << session.dump();
        // Nothing was cleared: the figures are still above.
        const std::vector<std::string> rows = session.capture();
        EXPECT_NE(std::find(rows.begin(), rows.end(),
                            golden::figure("COST OF FUEL PER MILE IS:", 62, "$ 0.48")),
                  rows.end())
            << session.dump();
    }
    if (c.output != Side::Terminal) {
        EXPECT_EQ(run.output(), transcript());
    }
    if (c.input != Side::Terminal && c.output != Side::Terminal) {
        // No byte of the program's reached the terminal: only the shell's own output.
        const std::string bytes = run.terminalBytes();
        EXPECT_EQ(bytes.find('\x1b'), std::string::npos);
    }
    if (checkVocabulary) {
        const std::string bytes = run.terminalBytes();
        EXPECT_FALSE(std::regex_search(bytes, std::regex("\x1b\\[[0-9]*[@P]")))
            << "insert or delete character sent";
        EXPECT_EQ(bytes.find("\x1b[?25"), std::string::npos) << "cursor hiding sent";
        EXPECT_NE(bytes.find("\x1b[1;24r"), std::string::npos) << "no scrolling region";
    }
}

std::vector<Combination> everyCombination() {
    std::vector<Combination> all;
    for (const Mode mode : {Mode::Screen, Mode::Lines}) {
        for (const Side input : {Side::Terminal, Side::File, Side::Pipe}) {
            for (const Side output : {Side::Terminal, Side::File, Side::Pipe}) {
                all.push_back({input, output, mode});
            }
        }
    }
    return all;
}

std::vector<Combination> screenCombinations() {
    std::vector<Combination> screens;
    for (const Combination& c : everyCombination()) {
        if (drawsAScreen(c)) screens.push_back(c);
    }
    return screens;
}

std::string testName(const ::testing::TestParamInfo<Combination>& c) {
    return nameOf(c.param);
}

class EveryCombination : public ::testing::TestWithParam<Combination> {};

TEST_P(EveryCombination, ShowsAndWritesWhatItsSidesCallFor) {
    expectRun(GetParam(), {}, false);
}

INSTANTIATE_TEST_SUITE_P(Sides, EveryCombination, ::testing::ValuesIn(everyCombination()),
                         testName);

class EveryScreenAsAVT100 : public ::testing::TestWithParam<Combination> {};

TEST_P(EveryScreenAsAVT100, IsTheSameWithoutWhatTheTerminalLacks) {
    expectRun(GetParam(), {"TERM=vt100"}, true);
}

INSTANTIATE_TEST_SUITE_P(Sides, EveryScreenAsAVT100, ::testing::ValuesIn(screenCombinations()),
                         testName);

}  // namespace

}  // namespace davururi
