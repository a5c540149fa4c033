#pragma once

#include <optional>

#include "keys/Key.h"

namespace davururi {

// Where the reply editor's keys come from: the keyboard of a terminal, or a redirected
// standard input taken one byte per key.
class KeySource {
  public:
    virtual ~KeySource() = default;
    // Blocks until the next key; std::nullopt once the input has ended.
    virtual std::optional<Key> readKey() = 0;
    // Whether a further key is already waiting; never blocks.
    virtual bool keyWaiting() = 0;
    // Drops every key that is already waiting.
    virtual void discardWaiting() = 0;
};

}  // namespace davururi
