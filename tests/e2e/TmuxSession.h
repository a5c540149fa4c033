#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace davururi {

// The questions of the entry screen, which several tests look for.
inline constexpr std::string_view LITRES_QUESTION = "Enter number of litres used, digits only ...";
inline constexpr std::string_view KILOMETERS_QUESTION = "Enter number of kilometers travelled ...";
inline constexpr std::string_view COST_QUESTION =
    "Enter total amount paid for fuel (digits only please, e.g 14.53)";

// Time-outs are a safety net for a program that hangs; no test measures time.
inline constexpr std::chrono::milliseconds POLL_INTERVAL{50};
inline constexpr std::chrono::seconds SAFETY_TIMEOUT{60};
// Once the program has ended, what it sent last still has this long to show: nothing else will
// come, so a wait for more stops instead of lasting the whole safety time-out.
inline constexpr std::chrono::seconds AFTER_THE_END{5};

// How a process ended.
struct ProcessEnd {
    bool signaled = false;
    int code = 0;  // the exit status, or the signal's number when `signaled`

    bool exitedWith(int status) const { return !signaled && code == status; }
    bool killedBy(int signal) const { return signaled && code == signal; }
};

struct CommandResult {
    std::string output;  // standard output only
    ProcessEnd end;
};

// Runs a program (looked up in PATH, no shell) and collects its standard output.
CommandResult runCommand(const std::vector<std::string>& argv);

struct CursorState {
    int row = 0;  // from 1
    int column = 0;
    bool visible = false;
};

struct TmuxOptions {
    int columns = 80;
    int rows = 25;
    // NAME=value settings for the program alone, e.g. TERM=linux.
    std::vector<std::string> environment;
};

// A program running in a detached tmux session on a private server, as if in a terminal of the
// given size. A small shell around it saves the terminal's modes (stty -g) before and after the
// run and the program's exit status, then stays alive so that the final screen can be read.
class TmuxSession {
  public:
    // What the shell writes right after the program has ended: it lands where the shell's own
    // next output would.
    static constexpr std::string_view NEXT_OUTPUT = "[shell]";

    explicit TmuxSession(std::vector<std::string> command, TmuxOptions options = {});
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // Text typed as it stands (send-keys -l).
    void sendText(std::string_view text);
    // tmux key names such as Enter, C-c, Left, C-Left, IC, DC, Home, End, Escape, Tab, C-t; an
    // argument that is no key name is typed as its characters ("12", "y").
    void sendKeys(std::initializer_list<std::string_view> keys);
    void sendKeys(const std::vector<std::string>& keys);

    // The pane's rows, top to bottom, each without its trailing blanks (UTF-8).
    std::vector<std::string> capture() const;
    // One row of the pane, from 1.
    std::string row(int number) const;
    CursorState cursor() const;
    // A tmux format evaluated for the pane, e.g. "#{wrap_flag}".
    std::string format(std::string_view formatString) const;
    // The whole pane, with row numbers, for failure messages.
    std::string dump() const;

    // Polls until the condition holds; false after the safety time-out, or soon after the
    // program has ended.
    bool waitFor(const std::function<bool()>& condition) const;
    bool waitForText(std::string_view text) const;
    bool waitForRow(int number, std::string_view text) const;
    // Until the pane shows exactly these rows (the rows missing at the end are blank).
    bool waitForScreen(const std::vector<std::string>& rows) const;
    // Until the reply prompt "? " stands at the start of the row and the cursor after it, visible.
    bool waitForPrompt(int rowNumber) const;
    // Until the program has read every byte typed so far: the terminal holds none for it.
    bool waitForInputTaken() const;

    void resize(int columns, int rows);
    // From now on every byte the pane's program sends to the terminal is appended to `path`.
    void recordOutput(const std::string& path);
    // Bytes typed as they stand, given in hexadecimal (send-keys -H): bytes that are no UTF-8.
    void sendBytes(std::initializer_list<std::string_view> hexBytes);

    // The program's process id (it is the process that runs the program from the start).
    int programPid() const;
    bool waitForProgramEnd() const;
    // Known once the program has ended.
    std::optional<ProcessEnd> programEnd() const;
    // The terminal's modes as `stty -g` gives them, before the program started and after it
    // ended.
    std::string modesBefore() const;
    std::string modesAfter() const;

  private:
    CommandResult tmux(std::vector<std::string> arguments) const;
    std::string readFile(std::string_view name) const;

    std::string socket_;
    std::string socketPath_;
    std::string directory_;
    int rows_;
};

// A golden row of ASCII text: each item placed from its column (from 1), trailing blanks dropped
// as tmux drops them.
std::string placed(std::initializer_list<std::pair<int, std::string_view>> items);
// Row 25 with the function-key line on: the numbers 1 to 10 in the columns 1, 9, 17, ..., 73,
// the label fields blank.
std::string functionKeyLine();
// The rows in which a screen differs from the golden one, for failure messages.
std::string screenDifferences(const std::vector<std::string>& shown,
                              const std::vector<std::string>& golden);

enum class InputChannel { File, Pipe };

struct RedirectedRun {
    std::string output;  // every byte of standard output that was read
    std::string errors;  // standard error
    ProcessEnd end;
};

// How the pipe of the program's standard output is read.
enum class OutputPipe {
    Ordinary,
    // Set non-blocking on the shared descriptor (as a parent or a sibling may), and read a
    // little at a time with breaks, so that it is often full.
    NonBlockingSlowReader,
};

// Runs `command` (the program and its arguments) with `input` on standard input, from a file or
// through a pipe, and standard output and standard error captured. The program runs in a
// session of its own with no controlling terminal, so it never draws on the terminal the tests
// are run from. With `readLimit`, the reading end of the output pipe is closed after that many
// bytes, as `| head -c N` would.
RedirectedRun runRedirected(const std::vector<std::string>& command, std::string_view input,
                            InputChannel channel,
                            std::optional<std::size_t> readLimit = std::nullopt,
                            OutputPipe outputPipe = OutputPipe::Ordinary);

// The program with a pipe on each side, driven step by step as another program drives it: what
// it writes is read as it arrives, each read kept apart in order, and the driver writes when it
// chooses. The program runs in a session of its own with no controlling terminal.
class PipedProgram {
  public:
    // With `outputFd`, that descriptor is the program's standard output instead of a pipe read
    // here.
    explicit PipedProgram(const std::vector<std::string>& command, int outputFd = -1);
    // Kills the program if it still runs.
    ~PipedProgram();
    PipedProgram(const PipedProgram&) = delete;
    PipedProgram& operator=(const PipedProgram&) = delete;

    // One read of what has arrived, waiting for it up to the safety time-out; false at the end.
    bool readOnce();
    // Reads until what has come ends with `text`; false when the output ends first, or the
    // safety time-out passes.
    bool readUntilEndsWith(std::string_view text);
    // Reads until the program closes its output (or the safety time-out passes).
    void readToEnd();
    void write(std::string_view bytes);
    void closeInput();
    void signal(int number);
    ProcessEnd wait();

    // Every byte read so far, and the same bytes as the reads that brought them.
    const std::string& output() const { return output_; }
    const std::vector<std::string>& reads() const { return reads_; }

  private:
    bool readOnce(std::chrono::steady_clock::time_point deadline);

    int pid_ = -1;
    int input_ = -1;
    int outputFd_ = -1;
    std::string output_;
    std::vector<std::string> reads_;
    std::optional<ProcessEnd> end_;
};

}  // namespace davururi
