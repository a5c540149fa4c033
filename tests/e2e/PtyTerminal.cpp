#include "PtyTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace davururi {

namespace {

constexpr unsigned short ROWS = 25;
constexpr unsigned short COLUMNS = 80;
constexpr std::size_t READ_SIZE = 4096;
// What the program has sent has all arrived once nothing more comes for this long.
constexpr std::chrono::milliseconds QUIET_TIME{300};
// The program's environment over the tests' own.
constexpr std::string_view TERMINAL_SETTINGS[] = {"TERM=xterm-256color", "LC_ALL=C.UTF-8"};

std::string nameOf(std::string_view setting) {
    return std::string(setting.substr(0, setting.find('=')));
}

// The tests' environment with `settings` over it.
std::vector<std::string> environmentWith(const std::vector<std::string>& settings) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string name = nameOf(*entry);
        bool overridden = false;
        for (const std::string& setting : settings) overridden |= nameOf(setting) == name;
        if (!overridden) environment.emplace_back(*entry);
    }
    environment.insert(environment.end(), settings.begin(), settings.end());
    return environment;
}

std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The program: the foreground job of the terminal, with the signals as a shell leaves them.
// Async-signal-safe only, as it runs between fork and exec.
[[noreturn]] void execProgram(int terminal, const PtyOptions& options, char** argv, char** envp) {
    setpgid(0, 0);
    std::signal(SIGTTOU, SIG_IGN);  // a background process may not take the foreground itself
    tcsetpgrp(terminal, getpid());
    std::signal(SIGTTOU, SIG_DFL);
    std::signal(SIGHUP, options.hangUpIgnored ? SIG_IGN : SIG_DFL);
    std::signal(SIGPIPE, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) dup2(terminal, fd);
    if (terminal > STDERR_FILENO) close(terminal);
    if (!options.standardInput.empty()) {
        const int input = open(options.standardInput.c_str(), O_RDONLY);
        dup2(input, STDIN_FILENO);
        if (input != STDIN_FILENO) close(input);
    }
    execve(argv[0], argv, envp);
    _exit(127);
}

// The small parent: leads the terminal's session, outlives its hang-up, and reports the
// program's process id and then its wait status.
[[noreturn]] void runParent(const char* terminalName, int report, const PtyOptions& options,
                            char** argv, char** envp) {
    setsid();
    const int terminal = open(terminalName, O_RDWR);  // the session's controlling terminal
    ioctl(terminal, TIOCSCTTY, 0);
    std::signal(SIGHUP, SIG_IGN);
    const pid_t program = fork();
    if (program == 0) execProgram(terminal, options, argv, envp);
    setpgid(program, program);
    close(terminal);
    [[maybe_unused]] ssize_t ignored = write(report, &program, sizeof program);
    int status = 0;
    while (waitpid(program, &status, 0) < 0 && errno == EINTR) {
    }
    ignored = write(report, &status, sizeof status);
    _exit(0);
}

std::string firstLine(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

}  // namespace

PtyTerminal::PtyTerminal(const std::vector<std::string>& command, PtyOptions options) {
    winsize size{};
    size.ws_row = ROWS;
    size.ws_col = COLUMNS;
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
        throw std::runtime_error("openpty failed");
    }
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    modesAtStart_ = modes();
    const std::string terminalName = ttyname(slave_);

    std::vector<std::string> settings(std::begin(TERMINAL_SETTINGS), std::end(TERMINAL_SETTINGS));
    settings.insert(settings.end(), options.environment.begin(), options.environment.end());
    std::vector<std::string> environment = environmentWith(settings);
    std::vector<std::string> arguments = command;
    std::vector<char*> envp = pointersTo(environment);
    std::vector<char*> argv = pointersTo(arguments);

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    parentPid_ = fork();
    if (parentPid_ < 0) throw std::runtime_error("fork failed");
    if (parentPid_ == 0) {
        close(master_);  // the terminal hangs up when the test's side closes
        close(report[0]);
        runParent(terminalName.c_str(), report[1], options, argv.data(), envp.data());
    }
    close(report[1]);
    statusPipe_ = report[0];
    if (read(statusPipe_, &programPid_, sizeof programPid_) != sizeof programPid_) {
        throw std::runtime_error("no program started");
    }
}

PtyTerminal::~PtyTerminal() {
    if (!end_) {
        kill(programPid_, SIGKILL);
        kill(programPid_, SIGCONT);
    }
    hangUp();
    close(slave_);
    close(statusPipe_);
    int status = 0;
    while (waitpid(parentPid_, &status, 0) < 0 && errno == EINTR) {
    }
}

bool PtyTerminal::readSome(std::chrono::milliseconds timeout) {
    if (master_ < 0) return false;
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(timeout.count())) <= 0) return false;
    char buffer[READ_SIZE];
    const ssize_t count = read(master_, buffer, sizeof buffer);
    if (count <= 0) return false;
    received_.append(buffer, static_cast<std::size_t>(count));
    return true;
}

bool PtyTerminal::readUntil(std::string_view text) {
    const auto deadline = std::chrono::steady_clock::now() + SAFETY_TIMEOUT;
    while (received_.find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // What an ended program sent is all there already: nothing new is the end.
        if (!readSome(POLL_INTERVAL) && ended()) return received_.find(text) != std::string::npos;
    }
    return true;
}

void PtyTerminal::readAll() {
    while (readSome(QUIET_TIME)) {
    }
}

void PtyTerminal::readArrived() {
    while (readSome(std::chrono::milliseconds(0))) {
    }
}

void PtyTerminal::suspendOutput() {
    tcflow(slave_, TCOOFF);
}

// A queue that refuses a large write may still take a small one, and the terminal's side
// makes room once more as it moves what was queued on into its own buffer: the writes get
// smaller, and go on until a round after a pause takes not one byte more. They are written
// without output processing, as the program's are in raw mode: a processed write finds the
// queue full sooner.
void PtyTerminal::fillOutputQueue() {
    termios modes{};
    tcgetattr(slave_, &modes);
    termios unprocessed = modes;
    unprocessed.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tcsetattr(slave_, TCSANOW, &unprocessed);
    const int fd = open(ttyname(slave_), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    const std::string filler(READ_SIZE, 'x');
    for (bool took = true; took;) {
        took = false;
        for (std::size_t size = filler.size(); size > 0; size /= 2) {
            while (write(fd, filler.data(), size) > 0) took = true;
        }
        std::this_thread::sleep_for(POLL_INTERVAL);
    }
    close(fd);
    tcsetattr(slave_, TCSANOW, &modes);
}

void PtyTerminal::type(std::string_view bytes) {
    if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        throw std::runtime_error("typing failed");
    }
}

void PtyTerminal::resize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &size);
}

void PtyTerminal::hangUp() {
    if (master_ >= 0) close(master_);
    master_ = -1;
}

std::string PtyTerminal::modes() const {
    termios t{};
    if (tcgetattr(slave_, &t) != 0) return {};
    std::ostringstream text;
    text << std::hex << t.c_iflag << ':' << t.c_oflag << ':' << t.c_cflag << ':' << t.c_lflag;
    for (const cc_t c : t.c_cc) text << ':' << static_cast<unsigned>(c);
    return text.str();
}

bool PtyTerminal::rawMode() const {
    termios t{};
    return tcgetattr(slave_, &t) == 0 && (t.c_lflag & (ICANON | ECHO | ISIG)) == 0;
}

bool PtyTerminal::programBlockedInWrite() const {
    std::istringstream fields(firstLine("/proc/" + std::to_string(programPid_) + "/syscall"));
    long number = -1;
    return fields >> number && number == SYS_write;
}

bool PtyTerminal::programStopped() const {
    const std::string stat = firstLine("/proc/" + std::to_string(programPid_) + "/stat");
    const std::size_t name = stat.rfind(") ");
    return name != std::string::npos && stat.compare(name + 2, 1, "T") == 0;
}

bool PtyTerminal::waitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + SAFETY_TIMEOUT;
    while (!condition()) {
        // Nothing the program does can change an ended program's answer; one last look.
        if (ended()) return condition();
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(POLL_INTERVAL);
    }
    return true;
}

std::optional<ProcessEnd> PtyTerminal::waitForEnd(std::chrono::milliseconds timeout) {
    if (end_) return end_;
    pollfd fd{statusPipe_, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(timeout.count())) <= 0) return std::nullopt;
    int status = 0;
    if (read(statusPipe_, &status, sizeof status) != sizeof status) return std::nullopt;
    end_ = WIFSIGNALED(status) ? ProcessEnd{true, WTERMSIG(status)}
                               : ProcessEnd{false, WEXITSTATUS(status)};
    return end_;
}

}  // namespace davururi
