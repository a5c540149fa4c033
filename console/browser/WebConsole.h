#pragma once

#include "browser/BrowserSleeper.h"
#include "browser/WidgetKeyboard.h"
#include "browser/WidgetSink.h"
#include "keys/KeyboardKeys.h"
#include "render/TerminalRenderer.h"
#include "reply/ReplyReader.h"
#include "screen/ConsoleWriter.h"
#include "screen/Screen.h"

namespace davururi {

// The console of one run in the page: the terminal widget, fixed at 25 rows of 80 columns, is
// both the screen and the keyboard, so both sides are the console and nothing is redirected.
class WebConsole {
  public:
    WebConsole();
    ~WebConsole();
    WebConsole(const WebConsole&) = delete;
    WebConsole& operator=(const WebConsole&) = delete;

    ConsoleWriter& writer() { return writer_; }
    ReplyReader& reader() { return reader_; }
    // The pauses read the keys typed meanwhile, with their Esc timing.
    Sleeper& sleeper() { return keys_; }

  private:
    WidgetSink sink_;
    TerminalRenderer renderer_;
    Screen screen_;
    ConsoleWriter writer_;
    BrowserSleeper sleeper_;
    WidgetKeyboard keyboard_;
    KeyboardKeys keys_;
    ReplyReader reader_;
};

}  // namespace davururi
