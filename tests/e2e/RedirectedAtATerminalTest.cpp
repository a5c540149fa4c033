// Which console a run has when it is started at a terminal with one or both standard
// descriptors redirected: a pipeline leaves the terminal to the transcript it prints there, and
// output to a file still edits on the terminal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TmuxSession.h"
#include "support/GoldenScreens.h"

namespace davururi {

namespace {

std::string readWholeFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// The transcript arrives through the pipe; nothing else is drawn on the terminal, so its last
// rows stay as printed, with the shell's output below.
TEST(RedirectedAtATerminal, APipelineInATerminalLeavesTheTranscriptOnTheScreen) {
    const std::string command = std::string("printf '2\\n10\\n3\\ny\\nn\\n' | ") + DAVURURI_BINARY +
                                " --no-pauses | tr -d '\\r'";
    TmuxSession session({"sh", "-c", command});
    ASSERT_TRUE(session.waitForProgramEnd()) << session.dump();
    EXPECT_TRUE(session.programEnd()->exitedWith(0));
    EXPECT_EQ(session.modesAfter(), session.modesBefore());

    std::vector<std::string> golden = {golden::ANOTHER_QUESTION, "? n",
                                       "Thank you for using this program."};
    for (const std::string& row : golden::feedbackNotice()) golden.push_back(row);
    golden.emplace_back(TmuxSession::NEXT_OUTPUT);
    const std::vector<std::string> rows = session.capture();
    const std::vector<std::string> lastRows(rows.end() - static_cast<long>(golden.size()),
                                            rows.end());
    EXPECT_EQ(lastRows, golden) << screenDifferences(lastRows, golden) << session.dump();
    // Above them, the figures as the transcript has them: nothing cleared them.
    EXPECT_NE(std::find(rows.begin(), rows.end(),
                        golden::figure("COST OF FUEL PER MILE IS:", 62, "$ 0.48")),
              rows.end())
        << session.dump();
}

TEST(RedirectedAtATerminal, OutputToAFileStillEditsOnTheTerminal) {
    const std::filesystem::path output = std::filesystem::temp_directory_path() /
                                         ("davururi-e2e-output-" + std::to_string(getpid()));
    const std::string command = std::string(DAVURURI_BINARY) + " --no-pauses > " + output.string();
    TmuxSession session({"sh", "-c", command});
    // The screen shows nothing but the clears; the keyboard is the program's once it is raw.
    ASSERT_TRUE(session.waitFor([&] {
        const CommandResult modes = runCommand({"stty", "-F", session.format("#{pane_tty}"), "-a"});
        return modes.output.find("-icanon") != std::string::npos;
    })) << session.dump();

    // Typed, then edited at the prompt: the editing shows on the terminal.
    session.sendKeys({"12"});
    ASSERT_TRUE(session.waitFor([&] {
        const CursorState at = session.cursor();
        return session.row(1) == "12" && at.visible && at.column == 3;
    })) << session.dump();
    session.sendKeys({"BSpace", "Enter"});
    ASSERT_TRUE(session.waitFor([&] {
        return readWholeFile(output).ends_with(std::string(KILOMETERS_QUESTION) + "\r\n? ");
    })) << readWholeFile(output);
    EXPECT_NE(readWholeFile(output).find("\r\n? 1\r\n\r\n"), std::string::npos);
    EXPECT_EQ(session.row(1), "1");
    std::filesystem::remove(output);
}

}  // namespace

}  // namespace davururi
