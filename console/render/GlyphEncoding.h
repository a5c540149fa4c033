#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace davururi {

// The bytes that show each code's glyph on the terminal, in the terminal's character set.
// Whatever the set, no entry holds a control byte (0 to 31, 127, 128 to 159 outside UTF-8), so
// that a reply's characters can never act on the terminal.
class GlyphEncoding {
  public:
    // Every glyph in UTF-8.
    GlyphEncoding();
    // An 8-bit set: each glyph as its one byte there, or '?' where the set has none.
    static GlyphEncoding singleByte(
        const std::function<std::optional<std::uint8_t>(char32_t)>& byteOfCharacter);
    // Any other set: the ASCII glyphs as themselves, '?' for the rest.
    static GlyphEncoding asciiOnly();

    std::string_view bytesOf(std::uint8_t code) const { return bytes_[code]; }

  private:
    std::array<std::string, 256> bytes_;
};

}  // namespace davururi
