#include "windows/KeyRecords.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace davururi {

namespace {

constexpr char ESC = '\x1b';
constexpr char32_t CTRL_2_CHARACTER = 0;
constexpr char16_t FIRST_HIGH_SURROGATE = 0xD800;
constexpr char16_t FIRST_LOW_SURROGATE = 0xDC00;
constexpr char16_t PAST_LOW_SURROGATES = 0xE000;
constexpr char32_t SURROGATE_OFFSET = 0x10000;
constexpr int SURROGATE_BITS = 10;

// The modifier parameter of xterm's sequences is 1 plus these bits: the key decoder's own.
constexpr int SHIFT_BIT = 1;
constexpr int ALT_BIT = 2;
constexpr int CTRL_BIT = 4;

// How xterm sends a key without modifiers, and with them: a CSI or SS3 letter becomes
// CSI 1 ; m letter, a numbered key CSI n ; m ~.
struct NamedKey {
    WORD virtualKey;
    std::string_view plain;     // the sequence after ESC
    std::string_view modified;  // before the modifier parameter: "[1;" or "[15;"
    char final;
};

constexpr std::array<NamedKey, 22> NAMED_KEYS = {{
    {VK_UP, "[A", "[1;", 'A'},      {VK_DOWN, "[B", "[1;", 'B'},    {VK_RIGHT, "[C", "[1;", 'C'},
    {VK_LEFT, "[D", "[1;", 'D'},    {VK_HOME, "[H", "[1;", 'H'},    {VK_END, "[F", "[1;", 'F'},
    {VK_INSERT, "[2~", "[2;", '~'}, {VK_DELETE, "[3~", "[3;", '~'}, {VK_PRIOR, "[5~", "[5;", '~'},
    {VK_NEXT, "[6~", "[6;", '~'},   {VK_F1, "OP", "[1;", 'P'},      {VK_F2, "OQ", "[1;", 'Q'},
    {VK_F3, "OR", "[1;", 'R'},      {VK_F4, "OS", "[1;", 'S'},      {VK_F5, "[15~", "[15;", '~'},
    {VK_F6, "[17~", "[17;", '~'},   {VK_F7, "[18~", "[18;", '~'},   {VK_F8, "[19~", "[19;", '~'},
    {VK_F9, "[20~", "[20;", '~'},   {VK_F10, "[21~", "[21;", '~'},  {VK_F11, "[23~", "[23;", '~'},
    {VK_F12, "[24~", "[24;", '~'},
}};

const NamedKey* namedKey(WORD virtualKey) {
    for (const NamedKey& key : NAMED_KEYS) {
        if (key.virtualKey == virtualKey) return &key;
    }
    return nullptr;
}

bool ctrlHeld(DWORD state) {
    return (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
}
bool altHeld(DWORD state) {
    return (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
}
bool shiftHeld(DWORD state) {
    return (state & SHIFT_PRESSED) != 0;
}

int modifierBits(DWORD state) {
    return (shiftHeld(state) ? SHIFT_BIT : 0) | (altHeld(state) ? ALT_BIT : 0) |
           (ctrlHeld(state) ? CTRL_BIT : 0);
}

void appendNamedKey(const NamedKey& key, int modifiers, std::string& bytes) {
    bytes += ESC;
    if (modifiers == 0) {
        bytes += key.plain;
        return;
    }
    bytes += key.modified;
    bytes += std::to_string(1 + modifiers);
    bytes += key.final;
}

void appendUtf8(char32_t c, std::string& bytes) {
    if (c < 0x80) {
        bytes += static_cast<char>(c);
    } else if (c < 0x800) {
        bytes += static_cast<char>(0xC0 | (c >> 6));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        bytes += static_cast<char>(0xE0 | (c >> 12));
        bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        bytes += static_cast<char>(0xF0 | (c >> 18));
        bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Ctrl with 2, or with Space as xterm sends it, types NUL, which a record cannot tell from no
// character at all; not with AltGr (Ctrl and Alt), whose 2 with no character types nothing.
bool typesNul(const KEY_EVENT_RECORD& record) {
    const DWORD state = record.dwControlKeyState;
    return (record.wVirtualKeyCode == '2' || record.wVirtualKeyCode == VK_SPACE) &&
           ctrlHeld(state) && !altHeld(state);
}

// The character a key-down record types, when it types one.
std::optional<char32_t> typedCharacter(const KEY_EVENT_RECORD& record) {
    if (typesNul(record)) return CTRL_2_CHARACTER;
    const char16_t unit = static_cast<char16_t>(record.uChar.UnicodeChar);
    if (unit != 0) return unit;
    return std::nullopt;
}

// The keypad's keys, which with Alt alone compose a character by its code: its digits, and with
// Num Lock off the cursor keys it shares with them, which the record tells from the separate
// cursor keys by the absence of ENHANCED_KEY. The composed character comes as Alt's release.
bool composesWithAlt(const KEY_EVENT_RECORD& record) {
    const DWORD state = record.dwControlKeyState;
    if (!altHeld(state) || ctrlHeld(state)) return false;
    const WORD key = record.wVirtualKeyCode;
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return true;
    constexpr std::array<WORD, 10> KEYPAD_CURSOR_KEYS = {
        VK_INSERT, VK_END, VK_DOWN, VK_NEXT, VK_LEFT, VK_CLEAR, VK_RIGHT, VK_HOME, VK_UP, VK_PRIOR};
    return (state & ENHANCED_KEY) == 0 &&
           std::find(KEYPAD_CURSOR_KEYS.begin(), KEYPAD_CURSOR_KEYS.end(), key) !=
               KEYPAD_CURSOR_KEYS.end();
}

}  // namespace

void KeyRecords::appendCharacter(char32_t character, bool alt, std::string& bytes) {
    if (character >= FIRST_HIGH_SURROGATE && character < FIRST_LOW_SURROGATE) {
        highSurrogate_ = static_cast<char16_t>(character);
        return;
    }
    if (character >= FIRST_LOW_SURROGATE && character < PAST_LOW_SURROGATES) {
        // A low surrogate without its high one is no character.
        if (highSurrogate_ == 0) return;
        character =
            SURROGATE_OFFSET +
            ((static_cast<char32_t>(highSurrogate_ - FIRST_HIGH_SURROGATE) << SURROGATE_BITS) |
             (character - FIRST_LOW_SURROGATE));
    }
    highSurrogate_ = 0;
    if (alt) bytes += ESC;
    appendUtf8(character, bytes);
}

void KeyRecords::append(const KEY_EVENT_RECORD& record, KeyBytes& keys) {
    std::string& bytes = keys.bytes;
    const DWORD state = record.dwControlKeyState;
    // A character composed with Alt and the keypad's digits arrives as Alt is let go.
    if (!record.bKeyDown) {
        if (record.wVirtualKeyCode == VK_MENU && record.uChar.UnicodeChar != 0) {
            appendCharacter(static_cast<char16_t>(record.uChar.UnicodeChar), false, bytes);
        }
        return;
    }
    if (composesWithAlt(record)) return;
    for (WORD repeat = 0; repeat < std::max<WORD>(record.wRepeatCount, 1); ++repeat) {
        const std::size_t start = bytes.size();
        if (const NamedKey* key = namedKey(record.wVirtualKeyCode)) {
            appendNamedKey(*key, modifierBits(state), bytes);
        } else if (record.wVirtualKeyCode == VK_TAB && shiftHeld(state)) {
            bytes += "\x1b[Z";
        } else if (record.wVirtualKeyCode == VK_RETURN) {
            // Ctrl-Enter types a line feed: it is Enter, as xterm sends it. So is the Enter
            // that wine's console reports as Ctrl-Enter when it was typed before the program
            // took the console.
            if (altHeld(state) && !ctrlHeld(state)) bytes += ESC;
            bytes += '\r';
        } else if (record.wVirtualKeyCode == VK_CANCEL) {
            // Ctrl-Break: the control handler reports it, always; as a key it is nothing, so
            // that it is never read twice.
        } else if (record.wVirtualKeyCode == VK_ESCAPE) {
            // wine's console reports Esc without its character.
            if (altHeld(state) && !ctrlHeld(state)) bytes += ESC;
            bytes += ESC;
        } else if (const std::optional<char32_t> character = typedCharacter(record)) {
            // AltGr, which types the characters of many layouts, holds Ctrl and Alt together:
            // only Alt without Ctrl is the Alt of Alt-letter.
            appendCharacter(*character, altHeld(state) && !ctrlHeld(state), bytes);
        }
        // A key sent with an Esc in front (Esc, Alt with a key, the named keys) is whole: the
        // next record never joins it (Alt-[ then A is not Up).
        if (bytes.size() > start && bytes[start] == ESC) keys.escapeEnds.push_back(bytes.size());
    }
}

}  // namespace davururi
