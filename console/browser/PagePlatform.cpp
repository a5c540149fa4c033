#include "browser/PagePlatform.h"

#include "browser/Bindings.h"

namespace davururi {

namespace {
// The widget is the keyboard and the screen alike.
constexpr ConsoleFacts WIDGET_FACTS{.inputIsConsole = true, .outputIsConsole = true};
}  // namespace

PagePlatform::PagePlatform() : choice_(chooseConsole(WIDGET_FACTS)) {}

// The widget is made the size of the screen, so the renderer never has to follow the cursor.
TerminalSize PagePlatform::size() const {
    return {SCREEN_ROWS, SCREEN_WIDTH};
}

void PagePlatform::giveConsoleBack() {
    if (givenBack_) return;
    givenBack_ = true;
    davururiWidgetRunEnded();
}

}  // namespace davururi
