/*
 * Builds the table for an 8-bit keyboard by starting from the ASCII-only encoding and filling in
 * the high bytes that have a character.
 */
#include "keys/KeyboardEncoding.h"

#include "keys/Cp437.h"

namespace davururi {

namespace {
constexpr unsigned FIRST_HIGH_BYTE = 128;
}  // namespace

KeyboardEncoding KeyboardEncoding::singleByte(
    const std::function<std::optional<char32_t>(std::uint8_t)>& characterOfByte) {
    KeyboardEncoding encoding = asciiOnly();
    for (unsigned byte = FIRST_HIGH_BYTE; byte < 256; ++byte) {
        if (const auto character = characterOfByte(static_cast<std::uint8_t>(byte))) {
            // Byte 128 lands in slot 0 and byte 255 in slot 127.
            encoding.codesOfHighBytes[byte - FIRST_HIGH_BYTE] = codeOfTypedCharacter(*character);
        }
    }
    return encoding;
}

}  // namespace davururi
