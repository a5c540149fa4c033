#pragma once

#include <string_view>

#include "browser/Bindings.h"
#include "io/ByteSink.h"

namespace davururi {

// The page's terminal widget as the renderer's terminal: it takes the same control sequences
// and UTF-8 text as an xterm, and reports the bell to the page as an event.
class WidgetSink final : public ByteSink {
  public:
    void write(std::string_view bytes) override {
        davururiWidgetWrite(reinterpret_cast<const unsigned char*>(bytes.data()),
                            static_cast<int>(bytes.size()));
    }
};

}  // namespace davururi
