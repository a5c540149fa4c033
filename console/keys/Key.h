#pragma once

#include <cstdint>

namespace davururi {

// Named keys that yield no character. Everything a keyboard or a terminal can send is either a
// character key (a code 0 to 255, control codes included) or one of these, with modifier bits.
enum class KeyName : std::uint8_t {
    Character,  // not a named key: see Key::code
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    Insert,
    Delete,
    PageUp,
    PageDown,
    BackTab,  // Shift-Tab
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Unmappable,  // a typed character that has no code on this screen: yields no character
    Unknown,     // a sequence the decoder consumed but does not know: ignored
};

enum KeyModifier : std::uint8_t {
    NO_MODIFIERS = 0,
    SHIFT_MODIFIER = 1,
    ALT_MODIFIER = 2,
    CTRL_MODIFIER = 4,
};

// One key press. A character key carries its code page 437 code; the control codes 0 to 31 are
// the Ctrl letters (13 Enter, 8 Backspace, 9 Tab, 27 Esc, 3 Ctrl-C, 0 Ctrl-2).
struct Key {
    KeyName name = KeyName::Character;
    std::uint8_t code = 0;
    std::uint8_t modifiers = NO_MODIFIERS;

    static constexpr Key character(std::uint8_t c, std::uint8_t mods = NO_MODIFIERS) {
        return Key{KeyName::Character, c, mods};
    }
    static constexpr Key named(KeyName n, std::uint8_t mods = NO_MODIFIERS) {
        return Key{n, 0, mods};
    }

    constexpr bool isCharacter() const { return name == KeyName::Character; }
    constexpr bool has(KeyModifier m) const { return (modifiers & m) != 0; }
    friend constexpr bool operator==(const Key&, const Key&) = default;
};

// Control codes the editor gives a meaning to.
inline constexpr std::uint8_t KEY_CTRL_2 = 0;
inline constexpr std::uint8_t KEY_CTRL_C = 3;
inline constexpr std::uint8_t KEY_BACKSPACE = 8;
inline constexpr std::uint8_t KEY_TAB = 9;
inline constexpr std::uint8_t KEY_LINE_FEED = 10;
inline constexpr std::uint8_t KEY_ENTER = 13;
inline constexpr std::uint8_t KEY_ESCAPE = 27;

}  // namespace davururi
