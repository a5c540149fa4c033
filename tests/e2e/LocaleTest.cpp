// The program in a terminal whose locale has an 8-bit character set (ISO-8859-1, made with
// localedef into a private LOCPATH): typed Latin-1 bytes are characters, and the bytes sent to
// the terminal, read back from the pane, carry no C1 control.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Program.h"
#include "TmuxSession.h"

namespace davururi {

namespace {

constexpr std::string_view LOCALE = "en_US.ISO-8859-1";
constexpr std::string_view REDO_MESSAGE = "Redo from start";
constexpr int LITRES_PROMPT_ROW = 2;

class Latin1Terminal : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "davururi-locale-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory_ = pattern;
        const CommandResult made = runCommand({"localedef", "-i", "en_US", "-f", "ISO-8859-1",
                                               directory_ + "/" + std::string(LOCALE)});
        ASSERT_TRUE(made.end.exitedWith(0)) << "localedef failed (Debian's locales package)";
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }

    TmuxOptions options() const {
        TmuxOptions latin1;
        latin1.environment = {"LOCPATH=" + directory_, "LC_ALL=" + std::string(LOCALE)};
        return latin1;
    }
    std::string outputPath() const { return directory_ + "/output"; }
    std::string output() const {
        std::ifstream in(outputPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Bytes 128 to 159 are C1 controls on an 8-bit terminal: 0x98 starts a string that swallows
    // what follows, 0x9B is CSI.
    static bool hasC1Control(std::string_view bytes) {
        return std::any_of(bytes.begin(), bytes.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte >= 0x80 && byte < 0xA0;
        });
    }

    // The text among the bytes: control sequences (ESC [, parameters, a final byte) left out.
    static std::string textOf(std::string_view bytes) {
        std::string text;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] != '\x1B') {
                text.push_back(bytes[i]);
                continue;
            }
            if (i + 1 < bytes.size() && bytes[i + 1] == '[') {
                i += 2;
                while (i < bytes.size() && !(bytes[i] >= 0x40 && bytes[i] <= 0x7E)) ++i;
            } else {
                ++i;
            }
        }
        return text;
    }

    std::string directory_;
};

// Ctrl-A types the glyph of code 1, which ISO-8859-1 does not have: it shows as '?'. The byte
// 0xE9 is the é of code 130, echoed as 0xE9.
TEST_F(Latin1Terminal, TypedBytesAreCharactersAndGlyphsCarryNoControl) {
    TmuxSession session(programWithoutPauses(), options());
    ASSERT_TRUE(session.waitForPrompt(LITRES_PROMPT_ROW)) << session.dump();
    session.recordOutput(outputPath());
    session.sendKeys({"C-a"});
    session.sendBytes({"e9"});
    ASSERT_TRUE(session.waitFor([&] { return output().find('\xE9') != std::string::npos; }))
        << "é not echoed\n"
        << session.dump();
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitForText(REDO_MESSAGE)) << session.dump();
    const std::string sent = output();
    EXPECT_NE(textOf(sent).find("?\xE9"), std::string::npos) << testing::PrintToString(sent);
    EXPECT_FALSE(hasC1Control(sent));
}

// Redirected input is code page 437: byte 0xBE is the glyph ╛, which ISO-8859-1 does not have,
// so "\xBE" "2J" shows as "?2J"; in UTF-8 its last byte would be 0x9B, CSI, and erase the screen.
TEST_F(Latin1Terminal, RedirectedInputShowsAsGlyphsNotAsControls) {
    // Without pauses the run is over at once: it starts on a line typed once the pane's output
    // is recorded.
    const std::string command =
        std::string("read start; printf '\\2762J\\r' | ") + programLine() + " --no-pauses";
    TmuxSession session({"sh", "-c", command}, options());
    session.recordOutput(outputPath());
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitForText("Input past end of file")) << session.dump();
    const std::string sent = output();
    EXPECT_NE(textOf(sent).find("?2J"), std::string::npos) << testing::PrintToString(sent);
    EXPECT_FALSE(hasC1Control(sent));
    EXPECT_EQ(session.row(1), LITRES_QUESTION) << session.dump();
}

}  // namespace

}  // namespace davururi
