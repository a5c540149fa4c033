#include "keys/Cp437.h"

#include <array>

namespace davururi {
namespace {

constexpr std::uint8_t FIRST_PRINTABLE = 32;
constexpr std::uint8_t LAST_PRINTABLE = 126;
constexpr std::uint8_t HOUSE = 127;

// One row per 16 codes, as the code page is laid out.
// clang-format off
// The glyphs of the control codes 0 to 31; code 0 has none of its own and shows as a blank.
constexpr std::array<char32_t, 32> CONTROL_GLYPHS = {
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
};

// Codes 128 to 255: accented letters, currency, box drawing, blocks and mathematics; 255 is a
// no-break space.
constexpr std::array<char32_t, 128> UPPER_GLYPHS = {
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■',
    U'\u00A0',
};
// clang-format on

constexpr std::array<char32_t, 256> makeGlyphs() {
    std::array<char32_t, 256> glyphs{};
    for (std::size_t code = 0; code < CONTROL_GLYPHS.size(); ++code) {
        glyphs[code] = CONTROL_GLYPHS[code];
    }
    for (std::size_t code = FIRST_PRINTABLE; code <= LAST_PRINTABLE; ++code) {
        glyphs[code] = static_cast<char32_t>(code);
    }
    glyphs[HOUSE] = U'⌂';
    for (std::size_t i = 0; i < UPPER_GLYPHS.size(); ++i) {
        glyphs[128 + i] = UPPER_GLYPHS[i];
    }
    return glyphs;
}

constexpr std::array<char32_t, 256> GLYPHS = makeGlyphs();

// Characters that keyboards type for a glyph under another Unicode name: the PC font draws 225
// as a Greek beta as much as a sharp s, a Greek keyboard types mu rather than the micro sign,
// and the ohm sign is canonically the capital omega.
struct Alias {
    char32_t character;
    std::uint8_t code;
};
constexpr std::array<Alias, 3> ALIASES = {{
    {U'\u03B2', 225},  // Greek small beta
    {U'\u03BC', 230},  // Greek small mu
    {U'\u2126', 234},  // ohm sign
}};

}  // namespace

char32_t glyphOf(std::uint8_t code) {
    return GLYPHS[code];
}

// The glyphs of the control codes 1 to 31 give no code when typed: several of those codes are
// editing keys (13 Enter, 8 Backspace, 27 Esc, 3 break...), so a typed music note must not act as
// Enter, and they are ignored instead. The house glyph does give 127, which is an
// ordinary character of the line and cannot be typed otherwise (the Backspace key sends byte 127).
std::optional<std::uint8_t> codeOfTypedCharacter(char32_t character) {
    if (character >= FIRST_PRINTABLE && character <= LAST_PRINTABLE) {
        return static_cast<std::uint8_t>(character);
    }
    for (std::size_t code = HOUSE; code < GLYPHS.size(); ++code) {
        if (GLYPHS[code] == character) {
            return static_cast<std::uint8_t>(code);
        }
    }
    for (const Alias& alias : ALIASES) {
        if (alias.character == character) {
            return alias.code;
        }
    }
    return std::nullopt;
}

}  // namespace davururi
