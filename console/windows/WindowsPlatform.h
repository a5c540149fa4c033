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
// redirected, or none), its modes taken for a keyboard (the screen drawn as the console's mode
// steps down) or its break for line mode, UTF-8 for the glyphs and the keys, and the console's
// events served by the waits for keys, the window's size among them.
class WindowsPlatform final : public Platform, private ScreenParts {
  public:
    // Standard input, output and error as binary bytes in the C runtime too, for --help,
    // --version and the report of a failed write, as on POSIX: called first of all.
    static void useBinaryStandardStreams();

    // `lineModeAsked`: the console is used a line at a time (--line). `console`: how the
    // screen's console takes its mode (a test's may refuse some).
    WindowsPlatform(bool lineModeAsked, ScreenConsole console);
    ~WindowsPlatform() override;
    WindowsPlatform(const WindowsPlatform&) = delete;
    WindowsPlatform& operator=(const WindowsPlatform&) = delete;

    const ConsoleChoice& choice() const override { return choice_; }
    ScreenParts* screen() override;
    void watchExitRow(const std::atomic<ExitRow>& row) override { console_->watchExitRow(row); }
    std::optional<KeyboardParts> keyboard() override { return KeyboardParts{keyboardSending_, {}}; }
    ByteSource* inputBytes() override { return &inputSending_; }
    ByteSink* outputBytes() override;
    int outputError() const override;
    bool outputRefused() const override { return outputSink_.refused(); }
    Sleeper& idle() override { return sleeperSending_; }
    void serveEvents(ConsoleEvents& events) override { events_ = &events; }
    void giveConsoleBack() override;

  private:
    ByteSink& bytes() override { return heldScreen_; }
    TerminalSize size() const override { return console_->size(); }
    // The console with virtual-terminal processing acts on all the renderer sends, and the
    // console's calls carry all of it out; a line feed returns where the console's mode has it.
    TerminalVocabulary vocabulary() const override;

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
    std::optional<ConsoleModes> takeConsole(ScreenConsole console);
    std::optional<ConsoleCalls> makeScreenCalls();
    // After every read of the console's input, and at least every tick while keys are waited
    // for: `resized` when a new buffer size was among the records.
    void onWake(bool resized);

    StandardHandles standard_;
    OwnConsole ownConsole_;
    ConsoleChoice choice_;
    BreakSignal break_;
    std::optional<ConsoleModes> console_;
    HandleSink screenSink_;
    std::optional<ConsoleCalls> screenCalls_;  // when the drawing is with the console's calls
    HeldScreen heldScreen_;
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
