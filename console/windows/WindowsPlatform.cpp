#include "windows/WindowsPlatform.h"

#include <fcntl.h>
#include <io.h>

namespace davururi {

// No C runtime text mode anywhere (it would turn a CR LF into CR CR LF): the program's line
// ends are its own.
void WindowsPlatform::useBinaryStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) _setmode(fd, _O_BINARY);
}

WindowsPlatform::StandardHandles::StandardHandles()
    : input(GetStdHandle(STD_INPUT_HANDLE)), output(GetStdHandle(STD_OUTPUT_HANDLE)) {
    useBinaryStandardStreams();
}

WindowsPlatform::OwnConsole::~OwnConsole() {
    // INVALID_HANDLE_VALUE covers both a console never opened and a failed CreateFileW.
    if (output != INVALID_HANDLE_VALUE) CloseHandle(output);
}

WindowsPlatform::WindowsPlatform(bool lineModeAsked, ScreenConsole console)
    : choice_(chooseFor(lineModeAsked)),
      console_(takeConsole(console)),
      screenSink_(screenHandle()),
      screenCalls_(makeScreenCalls()),
      heldScreen_(screenCalls_ ? static_cast<ByteSink&>(*screenCalls_) : screenSink_),
      outputSink_(standard_.output),
      keyboard_(standard_.input, break_, [this](bool resized) { onWake(resized); }),
      inputBytes_(standard_.input, break_) {}

WindowsPlatform::~WindowsPlatform() {
    giveConsoleBack();
}

ConsoleChoice WindowsPlatform::chooseFor(bool lineModeAsked) {
    ConsoleFacts facts{.inputIsConsole = isConsole(standard_.input),
                       .outputIsConsole = isConsole(standard_.output)};
    // With neither side a console, lineMode stays false whatever was asked.
    facts.lineMode = (facts.inputIsConsole || facts.outputIsConsole) && lineModeAsked;
    if (needsOwnConsole(facts)) {
        // Read access is needed besides write: Windows refuses queries of a screen buffer's size
        // or mode without it.
        ownConsole_.output =
            CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        facts.ownConsoleOpened = isConsole(ownConsole_.output);
        // The console's input cannot show the screen, as a terminal can: without its output
        // the keyboard is read as a redirected input would be.
        if (!facts.ownConsoleOpened) facts.inputIsConsole = false;
    }
    return chooseConsole(facts);
}

HANDLE WindowsPlatform::screenHandle() const {
    switch (choice_.screen) {
        case ScreenTerminal::StandardOutput:
            return standard_.output;
        case ScreenTerminal::OwnConsole:
            return ownConsole_.output;
        case ScreenTerminal::StandardInput:
        case ScreenTerminal::None:
            break;
    }
    return nullptr;
}

std::optional<ConsoleModes> WindowsPlatform::takeConsole(ScreenConsole console) {
    if (choice_.screen != ScreenTerminal::None) {
        // Only a console that is the keyboard too has its input taken.
        const HANDLE keyboard = choice_.input() == ReplyInput::Keyboard ? standard_.input : nullptr;
        return std::optional<ConsoleModes>(std::in_place, screenHandle(), keyboard, break_,
                                           console);
    }
    if (choice_.input() == ReplyInput::TerminalLines) {
        return std::optional<ConsoleModes>(std::in_place, ConsoleModes::Lines{}, break_);
    }
    return std::nullopt;
}

std::optional<ConsoleCalls> WindowsPlatform::makeScreenCalls() {
    if (choice_.screen == ScreenTerminal::None || !console_->drawing().withCalls) {
        return std::nullopt;
    }
    return std::optional<ConsoleCalls>(std::in_place, screenHandle(),
                                       console_->drawing().lineFeedReturns);
}

ScreenParts* WindowsPlatform::screen() {
    if (choice_.screen == ScreenTerminal::None) return nullptr;
    return this;
}

TerminalVocabulary WindowsPlatform::vocabulary() const {
    TerminalVocabulary vocabulary = TerminalVocabulary::full();
    vocabulary.lineFeedReturns = console_ && console_->drawing().lineFeedReturns;
    return vocabulary;
}

ByteSink* WindowsPlatform::outputBytes() {
    if (choice_.sides.outputIsConsole) return &outputSink_;
    return &gatheredOutput_;
}

// The last of standard output is written first: the end of the run is a wait like any other.
void WindowsPlatform::giveConsoleBack() {
    gatheredOutput_.send();
    events_ = nullptr;
    console_.reset();
}

int WindowsPlatform::outputError() const {
    // A failed write to a console gives 0 here, though outputRefused() still tells of it.
    return choice_.sides.outputIsConsole ? 0 : outputSink_.error();
}

// The classic console reports no new buffer size when only the window's height changes (with
// virtual-terminal input off, as here): the window is read again each time.
void WindowsPlatform::onWake(bool resized) {
    if (choice_.screen == ScreenTerminal::None || !console_) return;
    const bool windowResized = console_->windowResized();
    if ((windowResized || resized) && events_ != nullptr) events_->redraw();
}

}  // namespace davururi
