// Output to a file at a terminal still edits on the terminal, as it is typed. What every
// combination of redirections shows at its end is in EveryCombinationTest.cpp.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Program.h"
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

TEST(RedirectedAtATerminal, OutputToAFileStillEditsOnTheTerminal) {
    const std::filesystem::path output = std::filesystem::temp_directory_path() /
                                         ("davururi-e2e-output-" + std::to_string(getpid()));
    const std::string command = programLine() + " --no-pauses > " + output.string();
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
