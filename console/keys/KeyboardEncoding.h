#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace davururi {

// How a keyboard's bytes 128 to 255 stand for characters: as UTF-8 sequences, or one character
// each in an 8-bit character set. Bytes below 128 are ASCII either way.
struct KeyboardEncoding {
    bool utf8 = true;
    // For an 8-bit set: the code page 437 code typed by each byte from 128 up; none where the
    // byte's character has no glyph on the screen.
    std::array<std::optional<std::uint8_t>, 128> codesOfHighBytes{};

    // An 8-bit set whose bytes from 128 up are these characters (none: no character).
    static KeyboardEncoding singleByte(
        const std::function<std::optional<char32_t>(std::uint8_t)>& characterOfByte);
    // A set whose bytes from 128 up are read as no character at all.
    static KeyboardEncoding asciiOnly() { return KeyboardEncoding{false, {}}; }
};

}  // namespace davururi
