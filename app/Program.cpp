#include "app/Program.h"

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
      renderer_(makeRenderer()),
      screen_(observer()),
      lineText_(makeLineText()),
      output_(makeOutput()),
      writer_(screen_, output_ ? &*output_ : nullptr),
      keyboardKeys_(makeKeyboardKeys()),
      outputWatch_(makeOutputWatch()),
      redirectedKeys_(makeRedirectedKeys()),
      reader_(writer_, keys(), platform.idle(), choice_.sides) {
    if (renderer_) {
        // The one place where the renderer learns the model it mirrors, which is built on it.
        renderer_->attach(screen_);
        renderer_->useGlyphs(platform_.glyphs());
        platform_.watchExitRow(renderer_->exitRow());
        renderer_->start();
    }
    platform_.serveEvents(*this);
}

std::optional<TerminalRenderer> Program::makeRenderer() {
    if (choice_.screen == ScreenTerminal::None) return std::nullopt;
    return std::optional<TerminalRenderer>(std::in_place, *platform_.screenBytes(),
                                           platform_.screenSize(), platform_.screenVocabulary());
}

std::optional<GlyphSink> Program::makeLineText() {
    if (!choice_.sides.textAsBytes() || !choice_.sides.outputIsConsole) return std::nullopt;
    return std::optional<GlyphSink>(std::in_place, *platform_.outputBytes(), platform_.glyphs());
}

std::optional<RedirectedOutput> Program::makeOutput() {
    if (!choice_.sides.textAsBytes()) return std::nullopt;
    ByteSink& sink = lineText_ ? static_cast<ByteSink&>(*lineText_) : *platform_.outputBytes();
    return std::optional<RedirectedOutput>(std::in_place, sink);
}

std::optional<KeyboardKeys> Program::makeKeyboardKeys() {
    if (choice_.input() != ReplyInput::Keyboard) return std::nullopt;
    return std::optional<KeyboardKeys>(std::in_place, *platform_.keyboard(), platform_.idle(),
                                       platform_.keyboardEncoding());
}

std::optional<OutputWatch> Program::makeOutputWatch() {
    if (choice_.sides.kind != ConsoleKind::None) return std::nullopt;
    return std::optional<OutputWatch>(std::in_place, platform_, *platform_.inputBytes(),
                                      platform_.idle());
}

std::optional<RedirectedInput> Program::makeRedirectedKeys() {
    if (choice_.input() == ReplyInput::Keyboard) return std::nullopt;
    ByteSource& bytes = outputWatch_ ? *outputWatch_ : *platform_.inputBytes();
    return std::optional<RedirectedInput>(std::in_place, bytes);
}

ScreenObserver& Program::observer() {
    return renderer_ ? static_cast<ScreenObserver&>(*renderer_) : noScreen_;
}

KeySource& Program::keys() {
    return keyboardKeys_ ? static_cast<KeySource&>(*keyboardKeys_) : *redirectedKeys_;
}

Sleeper& Program::pauses() {
    if (keyboardKeys_) return *keyboardKeys_;
    if (outputWatch_) return *outputWatch_;
    return platform_.idle();
}

void Program::run() {
    // The reader keeps the real sleeper, so its delay before "Hit any key" keeps its length.
    ZeroLengthPauses zeroLengthPauses(pauses());
    Sleeper& calculatorPauses =
        pausesTakeTime_ ? pauses() : static_cast<Sleeper&>(zeroLengthPauses);
    try {
        RunDriver driver(writer_, reader_, calculatorPauses);
        driver.run();
    } catch (const RunEnded&) {
        // A break or the end of input: the last words are already on the screen.
    }
}

void Program::redraw() {
    if (renderer_) renderer_->resize(platform_.screenSize(), platform_.screenVocabulary());
}

void Program::continued() {
    if (keyboardKeys_) keyboardKeys_->dropDecoded();
    if (renderer_) renderer_->redraw(platform_.screenSize(), platform_.screenVocabulary());
}

int runProgram(Platform& platform, const Options& options) {
    {
        Program program(platform, options);
        program.run();
    }
    return platform.outputError();
}

int exitStatusAfter(int outputError) {
    if (outputError == 0) return 0;
    std::fprintf(stderr, "davururi: write error: %s\n", std::strerror(outputError));
    return WRITE_FAILED_STATUS;
}

}  // namespace davururi
