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
    Nothing,  // Ctrl-J: nothing, but back to overwrite mode
    Beep,
    Ignore,  // silent, mode kept
};

// The editing-key table: what each key of the keyboard does.
EditAction editActionFor(const Key& key);

// Whether the action puts the editor back into overwrite mode before it acts.
bool resetsToOverwrite(EditAction action);

}  // namespace davururi
