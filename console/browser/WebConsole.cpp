#include "browser/WebConsole.h"

namespace davururi {

namespace {
// The widget is made the size of the screen, so the renderer never has to follow the cursor.
constexpr TerminalSize WIDGET_SIZE{SCREEN_ROWS, SCREEN_WIDTH};
// The widget takes everything, xterm's cursor shapes among it.
constexpr TerminalVocabulary WIDGET_VOCABULARY = TerminalVocabulary::full();
}  // namespace

WebConsole::WebConsole()
    : renderer_(sink_, WIDGET_SIZE, WIDGET_VOCABULARY),
      screen_(renderer_),
      writer_(screen_),
      keys_(keyboard_, sleeper_),
      reader_(writer_, keys_, sleeper_,
              ReplyReaderSetup{.echoShown = true, .breakWaitsForKey = true}) {
    renderer_.attach(screen_);
    renderer_.start();
}

// The screen stays as the run left it; the page is told that the run is over.
WebConsole::~WebConsole() {
    davururiWidgetRunEnded();
}

}  // namespace davururi
