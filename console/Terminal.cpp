#include "console/Terminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>
#ifdef __linux__
#include <linux/kd.h>
#endif

#include "console/FileDescriptor.h"

namespace davururi {

namespace {

// The one global of the program: the signal handlers must be able to give the terminal back.
struct RestoreHook {
    int fd = -1;
    bool keyboard = false;
    bool linuxConsole = false;
    termios saved{};
    std::atomic<int> exitRow{0};
    std::atomic<bool> taken{false};
    int events[2] = {-1, -1};
};
RestoreHook hook;

// Every signal whose default ends the process, so that the terminal is given back first.
constexpr int FATAL_SIGNALS[] = {SIGTERM, SIGHUP,  SIGINT,    SIGQUIT, SIGSEGV, SIGABRT,
                                 SIGBUS,  SIGFPE,  SIGILL,    SIGUSR1, SIGUSR2, SIGALRM,
                                 SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS};

// Async-signal-safe: tcsetattr and write only.
void restoreTerminal() {
    if (!hook.taken.exchange(false)) return;
    // TCSAFLUSH drops keys still queued, such as the rest of an arrow key's sequence, so that
    // they do not spill into the shell.
    if (hook.keyboard) tcsetattr(hook.fd, TCSAFLUSH, &hook.saved);
    char buffer[64];
    const std::size_t length =
        composeTerminalRestore(buffer, sizeof buffer, hook.linuxConsole, hook.exitRow.load());
    writeAll(hook.fd, buffer, length);
}

void notify(TerminalEvent event) {
    const char c = static_cast<char>(event);
    [[maybe_unused]] const ssize_t ignored = ::write(hook.events[1], &c, 1);
}

void enterRawMode() {
    termios raw = hook.saved;
    cfmakeraw(&raw);  // no echo, no line editing, no signal keys, no flow control, 8 bits
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // TCSANOW keeps keys typed before the program started: they are the first reply's.
    tcsetattr(hook.fd, TCSANOW, &raw);
}

void onFatalSignal(int signal) {
    const int savedErrno = errno;
    restoreTerminal();
    // Then die as the signal's default would: it is delivered again once the handler returns.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    errno = savedErrno;
}

void onStop(int) {
    const int savedErrno = errno;
    restoreTerminal();
    std::raise(SIGSTOP);  // SIGCONT then wakes the loop to take the terminal back
    errno = savedErrno;
}

void onContinue(int) {
    const int savedErrno = errno;
    notify(TerminalEvent::Continued);
    errno = savedErrno;
}

void onResize(int) {
    const int savedErrno = errno;
    notify(TerminalEvent::Resized);
    errno = savedErrno;
}

void install(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

bool detectLinuxConsole(int fd) {
#ifdef __linux__
    char type = 0;
    return ioctl(fd, KDGKBTYPE, &type) == 0;
#else
    (void)fd;
    return false;
#endif
}

void openEventPipe() {
    if (pipe(hook.events) != 0) return;
    for (const int end : hook.events) {
        fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
        fcntl(end, F_SETFD, FD_CLOEXEC);
    }
}

}  // namespace

Terminal::Terminal(int fd, bool keyboard)
    : fd_(fd), keyboard_(keyboard), linuxConsole_(detectLinuxConsole(fd)) {
    hook.fd = fd;
    hook.keyboard = keyboard && tcgetattr(fd, &hook.saved) == 0;
    keyboard_ = hook.keyboard;
    hook.linuxConsole = linuxConsole_;
    openEventPipe();
    for (const int signal : FATAL_SIGNALS) install(signal, onFatalSignal);
    install(SIGTSTP, onStop);
    install(SIGCONT, onContinue);
    install(SIGWINCH, onResize);
    std::set_terminate([] {
        restoreTerminal();
        std::abort();
    });
    if (keyboard_) enterRawMode();
    hook.taken = true;
}

Terminal::~Terminal() {
    restore();
    for (const int signal : FATAL_SIGNALS) std::signal(signal, SIG_DFL);
    for (const int signal : {SIGTSTP, SIGCONT, SIGWINCH}) std::signal(signal, SIG_DFL);
    for (int& end : hook.events) {
        if (end >= 0) close(end);
        end = -1;
    }
}

TerminalSize Terminal::size() const {
    winsize ws{};
    if (ioctl(fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return {};
    return TerminalSize{ws.ws_row, ws.ws_col};
}

std::atomic<int>& Terminal::exitRow() {
    return hook.exitRow;
}

int Terminal::eventFd() const {
    return hook.events[0];
}

void Terminal::resumeRawMode() {
    if (keyboard_) enterRawMode();
    hook.taken = true;
}

void Terminal::restore() {
    restoreTerminal();
}

}  // namespace davururi
