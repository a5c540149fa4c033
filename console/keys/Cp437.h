#pragma once

#include <cstdint>
#include <optional>

namespace davururi {

// The screen shows every code as its classic PC code page 437 glyph.
// Code 0 shows as a blank; 32 to 126 are ASCII.
char32_t glyphOf(std::uint8_t code);

// The code whose glyph is this character, for text typed at a UTF-8 terminal; none when the
// screen has no such glyph. Only the printable ASCII and codes 127 to 255 are given for typed
// text: control codes come from the Ctrl keys, never from a typed glyph.
std::optional<std::uint8_t> codeOfTypedCharacter(char32_t character);

}  // namespace davururi
