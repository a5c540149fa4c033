#pragma once

#include <cstdint>

#include "keys/Key.h"

namespace davururi {

// What a key does to the reply being edited.
enum class EditAction : std::uint8_t {
    TypeCharacter,  // the key's code goes into the line
    Drop,           // code 253: dropped without a sound
    Enter,
    Backspace,
    Break,
    Delete,
    Left,
    Right,
    Home,
    End,
    WordLeft,
    WordRight,
    DeleteToEnd,
    DeleteLine,
    Tab,
    SwitchInsertMode,
    SwitchFunctionKeyLine,
    LeaveInsertMode,  // Ctrl-J: nothing else
    Beep,
    Ignore,  // silent, mode kept
};

// What each key of the keyboard does: the editing-key table.
EditAction editActionFor(const Key& key);

// Whether the action puts the editor back into overwrite mode before it acts.
bool resetsToOverwrite(EditAction action);

}  // namespace davururi
