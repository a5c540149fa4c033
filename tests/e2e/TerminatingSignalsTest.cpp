// Every signal whose default action ends the process, sent from outside while a reply is read:
// the program dies of it as the default would, and gives the terminal back first (its modes,
// the cursor shown and in its normal shape, autowrap on, no scrolling region).
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Program.h"
#include "TmuxSession.h"

namespace davururi {

namespace {

constexpr int LITRES_PROMPT_ROW = 2;
// The restore's cursor shape: the terminal's default.
constexpr std::string_view NORMAL_CURSOR_SHAPE = "\x1b[0 q";

struct TerminatingSignal {
    std::string name;
    int number;
};

void PrintTo(const TerminatingSignal& signal, std::ostream* out) {
    *out << signal.name;
}

// Written out here rather than derived as the program derives them, so that a signal the
// program leaves out shows. SIGKILL cannot be caught; SIGPIPE is ignored, so that a write to a
// closed pipe fails instead of ending the run.
std::vector<TerminatingSignal> terminatingSignals() {
    std::vector<TerminatingSignal> signals = {
        {"SIGHUP", SIGHUP},       {"SIGINT", SIGINT},   {"SIGQUIT", SIGQUIT},
        {"SIGILL", SIGILL},       {"SIGTRAP", SIGTRAP}, {"SIGABRT", SIGABRT},
        {"SIGBUS", SIGBUS},       {"SIGFPE", SIGFPE},   {"SIGUSR1", SIGUSR1},
        {"SIGSEGV", SIGSEGV},     {"SIGUSR2", SIGUSR2}, {"SIGALRM", SIGALRM},
        {"SIGTERM", SIGTERM},     {"SIGXCPU", SIGXCPU}, {"SIGXFSZ", SIGXFSZ},
        {"SIGVTALRM", SIGVTALRM}, {"SIGPROF", SIGPROF}, {"SIGIO", SIGIO},
        {"SIGSYS", SIGSYS},
#ifdef SIGSTKFLT
        {"SIGSTKFLT", SIGSTKFLT},
#endif
#ifdef SIGPWR
        {"SIGPWR", SIGPWR},
#endif
    };
    for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) {
        signals.push_back({"SIGRTMIN_" + std::to_string(number - SIGRTMIN), number});
    }
    return signals;
}

class TerminatingSignals : public testing::TestWithParam<TerminatingSignal> {
  protected:
    TerminatingSignals() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "davururi-signal-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) directory_ = pattern;
    }
    ~TerminatingSignals() override {
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }

    std::string outputPath() const { return directory_ + "/output"; }
    std::string output() const {
        std::ifstream in(outputPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

  private:
    std::string directory_;
};

TEST_P(TerminatingSignals, GiveTheTerminalBackAndEndTheProgram) {
    // Several of these signals dump core by default; no test leaves a core file behind.
    TmuxSession session({"sh", "-c", "ulimit -c 0 && exec " + programLine() + " --no-pauses"});
    ASSERT_TRUE(session.waitForPrompt(LITRES_PROMPT_ROW)) << session.dump();
    EXPECT_EQ(session.format("#{wrap_flag}"), "0") << "autowrap not taken, nothing to show";
    session.recordOutput(outputPath());

    ASSERT_EQ(kill(session.programPid(), GetParam().number), 0);
    ASSERT_TRUE(session.waitForProgramEnd()) << session.dump();

    EXPECT_TRUE(session.programEnd()->killedBy(GetParam().number))
        << (session.programEnd()->signaled ? "signal " : "status ") << session.programEnd()->code;
    EXPECT_EQ(session.modesAfter(), session.modesBefore());
    EXPECT_TRUE(session.cursor().visible);
    EXPECT_EQ(session.format("#{wrap_flag}"), "1") << "autowrap left off";
    EXPECT_EQ(session.format("#{scroll_region_upper} #{scroll_region_lower}"), "0 24")
        << "scrolling region left set";
    EXPECT_TRUE(session.waitFor([&] {
        return output().find(NORMAL_CURSOR_SHAPE) != std::string::npos;
    })) << "cursor shape left set: "
        << testing::PrintToString(output());
}

INSTANTIATE_TEST_SUITE_P(FromOutside, TerminatingSignals, testing::ValuesIn(terminatingSignals()),
                         [](const testing::TestParamInfo<TerminatingSignal>& signal) {
                             return signal.param.name;
                         });

}  // namespace

}  // namespace davururi
