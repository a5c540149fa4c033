#include "reply/EditingKeys.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>

namespace davururi {

namespace {

// The control code that Ctrl with this key gives.
constexpr std::uint8_t ctrl(char key) {
    return static_cast<std::uint8_t>(key & 0x1F);
}

constexpr Key character(std::uint8_t code) {
    return Key::character(code);
}

constexpr Key named(KeyName name, std::uint8_t modifiers = NO_MODIFIERS) {
    return Key::named(name, modifiers);
}

// The keys of one row; the longest row holds the eight keys that beep.
constexpr std::size_t MOST_KEYS_IN_A_ROW = 8;

struct KeyList {
    std::array<Key, MOST_KEYS_IN_A_ROW> keys{};
    std::size_t count;

    constexpr KeyList(std::initializer_list<Key> list) : count(list.size()) {
        std::copy(list.begin(), list.end(), keys.begin());
    }
    constexpr bool contains(const Key& key) const {
        return std::find(keys.begin(), keys.begin() + count, key) != keys.begin() + count;
    }
};

struct KeyRow {
    KeyList keys;
    KeyMeaning meaning;
};

using enum EditAction;
using enum ModeChange;
using enum WaitingGroupRule;
using enum ReaderStep;

// The keys that mean something of their own, each row its keys and then {action, mode, waiting
// group, reader}. A key that is not listed here follows the rules of RULE_ROWS below.
constexpr std::array KEY_ROWS = {
    KeyRow{{character(KEY_ENTER)}, {Nothing, ToOverwrite, Ends, AcceptLine}},
    KeyRow{{character(KEY_BACKSPACE)}, {Backspace, Keeps, Ends, None}},
    // Alt with a control key does nothing, but an Esc typed just before Ctrl-C must not
    // swallow the break.
    KeyRow{{character(KEY_CTRL_C), Key::character(KEY_CTRL_C, ALT_MODIFIER)},
           {Nothing, Keeps, Ends, BreakRun}},
    KeyRow{{named(KeyName::Delete)}, {Delete, Keeps, Ends, None}},
    KeyRow{{named(KeyName::Left), character(ctrl(']'))}, {Left, ToOverwrite, Ends, None}},
    KeyRow{{named(KeyName::Right), character(ctrl('\\'))}, {Right, ToOverwrite, Ends, None}},
    KeyRow{{named(KeyName::Home), character(ctrl('K'))}, {Home, ToOverwrite, Ends, None}},
    KeyRow{{named(KeyName::End), character(ctrl('N'))}, {End, ToOverwrite, Ends, None}},
    KeyRow{{named(KeyName::Left, CTRL_MODIFIER), character(ctrl('B'))},
           {WordLeft, ToOverwrite, Ends, None}},
    KeyRow{{named(KeyName::Right, CTRL_MODIFIER), character(ctrl('F'))},
           {WordRight, ToOverwrite, Ends, None}},
    KeyRow{{named(KeyName::End, CTRL_MODIFIER), character(ctrl('E'))},
           {DeleteToEnd, ToOverwrite, Ends, None}},
    KeyRow{{character(KEY_ESCAPE), character(ctrl('U'))}, {DeleteLine, ToOverwrite, Ends, None}},
    KeyRow{{character(KEY_TAB)}, {Tab, Keeps, Ends, None}},
    KeyRow{{named(KeyName::Insert), character(ctrl('R'))}, {Nothing, Switches, Ends, None}},
    KeyRow{{character(ctrl('T'))}, {Nothing, Keeps, Ends, SwitchFunctionKeyLine}},
    KeyRow{{character(KEY_LINE_FEED)}, {Nothing, ToOverwrite, Ends, None}},  // Ctrl-J
    KeyRow{{named(KeyName::Up), named(KeyName::Down), named(KeyName::Home, CTRL_MODIFIER),
            named(KeyName::PageDown, CTRL_MODIFIER), character(ctrl('G')), character(ctrl('L')),
            character(ctrl('^')), character(ctrl('_'))},
           {Beep, Keeps, Ends, None}},
    KeyRow{{named(KeyName::PageUp), named(KeyName::PageDown), named(KeyName::PageUp, CTRL_MODIFIER),
            named(KeyName::BackTab), character(KEY_CTRL_2)},
           {Beep, Keeps, Ends, None}},
    // Code 253 (the glyph ²) is the only code that never enters the line.
    KeyRow{{character(253)}, {Nothing, Keeps, Untouched, None}},
};

bool isAltBeepKey(std::uint8_t code) {
    const bool letter = (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
    const bool topRow = (code >= '0' && code <= '9') || code == '-' || code == '=';
    return letter || topRow;
}

bool isFunctionKey(KeyName name) {
    return name >= KeyName::F1 && name <= KeyName::F12;
}

bool typesItself(const Key& key) {
    return key.isCharacter() && !key.has(ALT_MODIFIER);
}

bool beepsWithAlt(const Key& key) {
    return key.isCharacter() && key.has(ALT_MODIFIER) && isAltBeepKey(key.code);
}

bool isModifiedFunctionKey(const Key& key) {
    return isFunctionKey(key.name) && key.modifiers != NO_MODIFIERS;
}

struct RuleRow {
    bool (*applies)(const Key&);
    KeyMeaning meaning;
};

// Every other key, by the first rule that applies: every other character types itself, the
// other Ctrl letters (A, D, O, P, Q, S, V to Z) included, which show their glyphs; Alt with a
// letter, a digit, '-' or '=' beeps; the function keys beep with Shift, Ctrl or Alt...
constexpr std::array RULE_ROWS = {
    RuleRow{typesItself, {TypeCharacter, Keeps, Joins, None}},
    RuleRow{beepsWithAlt, {Beep, Keeps, Ends, None}},
    RuleRow{isModifiedFunctionKey, {Beep, Keeps, Ends, None}},
};
// ...and every other key does nothing: a plain function key, Alt with any other character, a
// typed character without a glyph on this screen.
constexpr KeyMeaning EVERY_OTHER_KEY = {Nothing, Keeps, Ends, None};

}  // namespace

// A character key is the same key whatever Shift or Ctrl came with it (the keypad's keys carry
// them); only Alt makes it another.
KeyMeaning keyMeaning(const Key& key) {
    const Key unshifted = typesItself(key) ? Key::character(key.code) : key;
    for (const KeyRow& row : KEY_ROWS) {
        if (row.keys.contains(unshifted)) return row.meaning;
    }
    for (const RuleRow& row : RULE_ROWS) {
        if (row.applies(key)) return row.meaning;
    }
    return EVERY_OTHER_KEY;
}

}  // namespace davururi
