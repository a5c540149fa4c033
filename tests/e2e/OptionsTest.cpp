// The command line end to end: what each option writes where, the exit status, and that a
// command line answered or refused leaves the terminal as it was.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Program.h"
#include "TmuxSession.h"
#include "support/GoldenScreens.h"

namespace davururi {

namespace {

// The version, then the title screen's copyright line (row 18) as it is shown there.
const std::string VERSION_TEXT = std::string("davururi ") + DAVURURI_VERSION + "\n" +
                                 golden::rows("title").at(17).substr(17) + "\n";

struct CommandLineCase {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string output;  // all of standard output; of the usage, its first line
    std::string errors;
};

void PrintTo(const CommandLineCase& c, std::ostream* out) {
    *out << c.name;
}

std::string refusal(std::string_view what) {
    return "davururi: " + std::string(what) + "; see 'davururi --help'\n";
}

std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n') + 1);
}

class Answers : public testing::TestWithParam<CommandLineCase> {};

// Standard input is an empty file: a command line that started a run would end it at once
// with the end-of-input report, which none of these may show.
TEST_P(Answers, GoWhereTheyBelongWithTheirStatus) {
    std::vector<std::string> command = programCommand();
    command.insert(command.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    const RedirectedRun run = runRedirected(command, "", InputChannel::File);
    EXPECT_TRUE(run.end.exitedWith(GetParam().status))
        << (run.end.signaled ? "signal " : "status ") << run.end.code;
    if (GetParam().output.starts_with("Usage:")) {
        EXPECT_EQ(firstLine(run.output), GetParam().output);
    } else {
        EXPECT_EQ(run.output, GetParam().output);
    }
    EXPECT_EQ(run.errors, GetParam().errors);
}

const std::string USAGE_LINE = "Usage: davururi [OPTION]...\n";

INSTANTIATE_TEST_SUITE_P(
    Options, Answers,
    testing::Values(
        CommandLineCase{"Help", {"--help"}, 0, USAGE_LINE, ""},
        CommandLineCase{"ShortHelp", {"-h"}, 0, USAGE_LINE, ""},
        CommandLineCase{"HelpAfterAnOperand", {"extra", "--help"}, 0, USAGE_LINE, ""},
        CommandLineCase{"Version", {"--version"}, 0, VERSION_TEXT, ""},
        CommandLineCase{"ShortVersion", {"-V"}, 0, VERSION_TEXT, ""},
        CommandLineCase{"AbbreviatedVersion", {"--vers"}, 0, VERSION_TEXT, ""},
        CommandLineCase{"UnknownLong", {"--bogus"}, 2, "", refusal("unknown option '--bogus'")},
        CommandLineCase{"UnknownShort", {"-x"}, 2, "", refusal("unknown option '-x'")},
        CommandLineCase{"VersionBeforeAnUnknown", {"-Vq"}, 0, VERSION_TEXT, ""},
        CommandLineCase{"UnknownFirstInAGroup", {"-qV"}, 2, "", refusal("unknown option '-q'")},
        CommandLineCase{"ValueNotTaken",
                        {"--no-pauses=yes"},
                        2,
                        "",
                        refusal("unexpected value in '--no-pauses=yes'")},
        CommandLineCase{
            "Operand", {"litres.txt"}, 2, "", refusal("unexpected argument 'litres.txt'")},
        // Shown on a terminal, a refused argument's control bytes could act on it.
        CommandLineCase{"ControlsInAnOperand",
                        {"\x1b[2J\xc3\xa9"},
                        2,
                        "",
                        refusal("unexpected argument '\\033[2J\\303\\251'")},
        CommandLineCase{"OperandAfterNoPauses",
                        {"--no-pauses", "--", "-V"},
                        2,
                        "",
                        refusal("unexpected argument '-V'")}),
    [](const testing::TestParamInfo<CommandLineCase>& c) { return std::string(c.param.name); });

// Every line of the usage fits an 80-column terminal without wrapping.
TEST(Help, FitsEightyColumns) {
    std::vector<std::string> command = programCommand();
    command.push_back("--help");
    const RedirectedRun run = runRedirected(command, "", InputChannel::File);
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LT(line.size(), 80U) << line;
    }
}

class AnswerOnAFullDisk : public testing::TestWithParam<const char*> {};

// An answer that cannot be written is reported as a run's failed output is, with status 1.
TEST_P(AnswerOnAFullDisk, IsAWriteErrorWithStatusOne) {
    const CommandResult run =
        runCommand({"sh", "-c", programLine() + " " + GetParam() + " 2>&1 >/dev/full"});
    EXPECT_EQ(run.output, "davururi: write error: No space left on device\n");
    EXPECT_TRUE(run.end.exitedWith(1))
        << (run.end.signaled ? "signal " : "status ") << run.end.code;
}

INSTANTIATE_TEST_SUITE_P(Options, AnswerOnAFullDisk, testing::Values("--help", "--version"),
                         [](const testing::TestParamInfo<const char*>& c) {
                             return std::string(c.param + 2);
                         });

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class AtATerminal : public testing::TestWithParam<CommandLineCase> {};

// At a terminal the answer is all there is: no clear, no raw mode, the cursor as it was, and
// the shell's next output right below the answer.
TEST_P(AtATerminal, LeavesTheTerminalAsItWas) {
    std::vector<std::string> command = programCommand();
    command.insert(command.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    TmuxSession session(command);
    ASSERT_TRUE(session.waitForProgramEnd()) << session.dump();
    EXPECT_TRUE(session.programEnd()->exitedWith(GetParam().status));
    EXPECT_EQ(session.modesAfter(), session.modesBefore());
    EXPECT_TRUE(session.cursor().visible);

    std::vector<std::string> golden = linesOf(GetParam().output + GetParam().errors);
    golden.emplace_back(TmuxSession::NEXT_OUTPUT);
    EXPECT_TRUE(session.waitForScreen(golden))
        << screenDifferences(session.capture(), golden) << session.dump();
}

INSTANTIATE_TEST_SUITE_P(
    Options, AtATerminal,
    testing::Values(
        CommandLineCase{"Version", {"--version"}, 0, VERSION_TEXT, ""},
        CommandLineCase{"UnknownLong", {"--bogus"}, 2, "", refusal("unknown option '--bogus'")},
        CommandLineCase{
            "Operand", {"--no-pauses", "x"}, 2, "", refusal("unexpected argument 'x'")}),
    [](const testing::TestParamInfo<CommandLineCase>& c) { return std::string(c.param.name); });

}  // namespace

}  // namespace davururi
