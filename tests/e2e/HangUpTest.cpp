// The terminal hangs up while the program holds a screen for its pause, and no SIGHUP comes (it
// is ignored, as under nohup, or a shell does not pass it on): nothing can be seen or typed any
// more, so the run ends at once instead of going through its pauses first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Program.h"
#include "PtyTerminal.h"

namespace davururi {

namespace {

constexpr std::string_view TITLE = "D A V U R U R I";
// The opening's pauses after the title appears last about 9 s; the bound leaves room for a
// busy machine and still tells an end at once from one after them.
constexpr std::chrono::seconds END_BOUND{5};

struct Console {
    std::string_view name;
    std::vector<std::string> options;
    std::string standardInput;  // the terminal when empty
};

void PrintTo(const Console& console, std::ostream* out) {
    *out << console.name;
}

class HangUp : public testing::TestWithParam<Console> {};

TEST_P(HangUp, WithoutSIGHUPEndsTheRunDuringAPause) {
    std::vector<std::string> command = programCommand();
    command.insert(command.end(), GetParam().options.begin(), GetParam().options.end());
    PtyOptions options;
    options.hangUpIgnored = true;
    options.standardInput = GetParam().standardInput;
    PtyTerminal terminal(command, options);
    ASSERT_TRUE(terminal.readUntil(TITLE)) << terminal.received();

    terminal.hangUp();
    const std::optional<ProcessEnd> end = terminal.waitForEnd(END_BOUND);
    ASSERT_TRUE(end) << "still running after the hang-up";
    // The keyboard's end is the end of the input.
    EXPECT_TRUE(end->exitedWith(0)) << (end->signaled ? "signal " : "status ") << end->code;
}

INSTANTIATE_TEST_SUITE_P(Terminal, HangUp,
                         testing::Values(Console{"Screen", {}, {}},
                                         Console{"LineMode", {"--line"}, {}},
                                         // An endless input: only the hang-up can end the run.
                                         Console{"ScreenOnly", {}, "/dev/zero"}),
                         [](const testing::TestParamInfo<Console>& console) {
                             return std::string(console.param.name);
                         });

}  // namespace

}  // namespace davururi
