#pragma once

#include <string>
#include <string_view>

#include "keys/KeyboardEncoding.h"
#include "render/GlyphEncoding.h"

namespace davururi {

// The terminal's character set, for the glyphs sent to it and the characters typed on it.
struct TerminalCharacterSet {
    GlyphEncoding glyphs;
    KeyboardEncoding keyboard;
};

// The character set that the environment's locale (LC_ALL, LC_CTYPE, LANG) names, read once at
// start; the process's own locale is left as it was.
TerminalCharacterSet characterSetOfLocale();

// For the locale `localeName` with the character set `codeset` (as nl_langinfo(CODESET) names
// it), one byte per character or not. UTF-8 as it is; the C and POSIX locales count as UTF-8,
// since an unset LANG in a UTF-8 terminal is common and their ASCII would show no glyph; an
// 8-bit set through iconv; any other set, or one iconv does not know, ASCII only.
TerminalCharacterSet characterSetFor(std::string_view localeName, std::string_view codeset,
                                     bool singleByte);

// The character set that a locale's name asks for: "ISO-8859-1" in "en_US.ISO-8859-1@euro";
// empty when the name gives none.
std::string_view codesetInLocaleName(std::string_view localeName);

// For a locale that is not installed, from the character set its name asks for: none named
// counts as the C locale (UTF-8); a UTF-8 spelling is UTF-8; any other set is taken through
// iconv as an 8-bit set when its high bytes stand for characters one by one, else ASCII only.
// A terminal set up for such a locale must never get UTF-8, whose bytes 128 to 159 it would
// take as controls.
TerminalCharacterSet characterSetOfUninstalledLocale(std::string_view localeName);

}  // namespace davururi
