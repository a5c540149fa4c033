#pragma once

#include <optional>

#include "io/GatheredOutput.h"
#include "platform/Platform.h"
#include "terminal/EventLoop.h"
#include "terminal/FileDescriptor.h"
#include "terminal/LocaleCharacterSet.h"
#include "terminal/OutputHandover.h"
#include "terminal/TerminalKeyboard.h"
#include "terminal/TerminalModes.h"
#include "terminal/Terminfo.h"

namespace davururi {

// The POSIX platform: the standard descriptors, the terminal the screen is shown on (standard
// output, the controlling terminal when only standard output is redirected, or none), raw mode
// for a keyboard or line mode's interrupt key, the locale's character set, and the event loop
// through which every wait serves the signals' events.
class PosixPlatform final : public Platform, private ScreenParts {
  public:
    // `lineModeAsked`: the terminal is used a line at a time whatever its type (--line).
    explicit PosixPlatform(bool lineModeAsked);
    PosixPlatform(const PosixPlatform&) = delete;
    PosixPlatform& operator=(const PosixPlatform&) = delete;

    const ConsoleChoice& choice() const override { return choice_; }
    ScreenParts* screen() override;
    GlyphEncoding glyphs() const override { return characterSet_.glyphs; }
    void watchExitRow(const std::atomic<ExitRow>& row) override { terminal_->watchExitRow(row); }
    std::optional<KeyboardParts> keyboard() override {
        return KeyboardParts{keyboard_, characterSet_.keyboard};
    }
    ByteSource* inputBytes() override { return &inputBytes_; }
    ByteSink* outputBytes() override;
    int outputError() const override;
    bool outputRefused() const override { return outputSink_.refused(); }
    Sleeper& idle() override { return loop_; }
    void serveEvents(ConsoleEvents& events) override { events_ = &events; }
    void giveConsoleBack() override;

  private:
    ByteSink& bytes() override { return screenSink_; }
    TerminalSize size() const override { return terminal_->size(); }
    TerminalVocabulary vocabulary() const override { return terminal_->vocabulary(); }

    // Opens closed standard descriptors before anything else is opened or asked about.
    struct StandardDescriptors {
        StandardDescriptors();
    };
    // The controlling terminal (/dev/tty), opened only when the choice needs it.
    struct OwnTerminal {
        int fd = -1;
        OwnTerminal() = default;
        OwnTerminal(const OwnTerminal&) = delete;
        OwnTerminal& operator=(const OwnTerminal&) = delete;
        ~OwnTerminal();
    };

    ConsoleChoice chooseFor(bool lineModeAsked, const std::optional<TerminfoEntry>& entry);
    int screenFd() const;
    std::optional<TerminalModes> takeTerminal();
    void onEvent(TerminalEvent event);

    StandardDescriptors standardDescriptors_;
    // Only the screen and the keyboard use it: a redirected output keeps code page 437 bytes.
    TerminalCharacterSet characterSet_;
    // The terminal's entry in the terminal database (TERM), read once; none for an unset or
    // unknown type, and when no side is a terminal or line mode is asked for.
    std::optional<TerminfoEntry> entry_;
    OwnTerminal ownTerminal_;
    ConsoleChoice choice_;
    std::optional<TerminalModes> terminal_;
    FileDescriptorSink screenSink_;
    FileDescriptorSink outputSink_;
    // Standard output when it is not the console: written at the loop's waits and at the end.
    GatheredOutput gatheredOutput_;
    std::optional<OutputHandover> outputHandover_;
    EventLoop loop_;
    TerminalKeyboard keyboard_;
    FileDescriptorBytes inputBytes_;  // a redirected input, or the terminal's lines
    ConsoleEvents* events_ = nullptr;
};

}  // namespace davururi
