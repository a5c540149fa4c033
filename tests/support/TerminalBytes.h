#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace davururi::testing {

namespace symbolic_detail {

// CSI sequences by their private marker, intermediates and final byte.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 22> SEQUENCES = {{
    {"H", "CUP"},
    {"A", "CUU"},
    {"B", "CUD"},
    {"C", "CUF"},
    {"D", "CUB"},
    {"G", "CHA"},
    {"d", "VPA"},
    {"@", "ICH"},
    {"P", "DCH"},
    {"X", "ECH"},
    {"K", "EL"},
    {"J", "ED"},
    {"L", "IL"},
    {"M", "DL"},
    {"r", "DECSTBM"},
    {" q", "DECSCUSR"},
    {"?c", "LINUX-CURSOR"},
    {"?h", "DECSET"},
    {"?l", "DECRST"},
    {"h", "SM"},
    {"l", "RM"},
    {"m", "SGR"},
}};

inline constexpr std::array<std::pair<char, std::string_view>, 8> CONTROLS = {{
    {'\a', "BEL"},
    {'\b', "BS"},
    {'\t', "HT"},
    {'\n', "LF"},
    {'\r', "CR"},
    {'\x18', "CAN"},
    {'\x1b', "ESC"},
    {'\x7f', "DEL"},
}};

inline unsigned byteAt(std::string_view bytes, std::size_t i) {
    return static_cast<unsigned char>(bytes[i]);
}

// The CSI sequence at the start of `bytes` by its name, and its length; none when there is no
// whole one.
inline std::optional<std::pair<std::string, std::size_t>> sequence(std::string_view bytes) {
    if (bytes.size() < 3 || bytes.substr(0, 2) != "\x1b[") return std::nullopt;
    const auto within = [&](std::size_t i, unsigned low, unsigned high) {
        return i < bytes.size() && byteAt(bytes, i) >= low && byteAt(bytes, i) <= high;
    };
    std::size_t end = 2;
    const bool marked = within(end, 0x3c, 0x3f);  // a private marker
    if (marked) ++end;
    const std::size_t parametersAt = end;
    while (within(end, 0x30, 0x3f)) ++end;
    const std::size_t intermediatesAt = end;
    while (within(end, 0x20, 0x2f)) ++end;
    if (!within(end, 0x40, 0x7e)) return std::nullopt;
    const std::string_view parameters = bytes.substr(parametersAt, intermediatesAt - parametersAt);
    const std::string key = (marked ? std::string(1, bytes[2]) : std::string()) +
                            std::string(bytes.substr(intermediatesAt, end + 1 - intermediatesAt));
    std::string name = "CSI " + std::string(bytes.substr(2, end - 1));
    for (const auto& [form, mnemonic] : SEQUENCES) {
        if (form == key) name = std::string(mnemonic) + (parameters.empty() ? "" : " ");
        if (form == key) name += parameters;
    }
    return std::pair{"<" + name + ">", end + 1};
}

// The length of the UTF-8 character from U+00A0 on at the start of `bytes`; 0 when there is
// none (C1 controls, malformed or overlong forms).
inline std::size_t utf8Length(std::string_view bytes) {
    const unsigned lead = byteAt(bytes, 0);
    const std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 0;
    if (length == 0 || length > bytes.size()) return 0;
    char32_t code = lead & (0x7fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byteAt(bytes, k) & 0xc0) != 0x80) return 0;
        code = (code << 6) | (byteAt(bytes, k) & 0x3f);
    }
    constexpr char32_t LEAST[] = {0, 0, 0xa0, 0x800, 0x10000};
    const bool surrogate = code >= 0xd800 && code <= 0xdfff;
    return code < LEAST[length] || surrogate || code > 0x10ffff ? 0 : length;
}

inline std::string character(unsigned byte) {
    for (const auto& [control, name] : CONTROLS) {
        if (static_cast<unsigned char>(control) == byte) return "<" + std::string(name) + ">";
    }
    if (byte >= 0x20 && byte < 0x7f && byte != '<') return std::string(1, static_cast<char>(byte));
    constexpr std::string_view DIGITS = "0123456789ABCDEF";
    return std::string("<x") + DIGITS[byte >> 4] + DIGITS[byte & 0xf] + ">";
}

}  // namespace symbolic_detail

// Bytes for a terminal as what they do, for failure messages: each control sequence by its
// name and its parameters as sent (`<CUP 24;1>old<CUP 23>new<EL>`), each control character by
// its name (`<CR>`, `<LF>`, `<ESC>`), printable ASCII and UTF-8 characters as themselves, any
// other byte in hexadecimal (`<xFF>`); a `<` of the text is `<x3C>`, so that two byte strings
// print alike only when they are the same.
inline std::string symbolic(std::string_view bytes) {
    std::string text;
    while (!bytes.empty()) {
        std::size_t length = 1;
        if (const auto named = symbolic_detail::sequence(bytes)) {
            text += named->first;
            length = named->second;
        } else if (const std::size_t utf8 = symbolic_detail::utf8Length(bytes); utf8 != 0) {
            text += bytes.substr(0, utf8);
            length = utf8;
        } else {
            text += symbolic_detail::character(symbolic_detail::byteAt(bytes, 0));
        }
        bytes.remove_prefix(length);
    }
    return text;
}

// Bytes sent to a terminal: compared as bytes, printed symbolically in the tests' failures.
struct TerminalBytes {
    std::string bytes;

    bool operator==(const TerminalBytes&) const = default;
};

inline TerminalBytes sent(std::string_view bytes) {
    return TerminalBytes{std::string(bytes)};
}

inline void PrintTo(const TerminalBytes& bytes, std::ostream* out) {
    *out << '"' << symbolic(bytes.bytes) << '"';
}

}  // namespace davururi::testing
