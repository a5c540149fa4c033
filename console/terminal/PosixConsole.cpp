#include "terminal/PosixConsole.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "keys/KeyboardKeys.h"
#include "render/GlyphSink.h"
#include "terminal/LocaleCharacterSet.h"
#include "terminal/TerminalKeyboard.h"
#include "terminal/Terminfo.h"

namespace davururi {

namespace {

// The terminal's type asks for line mode (TERM=dumb, or an entry without cursor addressing in
// the ANSI form).
bool terminalTypeWantsLines(const char* term, const std::optional<TerminfoEntry>& entry) {
    if (term == nullptr) return wantsLineMode(std::nullopt, std::nullopt);
    return wantsLineMode(term, entry ? std::optional(entry->ansiCursorAddressing) : std::nullopt);
}

}  // namespace

// A closed standard descriptor would be taken by the next open (/dev/tty), mixing the screen
// into what should be standard output: each is opened on /dev/null first.
PosixConsole::StandardDescriptors::StandardDescriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) == -1) ::open("/dev/null", O_RDWR);
    }
}

PosixConsole::PosixConsole(bool lineModeAsked)
    : inputIsConsole_(isatty(STDIN_FILENO) == 1),
      outputIsConsole_(isatty(STDOUT_FILENO) == 1),
      outputSink_(STDOUT_FILENO) {
    // Output to a pipe whose reader has gone is lost, and the run goes on.
    std::signal(SIGPIPE, SIG_IGN);

    // Only the screen and the keyboard use it: a redirected output keeps code page 437 bytes.
    const TerminalCharacterSet characterSet = characterSetOfLocale();
    ConsoleFacts facts{inputIsConsole_, outputIsConsole_};
    const char* term = std::getenv("TERM");
    std::optional<TerminfoEntry> entry;
    if ((inputIsConsole_ || outputIsConsole_) && !lineModeAsked) entry = readTerminfo(term);
    facts.lineMode = (inputIsConsole_ || outputIsConsole_) &&
                     (lineModeAsked || terminalTypeWantsLines(term, entry));
    if (needsControllingTerminal(facts)) {
        ownTerminalFd_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        facts.controllingTerminalOpened = ownTerminalFd_ >= 0;
    }
    const ConsoleChoice choice = chooseConsole(facts);

    const int screenFd = choice.screen == ScreenTerminal::StandardOutput        ? STDOUT_FILENO
                         : choice.screen == ScreenTerminal::ControllingTerminal ? ownTerminalFd_
                         : choice.screen == ScreenTerminal::StandardInput       ? STDIN_FILENO
                                                                                : -1;
    if (screenFd >= 0) {
        // Only a terminal that is the keyboard too goes into raw mode.
        terminal_.emplace(screenFd, choice.input == ReplyInput::Keyboard ? STDIN_FILENO : -1,
                          entry ? entry->vocabulary : TerminalVocabulary::full());
        terminalSink_.emplace(screenFd);
        auto display = std::make_unique<TerminalRenderer>(*terminalSink_, terminal_->size(),
                                                          terminal_->vocabulary());
        terminal_->watchExitRow(display->exitRow());
        display->useGlyphs(characterSet.glyphs);
        renderer_ = display.get();
        display_ = std::move(display);
    } else {
        if (choice.input == ReplyInput::TerminalLines) {
            terminal_.emplace(TerminalModes::Lines{}, STDIN_FILENO);
        }
        display_ = std::make_unique<NoScreenObserver>();
    }
    loop_ = std::make_unique<EventLoop>(terminal_ ? terminal_->eventFd() : -1,
                                        [this](TerminalEvent event) { onEvent(event); });
    screen_ = std::make_unique<Screen>(*display_);
    if (renderer_ != nullptr) {
        renderer_->attach(*screen_);
        renderer_->start();
    }
    if (choice.textAsBytes && outputIsConsole_) {
        // Line mode on the terminal: the text as bytes, but every reply character as its glyph.
        textSink_.emplace(outputSink_, characterSet.glyphs);
        output_.emplace(*textSink_);
    } else if (choice.textAsBytes) {
        output_.emplace(outputSink_);
    }
    writer_ = std::make_unique<ConsoleWriter>(*screen_, output_ ? &*output_ : nullptr);

    switch (choice.input) {
        case ReplyInput::Keyboard: {
            keyboard_ = std::make_unique<TerminalKeyboard>(STDIN_FILENO, *loop_);
            auto keyboardKeys =
                std::make_unique<KeyboardKeys>(*keyboard_, *loop_, characterSet.keyboard);
            keyboardKeys_ = keyboardKeys.get();
            keys_ = std::move(keyboardKeys);
            break;
        }
        case ReplyInput::TerminalLines:
        case ReplyInput::Bytes: {
            auto bytes = std::make_unique<FileDescriptorBytes>(STDIN_FILENO, *loop_);
            if (choice.input == ReplyInput::TerminalLines) lines_ = bytes.get();
            inputBytes_ = std::move(bytes);
            keys_ = std::make_unique<RedirectedInput>(*inputBytes_);
            break;
        }
    }
    ReplyReaderSetup setup;
    // The echo of editing goes to the screen, and nowhere when there is none.
    setup.echoShown = choice.screen != ScreenTerminal::None;
    setup.breakWaitsForKey =
        choice.input == ReplyInput::Keyboard && choice.screen == ScreenTerminal::StandardOutput;
    setup.terminalEchoesReplies = choice.terminalEchoesReplies;
    reader_ = std::make_unique<ReplyReader>(*writer_, *keys_, *loop_, setup);
}

PosixConsole::~PosixConsole() {
    terminal_.reset();
    if (ownTerminalFd_ >= 0) ::close(ownTerminalFd_);
}

int PosixConsole::outputError() const {
    return outputIsConsole_ ? 0 : outputSink_.error();
}

void PosixConsole::onEvent(TerminalEvent event) {
    if (event == TerminalEvent::Interrupted) {
        if (lines_ != nullptr) lines_->interrupt();
        return;
    }
    if (renderer_ == nullptr) return;
    if (event == TerminalEvent::Continued) {
        terminal_->resumeRawMode();
        // The stop gave the terminal's input to the shell; keys decoded before it go as well.
        if (keyboardKeys_ != nullptr) keyboardKeys_->dropDecoded();
    }
    renderer_->redraw(terminal_->size());
}

}  // namespace davururi
