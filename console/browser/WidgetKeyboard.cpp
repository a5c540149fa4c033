#include "browser/WidgetKeyboard.h"

#include <climits>

#include "browser/Bindings.h"

namespace davururi {

namespace {
constexpr int NO_TIMEOUT = -1;
}  // namespace

bool WidgetKeyboard::waitReadable(std::optional<std::chrono::microseconds> timeout) {
    // Rounded up: a wait shorter than asked could end a sequence the widget is still sending.
    const int milliseconds =
        timeout ? static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(*timeout).count())
                : NO_TIMEOUT;
    return davururiWidgetWaitKeys(milliseconds) != 0;
}

std::size_t WidgetKeyboard::read(unsigned char* bytes, std::size_t capacity) {
    const int limit = capacity > INT_MAX ? INT_MAX : static_cast<int>(capacity);
    return static_cast<std::size_t>(davururiWidgetReadKeys(bytes, limit));
}

bool WidgetKeyboard::readable() {
    return davururiWidgetKeysWaiting() != 0;
}

void WidgetKeyboard::discard() {
    davururiWidgetDiscardKeys();
}

}  // namespace davururi
