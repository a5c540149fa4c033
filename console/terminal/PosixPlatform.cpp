#include "terminal/PosixPlatform.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "terminal/Terminfo.h"

namespace davururi {

namespace {

// The terminal's type asks for line mode (TERM=dumb, or an entry without cursor addressing in
// the ANSI form).
bool terminalTypeWantsLines(const std::optional<TerminfoEntry>& entry) {
    const char* term = std::getenv("TERM");
    if (term == nullptr) return wantsLineMode(std::nullopt, std::nullopt);
    return wantsLineMode(term, entry ? std::optional(entry->ansiCursorAddressing) : std::nullopt);
}

// Only a terminal's entry matters, and not in line mode, whose terminal keeps its own modes.
std::optional<TerminfoEntry> entryOfTerminal(bool lineModeAsked) {
    const bool aSideIsATerminal = isatty(STDIN_FILENO) == 1 || isatty(STDOUT_FILENO) == 1;
    if (!aSideIsATerminal || lineModeAsked) return std::nullopt;
    return readTerminfo(std::getenv("TERM"));
}

}  // namespace

// A closed standard descriptor would be taken by the next open (/dev/tty), mixing the screen
// into what should be standard output: each is opened on /dev/null first.
PosixPlatform::StandardDescriptors::StandardDescriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) == -1) ::open("/dev/null", O_RDWR);
    }
    // A write to a pipe whose reader has gone fails instead of ending the process, so that the
    // run ends by its own rules and gives the terminal back.
    std::signal(SIGPIPE, SIG_IGN);
}

PosixPlatform::OwnTerminal::~OwnTerminal() {
    if (fd >= 0) ::close(fd);
}

PosixPlatform::PosixPlatform(bool lineModeAsked)
    : characterSet_(characterSetOfLocale()),
      entry_(entryOfTerminal(lineModeAsked)),
      choice_(chooseFor(lineModeAsked, entry_)),
      terminal_(takeTerminal()),
      screenSink_(screenFd()),
      outputSink_(STDOUT_FILENO),
      gatheredOutput_(outputSink_),
      loop_(terminal_ ? terminal_->eventFd() : -1, terminal_ ? terminal_->fd() : -1,
            [this](TerminalEvent event) { onEvent(event); }),
      keyboard_(STDIN_FILENO, loop_, terminal_ ? terminal_->typedAhead() : 0),
      inputBytes_(STDIN_FILENO, loop_) {
    if (choice_.sides.outputIsConsole) return;
    outputHandover_.emplace(gatheredOutput_, STDOUT_FILENO);
    loop_.sendBeforeWaiting(gatheredOutput_);
}

ConsoleChoice PosixPlatform::chooseFor(bool lineModeAsked,
                                       const std::optional<TerminfoEntry>& entry) {
    ConsoleFacts facts{.inputIsConsole = isatty(STDIN_FILENO) == 1,
                       .outputIsConsole = isatty(STDOUT_FILENO) == 1};
    facts.lineMode = (facts.inputIsConsole || facts.outputIsConsole) &&
                     (lineModeAsked || terminalTypeWantsLines(entry));
    if (needsOwnConsole(facts)) {
        ownTerminal_.fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        facts.ownConsoleOpened = ownTerminal_.fd >= 0;
    }
    return chooseConsole(facts);
}

int PosixPlatform::screenFd() const {
    switch (choice_.screen) {
        case ScreenTerminal::StandardOutput:
            return STDOUT_FILENO;
        case ScreenTerminal::OwnConsole:
            return ownTerminal_.fd;
        case ScreenTerminal::StandardInput:
            return STDIN_FILENO;
        case ScreenTerminal::None:
            break;
    }
    return -1;
}

std::optional<TerminalModes> PosixPlatform::takeTerminal() {
    if (choice_.screen != ScreenTerminal::None) {
        // Only a terminal that is the keyboard too goes into raw mode.
        const int keyboardFd = choice_.input() == ReplyInput::Keyboard ? STDIN_FILENO : -1;
        return std::optional<TerminalModes>(
            std::in_place, screenFd(), keyboardFd,
            entry_ ? entry_->vocabulary : TerminalVocabulary::full());
    }
    if (choice_.input() == ReplyInput::TerminalLines) {
        return std::optional<TerminalModes>(std::in_place, TerminalModes::Lines{}, STDIN_FILENO);
    }
    return std::nullopt;
}

ByteSink* PosixPlatform::outputBytes() {
    if (choice_.sides.outputIsConsole) return &outputSink_;
    return &gatheredOutput_;
}

// The last of standard output is written first: the end of the run is a wait like any other.
void PosixPlatform::giveConsoleBack() {
    gatheredOutput_.send();
    outputHandover_.reset();
    events_ = nullptr;
    terminal_.reset();
}

ScreenParts* PosixPlatform::screen() {
    if (choice_.screen == ScreenTerminal::None) return nullptr;
    return this;
}

int PosixPlatform::outputError() const {
    return choice_.sides.outputIsConsole ? 0 : outputSink_.error();
}

void PosixPlatform::onEvent(TerminalEvent event) {
    if (event == TerminalEvent::Interrupted) {
        inputBytes_.interrupt();
        return;
    }
    if (choice_.screen == ScreenTerminal::None || events_ == nullptr) return;
    if (event == TerminalEvent::Continued) {
        events_->continued();
    } else {
        events_->redraw();
    }
}

}  // namespace davururi
