#pragma once

#include "browser/BrowserSleeper.h"
#include "browser/WidgetKeyboard.h"
#include "browser/WidgetSink.h"
#include "platform/Platform.h"

namespace davururi {

// The page: its terminal widget, fixed at 25 rows of 80 columns, is both the screen and the
// keyboard, so both sides are the console and nothing is redirected. The widget takes xterm's
// sequences and UTF-8; it has no modes to give back, and keeps the screen as the run left it.
class PagePlatform final : public Platform, private ScreenParts {
  public:
    PagePlatform();
    ~PagePlatform() override { giveConsoleBack(); }
    PagePlatform(const PagePlatform&) = delete;
    PagePlatform& operator=(const PagePlatform&) = delete;

    const ConsoleChoice& choice() const override { return choice_; }
    ScreenParts* screen() override { return this; }
    std::optional<KeyboardParts> keyboard() override { return KeyboardParts{keyboard_, {}}; }
    // The widget never changes size, and the page cannot be stopped: no events to serve.
    Sleeper& idle() override { return sleeper_; }
    // Tells the page that the run is over.
    void giveConsoleBack() override;

  private:
    ByteSink& bytes() override { return sink_; }
    TerminalSize size() const override;
    // The widget takes everything, xterm's cursor shapes among it.
    TerminalVocabulary vocabulary() const override { return TerminalVocabulary::full(); }

    ConsoleChoice choice_;
    WidgetSink sink_;
    BrowserSleeper sleeper_;
    WidgetKeyboard keyboard_;
    bool givenBack_ = false;
};

}  // namespace davururi
