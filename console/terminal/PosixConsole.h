#pragma once

#include <memory>
#include <optional>

#include "keys/KeyboardBytes.h"
#include "keys/KeyboardKeys.h"
#include "keys/RedirectedInput.h"
#include "render/GlyphSink.h"
#include "render/TerminalRenderer.h"
#include "reply/ReplyReader.h"
#include "screen/ConsoleWriter.h"
#include "terminal/ConsoleChoice.h"
#include "terminal/EventLoop.h"
#include "terminal/FileDescriptor.h"
#include "terminal/TerminalModes.h"

namespace davururi {

// The console of one run, put together once at start (see chooseConsole): whether standard
// input and standard output are each the console, the terminal the screen is shown on (the
// controlling terminal when only standard output is redirected, or none), or line mode; the
// keyboard, the terminal's lines or redirected input, and the writer and reader on top of them.
class PosixConsole {
  public:
    // `lineModeAsked`: the terminal is used a line at a time whatever its type (--line).
    explicit PosixConsole(bool lineModeAsked = false);
    ~PosixConsole();
    PosixConsole(const PosixConsole&) = delete;
    PosixConsole& operator=(const PosixConsole&) = delete;

    ConsoleWriter& writer() { return *writer_; }
    ReplyReader& reader() { return *reader_; }
    // Pauses read the keyboard meanwhile, when it is the console.
    Sleeper& sleeper() {
        return keyboardKeys_ != nullptr ? static_cast<Sleeper&>(*keyboardKeys_) : *loop_;
    }
    // Why writing to a redirected standard output failed (an errno), 0 when it did not; a
    // closed pipe is no failure.
    int outputError() const;

  private:
    void onEvent(TerminalEvent event);

    // Opens closed standard descriptors before anything else is opened or asked about.
    struct StandardDescriptors {
        StandardDescriptors();
    } standardDescriptors_;
    bool inputIsConsole_;
    bool outputIsConsole_;
    int ownTerminalFd_ = -1;  // /dev/tty, when it was opened here
    std::optional<FileDescriptorSink> terminalSink_;
    std::optional<TerminalModes> terminal_;
    std::unique_ptr<ScreenObserver> display_;
    TerminalRenderer* renderer_ = nullptr;
    std::unique_ptr<EventLoop> loop_;
    std::unique_ptr<Screen> screen_;
    FileDescriptorSink outputSink_;
    std::optional<GlyphSink> textSink_;  // line mode on the terminal
    std::optional<RedirectedOutput> output_;
    std::unique_ptr<ConsoleWriter> writer_;
    std::unique_ptr<KeyboardBytes> keyboard_;
    std::unique_ptr<ByteSource> inputBytes_;
    FileDescriptorBytes* lines_ = nullptr;  // the input, in line mode at a terminal
    std::unique_ptr<KeySource> keys_;
    KeyboardKeys* keyboardKeys_ = nullptr;  // keys_, when they come from the keyboard
    std::unique_ptr<ReplyReader> reader_;
};

}  // namespace davururi
