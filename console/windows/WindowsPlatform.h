#pragma once

#include <windows.h>

#include <optional>

#include "platform/Platform.h"
#include "windows/BreakSignal.h"
#include "windows/ConsoleCalls.h"
#include "windows/ConsoleKeyboard.h"
#include "windows/ConsoleModes.h"
#include "windows/ConsoleWaits.h"
#include "windows/HandleStreams.h"
#include "windows/OutputBeforeWaits.h"

namespace davururi {

// The Windows platform: the standard handles as binary bytes, the console the screen is shown
// on (standard output, the console's own output CONOUT$ when only standard output is
// redirected, or none), its modes and code pages taken for a keyboard or its break for line
// mode, UTF-8 for the glyphs and the keys, and the console's events served by the waits for
// keys.
class WindowsPlatform final : public Platform {
  public:
    // Standard input, output and error as binary bytes in the C runtime too, for --help,
    // --version and the report of a failed write, as on POSIX: called first of all.
    static void useBinaryStandardStreams();

    // `lineModeAsked`: the console is used a line at a time (--line).
    explicit WindowsPlatform(bool lineModeAsked);
    ~WindowsPlatform() override;
    WindowsPlatform(const WindowsPlatform&) = delete;
    WindowsPlatform& operator=(const WindowsPlatform&) = delete;

    const ConsoleChoice& choice() const override { return choice_; }
    ByteSink* screenBytes() override;
    TerminalSize screenSize() const override { return console_->size(); }
    // The console from Windows 10 on and Windows Terminal act on all the renderer sends, and
    // under wine the console's calls carry all of it out.
    TerminalVocabulary screenVocabulary() const override { return TerminalVocabulary::full(); }
    GlyphEncoding glyphs() const override { return {}; }
    void watchExitRow(const std::atomic<ExitRow>& row) override { console_->watchExitRow(row); }
    KeyboardBytes* keyboard() override { return &keyboardSending_; }
    KeyboardEncoding keyboardEncoding() const override { return {}; }
    ByteSource* inputBytes() override { return &inputSending_; }
    ByteSink* outputBytes() override;
    int outputError() const override;
    bool outputRefused() const override { return outputSink_.refused(); }
    Sleeper& idle() override { return sleeperSending_; }
    void serveEvents(ConsoleEvents& events) override { events_ = &events; }
    void giveConsoleBack() override;

    // How the screen is drawn, chosen here once: with virtual-terminal sequences on Windows
    // (its console from Windows 10 on, and Windows Terminal, act on all the renderer sends;
    // never guessed at), with the console's own calls (ConsoleCalls) under wine, whose console
    // acts on none of them.
    bool drawsWithConsoleCalls() const { return drawsWithCalls_; }

  private:
    struct StandardHandles {
        HANDLE input;
        HANDLE output;
        StandardHandles();
    };
    // The console's own output (CONOUT$), opened only when the choice needs it.
    struct OwnConsole {
        HANDLE output = INVALID_HANDLE_VALUE;
        OwnConsole() = default;
        OwnConsole(const OwnConsole&) = delete;
        OwnConsole& operator=(const OwnConsole&) = delete;
        ~OwnConsole();
    };

    ConsoleChoice chooseFor(bool lineModeAsked);
    HANDLE screenHandle() const;
    std::optional<ConsoleModes> takeConsole();
    std::optional<ConsoleCalls> makeScreenCalls();
    void onResize();

    StandardHandles standard_;
    OwnConsole ownConsole_;
    ConsoleChoice choice_;
    bool drawsWithCalls_;
    BreakSignal break_;
    std::optional<ConsoleModes> console_;
    HandleSink screenSink_;
    std::optional<ConsoleCalls> screenCalls_;  // the screen under wine
    HandleSink outputSink_;
    ConsoleSleeper sleeper_;
    ConsoleKeyboard keyboard_;
    HandleBytes inputBytes_;  // a redirected input, or the console's lines
    // Standard output when it is not the console: written before every wait and at the end.
    GatheredOutput gatheredOutput_{outputSink_};
    SleeperSendingFirst sleeperSending_{sleeper_, gatheredOutput_};
    KeyboardSendingFirst keyboardSending_{keyboard_, gatheredOutput_};
    SourceSendingFirst inputSending_{inputBytes_, gatheredOutput_};
    ConsoleEvents* events_ = nullptr;
};

}  // namespace davururi
