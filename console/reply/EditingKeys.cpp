#include "reply/EditingKeys.h"

#include <array>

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

struct Binding {
    Key key;
    EditAction action;
};

using enum EditAction;

// The keys that do something of their own, in the order of the manual's key table. A key that
// is not listed here follows the rules of defaultAction below.
constexpr std::array BINDINGS = {
    Binding{character(KEY_BACKSPACE), Backspace},
    Binding{named(KeyName::Delete), Delete},
    Binding{named(KeyName::Left), Left},
    Binding{character(ctrl(']')), Left},
    Binding{named(KeyName::Right), Right},
    Binding{character(ctrl('\\')), Right},
    Binding{named(KeyName::Home), Home},
    Binding{character(ctrl('K')), Home},
    Binding{named(KeyName::End), End},
    Binding{character(ctrl('N')), End},
    Binding{named(KeyName::Left, CTRL_MODIFIER), WordLeft},
    Binding{character(ctrl('B')), WordLeft},
    Binding{named(KeyName::Right, CTRL_MODIFIER), WordRight},
    Binding{character(ctrl('F')), WordRight},
    Binding{named(KeyName::End, CTRL_MODIFIER), DeleteToEnd},
    Binding{character(ctrl('E')), DeleteToEnd},
    Binding{character(KEY_ESCAPE), DeleteLine},
    Binding{character(ctrl('U')), DeleteLine},
    Binding{character(KEY_TAB), Tab},
    Binding{named(KeyName::Insert), SwitchInsertMode},
    Binding{character(ctrl('R')), SwitchInsertMode},
    Binding{character(ctrl('T')), SwitchFunctionKeyLine},
    Binding{character(KEY_ENTER), Enter},
    Binding{character(KEY_CTRL_C), Break},
    // Alt with a control key does nothing, but an Esc typed just before Ctrl-C must not swallow
    // the break.
    Binding{Key::character(KEY_CTRL_C, ALT_MODIFIER), Break},
    Binding{character(KEY_LINE_FEED), LeaveInsertMode},  // Ctrl-J
    // Keys that beep.
    Binding{named(KeyName::Up), Beep},
    Binding{named(KeyName::Down), Beep},
    Binding{named(KeyName::PageUp), Beep},
    Binding{named(KeyName::PageDown), Beep},
    Binding{named(KeyName::Home, CTRL_MODIFIER), Beep},
    Binding{named(KeyName::PageUp, CTRL_MODIFIER), Beep},
    Binding{named(KeyName::PageDown, CTRL_MODIFIER), Beep},
    Binding{named(KeyName::BackTab), Beep},
    Binding{character(KEY_CTRL_2), Beep},
    Binding{character(ctrl('G')), Beep},
    Binding{character(ctrl('L')), Beep},
    Binding{character(ctrl('^')), Beep},
    Binding{character(ctrl('_')), Beep},
    // Code 253 (the glyph ²) is the only code that never enters the line.
    Binding{character(253), Drop},
};

bool isAltBeepKey(std::uint8_t code) {
    const bool letter = (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
    const bool topRow = (code >= '0' && code <= '9') || code == '-' || code == '=';
    return letter || topRow;
}

bool isFunctionKey(KeyName name) {
    return name >= KeyName::F1 && name <= KeyName::F12;
}

// Every other character types itself, the other Ctrl letters (A, D, O, P, Q, S, V to Z)
// included, which show their glyphs; Alt with a letter, a digit, '-' or '=' beeps; the function
// keys do nothing, and beep with Shift, Ctrl or Alt; every other key does nothing, a typed
// character without a glyph on this screen included.
EditAction defaultAction(const Key& key) {
    if (key.isCharacter()) {
        if (!key.has(ALT_MODIFIER)) return TypeCharacter;
        return isAltBeepKey(key.code) ? Beep : Ignore;
    }
    if (isFunctionKey(key.name)) return key.modifiers == NO_MODIFIERS ? Ignore : Beep;
    return Ignore;
}

}  // namespace

// A character key is the same key whatever Shift or Ctrl came with it (the keypad's keys carry
// them); only Alt makes it another.
EditAction editActionFor(const Key& key) {
    const Key unshifted =
        key.isCharacter() && !key.has(ALT_MODIFIER) ? Key::character(key.code) : key;
    for (const Binding& binding : BINDINGS) {
        if (binding.key == unshifted) return binding.action;
    }
    return defaultAction(key);
}

bool resetsToOverwrite(EditAction action) {
    switch (action) {
        case Left:
        case Right:
        case Home:
        case End:
        case WordLeft:
        case WordRight:
        case DeleteToEnd:
        case DeleteLine:
        case LeaveInsertMode:
        case Enter:
            return true;
        default:
            return false;
    }
}

}  // namespace davururi
