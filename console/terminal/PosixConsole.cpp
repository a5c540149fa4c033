#include "terminal/PosixConsole.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

#include "render/KeyDriver.h"
#include "terminal/LocaleCharacterSet.h"
#include "terminal/TerminalKeyboard.h"

namespace davururi {

namespace {

// The terminal to show the screen on: standard output when it is one; otherwise the process's
// controlling terminal, if it has one, or the keyboard's terminal. Returns -1 when there is
// none, and the run has no screen.
int findTerminal(bool inputIsConsole, bool outputIsConsole, int& ownFd) {
    if (outputIsConsole) return STDOUT_FILENO;
    ownFd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (ownFd < 0 && inputIsConsole) return STDIN_FILENO;
    return ownFd;
}

}  // namespace

// A closed standard descriptor would be taken by the next open (/dev/tty), mixing the screen
// into what should be standard output: each is opened on /dev/null first.
PosixConsole::StandardDescriptors::StandardDescriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) == -1) ::open("/dev/null", O_RDWR);
    }
}

PosixConsole::PosixConsole()
    : inputIsConsole_(isatty(STDIN_FILENO) == 1),
      outputIsConsole_(isatty(STDOUT_FILENO) == 1),
      outputSink_(STDOUT_FILENO) {
    // Output to a pipe whose reader has gone is lost, and the run goes on.
    std::signal(SIGPIPE, SIG_IGN);

    // Only the screen and the keyboard use it: a redirected output keeps code page 437 bytes.
    const TerminalCharacterSet characterSet = characterSetOfLocale();
    const int terminalFd = findTerminal(inputIsConsole_, outputIsConsole_, ownTerminalFd_);
    if (terminalFd >= 0) {
        // Only a terminal that is the keyboard too goes into raw mode.
        terminal_.emplace(terminalFd, inputIsConsole_ ? STDIN_FILENO : -1);
        terminalSink_.emplace(terminalFd);
        auto display = std::make_unique<TerminalRenderer>(*terminalSink_, terminal_->size(),
                                                          terminal_->isLinuxConsole());
        terminal_->watchExitRow(display->exitRow());
        display->useGlyphs(characterSet.glyphs);
        renderer_ = display.get();
        display_ = std::move(display);
    } else {
        display_ = std::make_unique<NoScreenObserver>();
    }
    loop_ = std::make_unique<EventLoop>(terminal_ ? terminal_->eventFd() : -1,
                                        [this](TerminalEvent event) { onEvent(event); });
    screen_ = std::make_unique<Screen>(*display_);
    if (renderer_ != nullptr) {
        renderer_->attach(*screen_);
        renderer_->start();
    }
    if (!outputIsConsole_) output_.emplace(outputSink_);
    writer_ = std::make_unique<ConsoleWriter>(*screen_, output_ ? &*output_ : nullptr);

    if (inputIsConsole_) {
        keyboard_ = std::make_unique<TerminalKeyboard>(STDIN_FILENO, *loop_);
        auto keyDriver = std::make_unique<KeyDriver>(*keyboard_, *loop_, characterSet.keyboard);
        keyDriver_ = keyDriver.get();
        keys_ = std::move(keyDriver);
    } else {
        inputBytes_ = std::make_unique<FileDescriptorBytes>(STDIN_FILENO, *loop_);
        keys_ = std::make_unique<RedirectedInput>(*inputBytes_);
    }
    ReplyReaderSetup setup;
    // The echo of editing goes to the screen, and nowhere when neither side is the console.
    setup.echoShown = inputIsConsole_ || outputIsConsole_;
    setup.breakWaitsForKey = inputIsConsole_ && outputIsConsole_;
    reader_ = std::make_unique<ReplyReader>(*writer_, *keys_, *loop_, setup);
}

PosixConsole::~PosixConsole() {
    terminal_.reset();
    if (ownTerminalFd_ >= 0) ::close(ownTerminalFd_);
}

void PosixConsole::onEvent(TerminalEvent event) {
    if (!terminal_) return;
    if (event == TerminalEvent::Continued) {
        terminal_->resumeRawMode();
        // The stop gave the terminal's input to the shell; keys decoded before it go as well.
        if (keyDriver_ != nullptr) keyDriver_->dropDecoded();
    }
    renderer_->redraw(terminal_->size());
}

}  // namespace davururi
