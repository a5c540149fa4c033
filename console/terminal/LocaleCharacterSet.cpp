#include "terminal/LocaleCharacterSet.h"

#include <iconv.h>
#include <langinfo.h>

#include <array>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

namespace davururi {

namespace {

// Code points are passed to iconv in this form, four bytes each.
constexpr const char* CODE_POINTS = "UTF-32LE";
constexpr std::size_t CODE_POINT_SIZE = 4;

// One iconv conversion, closed when it goes.
class Conversion {
  public:
    Conversion(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Conversion() {
        if (valid()) iconv_close(cd_);
    }
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    // The whole input converted, or none when iconv refuses any of it.
    std::optional<std::string> convert(std::string input) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // a fresh shift state
        std::array<char, 16> output{};
        char* in = input.data();
        std::size_t inLeft = input.size();
        char* out = output.data();
        std::size_t outLeft = output.size();
        if (iconv(cd_, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) ||
            inLeft != 0) {
            return std::nullopt;
        }
        return std::string(output.data(), output.size() - outLeft);
    }

  private:
    iconv_t cd_;
};

std::string codePointBytes(char32_t c) {
    std::string bytes(CODE_POINT_SIZE, '\0');
    for (std::size_t i = 0; i < CODE_POINT_SIZE; ++i) {
        bytes[i] = static_cast<char>((c >> (8 * i)) & 0xFF);
    }
    return bytes;
}

char32_t codePointOf(const std::string& bytes) {
    char32_t c = 0;
    for (std::size_t i = 0; i < CODE_POINT_SIZE; ++i) {
        c |= static_cast<char32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    }
    return c;
}

TerminalCharacterSet utf8() {
    return {GlyphEncoding(), KeyboardEncoding{}};
}

TerminalCharacterSet asciiOnly() {
    return {GlyphEncoding::asciiOnly(), KeyboardEncoding::asciiOnly()};
}

// The name setlocale looks up for the character type: LC_ALL, LC_CTYPE, then LANG.
std::string requestedLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return {};
}

// "UTF-8", "utf8", "UTF_8": the spellings locale names use.
bool isUtf8Name(std::string_view codeset) {
    std::string letters;
    for (const char c : codeset) {
        if (c != '-' && c != '_') letters.push_back(static_cast<char>(std::tolower(c)));
    }
    return letters == "utf8";
}

// In an 8-bit set nearly every byte from 0xE0 up is a character of its own; in the multibyte
// sets (EUC, Shift-JIS, GB18030, Big5) those bytes only start a character, and alone convert to
// nothing.
bool highBytesAreCharacters(const std::string& codeset) {
    Conversion fromSet(CODE_POINTS, codeset.c_str());
    if (!fromSet.valid()) return false;
    constexpr int FIRST = 0xE0;
    constexpr int COUNT = 0x100 - FIRST;
    int characters = 0;
    for (int byte = FIRST; byte <= 0xFF; ++byte) {
        const auto bytes = fromSet.convert(std::string(1, static_cast<char>(byte)));
        if (bytes && bytes->size() == CODE_POINT_SIZE) ++characters;
    }
    return 2 * characters > COUNT;
}

}  // namespace

TerminalCharacterSet characterSetFor(std::string_view localeName, std::string_view codeset,
                                     bool singleByte) {
    if (localeName == "C" || localeName == "POSIX" || codeset == "UTF-8") return utf8();
    if (!singleByte) return asciiOnly();
    const std::string name(codeset);
    Conversion toSet(name.c_str(), CODE_POINTS);
    Conversion fromSet(CODE_POINTS, name.c_str());
    if (!toSet.valid() || !fromSet.valid()) return asciiOnly();
    const GlyphEncoding glyphs =
        GlyphEncoding::singleByte([&](char32_t glyph) -> std::optional<std::uint8_t> {
            const auto bytes = toSet.convert(codePointBytes(glyph));
            if (!bytes || bytes->size() != 1) return std::nullopt;
            return static_cast<std::uint8_t>((*bytes)[0]);
        });
    const KeyboardEncoding keyboard =
        KeyboardEncoding::singleByte([&](std::uint8_t byte) -> std::optional<char32_t> {
            const auto bytes = fromSet.convert(std::string(1, static_cast<char>(byte)));
            if (!bytes || bytes->size() != CODE_POINT_SIZE) return std::nullopt;
            return codePointOf(*bytes);
        });
    return {glyphs, keyboard};
}

std::string_view codesetInLocaleName(std::string_view localeName) {
    const std::size_t dot = localeName.find('.');
    if (dot == std::string_view::npos) return {};
    const std::string_view rest = localeName.substr(dot + 1);
    return rest.substr(0, rest.find('@'));
}

TerminalCharacterSet characterSetOfUninstalledLocale(std::string_view localeName) {
    const std::string codeset(codesetInLocaleName(localeName));
    if (codeset.empty() || isUtf8Name(codeset)) return utf8();
    return characterSetFor(localeName, codeset, highBytesAreCharacters(codeset));
}

// setlocale changes the whole process, so the locale is set only for as long as it is read.
TerminalCharacterSet characterSetOfLocale() {
    const char* previous = std::setlocale(LC_CTYPE, nullptr);
    const std::string restore = previous != nullptr ? previous : "C";
    const char* name = std::setlocale(LC_CTYPE, "");
    if (name == nullptr) {
        std::setlocale(LC_CTYPE, restore.c_str());
        return characterSetOfUninstalledLocale(requestedLocaleName());
    }
    const std::string localeName = name;
    const std::string codeset = nl_langinfo(CODESET);
    const bool singleByte = MB_CUR_MAX == 1;
    std::setlocale(LC_CTYPE, restore.c_str());
    return characterSetFor(localeName, codeset, singleByte);
}

}  // namespace davururi
