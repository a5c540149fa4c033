// The console a run has, from what it finds at start: a table of every combination of the
// standard sides being the console, line mode and the console opened apart from them.
#include <gtest/gtest.h>

#include "platform/ConsoleChoice.h"

namespace davururi {

namespace {

// What follows from a choice, as the reader and the writer see it.
struct Outcome {
    // Picked straight from the choice, like the screen below; the other four values are worked out
    // by calls in outcomeOf.
    ConsoleKind kind;
    ScreenTerminal screen;
    ReplyInput input;
    // False just in the two table rows where the output is the console and line mode is off.
    bool textAsBytes;
    // True in a single row of the table: line mode with both sides the console.
    bool terminalEchoesReplies;
    // True in a single row of the table: both sides the console without line mode.
    bool breakWaitsForKey;
    // Lets EXPECT_EQ compare all six values at once.
    bool operator==(const Outcome&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Outcome. The scoped enums have no stream output of their own, hence the casts to int.
void PrintTo(const Outcome& o, std::ostream* out) {
    *out << "kind " << static_cast<int>(o.kind) << ", screen " << static_cast<int>(o.screen)
         << ", input " << static_cast<int>(o.input) << ", text as bytes " << o.textAsBytes
         << ", terminal echoes " << o.terminalEchoesReplies << ", break waits "
         << o.breakWaitsForKey;
}

Outcome outcomeOf(const ConsoleChoice& choice) {
    return {choice.sides.kind,
            choice.screen,
            choice.input(),
            choice.sides.textAsBytes(),
            choice.sides.terminalEchoesReplies(),
            choice.sides.breakWaitsForKey()};
}

struct ChoiceCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters and
    // digits.
    const char* name;
    ConsoleFacts facts;
    Outcome outcome;
};

constexpr bool IN = true;
constexpr bool OUT = true;
// Line mode needs at least one side to be the console: with both redirected the kind is None, with
// or without it.
constexpr bool LINES = true;
// Outside line mode, with input the console and output redirected, this fact picks the screen:
// OwnConsole when set, StandardInput when not. With both sides redirected it changes nothing.
constexpr bool TTY = true;
using enum ConsoleKind;

// facts: input is the console, output is the console, line mode, own console opened.
const ChoiceCase CASES[] = {
    {"BothTerminals",
     {IN, OUT, !LINES, !TTY},
     {ScreenAndKeyboard, ScreenTerminal::StandardOutput, ReplyInput::Keyboard, false, false, true}},
    {"InputRedirected",
     {!IN, OUT, !LINES, !TTY},
     {ScreenOnly, ScreenTerminal::StandardOutput, ReplyInput::Bytes, false, false, false}},
    {"OutputRedirected",
     {IN, !OUT, !LINES, TTY},
     {ScreenAndKeyboard, ScreenTerminal::OwnConsole, ReplyInput::Keyboard, true, false, false}},
    {"OutputRedirectedNoControllingTerminal",
     {IN, !OUT, !LINES, !TTY},
     {ScreenAndKeyboard, ScreenTerminal::StandardInput, ReplyInput::Keyboard, true, false, false}},
    {"BothRedirected",
     {!IN, !OUT, !LINES, TTY},
     {None, ScreenTerminal::None, ReplyInput::Bytes, true, false, false}},
    {"BothRedirectedNoControllingTerminal",
     {!IN, !OUT, !LINES, !TTY},
     {None, ScreenTerminal::None, ReplyInput::Bytes, true, false, false}},
    {"LinesBothTerminals",
     {IN, OUT, LINES, !TTY},
     {LineMode, ScreenTerminal::None, ReplyInput::TerminalLines, true, true, false}},
    {"LinesInputRedirected",
     {!IN, OUT, LINES, !TTY},
     {LineMode, ScreenTerminal::None, ReplyInput::Bytes, true, false, false}},
    {"LinesOutputRedirected",
     {IN, !OUT, LINES, TTY},
     {LineMode, ScreenTerminal::None, ReplyInput::TerminalLines, true, false, false}},
    {"LinesBothRedirected",
     {!IN, !OUT, LINES, !TTY},
     {None, ScreenTerminal::None, ReplyInput::Bytes, true, false, false}},
};

class ConsoleChoiceTable : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ConsoleChoiceTable, ChoosesTheConsole) {
    EXPECT_EQ(outcomeOf(chooseConsole(GetParam().facts)), GetParam().outcome);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsoleChoiceTable, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<ChoiceCase>& c) {
                             return std::string(c.param.name);
                         });

TEST(ConsoleChoice, TheOwnConsoleIsNeededOnlyToShowTheTypingOfAScreen) {
    // The fourth fact is left at its default, as the question is whether to open that console at
    // all.
    EXPECT_TRUE(needsOwnConsole({IN, !OUT, !LINES}));
    EXPECT_FALSE(needsOwnConsole({IN, !OUT, LINES}));
    EXPECT_FALSE(needsOwnConsole({IN, OUT, !LINES}));
    EXPECT_FALSE(needsOwnConsole({!IN, OUT, !LINES}));
    EXPECT_FALSE(needsOwnConsole({!IN, !OUT, !LINES}));
}

struct TypeCase {
    std::optional<std::string_view> term;
    // Empty when there is no answer, which is not the same as false: "printer" with false gives
    // line mode, "no-such-terminal" with no answer does not.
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
        // The name "dumb" is enough by itself; for other names only a definite false leads to line
        // mode.
        EXPECT_EQ(wantsLineMode(c.term, c.hasCursorAddressing), c.lines)
            << (c.term ? std::string(*c.term) : "unset");
    }
}

}  // namespace

}  // namespace davururi
