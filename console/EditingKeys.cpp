/*
 * Turns one decoded key into the edit action it stands for, by fixed tables and without any state,
 * so the same key gives the same action wherever the cursor is. A key goes first by kind,
 * character or named, and then by its modifiers; the order of those tests decides which rule wins.
 * A second, separate question is asked of the resulting action rather than of the key: whether it
 * puts the line back into overwriting.
 */
#include "console/EditingKeys.h"

namespace davururi {

namespace {

// Typed as a Ctrl letter, code 253 is the only code that never enters the line.
constexpr std::uint8_t DROPPED_CODE = 253;

// Expects a code below 32. The codes left to the default are 0, 7, 12, 30 and 31.
EditAction controlCodeAction(std::uint8_t code) {
    switch (code) {
        case 1:
        case 4:
        case 15:
        case 16:
        case 17:
        case 19:
        case 22:
        case 23:
        case 24:
        case 25:
        case 26:
            return EditAction::TypeCharacter;  // shown as glyphs, never acted on
        case 2:
            return EditAction::WordLeft;  // Ctrl-B
        case 3:
            return EditAction::Break;  // Ctrl-C
        case 5:
            return EditAction::DeleteToEnd;  // Ctrl-E
        case 6:
            return EditAction::WordRight;  // Ctrl-F
        case 8:
            return EditAction::Backspace;  // Ctrl-H
        case 9:
            return EditAction::Tab;  // Ctrl-I
        case 10:
            return EditAction::Nothing;  // Ctrl-J
        case 11:
            return EditAction::Home;  // Ctrl-K
        case 13:
            return EditAction::Enter;  // Ctrl-M
        case 14:
            return EditAction::End;  // Ctrl-N
        case 18:
            return EditAction::SwitchInsertMode;  // Ctrl-R
        case 20:
            return EditAction::SwitchFunctionKeyLine;  // Ctrl-T
        case 21:
        case 27:
            return EditAction::DeleteLine;  // Ctrl-U, Esc
        case 28:
            return EditAction::Right;  // Ctrl-backslash
        case 29:
            return EditAction::Left;  // Ctrl-]
        default:
            return EditAction::Beep;  // Ctrl-2, Ctrl-G, Ctrl-L, Ctrl-^, Ctrl-_
    }
}

bool isTopRowKey(std::uint8_t code) {
    return (code >= '0' && code <= '9') || code == '-' || code == '=';
}

// Letters and the top row beep; any other code with Alt is ignored without a sound, control codes
// included.
EditAction altCharacterAction(std::uint8_t code) {
    const bool letter = (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
    return letter || isTopRowKey(code) ? EditAction::Beep : EditAction::Ignore;
}

EditAction characterAction(const Key& key) {
    // Alt comes before the control codes, so code 3 with Alt is ignored and does not become a
    // Break.
    if (key.has(MOD_ALT)) return altCharacterAction(key.code);
    // 253 lies above the space, so without this test it would fall through to TypeCharacter.
    if (key.code == DROPPED_CODE) return EditAction::Drop;
    if (key.code < ' ') return controlCodeAction(key.code);
    return EditAction::TypeCharacter;
}

bool isFunctionKey(KeyName name) {
    // Relies on KeyName declaring F1 to F12 in one unbroken run; a name put between them would
    // count as a function key.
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
        case KeyName::BackTab:
        case KeyName::Unmappable:
            return EditAction::Beep;
        default:
            return EditAction::Ignore;
    }
}

EditAction namedAction(const Key& key) {
    if (isFunctionKey(key.name)) {
        return key.modifiers == MOD_NONE ? EditAction::Ignore : EditAction::Beep;
    }
    // Tested ahead of the modifiers so that both beep whatever is held; a BackTab carrying Shift
    // would otherwise reach the final Ignore.
    if (key.name == KeyName::BackTab || key.name == KeyName::Unmappable) return EditAction::Beep;
    // The modifiers are compared as a whole, not tested with has(), so Ctrl together with Shift
    // matches neither table and is ignored.
    if (key.modifiers == MOD_CTRL) return ctrlNamedAction(key.name);
    if (key.modifiers == MOD_NONE) return plainNamedAction(key.name);
    return EditAction::Ignore;  // e.g. Shift or Alt with a cursor key: not assigned
}

}  // namespace

EditAction editActionFor(const Key& key) {
    return key.isCharacter() ? characterAction(key) : namedAction(key);
}

// Asks about the action, so every key that leads to it counts alike: Ctrl-K and the Home key both
// reset. Nothing, which Ctrl-J gives, resets too although it edits nothing. SwitchInsertMode has
// to stay out of the list, as a reset would work against the switch; typing, Backspace, Delete and
// Tab also leave the mode alone.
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
