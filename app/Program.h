#pragma once

#include <optional>

#include "app/Options.h"
#include "app/OutputWatch.h"
#include "io/RedirectedOutput.h"
#include "keys/KeyboardKeys.h"
#include "keys/RedirectedInput.h"
#include "platform/Platform.h"
#include "render/GlyphSink.h"
#include "render/TerminalRenderer.h"
#include "reply/ReplyReader.h"
#include "screen/ConsoleWriter.h"
#include "screen/Screen.h"

namespace davururi {

// The program on one platform: the screen model and the renderer that mirrors it on the
// console, the writer, the keys and the reader, each made as the platform's choice says.
class Program final : public ConsoleEvents {
  public:
    Program(Platform& platform, const Options& options);
    // The console goes back while the renderer still knows where the cursor is to be left.
    ~Program() override { platform_.giveConsoleBack(); }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    void run();
    // For the tests' driver (tests/e2e/writer_driver.cpp), which runs its own screens instead.
    ConsoleWriter& writer() { return writer_; }
    ReplyReader& reader() { return reader_; }

    void redraw() override;
    void continued() override;

  private:
    static void checkMemberOrder();
    std::optional<TerminalRenderer> makeRenderer();
    std::optional<GlyphSink> makeLineText();
    std::optional<RedirectedOutput> makeOutput();
    std::optional<KeyboardKeys> makeKeyboardKeys();
    std::optional<OutputWatch> makeOutputWatch();
    std::optional<RedirectedInput> makeRedirectedKeys();
    ScreenObserver& observer();
    KeySource& keys();
    // The calculator's pauses read the keyboard meanwhile, when it is the console; with
    // neither side the console they end once standard output refuses a write.
    Sleeper& pauses();

    Platform& platform_;
    const ConsoleChoice choice_;
    const bool pausesTakeTime_;
    ScreenParts* const consoleScreen_;  // none when the choice has no screen
    std::optional<TerminalRenderer> renderer_;
    NoScreenObserver noScreen_;
    Screen screen_;
    std::optional<GlyphSink> lineText_;  // line mode on the console: every code as its glyph
    std::optional<RedirectedOutput> output_;
    ConsoleWriter writer_;
    std::optional<KeyboardKeys> keyboardKeys_;
    std::optional<OutputWatch> outputWatch_;  // neither side the console
    std::optional<RedirectedInput> redirectedKeys_;
    ReplyReader reader_;
};

// Puts the program together from a platform's parts, the same way for every edition, and runs
// it: the opening screens, the calculation cycles and the closing notice, or up to a break or
// the end of input. The console is given back when it returns. Returns why writing standard
// output failed (an errno), 0 when it did not.
int runProgram(Platform& platform, const Options& options);

// The exit status of a run that has ended: 0, or 1 after a failed write to standard output,
// reported on standard error once the console is given back, so that nothing draws over it.
int exitStatusAfter(int outputError);

}  // namespace davururi
