/*
 * Translates a piece of text into the terminal's bytes and passes it on in a single write.
 */
#include "render/GlyphSink.h"

#include <cstdint>

namespace davururi {

namespace {

bool isOwnControl(char c) {
    return c == '\r' || c == '\n' || c == '\a';
}

}  // namespace

void GlyphSink::write(std::string_view codes) {
    // The buffer outlives the call, so without this the previous text would be sent again.
    out_.clear();
    for (const char c : codes) {
        if (isOwnControl(c)) {
            out_ += c;
        } else {
            out_ += glyphs_.bytesOf(static_cast<std::uint8_t>(c));
        }
    }
    terminal_.write(out_);
}

}  // namespace davururi
