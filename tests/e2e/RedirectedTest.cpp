// The program driven from files and pipes, its standard output captured and compared byte for
// byte with the transcript that the screens give when written as bytes: CR LF at each line end,
// a TAB's blanks counted on the output column, the prompt, the accepted reply and its line end
// as one line. Every run has no controlling terminal, so nothing is drawn anywhere.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "Program.h"
#include "TmuxSession.h"
#include "support/GoldenScreens.h"

namespace davururi {

namespace {

constexpr int WIDTH = 80;
constexpr std::string_view LINE_END = "\r\n";

// Builds the bytes a redirected standard output receives, laid out as the console writer lays
// out text: items with the fit rule, TAB writing blanks up to its column, numbers through their
// pictures written as they are.
class Transcript {
  public:
    // A text item: one that does not fit in the rest of the line starts on the next one.
    Transcript& text(std::string_view item) {
        if (static_cast<int>(item.size()) > WIDTH + 1 - column_ && column_ != 1) endLine();
        return chars(item);
    }
    Transcript& chars(std::string_view characters) {
        bytes_ += characters;
        column_ += static_cast<int>(characters.size());
        return *this;
    }
    Transcript& endLine() {
        bytes_ += LINE_END;
        column_ = 1;
        return *this;
    }
    Transcript& line(std::string_view item = {}) { return text(item).endLine(); }
    Transcript& tab(int n) {
        const int target = (std::max(n, 1) - 1) % WIDTH + 1;
        if (target < column_) endLine();
        while (column_ < target) chars(" ");
        return *this;
    }
    // TAB(column), the item, a line end: how the framing screens place their rows.
    Transcript& at(int column, std::string_view item) { return tab(column).line(item); }
    Transcript& bell() {
        bytes_ += '\a';
        return *this;
    }
    Transcript& prompt() { return chars("? "); }
    // The reply line as accepted by Enter, after all its editing.
    Transcript& accepted(std::string_view line) { return chars(line).endLine(); }
    Transcript& reply(std::string_view line) { return prompt().accepted(line); }
    // A reply that does not convert: one empty line, the failure's message if it has one, and
    // the request to start again; the question is not repeated.
    Transcript& failedReply(std::string_view line, std::string_view message = {}) {
        reply(line).endLine();
        if (!message.empty()) this->line(message);
        return this->line("Redo from start");
    }

    const std::string& bytes() const { return bytes_; }

  private:
    std::string bytes_;
    int column_ = 1;
};

// The clears of the screens write nothing to standard output: each fixed screen is its rows as
// written, one line each.
void fixedScreen(Transcript& t, std::string_view name) {
    for (const std::string& row : golden::writtenRows(name)) t.line(row);
}

void titleScreen(Transcript& t) {
    fixedScreen(t, "title");
}

void introScreen(Transcript& t) {
    fixedScreen(t, "intro");
}

void feedbackNotice(Transcript& t) {
    fixedScreen(t, "notice");
}

void opening(Transcript& t) {
    titleScreen(t);
    introScreen(t);
    feedbackNotice(t);
}

// The entry screen when every reply converts at once.
void entryScreen(Transcript& t, std::string_view litres, std::string_view kilometers,
                 std::string_view cost) {
    t.line(LITRES_QUESTION).reply(litres).line();
    t.line(KILOMETERS_QUESTION).reply(kilometers).line();
    t.line(COST_QUESTION).reply(cost);
}

// The three values as their pictures give them: "###.##", "###.##", "$##.##".
void echoBlock(Transcript& t, std::string_view litres, std::string_view kilometers,
               std::string_view cost) {
    t.line("You have entered: ").line().line();
    t.text("Litres = ").tab(20).chars(litres).endLine();
    t.text("Kilometers = ").tab(20).chars(kilometers).endLine();
    t.text("Cost =").tab(20).chars(cost).endLine();
    t.line().line("Is this correct? (y or n)");
}

void progressScreen(Transcript& t) {
    t.line().line("Please wait...").line().line();
    constexpr std::string_view PROGRESS = "Calculating...";
    for (std::size_t k = 1; k <= PROGRESS.size(); ++k) {
        t.tab(30 + static_cast<int>(k)).text(PROGRESS.substr(k - 1, 1));
    }
    t.endLine();
}

// The five figures as their pictures give them: three through "#,###.##", two through "$##.##".
struct Figures {
    std::string_view kmPerLitre, litresPer100Km, milesPerGallon, costPerKm, costPerMile;
};

void resultsScreen(Transcript& t, const Figures& f) {
    t.line().line().line().line();
    t.text("NUMBER OF KILOMETERS PER LITRE IS :").tab(60).chars(f.kmPerLitre).endLine().line();
    t.text("NUMBER OF LITRES PER 100 KILOMETERS IS :").tab(60).chars(f.litresPer100Km).endLine();
    t.line();
    t.text("NUMBER OF MILES PER GALLON IS :").tab(60).chars(f.milesPerGallon).endLine().line();
    t.text("COST OF FUEL PER KILOMETER IS:").tab(62).chars(f.costPerKm).endLine().line();
    t.text("COST OF FUEL PER MILE IS:").tab(62).chars(f.costPerMile).endLine();
    t.line().line().line("Would you like to do another calculation? (y or n)");
}

void closing(Transcript& t) {
    t.line("Thank you for using this program.");
    feedbackNotice(t);
}

// The report when standard input ends during a reply: a line end, then the message and where.
void endOfInputReport(Transcript& t) {
    t.endLine();
    t.chars("Input past end of file").chars(" in ").chars("module ").chars("VORTELAN");
    t.chars(" at address ").chars("0000:0000").endLine();
}

// 2 litres, 10 kilometers, a cost of 3.
constexpr Figures FIGURES_2_10_3 = {"    5.00", "   20.00", "   14.12", "$ 0.30", "$ 0.48"};
// 40 litres, 500 kilometers, a cost of 60.5.
constexpr Figures FIGURES_40_500_60 = {"   12.50", "    8.00", "   35.31", "$ 0.12", "$ 0.19"};

std::string oneCalculation() {
    Transcript t;
    opening(t);
    entryScreen(t, "2", "10", "3");
    echoBlock(t, "  2.00", " 10.00", "$ 3.00");
    t.reply("y");
    progressScreen(t);
    resultsScreen(t, FIGURES_2_10_3);
    t.reply("n");
    closing(t);
    return t.bytes();
}

// Shows where two transcripts part, with the bytes around it made visible.
std::string firstDifference(const std::string& actual, const std::string& expected) {
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    if (at == actual.size() && at == expected.size()) return "identical";
    auto visible = [&](const std::string& s) {
        const std::size_t from = at < 40 ? 0 : at - 40;
        std::string shown;
        for (const char c : s.substr(from, 80)) {
            if (c == '\r') {
                shown += "\\r";
            } else if (c == '\n') {
                shown += "\\n";
            } else if (c == '\a') {
                shown += "\\a";
            } else {
                shown += c;
            }
        }
        return shown;
    };
    return "first difference at byte " + std::to_string(at) + "\n  output:   " + visible(actual) +
           "\n  expected: " + visible(expected);
}

void expectTranscript(const RedirectedRun& run, const std::string& expected) {
    EXPECT_EQ(run.output.size(), expected.size());
    EXPECT_TRUE(run.output == expected) << firstDifference(run.output, expected);
    EXPECT_TRUE(run.end.exitedWith(0))
        << (run.end.signaled ? "signal " : "status ") << run.end.code;
}

struct ReplyFile {
    const char* name;
    std::string bytes;
};

void PrintTo(const ReplyFile& file, std::ostream* out) {
    *out << file.name;
}

class OneCalculation : public testing::TestWithParam<ReplyFile> {};

// A line feed after the carriage return does nothing; a line feed alone ends the reply too, so
// files with either line end read the same.
TEST_P(OneCalculation, TranscriptIsTheScreensAsBytes) {
    const RedirectedRun run =
        runRedirected(programWithoutPauses(), GetParam().bytes, InputChannel::File);
    expectTranscript(run, oneCalculation());
}

INSTANTIATE_TEST_SUITE_P(LineEnds, OneCalculation,
                         testing::Values(ReplyFile{"CrLfFile", "2\r\n10\r\n3\r\ny\r\nn\r\n"},
                                         ReplyFile{"LfOnlyFile", "2\n10\n3\ny\nn\n"}),
                         [](const testing::TestParamInfo<ReplyFile>& file) {
                             return std::string(file.param.name);
                         });

// Replies edited, refused and asked again, declined and accepted over two cycles.
std::string severalCycles() {
    return
        // Declined: the entry screen comes again.
        "2\r\n1000\r\n3\r\nn\r\n"
        // A character after the number, a number too large, a Backspace byte.
        "12abc\r\n1E39\r\n4x\b0\r\n"
        // An Esc byte deletes the line; blanks around a yes answer.
        "99\x1b"
        "500\r\n60.5\r\n y \r\n"
        // A Tab byte places blanks up to position 8; another calculation.
        "y\t\r\n"
        // A Ctrl-G byte beeps; an empty answer is no yes answer.
        "2\r\n1\a0\r\n3\r\nY\r\n\r\n";
}

TEST(Redirected, RepliesEditedAndAskedAgainOverSeveralCyclesFromAPipe) {
    Transcript t;
    opening(t);
    entryScreen(t, "2", "1000", "3");
    echoBlock(t, "  2.00", "%1000.00", "$ 3.00");
    t.reply("n");

    t.line(LITRES_QUESTION).failedReply("12abc").failedReply("1E39", "Overflow").reply("40");
    t.line().line(KILOMETERS_QUESTION).reply("500").line().line(COST_QUESTION).reply("60.5");
    echoBlock(t, " 40.00", "500.00", "$60.50");
    t.reply(" y ");
    progressScreen(t);
    resultsScreen(t, FIGURES_40_500_60);
    t.reply("y       ");

    t.line(LITRES_QUESTION).reply("2").line();
    t.line(KILOMETERS_QUESTION).prompt().bell().accepted("10").line();
    t.line(COST_QUESTION).reply("3");
    echoBlock(t, "  2.00", " 10.00", "$ 3.00");
    t.reply("Y");
    progressScreen(t);
    resultsScreen(t, FIGURES_2_10_3);
    t.reply("");
    closing(t);

    expectTranscript(runRedirected(programWithoutPauses(), severalCycles(), InputChannel::Pipe),
                     t.bytes());
}

// Without its pauses a run writes the same bytes as with them, only sooner.
TEST(Redirected, WithoutPausesTheTranscriptIsTheSameByteForByte) {
    const RedirectedRun paused =
        runRedirected(programWithPauses(), severalCycles(), InputChannel::Pipe);
    const RedirectedRun unpaused =
        runRedirected(programWithoutPauses(), severalCycles(), InputChannel::Pipe);
    ASSERT_TRUE(paused.end.exitedWith(0));
    ASSERT_FALSE(paused.output.empty());
    expectTranscript(unpaused, paused.output);
}

struct ShortFile {
    const char* name;
    std::string bytes;
    int repliesGiven;  // the number questions answered before the input ends
};

void PrintTo(const ShortFile& file, std::ostream* out) {
    *out << file.name;
}

class InputEndsEarly : public testing::TestWithParam<ShortFile> {};

// A program that drives Davururi through pipes answers each question only once it has read
// its prompt: every prompt has to reach the pipe before Davururi waits for the reply.
TEST(Redirected, ADriverThatAnswersEachPromptOnlyAfterReadingItGoesThroughACycle) {
    PipedProgram program(programWithoutPauses());
    for (const std::string_view reply : {"2", "10", "3", "y", "n"}) {
        ASSERT_TRUE(program.readUntilEndsWith("? ")) << "waiting for the prompt of " << reply;
        program.write(std::string(reply) + "\r");
    }
    program.readToEnd();
    EXPECT_TRUE(program.output() == oneCalculation())
        << firstDifference(program.output(), oneCalculation());
    EXPECT_TRUE(program.wait().exitedWith(0));
}

// Where each of `pieces` ends in `output`, searched for one after another.
std::vector<std::size_t> endsOf(const std::string& output, const std::vector<std::string>& pieces) {
    std::vector<std::size_t> ends;
    std::size_t from = 0;
    for (const std::string& piece : pieces) {
        const std::size_t at = output.find(piece, from);
        if (at == std::string::npos) break;
        from = at + piece.size();
        ends.push_back(from);
    }
    return ends;
}

// Where each read of the output ended, counted in bytes from the start.
std::vector<std::size_t> readEnds(const std::vector<std::string>& reads) {
    std::vector<std::size_t> ends;
    std::size_t total = 0;
    for (const std::string& read : reads) ends.push_back(total += read.size());
    return ends;
}

// With its pauses, a person watching the output sees the progress letters one by one and the
// figure lines one by one: each is written before the pause that follows it. The output is a
// socket whose reads keep each write apart, so that a reader that is late on a busy machine
// still sees where the writes ended; nothing here depends on how long a pause lasts.
TEST(Redirected, TheProgressLettersAndTheFigureLinesArriveOneByOneAtTheirPauses) {
    int sockets[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sockets), 0);
    // The socket is the program's standard output; the replies come through a pipe.
    PipedProgram program(programWithPauses(), sockets[1]);
    close(sockets[1]);
    program.write("2\r10\r3\ry\rn\r");
    std::vector<std::string> reads;
    for (char record[65536];;) {
        const ssize_t n = ::recv(sockets[0], record, sizeof record, 0);
        if (n <= 0) break;
        reads.emplace_back(record, static_cast<std::size_t>(n));
    }
    close(sockets[0]);
    EXPECT_TRUE(program.wait().exitedWith(0));
    std::string output;
    for (const std::string& read : reads) output += read;
    ASSERT_TRUE(output == oneCalculation()) << firstDifference(output, oneCalculation());

    // Each letter but the last is followed by its pause; the line end follows the last.
    std::vector<std::string> letters;
    for (const char letter : std::string_view("Calculating..").substr(0, 13)) {
        letters.emplace_back(1, letter);
    }
    std::vector<std::size_t> expected = endsOf(output, {"Please wait..."});
    const std::vector<std::size_t> letterEnds = endsOf(output.substr(expected[0]), letters);
    for (const std::size_t end : letterEnds) expected.push_back(end + expected[0]);
    // Each figure line and the empty lines after it, then its pause.
    std::vector<std::string> figures;
    for (const std::string_view label : {"PER LITRE IS :", "PER 100 KILOMETERS IS :",
                                         "PER GALLON IS :", "PER KILOMETER IS:", "PER MILE IS:"}) {
        figures.push_back(std::string(label));
    }
    const std::vector<std::size_t> figureLabels = endsOf(output, figures);
    ASSERT_EQ(figureLabels.size(), 5u);
    for (std::size_t end : figureLabels) {
        for (end = output.find(LINE_END, end); output.compare(end, 2, LINE_END) == 0; end += 2) {
        }
        expected.push_back(end);
    }
    expected.erase(expected.begin());  // "Please wait..." is followed by no pause of its own
    ASSERT_EQ(expected.size(), 13u + 5u);
    const std::vector<std::size_t> ends = readEnds(reads);
    for (const std::size_t end : expected) {
        EXPECT_TRUE(std::binary_search(ends.begin(), ends.end(), end))
            << "no write ends at byte " << end << ", after \""
            << output.substr(end < 20 ? 0 : end - 20, std::min<std::size_t>(end, 20)) << "\"";
    }
}

// A termination from outside in the middle of a run that never waits (an endless input from a
// file, no pauses) loses nothing of what the run had written: its output is the start of the
// transcript that the same input gives, with nothing missing or twice.
TEST(Redirected, ATerminationLosesNothingWrittenBeforeIt) {
    std::string input;
    for (int i = 0; i < 200'000; ++i) input += "2\n";
    const RedirectedRun whole = runRedirected(programWithoutPauses(), input, InputChannel::File);
    ASSERT_TRUE(whole.end.exitedWith(0));
    constexpr std::size_t READ_BEFORE_THE_SIGNAL = 200'000;
    ASSERT_GT(whole.output.size(), 2 * READ_BEFORE_THE_SIGNAL);

    PipedProgram program(programWithoutPauses());
    std::thread feeder([&] {
        program.write(input);
        program.closeInput();
    });
    while (program.output().size() < READ_BEFORE_THE_SIGNAL && program.readOnce()) {
    }
    program.signal(SIGTERM);
    program.readToEnd();
    feeder.join();
    EXPECT_TRUE(program.wait().killedBy(SIGTERM));
    const std::string& output = program.output();
    ASSERT_GE(output.size(), READ_BEFORE_THE_SIGNAL);
    EXPECT_TRUE(whole.output.starts_with(output))
        << firstDifference(output, whole.output.substr(0, output.size()));
}

// The reply being typed when the input ends is never accepted, so it does not reach standard
// output: the prompt is followed by the report.
TEST_P(InputEndsEarly, EndsWithTheReportAndStatusZero) {
    const std::string_view questions[] = {LITRES_QUESTION, KILOMETERS_QUESTION, COST_QUESTION};
    const std::string_view replies[] = {"2", "10", "3"};
    Transcript t;
    opening(t);
    for (int i = 0; i < GetParam().repliesGiven; ++i) t.line(questions[i]).reply(replies[i]).line();
    t.line(questions[GetParam().repliesGiven]).prompt();
    endOfInputReport(t);

    expectTranscript(runRedirected(programWithoutPauses(), GetParam().bytes, InputChannel::File),
                     t.bytes());
}

INSTANTIATE_TEST_SUITE_P(Files, InputEndsEarly,
                         testing::Values(ShortFile{"EndsBeforeTheSecondQuestion", "2\r\n", 1},
                                         ShortFile{"LastReplyWithoutLineEnd", "2\r\n10\r\n3", 2}),
                         [](const testing::TestParamInfo<ShortFile>& file) {
                             return std::string(file.param.name);
                         });

TEST(Redirected, OutputReaderClosingEarlyEndsTheRunWithStatusZero) {
    constexpr std::size_t READ_BYTES = 10;
    const RedirectedRun run =
        runRedirected(programWithoutPauses(), "2\n10\n3\ny\nn\n", InputChannel::Pipe, READ_BYTES);
    EXPECT_EQ(run.output, oneCalculation().substr(0, READ_BYTES));
    EXPECT_FALSE(run.end.killedBy(SIGPIPE)) << "died of SIGPIPE";
    EXPECT_TRUE(run.end.exitedWith(0))
        << (run.end.signaled ? "signal " : "status ") << run.end.code;
}

// A parent or a sibling may have made the shared output descriptor non-blocking; with a reader
// slower than the program, the pipe is often full. Nothing is lost, the end-of-input report
// included. Many long replies that do not convert make a transcript larger than a pipe holds.
TEST(Redirected, NothingIsLostOnANonBlockingPipeWithASlowReader) {
    constexpr int FAILED_REPLIES = 450;
    const std::string longReply(255, 'x');
    std::string replies;
    Transcript t;
    opening(t);
    t.line(LITRES_QUESTION);
    for (int i = 0; i < FAILED_REPLIES; ++i) {
        replies += longReply + "\r\n";
        t.failedReply(longReply);
    }
    t.prompt();
    endOfInputReport(t);

    expectTranscript(runRedirected(programWithoutPauses(), replies, InputChannel::File,
                                   std::nullopt, OutputPipe::NonBlockingSlowReader),
                     t.bytes());
}

// A write that fails for another reason than a closed pipe is reported once, at the end.
TEST(Redirected, AWriteErrorIsReportedOnceWithStatusOne) {
    std::string command = "printf '2\\n' |";
    for (const std::string& word : programWithoutPauses()) command += " " + word;
    command += " 2>&1 >/dev/full";
    const CommandResult run = runCommand({"sh", "-c", command});
    EXPECT_EQ(run.output, "davururi: write error: No space left on device\n");
    EXPECT_TRUE(run.end.exitedWith(1))
        << (run.end.signaled ? "signal " : "status ") << run.end.code;
}

// An endless input (`yes 2`, every answer a no, so the cycles never end) while standard output
// refuses every write: nothing of the run can be seen, and its first failed write ends it. The
// fault these guard against is a run that never ends; the bound is a safety net.
struct RefusingOutput {
    std::string_view name;
    std::string_view redirection;  // of the program's standard output, in a bash pipeline
    std::string_view expected;     // the program's standard error, then its exit status
};

void PrintTo(const RefusingOutput& output, std::ostream* out) {
    *out << output.name;
}

class EndlessInput : public testing::TestWithParam<RefusingOutput> {};

TEST_P(EndlessInput, EndsAtTheFirstFailedWrite) {
    constexpr std::string_view BOUND_SECONDS = "5";
    std::string program;
    for (const std::string& word : programWithoutPauses()) program += " " + word;
    const std::string pipeline = "exec 2>&1; yes 2 |" + program + " " +
                                 std::string(GetParam().redirection) +
                                 "; echo \"status ${PIPESTATUS[1]}\"";
    const CommandResult run =
        runCommand({"timeout", std::string(BOUND_SECONDS), "bash", "-c", pipeline});
    EXPECT_TRUE(run.end.exitedWith(0)) << "no end within " << BOUND_SECONDS << " s";
    EXPECT_EQ(run.output, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Redirected, EndlessInput,
    testing::Values(RefusingOutput{"IntoAClosedPipe", "| head -c 10 > /dev/null", "status 0\n"},
                    RefusingOutput{"IntoAFullDisk", "> /dev/full",
                                   "davururi: write error: No space left on device\nstatus 1\n"}),
    [](const testing::TestParamInfo<RefusingOutput>& output) {
        return std::string(output.param.name);
    });

}  // namespace

}  // namespace davururi
