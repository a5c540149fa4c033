#pragma once

#include "keys/KeyboardBytes.h"

namespace davururi {

// The key data of the page's terminal widget: the bytes an xterm sends for each key, queued by
// the page as they come. Waiting hands control back to the browser until a key or the
// time-out; the widget's input never ends.
class WidgetKeyboard final : public KeyboardBytes {
  public:
    bool waitReadable(std::optional<std::chrono::microseconds> timeout) override;
    std::size_t read(unsigned char* bytes, std::size_t capacity) override;
    bool readable() override;
    void discard() override;
};

}  // namespace davururi
