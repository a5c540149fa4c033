/*
 * Assembles one run from a platform's parts and drives it to its end. The platform's choice
 * decides which optional members exist, and the later members are wired to whichever do: the
 * screen reports to the renderer or to a silent observer, the writer feeds the screen and perhaps
 * a byte output, and the reader takes keys from the keyboard or from redirected bytes. run()
 * passes writer, reader and pauses to the driver, while the platform's events come back through
 * redraw() and continued().
 */
#include "app/Program.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "calculator/RunDriver.h"
#include "calculator/ZeroLengthPauses.h"
#include "reply/RunEnded.h"

namespace davururi {

Program::Program(Platform& platform, const Options& options)
    : platform_(platform),
      choice_(platform.choice()),
      pausesTakeTime_(options.pauses),
      consoleScreen_(choice_.screen == ScreenTerminal::None ? nullptr : platform.screen()),
      renderer_(makeRenderer()),
      screen_(observer()),
      lineText_(makeLineText()),
      output_(makeOutput()),
      writer_(screen_, output_ ? &*output_ : nullptr),
      keyboardKeys_(makeKeyboardKeys()),
      outputWatch_(makeOutputWatch()),
      redirectedKeys_(makeRedirectedKeys()),
      reader_(writer_, keys(), platform.idle(), choice_.sides) {
    checkMemberOrder();
    if (renderer_) {
        platform_.watchExitRow(renderer_->exitRow());
        renderer_->start(screen_);
    }
    // Comes last because the events use the renderer, started just above, and the keyboard keys.
    platform_.serveEvents(*this);
}

// Each part is made from parts built before it, and members are built in the order they are
// declared: a member declared before one it is made from would be used before it exists, which
// no compiler reports. Offsets within a class with virtual functions are one of the compilers'
// extensions, which g++, clang and mingw-w64 all have.
void Program::checkMemberOrder() {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    // All of this is settled at compile time. Declaring writer_ above output_, for instance, would
    // let the writer's initialiser test an optional not yet built, and the assertion stops that.
    // Only the pairs listed are checked, so a new dependency between members needs its own line.
    constexpr auto before = [](std::size_t part, std::size_t user) { return part < user; };
    static_assert(before(offsetof(Program, platform_), offsetof(Program, renderer_)));
    static_assert(before(offsetof(Program, choice_), offsetof(Program, consoleScreen_)));
    static_assert(before(offsetof(Program, consoleScreen_), offsetof(Program, renderer_)));
    static_assert(before(offsetof(Program, renderer_), offsetof(Program, screen_)));
    static_assert(before(offsetof(Program, noScreen_), offsetof(Program, screen_)));
    static_assert(before(offsetof(Program, lineText_), offsetof(Program, output_)));
    static_assert(before(offsetof(Program, screen_), offsetof(Program, writer_)));
    static_assert(before(offsetof(Program, output_), offsetof(Program, writer_)));
    static_assert(before(offsetof(Program, outputWatch_), offsetof(Program, redirectedKeys_)));
    static_assert(before(offsetof(Program, writer_), offsetof(Program, reader_)));
    static_assert(before(offsetof(Program, keyboardKeys_), offsetof(Program, reader_)));
    static_assert(before(offsetof(Program, redirectedKeys_), offsetof(Program, reader_)));
#pragma GCC diagnostic pop
}

std::optional<TerminalRenderer> Program::makeRenderer() {
    // No renderer without a console screen: wherever renderer_ is set, consoleScreen_ can be
    // dereferenced.
    if (consoleScreen_ == nullptr) return std::nullopt;
    return std::optional<TerminalRenderer>(std::in_place, consoleScreen_->bytes(),
                                           consoleScreen_->size(), consoleScreen_->vocabulary(),
                                           platform_.glyphs());
}

std::optional<GlyphSink> Program::makeLineText() {
    if (!choice_.sides.textAsBytes() || !choice_.sides.outputIsConsole) return std::nullopt;
    return std::optional<GlyphSink>(std::in_place, *platform_.outputBytes(), platform_.glyphs());
}

std::optional<RedirectedOutput> Program::makeOutput() {
    if (!choice_.sides.textAsBytes()) return std::nullopt;
    // In line mode on the console the text goes through the glyph sink, otherwise straight to the
    // platform's bytes.
    ByteSink& sink = lineText_ ? static_cast<ByteSink&>(*lineText_) : *platform_.outputBytes();
    return std::optional<RedirectedOutput>(std::in_place, sink);
}

std::optional<KeyboardKeys> Program::makeKeyboardKeys() {
    if (choice_.input() != ReplyInput::Keyboard) return std::nullopt;
    // A platform that chooses keyboard input must supply the keyboard's parts here.
    const std::optional<KeyboardParts> keyboard = platform_.keyboard();
    return std::optional<KeyboardKeys>(std::in_place, keyboard->bytes, platform_.idle(),
                                       keyboard->encoding);
}

std::optional<OutputWatch> Program::makeOutputWatch() {
    if (choice_.sides.kind != ConsoleKind::None) return std::nullopt;
    return std::optional<OutputWatch>(std::in_place, platform_, *platform_.inputBytes(),
                                      platform_.idle());
}

std::optional<RedirectedInput> Program::makeRedirectedKeys() {
    if (choice_.input() == ReplyInput::Keyboard) return std::nullopt;
    // With the watch in place the replies are read through it, so a refused write also ends the
    // input.
    ByteSource& bytes = outputWatch_ ? *outputWatch_ : *platform_.inputBytes();
    return std::optional<RedirectedInput>(std::in_place, bytes);
}

ScreenObserver& Program::observer() {
    return renderer_ ? static_cast<ScreenObserver&>(*renderer_) : noScreen_;
}

KeySource& Program::keys() {
    // Exactly one of the two is set, since their makers test choice_.input() with opposite
    // conditions.
    return keyboardKeys_ ? static_cast<KeySource&>(*keyboardKeys_) : *redirectedKeys_;
}

Sleeper& Program::pauses() {
    if (keyboardKeys_) return *keyboardKeys_;
    if (outputWatch_) return *outputWatch_;
    // Left for redirected replies when the console kind is not None.
    return platform_.idle();
}

void Program::run() {
    // The reader keeps the real sleeper, so its delay before "Hit any key" keeps its length.
    ZeroLengthPauses zeroLengthPauses(pauses());
    Sleeper& calculatorPauses =
        pausesTakeTime_ ? pauses() : static_cast<Sleeper&>(zeroLengthPauses);
    // Only RunEnded counts as an ordinary ending; other exceptions pass to the caller.
    try {
        RunDriver driver(writer_, reader_, calculatorPauses);
        driver.run();
    } catch (const RunEnded&) {
        // A break or the end of input: the last words are already on the screen.
    }
}

void Program::redraw() {
    // Size and vocabulary are asked for afresh at each event, as either may have changed.
    if (renderer_) renderer_->resize(screen_, consoleScreen_->size(), consoleScreen_->vocabulary());
}

void Program::continued() {
    // Keys decoded before the event are discarded, so that they do not answer a later question.
    if (keyboardKeys_) keyboardKeys_->dropDecoded();
    if (renderer_) renderer_->redraw(screen_, consoleScreen_->size(), consoleScreen_->vocabulary());
}

int runProgram(Platform& platform, const Options& options) {
    {
        // The block destroys the program, which gives the console back, before the output error is
        // read.
        Program program(platform, options);
        program.run();
    }
    return platform.outputError();
}

int exitStatusAfter(int outputError) {
    // Any nonzero errno gives the same status: ENOSPC prints its text and returns 1.
    if (outputError == 0) return 0;
    std::fprintf(stderr, "davururi: write error: %s\n", std::strerror(outputError));
    return WRITE_FAILED_STATUS;
}

}  // namespace davururi
