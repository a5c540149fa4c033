/*
 * Runs programs for the tests and reports what they show or print and how they end: on a terminal
 * inside a private tmux server, redirected in one go, or driven step by step through pipes.
 * TmuxSession sends its requests to tmux through runCommand, while the wrapper shell leaves
 * process id, modes and exit status as files in the session's directory; the waits poll tmux or
 * those files until a deadline. runRedirected and PipedProgram fork the program themselves, start
 * it with execRedirected and reap it with waitWithDeadline. A pipe, child or session that cannot
 * be made throws, whereas a wait that runs out reports false.
 */
#include "TmuxSession.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace davururi {

namespace {

// tmux must take the pane's bytes as UTF-8 whatever the locale the tests are run in.
constexpr const char* LOCALE_SETTING = "LC_ALL=C.UTF-8";
// The fixed name cannot clash between tests, because every session has a server of its own.
constexpr std::string_view SESSION = "main";
// A whole run lasts about 20 s of the program's own pauses.
constexpr std::chrono::seconds RUN_TIMEOUT{120};
// The most that one readSome call takes, whatever larger limit it is given.
constexpr std::size_t READ_SIZE = 4096;

// The shell around the program. $1 is the session's directory, $2 the text written after the
// run, the rest the command. The inner shell writes its own process id and then becomes the
// program, so that id is the program's. The status file is written last, so its presence means
// the others are complete. The terminal's interrupt key (in line mode) reaches the shell too:
// it is caught, so that the shell outlives it, and the program still finds SIGINT at its
// default.
constexpr const char* WRAPPER = R"sh(
dir=$1; next_output=$2; shift 2
trap : INT
stty -g > "$dir/modes.before"
sh -c 'echo $$ > "$0.part" && mv "$0.part" "$0" && exec "$@"' "$dir/pid" "$@"
status=$?
stty -g > "$dir/modes.after"
printf '%s' "$next_output"
echo "$status" > "$dir/status.part" && mv "$dir/status.part" "$dir/status"
exec sleep 600
)sh";

// A shell reports a death by signal n as the status 128 + n.
constexpr int SHELL_SIGNAL_BASE = 128;

// mkdtemp replaces the X's in the string it is given, so the pattern has to be a writable local
// and is afterwards the real path.
std::string temporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "davururi-e2e-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// The process id keeps apart test processes running at the same time, the counter the sessions
// within one process: the second session of process 4711 gets "davururi-e2e-4711-2".
std::string uniqueSocketName() {
    static std::atomic<int> counter{0};
    return "davururi-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
}

// For the status of a process that has ended. A death by SIGTERM gives {true, 15}, an exit with 3
// gives {false, 3}.
ProcessEnd endFromWaitStatus(int status) {
    if (WIFSIGNALED(status)) return ProcessEnd{true, WTERMSIG(status)};
    return ProcessEnd{false, WEXITSTATUS(status)};
}

// The pointers borrow the strings' own storage, so `argv` must stay alive and unchanged until the
// exec. The cast is there for execvp's signature; it does not write to the arguments.
std::vector<char*> argumentPointers(const std::vector<std::string>& argv) {
    std::vector<char*> pointers;
    for (const std::string& argument : argv) {
        pointers.push_back(const_cast<char*>(argument.c_str()));
    }
    // execvp finds the end of the list by this null pointer.
    pointers.push_back(nullptr);
    return pointers;
}

// Bytes available on `fd`, appended to `out`; false at the end of the input.
bool readSome(int fd, std::string& out, std::size_t limit) {
    char buffer[READ_SIZE];
    // A limit of 0 would make read return 0, which looks like the end of the input; callers pass
    // at least 1 while they want more.
    const std::size_t wanted = std::min(limit, sizeof buffer);
    ssize_t count;
    // A signal that interrupts the read before any byte came is no end of input.
    do {
        count = ::read(fd, buffer, wanted);
    } while (count < 0 && errno == EINTR);
    // A read error counts as the end too, so the callers' loops stop on either.
    if (count <= 0) return false;
    out.append(buffer, static_cast<std::size_t>(count));
    return true;
}

// Drops line ends at the very end only, so that what echo, stty or tmux appended does not disturb
// comparisons.
std::string trimmedLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

}  // namespace

// The output is read to its end before the child is waited for: a child with more to say than the
// pipe holds would otherwise block while this side waits. Standard error is left where the tests'
// own goes, and there is no deadline.
CommandResult runCommand(const std::vector<std::string>& argv) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const std::vector<char*> pointers = argumentPointers(argv);
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // The copy made by dup2 does not carry close-on-exec, so standard output survives the exec
        // while both original pipe ends close.
        dup2(out[1], STDOUT_FILENO);
        std::signal(SIGPIPE, SIG_DFL);  // not ignored as in the tests, down to the program
        // Done after the fork, so the setting reaches the command but not the test process.
        putenv(const_cast<char*>(LOCALE_SETTING));
        execvp(pointers[0], pointers.data());
        // Reached only when the exec failed; 127 is the shell's status for a command not found.
        // _exit leaves out the exit handlers and buffered output inherited from the test process.
        _exit(127);
    }
    // While this side kept a writing end open, the read loop would never see the end of the
    // output.
    close(out[1]);
    CommandResult result;
    while (readSome(out[0], result.output, READ_SIZE)) {
    }
    close(out[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.end = endFromWaitStatus(status);
    return result;
}

// The pane runs sh with WRAPPER as its script: the second "sh" becomes $0, the directory $1,
// NEXT_OUTPUT $2, and everything from "env" on is the command. A setting such as TERM=linux thus
// reaches the program and not the wrapper. env replaces itself with the program, so the process id
// written beforehand stays right.
TmuxSession::TmuxSession(std::vector<std::string> command, TmuxOptions options)
    : socket_(uniqueSocketName()), directory_(temporaryDirectory()), rows_(options.rows) {
    std::vector<std::string> arguments = {"new-session", "-d", "-s", std::string(SESSION)};
    arguments.insert(arguments.end(), {"-x", std::to_string(options.columns)});
    arguments.insert(arguments.end(), {"-y", std::to_string(options.rows)});
    arguments.insert(arguments.end(),
                     {"sh", "-c", WRAPPER, "sh", directory_, std::string(NEXT_OUTPUT), "env"});
    arguments.insert(arguments.end(), options.environment.begin(), options.environment.end());
    arguments.insert(arguments.end(), command.begin(), command.end());
    // Given as several arguments, the command is run by tmux itself: the developer's default
    // shell plays no part.
    const CommandResult started = tmux(arguments);
    if (!started.end.exitedWith(0)) throw std::runtime_error("tmux new-session failed");
    // Asked now because only a running server can answer, and the destructor needs the path after
    // it has stopped the server.
    socketPath_ = format("#{socket_path}");
}

// The server goes first, so that the pane is being ended before its directory is removed. Removal
// uses the overloads with an error code, since a destructor must not throw.
TmuxSession::~TmuxSession() {
    tmux({"kill-server"});
    // The server leaves its socket behind.
    std::error_code ignored;
    if (!socketPath_.empty()) std::filesystem::remove(socketPath_, ignored);
    std::filesystem::remove_all(directory_, ignored);
}

// -L selects this session's own server and -f /dev/null keeps the user's tmux configuration out.
// These options must stand before the tmux command, hence the insertion at the front.
CommandResult TmuxSession::tmux(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), {"tmux", "-L", socket_, "-f", "/dev/null"});
    return runCommand(arguments);
}

// With -l the text "Enter" is typed as five letters instead of pressing the key.
void TmuxSession::sendText(std::string_view text) {
    tmux({"send-keys", "-t", std::string(SESSION), "-l", std::string(text)});
}

// One argument is one byte: "e4" arrives as the single byte 0xE4.
void TmuxSession::sendBytes(std::initializer_list<std::string_view> hexBytes) {
    std::vector<std::string> arguments = {"send-keys", "-t", std::string(SESSION), "-H"};
    arguments.insert(arguments.end(), hexBytes.begin(), hexBytes.end());
    tmux(arguments);
}

// The path stands in single quotes for the shell that tmux starts, so it must not contain one
// itself. With -o a second call on the same pane would end the recording. The bytes pass through a
// separate cat, so a reader of the file has to poll for them.
void TmuxSession::recordOutput(const std::string& path) {
    tmux({"pipe-pane", "-o", "-t", std::string(SESSION), "cat >> '" + path + "'"});
}

void TmuxSession::sendKeys(std::initializer_list<std::string_view> keys) {
    sendKeys(std::vector<std::string>(keys.begin(), keys.end()));
}

void TmuxSession::sendKeys(const std::vector<std::string>& keys) {
    std::vector<std::string> arguments = {"send-keys", "-t", std::string(SESSION)};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    tmux(arguments);
}

std::vector<std::string> TmuxSession::capture() const {
    std::istringstream text(tmux({"capture-pane", "-p", "-t", std::string(SESSION)}).output);
    std::vector<std::string> rows;
    for (std::string line; std::getline(text, line);) rows.push_back(line);
    // Fixes the number of rows at the terminal's height, so that row numbers stay valid and
    // screens compare by content. If tmux gives no output, the result is that many empty rows.
    rows.resize(static_cast<std::size_t>(rows_));
    return rows;
}

// Valid for 1 up to the terminal's height; at() throws std::out_of_range for other numbers, 0
// included.
std::string TmuxSession::row(int number) const {
    return capture().at(static_cast<std::size_t>(number - 1));
}

std::string TmuxSession::format(std::string_view formatString) const {
    return trimmedLine(
        tmux({"display-message", "-p", "-t", std::string(SESSION), std::string(formatString)})
            .output);
}

// tmux counts from 0 and CursorState from 1: "2 23 1" becomes row 24, column 3, visible. An empty
// answer leaves the starting values, which give row 0, column 0, hidden, a place no real cursor
// has.
CursorState TmuxSession::cursor() const {
    std::istringstream fields(format("#{cursor_x} #{cursor_y} #{cursor_flag}"));
    int x = -1;
    int y = -1;
    int flag = 0;
    fields >> x >> y >> flag;
    return CursorState{y + 1, x + 1, flag == 1};
}

std::string TmuxSession::dump() const {
    std::string text = "screen:\n";
    int number = 0;
    for (const std::string& line : capture()) {
        const std::string label = std::to_string(++number);
        // Right-aligns the number in three places, "  1|" and " 25|", which holds for numbers of
        // at most three digits.
        text += std::string(3 - label.size(), ' ') + label + "|" + line + "\n";
    }
    const CursorState at = cursor();
    text += "cursor row " + std::to_string(at.row) + " column " + std::to_string(at.column) +
            (at.visible ? " visible" : " hidden") + "\n";
    return text;
}

// The condition is tested before the clock, so one that already holds succeeds without a sleep. It
// is called repeatedly, usually starting a tmux client each time, and so should have no side
// effects.
bool TmuxSession::waitFor(const std::function<bool()>& condition) const {
    auto deadline = std::chrono::steady_clock::now() + SAFETY_TIMEOUT;
    bool ended = false;
    while (!condition()) {
        const auto now = std::chrono::steady_clock::now();
        if (now > deadline) return false;
        if (!ended && programEnd()) {
            ended = true;
            // The deadline only ever moves closer: a program seen to end 10 s into the wait leaves
            // until 15 s, one seen to end at 58 s still stops at 60 s. `ended` spares further
            // looks at the status file.
            deadline = std::min(deadline, now + AFTER_THE_END);
        }
        std::this_thread::sleep_for(POLL_INTERVAL);
    }
    return true;
}

// Searches row by row, so text that the terminal has broken over two rows is not found.
bool TmuxSession::waitForText(std::string_view text) const {
    return waitFor([&] {
        const std::vector<std::string> rows = capture();
        return std::any_of(rows.begin(), rows.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    });
}

bool TmuxSession::waitForRow(int number, std::string_view text) const {
    return waitFor([&] { return row(number) == text; });
}

bool TmuxSession::waitForScreen(const std::vector<std::string>& rows) const {
    std::vector<std::string> golden = rows;
    // Makes both sides equally long: missing rows become blank, and surplus ones are cut off, so
    // 25 golden rows on a terminal of 24 are compared up to row 24.
    golden.resize(static_cast<std::size_t>(rows_));
    return waitFor([&] { return capture() == golden; });
}

bool TmuxSession::waitForPrompt(int rowNumber) const {
    // The prompt "? " fills columns 1 and 2, so the reply starts in column 3. The captured row
    // reads "?" because its trailing blank is dropped.
    constexpr int REPLY_COLUMN = 3;
    return waitFor([&] {
        const CursorState at = cursor();
        return at.visible && at.row == rowNumber && at.column == REPLY_COLUMN &&
               row(rowNumber) == "?";
    });
}

bool TmuxSession::waitForInputTaken() const {
    // A second descriptor on the pane's terminal, used for asking and never for reading, so no
    // typed byte is taken from the program. O_NOCTTY keeps it from becoming the tests' controlling
    // terminal.
    const int tty = open(format("#{pane_tty}").c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (tty < 0) return false;
    const bool taken = waitFor([&] {
        int waiting = 0;
        // FIONREAD gives the number of bytes waiting to be read. Zero means that they were taken,
        // not that the program has acted on them yet.
        return ioctl(tty, FIONREAD, &waiting) == 0 && waiting == 0;
    });
    close(tty);
    return taken;
}

void TmuxSession::resize(int columns, int rows) {
    // resize-window also makes the window's size manual, so that it stays as given.
    tmux({"resize-window", "-t", std::string(SESSION), "-x", std::to_string(columns), "-y",
          std::to_string(rows)});
    // capture and waitForScreen size their rows by this value, so it has to follow the terminal.
    rows_ = rows;
}

// A file that does not exist reads as an empty string.
std::string TmuxSession::readFile(std::string_view name) const {
    std::ifstream file(std::filesystem::path(directory_) / name);
    std::ostringstream content;
    content << file.rdbuf();
    return trimmedLine(content.str());
}

// The wrapper moves the file into place complete, so once it exists it holds the whole number.
// Gives -1 when it does not appear in time.
int TmuxSession::programPid() const {
    const std::filesystem::path file = std::filesystem::path(directory_) / "pid";
    if (!waitFor([&] { return std::filesystem::exists(file); })) return -1;
    return std::stoi(readFile("pid"));
}

bool TmuxSession::waitForProgramEnd() const {
    const std::filesystem::path file = std::filesystem::path(directory_) / "status";
    return waitFor([&] { return std::filesystem::exists(file); });
}

// Reads the shell's form of the status: 143 is 128 + 15 and gives {true, 15}, while 0 or 127 stays
// an ordinary exit status. Empty as long as the wrapper has not moved the status file into place.
std::optional<ProcessEnd> TmuxSession::programEnd() const {
    if (!std::filesystem::exists(std::filesystem::path(directory_) / "status")) return {};
    const int status = std::stoi(readFile("status"));
    if (status > SHELL_SIGNAL_BASE) return ProcessEnd{true, status - SHELL_SIGNAL_BASE};
    return ProcessEnd{false, status};
}

std::string TmuxSession::modesBefore() const {
    return readFile("modes.before");
}

std::string TmuxSession::modesAfter() const {
    return readFile("modes.after");
}

// Columns are counted in bytes, which is why the text must be ASCII. {1, "A"} and {5, "B"} give "A
// B"; where items overlap, the later one overwrites.
std::string placed(std::initializer_list<std::pair<int, std::string_view>> items) {
    std::string row;
    for (const auto& [column, text] : items) {
        const auto start = static_cast<std::size_t>(column - 1);
        if (row.size() < start + text.size()) row.resize(start + text.size(), ' ');
        row.replace(start, text.size(), text);
    }
    // For a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
    // empty.
    return row.substr(0, row.find_last_not_of(' ') + 1);
}

std::string functionKeyLine() {
    constexpr int FUNCTION_KEYS = 10;
    constexpr int COLUMNS_PER_KEY = 8;
    std::string row;
    for (int key = 1; key <= FUNCTION_KEYS; ++key) {
        // Pads up to the key's field: key 10 starts after 72 characters, in column 73. The numbers
        // are shorter than a field, so this never cuts one off.
        row.resize(static_cast<std::size_t>((key - 1) * COLUMNS_PER_KEY), ' ');
        row += std::to_string(key);
    }
    return row;
}

// A row that one side lacks counts as empty, so a missing row and a blank one are no difference.
// The result is empty when the screens agree.
std::string screenDifferences(const std::vector<std::string>& shown,
                              const std::vector<std::string>& golden) {
    std::string text;
    for (std::size_t i = 0; i < std::max(shown.size(), golden.size()); ++i) {
        const std::string actual = i < shown.size() ? shown[i] : "";
        const std::string expected = i < golden.size() ? golden[i] : "";
        if (actual == expected) continue;
        text += "row " + std::to_string(i + 1) + "\n  shown:  |" + actual + "|\n  golden: |" +
                expected + "|\n";
    }
    return text;
}

namespace {

// The child's side of a redirected run: its own session, the given standard input, output and
// error, and SIGPIPE as a program normally finds it.
[[noreturn]] void execRedirected(const std::vector<std::string>& command, int input, int output,
                                 int errors) {
    // A new session has no controlling terminal. The call works because a freshly forked child
    // does not lead a process group.
    setsid();
    dup2(input, STDIN_FILENO);
    dup2(output, STDOUT_FILENO);
    dup2(errors, STDERR_FILENO);
    // An ignored signal stays ignored across an exec, and both callers ignore SIGPIPE before they
    // fork.
    std::signal(SIGPIPE, SIG_DFL);
    const std::vector<char*> pointers = argumentPointers(command);
    execvp(pointers[0], pointers.data());  // a command such as "node ..." is looked up
    _exit(127);
}

// A temporary file holding `input`, open at its start; its path in `path`.
int inputFile(std::string_view input, std::string& path) {
    path = (std::filesystem::temp_directory_path() / "davururi-e2e-input-XXXXXX").string();
    const int fd = mkstemp(path.data());
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    // The stream opens the file a second time by its path and closes it at the end of the
    // statement. `fd` has its own position, still at 0, so the program reads the input from its
    // start.
    std::ofstream(path, std::ios::binary) << input;
    return fd;
}

// Looks for the end before looking at the clock, so a process that has already ended is reported
// as it ended even when the deadline has passed.
ProcessEnd waitWithDeadline(pid_t pid, std::chrono::steady_clock::time_point deadline) {
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return endFromWaitStatus(status);
        // With nothing to wait for there is no status to report; the caller gets the same answer
        // as for a program killed after hanging.
        if (done < 0 && errno != EINTR) return ProcessEnd{true, SIGKILL};
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);  // the safety net: the program hangs
            // Reaps the killed process. The status is still the program's own if it ended just
            // before the kill.
            waitpid(pid, &status, 0);
            return endFromWaitStatus(status);
        }
        std::this_thread::sleep_for(POLL_INTERVAL);
    }
}

// Feeds the input pipe and drains the output pipe together, so that neither side can block the
// other whatever their sizes.
void pump(int inputWriter, std::string_view input, int outputReader, std::string& output,
          std::size_t readLimit, OutputPipe outputPipe,
          std::chrono::steady_clock::time_point deadline) {
    // The slow reader's bites and the breaks between them.
    constexpr std::size_t SLOW_READ_SIZE = 512;
    constexpr std::chrono::milliseconds SLOW_READ_BREAK{2};
    const bool slow = outputPipe == OutputPipe::NonBlockingSlowReader;
    std::size_t written = 0;
    // The output decides the end: once it is closed the loop stops, even with input left over that
    // the program never read.
    while (outputReader >= 0 && std::chrono::steady_clock::now() < deadline) {
        pollfd fds[2] = {{outputReader, POLLIN, 0}, {inputWriter, POLLOUT, 0}};
        // Leaves the input pipe out of the poll once it is closed, or when the input comes from a
        // file.
        const nfds_t count = inputWriter >= 0 ? 2 : 1;
        if (poll(fds, count, static_cast<int>(POLL_INTERVAL.count())) < 0) continue;
        if (inputWriter >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
            const ssize_t n = ::write(inputWriter, input.data() + written, input.size() - written);
            if (n > 0) written += static_cast<std::size_t>(n);
            // Closing tells the program that its input has ended. Empty input gets there on the
            // first pass, as 0 of 0 bytes are written. A full pipe or an interruption is tried
            // again; another error, such as EPIPE from a program that has closed its input, gives
            // up on the rest.
            if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input.size()) {
                close(inputWriter);
                inputWriter = -1;
            }
        }
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            // Never reads past the limit: with a limit of 1000, the slow reader asks for at most
            // 512 bytes and, having got them, for at most 488.
            const std::size_t wanted =
                std::min(readLimit - output.size(), slow ? SLOW_READ_SIZE : std::string::npos);
            // Closing at the limit while the program may still be writing is intended: its next
            // write then meets a closed pipe.
            if (!readSome(outputReader, output, wanted) || output.size() >= readLimit) {
                close(outputReader);
                outputReader = -1;
            }
            if (slow) std::this_thread::sleep_for(SLOW_READ_BREAK);
        }
    }
    if (inputWriter >= 0) close(inputWriter);
    if (outputReader >= 0) close(outputReader);
}

}  // namespace

RedirectedRun runRedirected(const std::vector<std::string>& command, std::string_view input,
                            InputChannel channel, std::optional<std::size_t> readLimit,
                            OutputPipe outputPipe) {
    // A write into an input pipe that the program no longer reads must not end the tests.
    std::signal(SIGPIPE, SIG_IGN);
    // One deadline for both the pumping and the wait for the end, so a hanging program cannot use
    // up the time twice.
    const auto deadline = std::chrono::steady_clock::now() + RUN_TIMEOUT;

    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    if (outputPipe == OutputPipe::NonBlockingSlowReader) {
        // The flag belongs to the open pipe end, not to the descriptor number, so the program
        // finds its standard output non-blocking too.
        fcntl(out[1], F_SETFL, fcntl(out[1], F_GETFL) | O_NONBLOCK);
    }
    std::string path;
    int in[2] = {-1, -1};
    if (channel == InputChannel::File) {
        in[0] = inputFile(input, path);
        // mkstemp does not set close-on-exec; with it the program is left with just its standard
        // descriptors.
        fcntl(in[0], F_SETFD, FD_CLOEXEC);
    } else {
        if (pipe2(in, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        // Only the writing end is non-blocking, so that pump can go on draining the output; the
        // program's reading end stays an ordinary blocking one.
        fcntl(in[1], F_SETFL, fcntl(in[1], F_GETFL) | O_NONBLOCK);
    }

    // Standard error goes to a file, read once the program has ended: it is a line at most.
    std::string errorsPath;
    const int errors = inputFile({}, errorsPath);
    fcntl(errors, F_SETFD, FD_CLOEXEC);

    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) execRedirected(command, in[0], out[1], errors);
    // The program must be the sole holder of these ends: an open out[1] here would hide the end of
    // the output from pump, and an open in[0] would let writes to a departed program fill the pipe
    // instead of failing.
    close(in[0]);
    close(out[1]);
    close(errors);

    RedirectedRun run;
    pump(channel == InputChannel::Pipe ? in[1] : -1, input, out[0], run.output,
         readLimit.value_or(std::string::npos), outputPipe, deadline);
    run.end = waitWithDeadline(pid, deadline);
    if (!path.empty()) std::filesystem::remove(path);
    // Opened afresh by path after the program has ended, so it is read from the start and
    // complete.
    std::ifstream errorsFile(errorsPath, std::ios::binary);
    run.errors.assign(std::istreambuf_iterator<char>(errorsFile), {});
    std::filesystem::remove(errorsPath);
    return run;
}

// With a given `outputFd` no output pipe is made and outputFd_ stays -1, so the read methods
// report the end at once. Standard error stays that of the tests.
PipedProgram::PipedProgram(const std::vector<std::string>& command, int outputFd) {
    std::signal(SIGPIPE, SIG_IGN);
    int in[2];
    int out[2] = {-1, outputFd};
    if (pipe2(in, O_CLOEXEC) != 0 || (outputFd < 0 && pipe2(out, O_CLOEXEC) != 0)) {
        throw std::runtime_error("pipe failed");
    }
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) execRedirected(command, in[0], out[1], STDERR_FILENO);
    close(in[0]);
    // A descriptor passed in remains the caller's to close.
    if (outputFd < 0) close(out[1]);
    pid_ = pid;
    input_ = in[1];
    outputFd_ = out[0];
}

PipedProgram::~PipedProgram() {
    closeInput();
    if (outputFd_ >= 0) close(outputFd_);
    // Once wait() has reaped the program, its process id may belong to another process, so the
    // kill depends on end_ being empty.
    if (!end_) {
        kill(pid_, SIGKILL);
        wait();
    }
}

// False means the end of the output, a read error or the deadline. After the first two the
// descriptor is closed and later calls return at once; after the deadline it stays open and
// reading can go on.
bool PipedProgram::readOnce(std::chrono::steady_clock::time_point deadline) {
    while (outputFd_ >= 0 && std::chrono::steady_clock::now() < deadline) {
        pollfd fd{outputFd_, POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(POLL_INTERVAL.count())) <= 0) continue;
        char buffer[65536];
        const ssize_t n = ::read(outputFd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            close(outputFd_);
            outputFd_ = -1;
            return false;
        }
        output_.append(buffer, static_cast<std::size_t>(n));
        // Kept apart so that a test can see which bytes arrived together, in the order they came.
        reads_.emplace_back(buffer, static_cast<std::size_t>(n));
        return true;
    }
    return false;
}

bool PipedProgram::readOnce() {
    return readOnce(std::chrono::steady_clock::now() + SAFETY_TIMEOUT);
}

// The deadline covers the whole wait, not one read. Output that already ends with `text` succeeds
// without reading.
bool PipedProgram::readUntilEndsWith(std::string_view text) {
    const auto deadline = std::chrono::steady_clock::now() + SAFETY_TIMEOUT;
    while (!std::string_view(output_).ends_with(text)) {
        if (!readOnce(deadline)) return false;
    }
    return true;
}

void PipedProgram::readToEnd() {
    const auto deadline = std::chrono::steady_clock::now() + SAFETY_TIMEOUT;
    while (readOnce(deadline)) {
    }
}

// Writes everything, waiting while the pipe is full; no output is read meanwhile. If the program
// has closed its input the rest is dropped silently, as SIGPIPE is ignored since the constructor.
void PipedProgram::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(input_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// May be called repeatedly; the destructor calls it again after a test has.
void PipedProgram::closeInput() {
    if (input_ >= 0) close(input_);
    input_ = -1;
}

// Belongs before wait(), which frees the process id for reuse.
void PipedProgram::signal(int number) {
    kill(pid_, number);
}

// A process can be reaped just once, so the result is kept and later calls return it. A program
// still running after the safety time-out is killed and reported as such.
ProcessEnd PipedProgram::wait() {
    if (!end_) end_ = waitWithDeadline(pid_, std::chrono::steady_clock::now() + SAFETY_TIMEOUT);
    return *end_;
}

}  // namespace davururi
