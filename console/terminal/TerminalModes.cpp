#include "terminal/TerminalModes.h"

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

#include "render/TerminalRestore.h"
#include "terminal/FatalSignals.h"
#include "terminal/FileDescriptor.h"
#include "terminal/OutputHandover.h"
#include "terminal/OutputProcessing.h"
#include "terminal/SignalActions.h"
#include "terminal/TerminalEvent.h"

namespace davururi {

namespace {

// One of the program's two globals (the other is the gathered output's, in OutputHandover.cpp):
// the signal handlers must be able to give the terminal back.
struct RestoreHook {
    int displayFd = -1;
    int keyboardFd = -1;                // -1 when the terminal is used only to show the screen
    TerminalVocabulary typeVocabulary;  // what the terminal's type has
    // What the restore may send, through the output processing of the modes given back.
    TerminalVocabulary vocabulary;
    termios saved{};   // the keyboard's modes as found, given back at the end and at a stop
    bool raw = false;  // the keyboard is in the raw mode the program set
    std::atomic<const std::atomic<ExitRow>*> exitRow{nullptr};  // kept by the renderer
    // The run holds the terminal: a stop gives it back for the while, a continue takes it
    // again. Cleared for good by the end of the run and by a fatal signal.
    std::atomic<bool> held{false};
    std::atomic<bool> taken{false};  // in the program's modes now, to be given back
    int events[2] = {-1, -1};
};
RestoreHook hook;

// The signals that a faulting instruction raises on the spot. They are never held: a fault
// whose signal is held ends the process at once, before a handler can give the terminal back.
constexpr int FAULT_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};
// How long the restore bytes may wait for a terminal that takes no output for now (stopped by
// flow control, a stalled link): long enough for a slow link, short enough that a signal still
// ends the process promptly.
constexpr int RESTORE_WAIT_MILLISECONDS = 1000;

// The signals from outside whose handlers give the terminal back or have it taken again: every
// fatal one but the faults, and the stop and the continue. They are held while the terminal
// changes hands and while one of the handlers runs, so that every handler finds the modes and
// the marks `held` and `taken` agreeing. SIGTTOU and SIGTTIN are never held (a background job
// must still stop).
sigset_t handoverSignals() {
    sigset_t set;
    sigemptyset(&set);
    forEachFatalSignal([&](int signal) {
        if (!isOneOf(signal, FAULT_SIGNALS)) sigaddset(&set, signal);
    });
    sigaddset(&set, SIGTSTP);
    sigaddset(&set, SIGCONT);
    return set;
}

// Holds the handover signals for its lifetime; async-signal-safe.
class HandoverSignalsHeld {
  public:
    HandoverSignalsHeld() {
        const sigset_t set = handoverSignals();
        sigprocmask(SIG_BLOCK, &set, &previous_);
    }
    ~HandoverSignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    HandoverSignalsHeld(const HandoverSignalsHeld&) = delete;
    HandoverSignalsHeld& operator=(const HandoverSignalsHeld&) = delete;

  private:
    sigset_t previous_{};
};

// Sends the restore bytes without blocking for long: a terminal that takes no output must not
// keep a signal from ending the process.
void writeRestoreBytes(const char* bytes, std::size_t length) {
    const int flags = fcntl(hook.displayFd, F_GETFL);
    if (flags < 0) return;
    fcntl(hook.displayFd, F_SETFL, flags | O_NONBLOCK);
    writeAll(hook.displayFd, bytes, length, RESTORE_WAIT_MILLISECONDS);
    fcntl(hook.displayFd, F_SETFL, flags);
}

// What becomes of the output that the terminal has not taken yet when it is given back.
enum class QueuedOutput {
    Kept,  // the end of a run: its last screen is shown
    // A signal: the terminal may have stopped reading (flow control, a stalled link), and the
    // restore bytes must fit within their bounded wait. A continue draws everything again.
    Discarded,
};

// Job control lets only the terminal's foreground process group change its state: from the
// background a tcsetattr, tcflush or tcflow stops the program with SIGTTOU. A terminal that
// is not the controlling one has no foreground to be in. Async-signal-safe.
bool inForeground() {
    const pid_t foreground = tcgetpgrp(hook.displayFd);
    return foreground < 0 || foreground == getpgrp();
}

// Async-signal-safe: sigprocmask, tcgetpgrp, tcflush, tcsetattr, tcflow, fcntl, poll and write
// only. The terminal counts as given back only once its modes and the screen's settings are.
// From the background only the restore bytes are sent (a background write is allowed unless
// the terminal's `tostop` is set, and then the stop is the shell user's choice).
void restoreTerminal(QueuedOutput queued) {
    const HandoverSignalsHeld held;
    if (!hook.taken) return;
    if (inForeground()) {
        if (queued == QueuedOutput::Discarded) tcflush(hook.displayFd, TCOFLUSH);
        // Output suspended (tcflow, or Ctrl-S where the modes take it) would hold the restore.
        tcflow(hook.displayFd, TCOON);
        if (hook.raw) {
            // TCSAFLUSH drops keys still queued, such as the rest of an arrow key's sequence,
            // so that they do not spill into the shell.
            tcsetattr(hook.keyboardFd, TCSAFLUSH, &hook.saved);
            hook.raw = false;
        }
    }
    char buffer[TERMINAL_RESTORE_CAPACITY];
    const std::atomic<ExitRow>* exitRow = hook.exitRow.load();
    const std::size_t length = composeTerminalRestore(
        buffer, sizeof buffer, hook.vocabulary, exitRow != nullptr ? exitRow->load() : ExitRow{});
    writeRestoreBytes(buffer, length);
    hook.taken = false;
}

void notify(TerminalEvent event) {
    const char c = static_cast<char>(event);
    [[maybe_unused]] const ssize_t ignored = ::write(hook.events[1], &c, 1);
}

// From the background raw mode waits: the program's first read there stops it (SIGTTIN), and
// the continue takes raw mode then.
void enterRawMode() {
    if (hook.keyboardFd < 0 || !inForeground()) return;
    termios raw = hook.saved;
    cfmakeraw(&raw);  // no echo, no line editing, no signal keys, no flow control, 8 bits
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // TCSANOW keeps keys typed before the program started: they are the first reply's.
    if (tcsetattr(hook.keyboardFd, TCSANOW, &raw) == 0) hook.raw = true;
}

// What reaches the terminal `fd` of `vocabulary` through its output processing as it is now.
// Async-signal-safe.
TerminalVocabulary vocabularyNow(int fd, TerminalVocabulary vocabulary) {
    termios modes{};
    return tcgetattr(fd, &modes) == 0 ? throughOutputProcessing(vocabulary, modes.c_oflag)
                                      : vocabulary;
}

// The modes to give back, and what the restore may send through them: read at the start and
// at every continue after the terminal was given back, since the shell's user may have changed
// them during the stop (stty). Async-signal-safe.
void findModes() {
    if (hook.keyboardFd >= 0 && !hook.raw) tcgetattr(hook.keyboardFd, &hook.saved);
    hook.vocabulary = vocabularyNow(hook.displayFd, hook.typeVocabulary);
}

// At the start, and again after a stop, whatever the program is doing then (even in the
// middle of a write that a stalled terminal holds up). The terminal is marked as taken before
// raw mode goes on, so that a signal between the two still gives it back.
void takeTerminal() {
    const HandoverSignalsHeld held;
    if (!hook.held) return;
    if (!hook.taken) findModes();
    hook.taken = true;
    enterRawMode();
}

// For good: a continue that comes later takes nothing back.
void giveTerminalBack(QueuedOutput queued) {
    const HandoverSignalsHeld held;
    hook.held = false;
    restoreTerminal(queued);
}

struct sigaction handlerAction(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_mask = handoverSignals();
    action.sa_flags = SA_RESTART;
    return action;
}

void onFatalSignal(int signal) {
    const int savedErrno = errno;
    giveTerminalBack(QueuedOutput::Discarded);
    handOverGatheredOutput();
    // Then die as the signal's default would: it is delivered again once the handler returns.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    errno = savedErrno;
}

// The default stop of `signal`, so that the kernel's rules hold (an orphaned process group is
// not stopped). The handler holds SIGCONT, and generating a stop signal throws a held SIGCONT
// away: a continue that came since the stop was taken ends it before it begins. (One that comes
// between that look and the stop, two system calls apart, is still lost.)
void stopAsTheDefaultWould(int signal) {
    sigset_t pending;
    if (sigpending(&pending) == 0 && sigismember(&pending, SIGCONT) == 1) return;
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    struct sigaction ours {};
    sigaction(signal, &byDefault, &ours);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, signal);
    sigset_t before;
    sigprocmask(SIG_UNBLOCK, &stop, &before);
    std::raise(signal);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    sigaction(signal, &ours, nullptr);
}

// SIGTSTP, and SIGTTIN and SIGTTOU from outside, or from the kernel for a background read.
void onStop(int signal) {
    const int savedErrno = errno;
    restoreTerminal(QueuedOutput::Discarded);
    // Whether stopped and continued or not stopped at all, the terminal is taken back here,
    // and the loop draws the screen again.
    stopAsTheDefaultWould(signal);
    takeTerminal();
    notify(TerminalEvent::Continued);
    errno = savedErrno;
}

// After a stop that could not be caught (SIGSTOP), a shell may have changed the modes.
void onContinue(int) {
    const int savedErrno = errno;
    takeTerminal();
    notify(TerminalEvent::Continued);
    errno = savedErrno;
}

void onInterrupt(int) {
    const int savedErrno = errno;
    notify(TerminalEvent::Interrupted);
    errno = savedErrno;
}

void onResize(int) {
    const int savedErrno = errno;
    notify(TerminalEvent::Resized);
    errno = savedErrno;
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

// False when no descriptors are left for it (ulimit -n).
bool openEventPipe() {
    if (pipe(hook.events) != 0) return false;
    for (const int end : hook.events) {
        fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
        fcntl(end, F_SETFD, FD_CLOEXEC);
    }
    return true;
}

// Keys typed before raw mode went through the modes found, whose `icrnl` made each Enter a
// line feed: the number of bytes queued now, once raw mode is on, of which a line feed is an
// Enter.
std::size_t bytesTypedAhead() {
    if (!hook.raw || (hook.saved.c_iflag & (ICRNL | IGNCR)) != ICRNL) return 0;
    int queued = 0;
    return ioctl(hook.keyboardFd, FIONREAD, &queued) == 0 && queued > 0
               ? static_cast<std::size_t>(queued)
               : 0;
}

}  // namespace

TerminalModes::TerminalModes(int displayFd, int keyboardFd, TerminalVocabulary vocabulary) {
    hook.displayFd = displayFd;
    hook.keyboardFd = keyboardFd >= 0 && tcgetattr(keyboardFd, &hook.saved) == 0 ? keyboardFd : -1;
    if (detectLinuxConsole(displayFd)) {
        vocabulary.cursorShapes = TerminalVocabulary::CursorShapes::LinuxConsole;
    }
    hook.typeVocabulary = vocabulary;
    openEventPipe();
    forEachFatalSignal(
        [&](int signal) { actions_.installUnlessIgnored(signal, handlerAction(onFatalSignal)); });
    for (const int stop : {SIGTSTP, SIGTTIN, SIGTTOU}) {
        actions_.installUnlessIgnored(stop, handlerAction(onStop));
    }
    actions_.install(SIGCONT, handlerAction(onContinue));
    actions_.install(SIGWINCH, handlerAction(onResize));
    foundTerminate_ = std::set_terminate([] {
        giveTerminalBack(QueuedOutput::Discarded);
        std::abort();
    });
    hook.held = true;
    takeTerminal();
    typedAhead_ = bytesTypedAhead();
}

// Without the event pipe a caught interrupt could not reach the reader: SIGINT keeps its
// default, and Ctrl-C ends the run as it ends any program (the terminal is not taken).
TerminalModes::TerminalModes(Lines, int fd) {
    hook.displayFd = fd;
    if (openEventPipe()) actions_.installUnlessIgnored(SIGINT, handlerAction(onInterrupt));
}

TerminalModes::~TerminalModes() {
    restore();
    actions_.giveBack();
    if (foundTerminate_) std::set_terminate(*foundTerminate_);
    for (int& end : hook.events) {
        if (end >= 0) close(end);
        end = -1;
    }
}

TerminalSize TerminalModes::size() const {
    winsize ws{};
    if (ioctl(hook.displayFd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) {
        return {};
    }
    return TerminalSize{ws.ws_row, ws.ws_col};
}

TerminalVocabulary TerminalModes::vocabulary() const {
    return vocabularyNow(hook.displayFd, hook.typeVocabulary);
}

void TerminalModes::watchExitRow(const std::atomic<ExitRow>& row) {
    hook.exitRow.store(&row);
}

int TerminalModes::fd() const {
    return hook.displayFd;
}

int TerminalModes::eventFd() const {
    return hook.events[0];
}

void TerminalModes::restore() {
    giveTerminalBack(QueuedOutput::Kept);
}

}  // namespace davururi
