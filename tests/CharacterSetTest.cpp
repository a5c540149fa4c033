// The glyphs sent and the characters typed in each kind of the terminal's character set:
// UTF-8, 8-bit sets through iconv, other multibyte sets; and that no glyph is ever a control
// byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "keys/KeyDecoder.h"
#include "support/TerminalBytes.h"
#include "terminal/LocaleCharacterSet.h"

namespace davururi {
namespace {

struct CharacterSetCase {
    const char* locale;
    const char* codeset;
    bool singleByte;
};

const std::vector<CharacterSetCase> CHARACTER_SETS = {
    {"en_US.UTF-8", "UTF-8", false},
    {"C", "ANSI_X3.4-1968", true},
    {"POSIX", "ANSI_X3.4-1968", true},
    {"en_US.ISO-8859-1", "ISO-8859-1", true},
    {"fr_FR.ISO-8859-15@euro", "ISO-8859-15", true},
    {"ru_RU.KOI8-R", "KOI8-R", true},
    {"en_US.CP1252", "CP1252", true},
    {"ja_JP.EUC-JP", "EUC-JP", false},
    {"xx_XX.NOSUCHSET", "NO-SUCH-SET", true},
};

// One glyph: the code, and the bytes sent for it in a character set.
struct GlyphCase {
    const char* codeset;
    std::uint8_t code;
    std::string bytes;
};

const std::vector<GlyphCase> GLYPHS = {
    {"UTF-8", 1, "\u263A"},
    {"UTF-8", 130, "\u00E9"},
    {"UTF-8", 0, " "},
    {"ANSI_X3.4-1968", 1, "\u263A"},  // the C locale keeps UTF-8
    {"ISO-8859-1", 'A', "A"},
    {"ISO-8859-1", 0, " "},
    {"ISO-8859-1", 130, "\xE9"},
    {"ISO-8859-1", 156, "\xA3"},
    {"ISO-8859-1", 225, "\xDF"},
    {"ISO-8859-1", 230, "\xB5"},
    {"ISO-8859-1", 255, "\xA0"},
    {"ISO-8859-1", 1, "?"},
    {"ISO-8859-1", 13, "?"},
    {"ISO-8859-1", 127, "?"},
    {"ISO-8859-1", 176, "?"},
    {"ISO-8859-1", 190, "?"},
    {"ISO-8859-15", 130, "\xE9"},
    {"ISO-8859-15", 171, "?"},  // no one half in ISO-8859-15
    {"KOI8-R", 205, "\xA0"},    // the double line
    {"KOI8-R", 196, "?"},       // the single line is 0x80 there, a C1 control elsewhere
    {"KOI8-R", 248, "?"},       // the degree sign is 0x9C there
    {"CP1252", 130, "\xE9"},
    {"CP1252", 159, "?"},  // the florin is 0x83 there
    {"EUC-JP", 'A', "A"},
    {"EUC-JP", 130, "?"},
    {"EUC-JP", 1, "?"},
    {"NO-SUCH-SET", 'z', "z"},
    {"NO-SUCH-SET", 130, "?"},
};

TerminalCharacterSet setOf(std::string_view codeset) {
    for (const CharacterSetCase& entry : CHARACTER_SETS) {
        if (entry.codeset == codeset) {
            return characterSetFor(entry.locale, entry.codeset, entry.singleByte);
        }
    }
    ADD_FAILURE() << "no case for " << codeset;
    return characterSetFor("C", "UTF-8", false);
}

TEST(CharacterSet, GlyphsAreSentInTheTerminalsCharacterSet) {
    for (const GlyphCase& entry : GLYPHS) {
        SCOPED_TRACE(std::string(entry.codeset) + ", code " + std::to_string(entry.code));
        EXPECT_EQ(testing::sent(setOf(entry.codeset).glyphs.bytesOf(entry.code)),
                  testing::sent(entry.bytes));
    }
}

TEST(CharacterSet, ALocaleNameGivesTheSetAfterItsDot) {
    EXPECT_EQ(codesetInLocaleName("en_US.ISO-8859-1"), "ISO-8859-1");
    EXPECT_EQ(codesetInLocaleName("de_DE.iso88591@euro"), "iso88591");
    EXPECT_EQ(codesetInLocaleName("C.UTF-8"), "UTF-8");
    EXPECT_EQ(codesetInLocaleName("en_US"), "");
    EXPECT_EQ(codesetInLocaleName(""), "");
}

// A locale that is not installed (common over ssh, where the client names its own) is taken
// from the set its name asks for, never as UTF-8 when it names another set.
TEST(CharacterSet, ALocaleNotInstalledKeepsTheSetItNames) {
    struct Case {
        const char* locale;
        std::uint8_t code;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"xx_XX.ISO-8859-1", 1, "?"},
        {"xx_XX.ISO-8859-1", 130, "\xE9"},
        {"xx_XX.iso88591@euro", 130, "\xE9"},
        {"xx_XX.KOI8-R", 130, "?"},
        {"xx_XX.EUC-JP", 130, "?"},       // multibyte: ASCII only
        {"xx_XX.NO-SUCH-SET", 130, "?"},  // unknown to iconv: ASCII only
        {"xx_XX", 1, "\u263A"},           // no set named: as the C locale
        {"xx_XX.utf8", 1, "\u263A"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(std::string(entry.locale) + ", code " + std::to_string(entry.code));
        EXPECT_EQ(
            testing::sent(characterSetOfUninstalledLocale(entry.locale).glyphs.bytesOf(entry.code)),
            testing::sent(entry.bytes));
    }
}

TEST(CharacterSet, TheEnvironmentsLocaleIsReadEvenWhenNotInstalled) {
    const char* saved = std::getenv("LC_ALL");
    const std::string restore = saved != nullptr ? saved : "";
    setenv("LC_ALL", "xx_XX.ISO-8859-1", 1);
    const TerminalCharacterSet set = characterSetOfLocale();
    if (saved != nullptr) {
        setenv("LC_ALL", restore.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
    EXPECT_EQ(testing::sent(set.glyphs.bytesOf(1)), testing::sent("?"));
    EXPECT_EQ(testing::sent(set.glyphs.bytesOf(130)), testing::sent("\xE9"));
}

bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// The code points of a UTF-8 text; a malformed one makes the test fail.
std::vector<char32_t> decodeUtf8(std::string_view text) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                ADD_FAILURE() << "malformed UTF-8";
                return points;
            }
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        points.push_back(c);
        i += length;
    }
    return points;
}

// Whatever the character set, no glyph is a control: in UTF-8 no character is C0, DEL or C1;
// elsewhere each glyph is one byte, none of 0 to 31, 127 and 128 to 159.
TEST(CharacterSet, NoGlyphIsAControlInAnySet) {
    for (const CharacterSetCase& set : CHARACTER_SETS) {
        SCOPED_TRACE(set.codeset);
        const TerminalCharacterSet characterSet =
            characterSetFor(set.locale, set.codeset, set.singleByte);
        const bool utf8 = characterSet.keyboard.utf8;
        for (unsigned code = 0; code < 256; ++code) {
            const std::string_view bytes =
                characterSet.glyphs.bytesOf(static_cast<std::uint8_t>(code));
            SCOPED_TRACE("code " + std::to_string(code));
            if (utf8) {
                const std::vector<char32_t> points = decodeUtf8(bytes);
                ASSERT_EQ(points.size(), 1u);
                EXPECT_FALSE(isControl(points[0]));
            } else {
                ASSERT_EQ(bytes.size(), 1u);
                EXPECT_FALSE(isControl(static_cast<unsigned char>(bytes[0])));
            }
        }
    }
}

// A byte typed on the keyboard, and the key it is in a character set.
struct TypedCase {
    const char* codeset;
    std::string bytes;
    Key key;
};

const Key NO_GLYPH = Key::named(KeyName::Unmappable);

const std::vector<TypedCase> TYPED = {
    {"UTF-8", "\xC3\xA9", Key::character(130)},
    {"ANSI_X3.4-1968", "\xC3\xA9", Key::character(130)},
    {"ISO-8859-1", "\xE9", Key::character(130)},
    {"ISO-8859-1", "\xA3", Key::character(156)},
    {"ISO-8859-1", "\xDF", Key::character(225)},
    {"ISO-8859-1", "\xA0", Key::character(255)},
    {"ISO-8859-1", "\x85", NO_GLYPH},  // a C1 control
    {"ISO-8859-1", "\xF8", NO_GLYPH},  // o with a stroke: no such glyph
    {"ISO-8859-1", "\033\xE9", Key::character(130, ALT_MODIFIER)},
    {"ISO-8859-15", "\xA4", NO_GLYPH},  // the euro sign
    {"KOI8-R", "\xA0", Key::character(205)},
    {"KOI8-R", "\xC1", NO_GLYPH},  // Cyrillic a
    {"CP1252", "\x80", NO_GLYPH},  // the euro sign
    {"CP1252", "\xE9", Key::character(130)},
    {"EUC-JP", "\xA4", NO_GLYPH},
    {"EUC-JP", "a", Key::character('a')},
};

TEST(CharacterSet, TypedBytesAreTheirCharactersCodes) {
    for (const TypedCase& entry : TYPED) {
        SCOPED_TRACE(entry.codeset);
        KeyDecoder decoder(setOf(entry.codeset).keyboard);
        for (const char c : entry.bytes) decoder.feed(static_cast<std::uint8_t>(c));
        ASSERT_TRUE(decoder.hasKey());
        EXPECT_EQ(decoder.takeKey(), entry.key);
        EXPECT_FALSE(decoder.hasKey());
    }
}

}  // namespace
}  // namespace davururi
