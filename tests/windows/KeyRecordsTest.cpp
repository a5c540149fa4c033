// The console's key records through the key decoder: every key the editor knows, as the console
// reports it, decodes to that key. The bytes between are the decoder's business, not the test's;
// where an Esc key ends, what the decoder holds is complete, as KeyboardKeys takes it.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "keys/KeyDecoder.h"
#include "windows/KeyRecords.h"

namespace davururi {

namespace {

KEY_EVENT_RECORD keyDown(WORD virtualKey, DWORD controlKeys = 0, wchar_t character = 0) {
    KEY_EVENT_RECORD record{};
    record.bKeyDown = TRUE;
    record.wRepeatCount = 1;
    record.wVirtualKeyCode = virtualKey;
    record.uChar.UnicodeChar = character;
    record.dwControlKeyState = controlKeys;
    return record;
}

std::vector<Key> decoded(const std::vector<KEY_EVENT_RECORD>& records) {
    KeyRecords translation;
    KeyBytes translated;
    for (const KEY_EVENT_RECORD& record : records) translation.append(record, translated);
    KeyDecoder decoder;
    for (std::size_t i = 0; i < translated.bytes.size(); ++i) {
        decoder.feed(static_cast<std::uint8_t>(translated.bytes[i]));
        if (!translated.escapeEnds.empty() && translated.escapeEnds.front() == i + 1) {
            decoder.expire();
            translated.escapeEnds.pop_front();
        }
    }
    decoder.expire();
    std::vector<Key> keys;
    while (decoder.hasKey()) keys.push_back(decoder.takeKey());
    return keys;
}

std::vector<Key> decoded(const KEY_EVENT_RECORD& record) {
    return decoded(std::vector<KEY_EVENT_RECORD>{record});
}

struct NamedCase {
    WORD virtualKey;
    KeyName name;
};

constexpr std::array<NamedCase, 22> NAMED_KEYS = {{
    {VK_UP, KeyName::Up},         {VK_DOWN, KeyName::Down},     {VK_LEFT, KeyName::Left},
    {VK_RIGHT, KeyName::Right},   {VK_HOME, KeyName::Home},     {VK_END, KeyName::End},
    {VK_INSERT, KeyName::Insert}, {VK_DELETE, KeyName::Delete}, {VK_PRIOR, KeyName::PageUp},
    {VK_NEXT, KeyName::PageDown}, {VK_F1, KeyName::F1},         {VK_F2, KeyName::F2},
    {VK_F3, KeyName::F3},         {VK_F4, KeyName::F4},         {VK_F5, KeyName::F5},
    {VK_F6, KeyName::F6},         {VK_F7, KeyName::F7},         {VK_F8, KeyName::F8},
    {VK_F9, KeyName::F9},         {VK_F10, KeyName::F10},       {VK_F11, KeyName::F11},
    {VK_F12, KeyName::F12},
}};

// Left and right keys of each modifier, so that both sides are covered across the table.
DWORD controlKeysOf(std::uint8_t modifiers, bool rightSide) {
    DWORD state = 0;
    if (modifiers & SHIFT_MODIFIER) state |= SHIFT_PRESSED;
    if (modifiers & ALT_MODIFIER) state |= rightSide ? RIGHT_ALT_PRESSED : LEFT_ALT_PRESSED;
    if (modifiers & CTRL_MODIFIER) state |= rightSide ? RIGHT_CTRL_PRESSED : LEFT_CTRL_PRESSED;
    return state;
}

TEST(KeyRecords, EveryNamedKeyWithEveryModifierDecodesToThatKey) {
    constexpr std::uint8_t ALL_MODIFIERS = SHIFT_MODIFIER | ALT_MODIFIER | CTRL_MODIFIER;
    for (const NamedCase& c : NAMED_KEYS) {
        for (std::uint8_t modifiers = 0; modifiers <= ALL_MODIFIERS; ++modifiers) {
            for (const bool rightSide : {false, true}) {
                // The cursor keys of the grey block come marked as enhanced, and Num Lock's
                // state comes along: neither is a modifier.
                const DWORD state = controlKeysOf(modifiers, rightSide) | ENHANCED_KEY |
                                    (rightSide ? NUMLOCK_ON : 0);
                EXPECT_EQ(decoded(keyDown(c.virtualKey, state)),
                          std::vector<Key>{Key::named(c.name, modifiers)})
                    << "virtual key " << c.virtualKey << ", modifiers " << int(modifiers);
            }
        }
    }
}

struct CharacterCase {
    const char* what;
    KEY_EVENT_RECORD record;
    Key key;
};

// As the console reports these keys on a US layout: Ctrl letters as their control codes,
// Backspace as 8, characters beyond ASCII as their UTF-16.
const CharacterCase CHARACTER_KEYS[] = {
    {"a", keyDown('A', 0, L'a'), Key::character('a')},
    {"Shift-A", keyDown('A', SHIFT_PRESSED, L'A'), Key::character('A')},
    {"digit", keyDown('7', 0, L'7'), Key::character('7')},
    {"Tab", keyDown(VK_TAB, 0, L'\t'), Key::character(KEY_TAB)},
    {"Shift-Tab", keyDown(VK_TAB, SHIFT_PRESSED, L'\t'), Key::named(KeyName::BackTab)},
    {"Esc", keyDown(VK_ESCAPE, 0, L'\x1b'), Key::character(KEY_ESCAPE)},
    {"Esc as wine reports it, without its character", keyDown(VK_ESCAPE),
     Key::character(KEY_ESCAPE)},
    {"Backspace", keyDown(VK_BACK, 0, L'\b'), Key::character(KEY_BACKSPACE)},
    {"Enter", keyDown(VK_RETURN, 0, L'\r'), Key::character(KEY_ENTER)},
    {"keypad Enter", keyDown(VK_RETURN, ENHANCED_KEY, L'\r'), Key::character(KEY_ENTER)},
    {"Ctrl-Enter", keyDown(VK_RETURN, LEFT_CTRL_PRESSED, L'\n'), Key::character(KEY_ENTER)},
    {"Alt-Enter", keyDown(VK_RETURN, LEFT_ALT_PRESSED, L'\r'),
     Key::character(KEY_ENTER, ALT_MODIFIER)},
    {"Ctrl-A", keyDown('A', LEFT_CTRL_PRESSED, L'\x01'), Key::character(1)},
    {"Ctrl-C", keyDown('C', LEFT_CTRL_PRESSED, L'\x03'), Key::character(KEY_CTRL_C)},
    {"Ctrl-T", keyDown('T', RIGHT_CTRL_PRESSED, L'\x14'), Key::character(20)},
    {"Ctrl-Z", keyDown('Z', LEFT_CTRL_PRESSED, L'\x1a'), Key::character(26)},
    {"Ctrl-2", keyDown('2', LEFT_CTRL_PRESSED, 0), Key::character(KEY_CTRL_2)},
    {"Ctrl-Space, as xterm sends it", keyDown(VK_SPACE, LEFT_CTRL_PRESSED, L' '),
     Key::character(KEY_CTRL_2)},
    {"Space", keyDown(VK_SPACE, 0, L' '), Key::character(' ')},
    {"Alt-x", keyDown('X', LEFT_ALT_PRESSED, L'x'), Key::character('x', ALT_MODIFIER)},
    {"AltGr's @ (Ctrl and Alt held)", keyDown('Q', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED, L'@'),
     Key::character('@')},
    {"e acute", keyDown(0xDE, 0, L'\u00e9'), Key::character(0x82)},
    {"pound sign", keyDown('3', SHIFT_PRESSED, L'\u00a3'), Key::character(0x9C)},
    {"Greek small alpha", keyDown('A', 0, L'\u03b1'), Key::character(0xE0)},
    {"euro sign, which code page 437 lacks", keyDown('E', 0, L'\u20ac'),
     Key::named(KeyName::Unmappable)},
};

TEST(KeyRecords, CharacterKeysDecodeToTheirCodes) {
    for (const CharacterCase& c : CHARACTER_KEYS) {
        EXPECT_EQ(decoded(c.record), std::vector<Key>{c.key}) << c.what;
    }
}

TEST(KeyRecords, ACharacterBeyondTheBasicPlaneComesAsTwoRecordsAndIsOneKey) {
    // U+1F600 as its surrogates.
    EXPECT_EQ(decoded({keyDown(0, 0, 0xD83D), keyDown(0, 0, 0xDE00)}),
              std::vector<Key>{Key::named(KeyName::Unmappable)});
    // A low surrogate alone is nothing; the next key is itself.
    EXPECT_EQ(decoded({keyDown(0, 0, 0xDE00), keyDown('A', 0, L'a')}),
              std::vector<Key>{Key::character('a')});
}

TEST(KeyRecords, KeyUpsModifiersAloneAndCtrlBreakGiveNothing) {
    // AltGr (Ctrl and Alt) with a 2 that types nothing on this layout is not Ctrl-2.
    EXPECT_TRUE(decoded(keyDown('2', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED)).empty());
    KEY_EVENT_RECORD up = keyDown('A', 0, L'a');
    up.bKeyDown = FALSE;
    EXPECT_TRUE(decoded(up).empty());
    constexpr std::array<WORD, 6> MODIFIERS = {VK_SHIFT,   VK_CONTROL, VK_MENU,
                                               VK_CAPITAL, VK_NUMLOCK, VK_LWIN};
    for (const WORD modifier : MODIFIERS) {
        EXPECT_TRUE(decoded(keyDown(modifier, SHIFT_PRESSED)).empty()) << modifier;
    }
    // Ctrl-Break is the control handler's break, whatever character its record carries.
    EXPECT_TRUE(decoded(keyDown(VK_CANCEL, LEFT_CTRL_PRESSED, L'\x03')).empty());
}

TEST(KeyRecords, ARepeatCountRepeatsTheKey) {
    KEY_EVENT_RECORD held = keyDown(VK_LEFT);
    held.wRepeatCount = 3;
    EXPECT_EQ(decoded(held), std::vector<Key>(3, Key::named(KeyName::Left)));
}

// Alt held while the keypad's digits are typed composes a character, which comes as Alt is let
// go.
TEST(KeyRecords, ACharacterComposedWithAltArrivesWithAltsRelease) {
    KEY_EVENT_RECORD release{};
    release.bKeyDown = FALSE;
    release.wVirtualKeyCode = VK_MENU;
    release.uChar.UnicodeChar = L'\u00e9';
    EXPECT_EQ(decoded({keyDown(VK_NUMPAD1, LEFT_ALT_PRESSED), keyDown(VK_NUMPAD3, LEFT_ALT_PRESSED),
                       release}),
              std::vector<Key>{Key::character(0x82)});
}

// Some consoles deliver the keypad's keys that Alt composes with, digits as characters: each is
// nothing, not Alt with it, and so are the keypad's cursor keys (Num Lock off), which come
// without ENHANCED_KEY. The grey cursor keys and the digits of the main block stay Alt's.
TEST(KeyRecords, TheKeypadsKeysThatAltComposesWithGiveNothing) {
    for (int digit = 0; digit <= 9; ++digit) {
        const auto key = static_cast<WORD>(VK_NUMPAD0 + digit);
        const auto character = static_cast<wchar_t>(L'0' + digit);
        EXPECT_TRUE(decoded(keyDown(key, LEFT_ALT_PRESSED, character)).empty()) << digit;
    }
    constexpr std::array<WORD, 10> KEYPAD_CURSOR_KEYS = {
        VK_INSERT, VK_END, VK_DOWN, VK_NEXT, VK_LEFT, VK_CLEAR, VK_RIGHT, VK_HOME, VK_UP, VK_PRIOR};
    for (const WORD key : KEYPAD_CURSOR_KEYS) {
        EXPECT_TRUE(decoded(keyDown(key, RIGHT_ALT_PRESSED)).empty()) << key;
    }
    EXPECT_EQ(decoded(keyDown(VK_LEFT, LEFT_ALT_PRESSED | ENHANCED_KEY)),
              std::vector<Key>{Key::named(KeyName::Left, ALT_MODIFIER)});
    EXPECT_EQ(decoded(keyDown('1', LEFT_ALT_PRESSED, L'1')),
              std::vector<Key>{Key::character('1', ALT_MODIFIER)});
    EXPECT_EQ(decoded(keyDown(VK_NUMPAD1, 0, L'1')), std::vector<Key>{Key::character('1')});
}

// Esc read in one batch with the keys after it is Esc, whatever they are: never Alt with the
// next key, nor the start of a sequence that the next keys' characters make; Alt with a key is
// that key, never the start of a sequence either.
TEST(KeyRecords, EscFollowedByAnyKeyInOneBatchIsEsc) {
    const KEY_EVENT_RECORD esc = keyDown(VK_ESCAPE, 0, L'\x1b');
    const Key escKey = Key::character(KEY_ESCAPE);
    const CharacterCase followers[] = {
        {"digit", keyDown('5', 0, L'5'), Key::character('5')},
        {"letter", keyDown('A', 0, L'a'), Key::character('a')},
        {"Up", keyDown(VK_UP, ENHANCED_KEY), Key::named(KeyName::Up)},
        {"Ctrl-Left", keyDown(VK_LEFT, LEFT_CTRL_PRESSED | ENHANCED_KEY),
         Key::named(KeyName::Left, CTRL_MODIFIER)},
        {"F5", keyDown(VK_F5), Key::named(KeyName::F5)},
        {"Alt-x", keyDown('X', LEFT_ALT_PRESSED, L'x'), Key::character('x', ALT_MODIFIER)},
        {"Enter", keyDown(VK_RETURN, 0, L'\r'), Key::character(KEY_ENTER)},
        {"Ctrl-A", keyDown('A', LEFT_CTRL_PRESSED, L'\x01'), Key::character(1)},
        {"Esc", esc, escKey},
        {"e acute", keyDown(0xDE, 0, L'\u00e9'), Key::character(0x82)},
    };
    for (const CharacterCase& c : followers) {
        EXPECT_EQ(decoded({esc, c.record}), (std::vector<Key>{escKey, c.key})) << c.what;
    }
    EXPECT_EQ(decoded({esc, keyDown(VK_OEM_4, 0, L'['), keyDown('A', SHIFT_PRESSED, L'A')}),
              (std::vector<Key>{escKey, Key::character('['), Key::character('A')}))
        << "Esc [ A";
    EXPECT_EQ(
        decoded({keyDown(VK_OEM_4, LEFT_ALT_PRESSED, L'['), keyDown('A', SHIFT_PRESSED, L'A')}),
        (std::vector<Key>{Key::character('[', ALT_MODIFIER), Key::character('A')}))
        << "Alt-[ A";
    EXPECT_EQ(decoded({keyDown('O', LEFT_ALT_PRESSED | SHIFT_PRESSED, L'O'),
                       keyDown('P', SHIFT_PRESSED, L'P')}),
              (std::vector<Key>{Key::character('O', ALT_MODIFIER), Key::character('P')}))
        << "Alt-O P";
    KEY_EVENT_RECORD held = esc;
    held.wRepeatCount = 2;
    EXPECT_EQ(decoded({held, keyDown('5', 0, L'5')}),
              (std::vector<Key>{escKey, escKey, Key::character('5')}))
        << "Esc repeated";
}

}  // namespace

}  // namespace davururi
