/*
 * Builds a table of 256 byte strings, one per code, by passing each code's glyph through the
 * chosen character set. The default constructor fills it with UTF-8. The two factories start from
 * that table and overwrite each entry with exactly one byte, so no UTF-8 is left in it.
 */
#include "render/GlyphEncoding.h"

#include "keys/Cp437.h"

namespace davururi {

namespace {

constexpr char NO_GLYPH = '?';

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        // The longest form here, enough up to U+FFFF: U+2588 becomes E2 96 88. A larger character
        // would need a fourth byte, so callers must not pass one.
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// C0, DEL and C1: in an 8-bit set the bytes 128 to 159 are C1 controls for many terminals
// (0x9B is CSI), whatever the set puts there.
bool isControlByte(std::uint8_t byte) {
    return byte < 0x20 || (byte >= 0x7F && byte < 0xA0);
}

bool isAscii(char32_t glyph) {
    return glyph >= 0x20 && glyph < 0x7F;
}

}  // namespace

GlyphEncoding::GlyphEncoding() {
    for (unsigned code = 0; code < bytes_.size(); ++code) {
        appendUtf8(bytes_[code], glyphOf(static_cast<std::uint8_t>(code)));
    }
}

GlyphEncoding GlyphEncoding::singleByte(
    const std::function<std::optional<std::uint8_t>(char32_t)>& byteOfCharacter) {
    GlyphEncoding encoding;
    for (unsigned code = 0; code < encoding.bytes_.size(); ++code) {
        const auto byte = byteOfCharacter(glyphOf(static_cast<std::uint8_t>(code)));
        // A byte in the control range is replaced just like a missing one: a glyph that the set
        // puts at 0x9B is sent as '?'.
        encoding.bytes_[code] =
            std::string(1, byte && !isControlByte(*byte) ? static_cast<char>(*byte) : NO_GLYPH);
    }
    return encoding;
}

GlyphEncoding GlyphEncoding::asciiOnly() {
    GlyphEncoding encoding;
    for (unsigned code = 0; code < encoding.bytes_.size(); ++code) {
        const char32_t glyph = glyphOf(static_cast<std::uint8_t>(code));
        encoding.bytes_[code] =
            std::string(1, isAscii(glyph) ? static_cast<char>(glyph) : NO_GLYPH);
    }
    return encoding;
}

}  // namespace davururi
