#pragma once

#include <cstdint>

#include "keys/Key.h"

namespace davururi {

// What the editor does to the reply line for a key.
enum class EditAction : std::uint8_t {
    TypeCharacter,  // the key's code goes into the line
    Backspace,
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
    Beep,
    Nothing,  // line and edit position stay as they are
};

// What a key does to the mode, before its action.
enum class ModeChange : std::uint8_t {
    Keeps,
    ToOverwrite,
    Switches,  // overwrite to insert and back
};

// What a key does to the characters waiting to be placed as one group.
enum class WaitingGroupRule : std::uint8_t {
    Ends,  // the group is placed before the key acts
    // With further keys waiting the character joins the group (which is placed once it is
    // full); the last character of a burst places the group and then itself, on its own.
    Joins,
    // The key is as good as never typed: a group goes on growing across it.
    Untouched,
};

// What the reader does for a key besides the editor's part.
enum class ReaderStep : std::uint8_t {
    None,
    AcceptLine,
    BreakRun,
    SwitchFunctionKeyLine,
};

// Everything a key means while a reply is edited.
struct KeyMeaning {
    EditAction action;
    ModeChange mode;
    WaitingGroupRule waitingGroup;
    ReaderStep reader;

    friend constexpr bool operator==(const KeyMeaning&, const KeyMeaning&) = default;
};

// The key table: what each key of the keyboard means.
KeyMeaning keyMeaning(const Key& key);

}  // namespace davururi
