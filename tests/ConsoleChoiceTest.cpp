// The console a run has, from what it finds at start: a table of every combination of the
// standard descriptors being terminals, line mode and the controlling terminal.
#include <gtest/gtest.h>

#include "terminal/ConsoleChoice.h"
#include "terminal/Terminfo.h"

namespace davururi {

namespace {

struct ChoiceCase {
    const char* name;
    ConsoleFacts facts;
    ConsoleChoice choice;
};

void PrintTo(const ChoiceCase& c, std::ostream* out) {
    *out << c.name;
}

constexpr bool IN = true;
constexpr bool OUT = true;
constexpr bool LINES = true;
constexpr bool TTY = true;

// facts: input is a terminal, output is a terminal, line mode, /dev/tty opened.
// choice: screen, input, text as bytes, terminal echoes replies.
const ChoiceCase CASES[] = {
    {"BothTerminals",
     {IN, OUT, !LINES, !TTY},
     {ScreenTerminal::StandardOutput, ReplyInput::Keyboard, false, false}},
    {"InputRedirected",
     {!IN, OUT, !LINES, !TTY},
     {ScreenTerminal::StandardOutput, ReplyInput::Bytes, false, false}},
    {"OutputRedirected",
     {IN, !OUT, !LINES, TTY},
     {ScreenTerminal::ControllingTerminal, ReplyInput::Keyboard, true, false}},
    {"OutputRedirectedNoControllingTerminal",
     {IN, !OUT, !LINES, !TTY},
     {ScreenTerminal::StandardInput, ReplyInput::Keyboard, true, false}},
    {"BothRedirected",
     {!IN, !OUT, !LINES, TTY},
     {ScreenTerminal::None, ReplyInput::Bytes, true, false}},
    {"BothRedirectedNoControllingTerminal",
     {!IN, !OUT, !LINES, !TTY},
     {ScreenTerminal::None, ReplyInput::Bytes, true, false}},
    {"LinesBothTerminals",
     {IN, OUT, LINES, !TTY},
     {ScreenTerminal::None, ReplyInput::TerminalLines, true, true}},
    {"LinesInputRedirected",
     {!IN, OUT, LINES, !TTY},
     {ScreenTerminal::None, ReplyInput::Bytes, true, false}},
    {"LinesOutputRedirected",
     {IN, !OUT, LINES, TTY},
     {ScreenTerminal::None, ReplyInput::TerminalLines, true, false}},
    {"LinesBothRedirected",
     {!IN, !OUT, LINES, !TTY},
     {ScreenTerminal::None, ReplyInput::Bytes, true, false}},
};

class ConsoleChoiceTable : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ConsoleChoiceTable, ChoosesTheConsole) {
    EXPECT_EQ(chooseConsole(GetParam().facts), GetParam().choice);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsoleChoiceTable, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<ChoiceCase>& c) {
                             return std::string(c.param.name);
                         });

TEST(ConsoleChoice, TheControllingTerminalIsNeededOnlyToShowTheTypingOfAScreen) {
    EXPECT_TRUE(needsControllingTerminal({IN, !OUT, !LINES}));
    EXPECT_FALSE(needsControllingTerminal({IN, !OUT, LINES}));
    EXPECT_FALSE(needsControllingTerminal({IN, OUT, !LINES}));
    EXPECT_FALSE(needsControllingTerminal({!IN, OUT, !LINES}));
    EXPECT_FALSE(needsControllingTerminal({!IN, !OUT, !LINES}));
}

struct TypeCase {
    std::optional<std::string_view> term;
    std::optional<bool> hasCursorAddressing;
    bool lines;
};

TEST(ConsoleChoice, LineModeForDumbTerminalsAndKnownTypesWithoutCursorAddressing) {
    const TypeCase cases[] = {
        {std::nullopt, std::nullopt, false},  // TERM unset
        {"", std::nullopt, false},
        {"dumb", false, true},
        {"dumb", std::nullopt, true},  // no terminal database
        {"xterm", true, false},
        {"printer", false, true},
        {"no-such-terminal", std::nullopt, false},
    };
    for (const TypeCase& c : cases) {
        EXPECT_EQ(wantsLineMode(c.term, c.hasCursorAddressing), c.lines)
            << (c.term ? std::string(*c.term) : "unset");
    }
}

}  // namespace

}  // namespace davururi
