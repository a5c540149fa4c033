#include "terminal/LocaleCharacterSet.h"

#include <iconv.h>
#include <langinfo.h>

#include <array>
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

// setlocale changes the whole process, so the locale is set only for as long as it is read.
TerminalCharacterSet characterSetOfLocale() {
    const char* previous = std::setlocale(LC_CTYPE, nullptr);
    const std::string restore = previous != nullptr ? previous : "C";
    const char* name = std::setlocale(LC_CTYPE, "");
    // A locale that is not installed leaves the C locale.
    const std::string localeName = name != nullptr ? name : "C";
    const std::string codeset = nl_langinfo(CODESET);
    const bool singleByte = MB_CUR_MAX == 1;
    std::setlocale(LC_CTYPE, restore.c_str());
    return characterSetFor(localeName, codeset, singleByte);
}

}  // namespace davururi
