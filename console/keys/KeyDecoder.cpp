// The grammar of the bytes a keyboard sends, as this decoder reads them. One key is:
//
//   key        = sequence | alt-key | back-tab | character
//   sequence   = ESC "[" params final         CSI: cursor keys, Home, End, F1 to F4 with a
//                                             letter final; Ins, Del, PgUp, PgDn, F1 to F12
//                                             with a number and "~" (rxvt "$" "^" "@")
//              | ESC "[" "[" letter           the Linux console's F1 to F5 ("A" to "E")
//              | ESC "O" params final         SS3: cursor keys, F1 to F4, the keypad
//   params     = up to two decimal numbers separated by ";"; the last is the xterm modifier
//                (1 + Shift 1, Alt 2, Ctrl 4, Meta 8 read as Alt)
//   final      = a byte 0x40 to 0x7E, or "$" (rxvt's shifted keys)
//   alt-key    = ESC sequence                 that key with Alt (rxvt, screen)
//              | ESC character                that character with Alt
//   back-tab   = ESC TAB                      the Linux console's Shift-Tab
//   character  = a byte 0x00 to 0x7F          DEL (0x7F) is Backspace
//              | a UTF-8 sequence             2 to 4 bytes, no overlong forms or surrogates;
//                                             its code page 437 code, or Unmappable
//              | a byte 0x80 to 0xFF          in an 8-bit character set instead of UTF-8:
//                                             the code of its character there
//
// What ends an unknown sequence: its final byte (a sequence of this form that names no key is
// consumed whole and read as Unknown, ignored by the editor), or the first byte that cannot
// continue it (a control byte, or a byte from 0x80), which is then read as the start of the
// next key. A sequence is cut off when no further byte comes within the Esc time-out: ESC alone
// is Esc, ESC "[" and ESC "O" are Alt-[ and Alt-O, anything else is Unknown. At most
// MAX_PENDING bytes are held, so that garbage cannot grow the decoder's memory.
#include "keys/KeyDecoder.h"

#include <array>
#include <optional>
#include <string_view>

#include "keys/Cp437.h"

namespace davururi {
namespace {

constexpr std::uint8_t DEL = 127;  // what most terminals send for the Backspace key
constexpr char CSI_INTRODUCER = '[';
constexpr char SS3_INTRODUCER = 'O';

// The longest key sequence a terminal sends is about ten bytes; a longer run is garbage, and
// holding at most this many bytes of it keeps the decoder's memory fixed.
constexpr std::size_t MAX_PENDING = 32;

// No key has parameters this large; reading stops there so that long digit runs cannot overflow.
constexpr unsigned MAX_PARAMETER = 9999;

constexpr Key UNKNOWN = Key::named(KeyName::Unknown);

// The result of reading a key from the start of the pending bytes: no key yet (more bytes are
// needed), or a key made of the first `consumed` bytes. Bytes after those start a new key: a
// byte that cannot continue a sequence ends it as an unknown key and is then read afresh.
struct Step {
    std::optional<Key> key;
    std::size_t consumed = 0;
};
constexpr Step NEED_MORE{};

std::uint8_t byteAt(std::string_view bytes, std::size_t i) {
    return static_cast<std::uint8_t>(bytes[i]);
}

Key withModifiers(Key key, std::uint8_t modifiers) {
    key.modifiers = static_cast<std::uint8_t>(key.modifiers | modifiers);
    return key;
}

// The xterm modifier parameter is 1 plus the bits 1 Shift, 2 Alt, 4 Ctrl and 8 Meta. Meta
// counts as Alt; higher bits (Super, Hyper, the lock keys) do not change which key it is.
std::uint8_t modifiersOfParameter(unsigned parameter) {
    if (parameter <= 1) return NO_MODIFIERS;
    const unsigned bits = parameter - 1;
    std::uint8_t modifiers = NO_MODIFIERS;
    if ((bits & 1) != 0) modifiers |= SHIFT_MODIFIER;
    if ((bits & (2 | 8)) != 0) modifiers |= ALT_MODIFIER;
    if ((bits & 4) != 0) modifiers |= CTRL_MODIFIER;
    return modifiers;
}

struct Parameters {
    std::array<unsigned, 2> values{};  // an empty parameter reads as 0
    std::size_t count = 0;
};

// Key sequences carry at most two decimal parameters; private markers, sub-parameters and
// intermediate bytes belong to reports and other protocols, never to a key of this table.
std::optional<Parameters> parseParameters(std::string_view text) {
    Parameters parameters;
    if (text.empty()) return parameters;
    parameters.count = 1;
    for (const char c : text) {
        if (c == ';') {
            if (parameters.count == parameters.values.size()) return std::nullopt;
            ++parameters.count;
        } else if (c >= '0' && c <= '9') {
            unsigned& value = parameters.values[parameters.count - 1];
            value = value * 10 + static_cast<unsigned>(c - '0');
            if (value > MAX_PARAMETER) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    return parameters;
}

struct NumberedKey {
    unsigned number;
    Key key;
};

// CSI number ~ keys. 1 and 4 are Home and End on the Linux console and in screen and tmux, 7 and
// 8 in rxvt. The Linux console and rxvt send Shift-F3 to Shift-F10 as F13 to F20 (25 to 34);
// their Shift-F1 and Shift-F2 are the same bytes as F11 and F12. The bracketed-paste markers 200
// and 201 are not keys and read as unknown.
constexpr std::array<NumberedKey, 28> NUMBERED_KEYS = {{
    {1, Key::named(KeyName::Home)},
    {2, Key::named(KeyName::Insert)},
    {3, Key::named(KeyName::Delete)},
    {4, Key::named(KeyName::End)},
    {5, Key::named(KeyName::PageUp)},
    {6, Key::named(KeyName::PageDown)},
    {7, Key::named(KeyName::Home)},
    {8, Key::named(KeyName::End)},
    {11, Key::named(KeyName::F1)},
    {12, Key::named(KeyName::F2)},
    {13, Key::named(KeyName::F3)},
    {14, Key::named(KeyName::F4)},
    {15, Key::named(KeyName::F5)},
    {17, Key::named(KeyName::F6)},
    {18, Key::named(KeyName::F7)},
    {19, Key::named(KeyName::F8)},
    {20, Key::named(KeyName::F9)},
    {21, Key::named(KeyName::F10)},
    {23, Key::named(KeyName::F11)},
    {24, Key::named(KeyName::F12)},
    {25, Key::named(KeyName::F3, SHIFT_MODIFIER)},
    {26, Key::named(KeyName::F4, SHIFT_MODIFIER)},
    {28, Key::named(KeyName::F5, SHIFT_MODIFIER)},
    {29, Key::named(KeyName::F6, SHIFT_MODIFIER)},
    {31, Key::named(KeyName::F7, SHIFT_MODIFIER)},
    {32, Key::named(KeyName::F8, SHIFT_MODIFIER)},
    {33, Key::named(KeyName::F9, SHIFT_MODIFIER)},
    {34, Key::named(KeyName::F10, SHIFT_MODIFIER)},
}};

// rxvt ends a numbered key with '$', '^' or '@' instead of '~' to give its modifiers.
std::optional<std::uint8_t> modifiersOfNumberedFinal(char final) {
    switch (final) {
        case '~':
            return NO_MODIFIERS;
        case '$':
            return SHIFT_MODIFIER;
        case '^':
            return CTRL_MODIFIER;
        case '@':
            return CTRL_MODIFIER | SHIFT_MODIFIER;
        default:
            return std::nullopt;
    }
}

struct LetterKey {
    char final;
    Key key;
};

// Keys ended by a letter after either introducer: the cursor keys (normal and application
// form), Home and End, and F1 to F4.
constexpr std::array<LetterKey, 10> LETTER_KEYS = {{
    {'A', Key::named(KeyName::Up)},
    {'B', Key::named(KeyName::Down)},
    {'C', Key::named(KeyName::Right)},
    {'D', Key::named(KeyName::Left)},
    {'H', Key::named(KeyName::Home)},
    {'F', Key::named(KeyName::End)},
    {'P', Key::named(KeyName::F1)},
    {'Q', Key::named(KeyName::F2)},
    {'R', Key::named(KeyName::F3)},
    {'S', Key::named(KeyName::F4)},
}};

// rxvt's shifted cursor keys come after CSI in lower case.
constexpr std::array<LetterKey, 5> CSI_LETTER_KEYS = {{
    {'Z', Key::named(KeyName::BackTab)},
    {'a', Key::named(KeyName::Up, SHIFT_MODIFIER)},
    {'b', Key::named(KeyName::Down, SHIFT_MODIFIER)},
    {'c', Key::named(KeyName::Right, SHIFT_MODIFIER)},
    {'d', Key::named(KeyName::Left, SHIFT_MODIFIER)},
}};

// rxvt's Ctrl cursor keys come after SS3 in lower case.
constexpr std::array<LetterKey, 5> SS3_LETTER_KEYS = {{
    {'X', Key::character('=')},
    {'a', Key::named(KeyName::Up, CTRL_MODIFIER)},
    {'b', Key::named(KeyName::Down, CTRL_MODIFIER)},
    {'c', Key::named(KeyName::Right, CTRL_MODIFIER)},
    {'d', Key::named(KeyName::Left, CTRL_MODIFIER)},
}};

template <std::size_t N>
std::optional<Key> findLetter(const std::array<LetterKey, N>& table, char final) {
    for (const LetterKey& entry : table) {
        if (entry.final == final) return entry.key;
    }
    return std::nullopt;
}

// The application keypad sends SS3 and its character plus 0x40: 'j' to 'y' for * + , - . /
// and the digits, 'M' for Enter.
constexpr char KEYPAD_OFFSET = 0x40;

std::optional<Key> letterKey(char introducer, char final) {
    if (auto key = findLetter(LETTER_KEYS, final)) return key;
    if (introducer == CSI_INTRODUCER) return findLetter(CSI_LETTER_KEYS, final);
    if (auto key = findLetter(SS3_LETTER_KEYS, final)) return key;
    if ((final >= 'j' && final <= 'y') || final == 'M') {
        return Key::character(static_cast<std::uint8_t>(final - KEYPAD_OFFSET));
    }
    return std::nullopt;
}

Key numberedKey(const Parameters& parameters, char final) {
    const auto finalModifiers = modifiersOfNumberedFinal(final);
    if (!finalModifiers || parameters.count == 0) return UNKNOWN;
    for (const NumberedKey& entry : NUMBERED_KEYS) {
        if (entry.number == parameters.values[0]) {
            const unsigned modifier = parameters.count == 2 ? parameters.values[1] : 1;
            return withModifiers(entry.key, *finalModifiers | modifiersOfParameter(modifier));
        }
    }
    return UNKNOWN;
}

// A letter key's modifier is its last parameter: "1;5D" in today's form, "5D" in the older one.
Key lettered(const Parameters& parameters, char introducer, char final) {
    const auto key = letterKey(introducer, final);
    if (!key || (parameters.count == 2 && parameters.values[0] > 1)) return UNKNOWN;
    const unsigned modifier = parameters.count == 0 ? 1 : parameters.values[parameters.count - 1];
    return withModifiers(*key, modifiersOfParameter(modifier));
}

Key decodeSequence(char introducer, std::string_view parameterText, char final) {
    const auto parameters = parseParameters(parameterText);
    if (!parameters) return UNKNOWN;
    if (introducer == CSI_INTRODUCER && modifiersOfNumberedFinal(final)) {
        return numberedKey(*parameters, final);
    }
    return lettered(*parameters, introducer, final);
}

bool isFinalByte(std::uint8_t byte) {
    return byte >= 0x40 && byte <= 0x7E;
}
bool isParameterOrIntermediateByte(std::uint8_t byte) {
    return byte >= 0x20 && byte <= 0x3F;
}

Key withPrefix(Key key, std::uint8_t prefixModifiers) {
    return key == UNKNOWN ? key : withModifiers(key, prefixModifiers);
}

// The Linux console sends F1 to F5 as CSI '[' and a letter A to E.
Step parseLinuxFunctionKey(std::string_view bytes, std::size_t letterAt,
                           std::uint8_t prefixModifiers) {
    if (letterAt >= bytes.size()) return NEED_MORE;
    const std::uint8_t letter = byteAt(bytes, letterAt);
    if (!isFinalByte(letter)) return {UNKNOWN, letterAt};
    constexpr std::array<KeyName, 5> KEYS = {KeyName::F1, KeyName::F2, KeyName::F3, KeyName::F4,
                                             KeyName::F5};
    if (letter < 'A' || letter >= 'A' + KEYS.size()) return {UNKNOWN, letterAt + 1};
    return {Key::named(KEYS[letter - 'A'], prefixModifiers), letterAt + 1};
}

// CSI or SS3 at introducerAt, then parameter and intermediate bytes and a final byte. rxvt's
// '$' is an intermediate byte by the grammar but ends its shifted keys, and no key sequence
// uses '$' otherwise, so it ends the sequence.
Step parseSequence(std::string_view bytes, std::size_t introducerAt, std::uint8_t prefixModifiers) {
    const char introducer = bytes[introducerAt];
    const std::size_t bodyAt = introducerAt + 1;
    if (introducer == CSI_INTRODUCER && bodyAt < bytes.size() && bytes[bodyAt] == '[') {
        return parseLinuxFunctionKey(bytes, bodyAt + 1, prefixModifiers);
    }
    for (std::size_t i = bodyAt; i < bytes.size(); ++i) {
        const std::uint8_t byte = byteAt(bytes, i);
        if (isFinalByte(byte) || byte == '$') {
            const Key key = decodeSequence(introducer, bytes.substr(bodyAt, i - bodyAt),
                                           static_cast<char>(byte));
            return {withPrefix(key, prefixModifiers), i + 1};
        }
        if (!isParameterOrIntermediateByte(byte)) return {UNKNOWN, i};
    }
    return NEED_MORE;
}

struct Utf8Lead {
    std::size_t length;
    char32_t bits;
    // The second byte's range also rules out overlong forms, surrogates and values past U+10FFFF.
    std::uint8_t secondLow;
    std::uint8_t secondHigh;
};

std::optional<Utf8Lead> utf8Lead(std::uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return Utf8Lead{2, lead & 0x1Fu, 0x80, 0xBF};
    if (lead >= 0xE0 && lead <= 0xEF) {
        return Utf8Lead{3, lead & 0x0Fu, lead == 0xE0 ? std::uint8_t{0xA0} : std::uint8_t{0x80},
                        lead == 0xED ? std::uint8_t{0x9F} : std::uint8_t{0xBF}};
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return Utf8Lead{4, lead & 0x07u, lead == 0xF0 ? std::uint8_t{0x90} : std::uint8_t{0x80},
                        lead == 0xF4 ? std::uint8_t{0x8F} : std::uint8_t{0xBF}};
    }
    return std::nullopt;
}

Step parseUtf8(std::string_view bytes, std::uint8_t modifiers) {
    const auto lead = utf8Lead(byteAt(bytes, 0));
    if (!lead) return {UNKNOWN, 1};
    char32_t character = lead->bits;
    for (std::size_t i = 1; i < lead->length; ++i) {
        if (i >= bytes.size()) return NEED_MORE;
        const std::uint8_t byte = byteAt(bytes, i);
        const std::uint8_t low = i == 1 ? lead->secondLow : std::uint8_t{0x80};
        const std::uint8_t high = i == 1 ? lead->secondHigh : std::uint8_t{0xBF};
        if (byte < low || byte > high) return {UNKNOWN, i};
        character = (character << 6) | (byte & 0x3Fu);
    }
    const auto code = codeOfTypedCharacter(character);
    return {code ? Key::character(*code, modifiers) : Key::named(KeyName::Unmappable),
            lead->length};
}

// One character key: a byte below 128, a UTF-8 sequence, or a byte of an 8-bit set.
Step parseCharacter(std::string_view bytes, std::uint8_t modifiers,
                    const KeyboardEncoding& encoding) {
    const std::uint8_t byte = byteAt(bytes, 0);
    if (byte >= 0x80) {
        if (encoding.utf8) return parseUtf8(bytes, modifiers);
        const auto code = encoding.codesOfHighBytes[byte - 0x80];
        return {code ? Key::character(*code, modifiers) : Key::named(KeyName::Unmappable), 1};
    }
    return {Key::character(byte == DEL ? KEY_BACKSPACE : byte, modifiers), 1};
}

bool isIntroducer(char c) {
    return c == CSI_INTRODUCER || c == SS3_INTRODUCER;
}

// After ESC: a sequence; ESC ESC and a sequence, which is that key with Alt (rxvt, screen);
// ESC Tab, the Linux console's Shift-Tab; or any other key with Alt, control keys included
// (Alt-Enter, Alt-Backspace): the bytes came within the Esc time-out of each other, so they are
// one key, not an Esc typed before another.
Step parseEscape(std::string_view bytes, const KeyboardEncoding& encoding) {
    if (bytes.size() < 2) return NEED_MORE;
    if (isIntroducer(bytes[1])) return parseSequence(bytes, 1, NO_MODIFIERS);
    if (byteAt(bytes, 1) == KEY_ESCAPE) {
        if (bytes.size() < 3) return NEED_MORE;
        if (isIntroducer(bytes[2])) return parseSequence(bytes, 2, ALT_MODIFIER);
        return {Key::character(KEY_ESCAPE), 1};
    }
    if (byteAt(bytes, 1) == KEY_TAB) return {Key::named(KeyName::BackTab), 2};
    const Step step = parseCharacter(bytes.substr(1), ALT_MODIFIER, encoding);
    if (!step.key) return NEED_MORE;
    return {step.key, step.consumed + 1};
}

Step parse(std::string_view bytes, const KeyboardEncoding& encoding) {
    if (byteAt(bytes, 0) == KEY_ESCAPE) return parseEscape(bytes, encoding);
    return parseCharacter(bytes, NO_MODIFIERS, encoding);
}

// What stays pending when no further byte comes: ESC alone is the Esc key. ESC '[' and ESC 'O'
// with nothing after them are what the terminal sends for Alt-[ and Alt-Shift-O. Anything else
// is a cut-off sequence.
Key keyOfCutOff(std::string_view bytes) {
    if (bytes.size() == 1 && byteAt(bytes, 0) == KEY_ESCAPE) return Key::character(KEY_ESCAPE);
    if (bytes.size() == 2 && byteAt(bytes, 0) == KEY_ESCAPE && isIntroducer(bytes[1])) {
        return Key::character(byteAt(bytes, 1), ALT_MODIFIER);
    }
    return UNKNOWN;
}

}  // namespace

void KeyDecoder::feed(std::uint8_t byte) {
    pending_.push_back(static_cast<char>(byte));
    decodePending();
}

void KeyDecoder::decodePending() {
    while (!pending_.empty()) {
        const Step step = parse(pending_, encoding_);
        if (!step.key) {
            // Only the body of a sequence can run this long: its middle is dropped.
            if (pending_.size() > MAX_PENDING) {
                pending_.pop_back();
                overlong_ = true;
            }
            return;
        }
        keys_.push_back(overlong_ ? UNKNOWN : *step.key);
        overlong_ = false;
        pending_.erase(0, step.consumed);
    }
}

void KeyDecoder::expire() {
    if (pending_.empty()) return;
    // ESC ESC waits for a sequence to give Alt to; without one, each ESC is the Esc key.
    if (pending_.size() == 2 && byteAt(pending_, 0) == KEY_ESCAPE &&
        byteAt(pending_, 1) == KEY_ESCAPE) {
        keys_.push_back(Key::character(KEY_ESCAPE));
        pending_.erase(0, 1);
    }
    keys_.push_back(overlong_ ? UNKNOWN : keyOfCutOff(pending_));
    pending_.clear();
    overlong_ = false;
}

// The editor ignores unknown keys, so a caller that asks before hasKey() loses nothing.
Key KeyDecoder::takeKey() {
    if (keys_.empty()) return UNKNOWN;
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
}

void KeyDecoder::clear() {
    pending_.clear();
    overlong_ = false;
    keys_.clear();
}

}  // namespace davururi
