/*
 * Reads the page's font file and compares, in both directions, the characters its character map
 * covers with those the glyph encoding yields for the 256 codes. The font is parsed by hand: the
 * table directory leads to the cmap table, that to one subtable, and its segments to a set of
 * characters. A malformed font or glyph throws, which fails the test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include "render/GlyphEncoding.h"

// The page's font is a subset of DejaVu Sans Mono (scripts/font-subset.sh): it must hold a glyph
// for every character the renderer sends to the widget, and nothing else.
namespace davururi {
namespace {

// The widget shows it for bytes it cannot decode.
constexpr char32_t REPLACEMENT_CHARACTER = U'\uFFFD';

// The bounds check makes a truncated font throw instead of being read past its end. Each byte is
// cast to unsigned first, as a negative char would set all the higher bits of the value.
std::uint32_t bigEndian(std::string_view bytes, std::size_t at, std::size_t width) {
    if (at + width > bytes.size()) throw std::runtime_error("font file cut short");
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    }
    return value;
}

// The characters of the font's Unicode BMP character map (cmap format 4, platform 3 encoding 1)
// that map to a glyph other than the missing-glyph one.
std::set<char32_t> mappedCharacters(std::string_view font) {
    const auto u16 = [&](std::size_t at) { return bigEndian(font, at, 2); };
    const auto u32 = [&](std::size_t at) { return bigEndian(font, at, 4); };
    std::size_t cmap = 0;
    for (std::size_t table = 0, tables = u16(4); table < tables; ++table) {
        const std::size_t record = 12 + 16 * table;
        if (font.substr(record, 4) == "cmap") cmap = u32(record + 8);
    }
    if (cmap == 0) throw std::runtime_error("no cmap table");
    std::size_t map = 0;
    for (std::size_t i = 0, count = u16(cmap + 2); i < count; ++i) {
        const std::size_t record = cmap + 4 + 8 * i;
        // Subtable offsets count from the start of the cmap table, not of the file.
        if (u16(record) == 3 && u16(record + 2) == 1) map = cmap + u32(record + 4);
    }
    if (map == 0 || u16(map) != 4) throw std::runtime_error("no format 4 Unicode map");
    const std::size_t segments = u16(map + 6) / 2;
    const std::size_t ends = map + 14;
    // Two bytes of padding separate the end codes from the start codes. With 3 segments, ends lie
    // at map + 14, starts at map + 22, deltas at map + 28 and offsets at map + 34.
    const std::size_t starts = ends + 2 * segments + 2;
    const std::size_t deltas = starts + 2 * segments;
    const std::size_t offsets = deltas + 2 * segments;
    std::set<char32_t> mapped;
    for (std::size_t s = 0; s < segments; ++s) {
        const std::uint32_t delta = u16(deltas + 2 * s);
        const std::uint32_t rangeOffset = u16(offsets + 2 * s);
        for (std::uint32_t c = u16(starts + 2 * s); c <= u16(ends + 2 * s) && c != 0xFFFF; ++c) {
            std::uint32_t glyph = 0;
            if (rangeOffset == 0) {
                // The delta works modulo 65536, so 0xFFE3 subtracts 29: character 0x20 gives glyph
                // 3.
                glyph = (c + delta) & 0xFFFF;
            } else {
                // A nonzero range offset counts bytes from its own place in the offsets array,
                // hence that address in the sum.
                glyph = u16(offsets + 2 * s + rangeOffset + 2 * (c - u16(starts + 2 * s)));
                if (glyph != 0) glyph = (glyph + delta) & 0xFFFF;
            }
            if (glyph != 0) mapped.insert(c);
        }
    }
    return mapped;
}

// A glyph's bytes as the renderer sends them, one character of UTF-8.
char32_t decodeUtf8(std::string_view bytes) {
    const auto byte = [&](std::size_t i) {
        return static_cast<char32_t>(static_cast<std::uint8_t>(bytes[i]));
    };
    // The length alone picks the form; E2 96 88 gives 0x2000 | 0x580 | 0x08 = U+2588.
    switch (bytes.size()) {
        case 1:
            return byte(0);
        case 2:
            return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
        case 3:
            return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
        default:
            throw std::runtime_error("not one character of the BMP");
    }
}

TEST(PageFont, HoldsExactlyTheGlyphsTheRendererSendsAndTheReplacementCharacter) {
    std::ifstream file(DAVURURI_PAGE_FONT, std::ios::binary);
    ASSERT_TRUE(file) << "no font " << DAVURURI_PAGE_FONT;
    const std::string font{std::istreambuf_iterator<char>(file), {}};
    const std::set<char32_t> inFont = mappedCharacters(font);

    // Seeded so that the reverse check accepts it even if no code yields it.
    std::set<char32_t> shown{REPLACEMENT_CHARACTER};
    const GlyphEncoding glyphs;
    for (unsigned code = 0; code < 256; ++code) {
        const char32_t glyph = decodeUtf8(glyphs.bytesOf(static_cast<std::uint8_t>(code)));
        shown.insert(glyph);
        EXPECT_TRUE(inFont.contains(glyph))
            << "code " << code << ": U+" << std::hex << static_cast<std::uint32_t>(glyph);
    }
    for (const char32_t extra : inFont) {
        EXPECT_TRUE(shown.contains(extra)) << "a glyph the program never shows: U+" << std::hex
                                           << static_cast<std::uint32_t>(extra);
    }
}

}  // namespace
}  // namespace davururi
