#include "reply/EditingKeys.h"

namespace davururi {

namespace {

// Code 253 (the glyph ²) from the keyboard is dropped without a sound: the only code that
// never enters the line.
constexpr std::uint8_t DROPPED_CODE = 253;

// The control code that Ctrl with this key gives.
constexpr std::uint8_t ctrl(char key) {
    return static_cast<std::uint8_t>(key & 0x1F);
}

EditAction controlCodeAction(std::uint8_t code) {
    switch (code) {
        case ctrl('A'):
        case ctrl('D'):
        case ctrl('O'):
        case ctrl('P'):
        case ctrl('Q'):
        case ctrl('S'):
        case ctrl('V'):
        case ctrl('W'):
        case ctrl('X'):
        case ctrl('Y'):
        case ctrl('Z'):
            return EditAction::TypeCharacter;  // shown as glyphs, never acted on
        case ctrl('B'):
            return EditAction::WordLeft;
        case KEY_CTRL_C:
            return EditAction::Break;
        case ctrl('E'):
            return EditAction::DeleteToEnd;
        case ctrl('F'):
            return EditAction::WordRight;
        case KEY_BACKSPACE:
            return EditAction::Backspace;
        case KEY_TAB:
            return EditAction::Tab;
        case KEY_LINE_FEED:
            return EditAction::Nothing;  // Ctrl-J
        case ctrl('K'):
            return EditAction::Home;
        case KEY_ENTER:
            return EditAction::Enter;
        case ctrl('N'):
            return EditAction::End;
        case ctrl('R'):
            return EditAction::SwitchInsertMode;
        case ctrl('T'):
            return EditAction::SwitchFunctionKeyLine;
        case ctrl('U'):
        case KEY_ESCAPE:
            return EditAction::DeleteLine;
        case ctrl('\\'):
            return EditAction::Right;
        case ctrl(']'):
            return EditAction::Left;
        default:
            return EditAction::Beep;  // Ctrl-2, Ctrl-G, Ctrl-L, Ctrl-^, Ctrl-_
    }
}

bool isTopRowKey(std::uint8_t code) {
    return (code >= '0' && code <= '9') || code == '-' || code == '=';
}

// Alt with a control key is not in the table and does nothing, but Ctrl-C still breaks: an Esc
// typed just before it must not swallow the break.
EditAction altCharacterAction(std::uint8_t code) {
    if (code == KEY_CTRL_C) return EditAction::Break;
    const bool letter = (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
    return letter || isTopRowKey(code) ? EditAction::Beep : EditAction::Ignore;
}

EditAction characterAction(const Key& key) {
    if (key.has(MOD_ALT)) return altCharacterAction(key.code);
    if (key.code == DROPPED_CODE) return EditAction::Drop;
    if (key.code < ' ') return controlCodeAction(key.code);
    return EditAction::TypeCharacter;
}

bool isFunctionKey(KeyName name) {
    return name >= KeyName::F1 && name <= KeyName::F12;
}

EditAction ctrlNamedAction(KeyName name) {
    switch (name) {
        case KeyName::Left:
            return EditAction::WordLeft;
        case KeyName::Right:
            return EditAction::WordRight;
        case KeyName::End:
            return EditAction::DeleteToEnd;
        case KeyName::Home:
        case KeyName::PageUp:
        case KeyName::PageDown:
            return EditAction::Beep;
        default:
            return EditAction::Ignore;
    }
}

EditAction plainNamedAction(KeyName name) {
    switch (name) {
        case KeyName::Delete:
            return EditAction::Delete;
        case KeyName::Left:
            return EditAction::Left;
        case KeyName::Right:
            return EditAction::Right;
        case KeyName::Home:
            return EditAction::Home;
        case KeyName::End:
            return EditAction::End;
        case KeyName::Insert:
            return EditAction::SwitchInsertMode;
        case KeyName::Up:
        case KeyName::Down:
        case KeyName::PageUp:
        case KeyName::PageDown:
            return EditAction::Beep;
        default:
            return EditAction::Ignore;
    }
}

EditAction namedAction(const Key& key) {
    if (isFunctionKey(key.name)) {
        return key.modifiers == MOD_NONE ? EditAction::Ignore : EditAction::Beep;
    }
    if (key.name == KeyName::BackTab) return EditAction::Beep;
    if (key.modifiers == MOD_CTRL) return ctrlNamedAction(key.name);
    if (key.modifiers == MOD_NONE) return plainNamedAction(key.name);
    return EditAction::Ignore;  // e.g. Shift or Alt with a cursor key: not assigned
}

}  // namespace

EditAction editActionFor(const Key& key) {
    return key.isCharacter() ? characterAction(key) : namedAction(key);
}

bool resetsToOverwrite(EditAction action) {
    switch (action) {
        case EditAction::Left:
        case EditAction::Right:
        case EditAction::Home:
        case EditAction::End:
        case EditAction::WordLeft:
        case EditAction::WordRight:
        case EditAction::DeleteToEnd:
        case EditAction::DeleteLine:
        case EditAction::Nothing:
        case EditAction::Enter:
            return true;
        default:
            return false;
    }
}

}  // namespace davururi
