#pragma once

#include "browser/BrowserSleeper.h"
#include "browser/WidgetKeyboard.h"
#include "browser/WidgetSink.h"
#include "platform/Platform.h"

namespace davururi {

// The page: its terminal widget, fixed at 25 rows of 80 columns, is both the screen and the
// keyboard, so both sides are the console and nothing is redirected. The widget takes xterm's
// sequences and UTF-8; it has no modes to give back, and keeps the screen as the run left it.
class PagePlatform final : public Platform {
  public:
    PagePlatform();
    ~PagePlatform() override { giveConsoleBack(); }
    PagePlatform(const PagePlatform&) = delete;
    PagePlatform& operator=(const PagePlatform&) = delete;

    const ConsoleChoice& choice() const override { return choice_; }
    ByteSink* screenBytes() override { return &sink_; }
    TerminalSize screenSize() const override;
    // The widget takes everything, xterm's cursor shapes among it.
    TerminalVocabulary screenVocabulary() const override { return TerminalVocabulary::full(); }
    GlyphEncoding glyphs() const override { return {}; }
    void watchExitRow(const std::atomic<ExitRow>&) override {}
    KeyboardBytes* keyboard() override { return &keyboard_; }
    KeyboardEncoding keyboardEncoding() const override { return {}; }
    ByteSource* inputBytes() override { return nullptr; }
    ByteSink* outputBytes() override { return nullptr; }
    int outputError() const override { return 0; }
    bool outputRefused() const override { return false; }
    Sleeper& idle() override { return sleeper_; }
    // The widget never changes size, and the page cannot be stopped.
    void serveEvents(ConsoleEvents&) override {}
    // Tells the page that the run is over.
    void giveConsoleBack() override;

  private:
    ConsoleChoice choice_;
    WidgetSink sink_;
    BrowserSleeper sleeper_;
    WidgetKeyboard keyboard_;
    bool givenBack_ = false;
};

}  // namespace davururi
