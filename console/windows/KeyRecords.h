#pragma once

#include <windows.h>

#include <cstddef>
#include <deque>
#include <string>

namespace davururi {

// The bytes of the keys read, and where the bytes of each key that starts with an Esc end among
// them: a record is a whole key, so the decoder takes such an end as the end of what it holds
// pending, and Esc stays Esc, and Alt with a key stays that, whatever is read together with it.
struct KeyBytes {
    std::string bytes;
    std::deque<std::size_t> escapeEnds;
};

// Turns the console's key records into the bytes an xterm sends for the same keys, so that the
// key decoder stays the one grammar of keys on every platform: characters as UTF-8, Alt as an
// Esc before them, the cursor and editing keys and F1 to F12 in the CSI and SS3 forms with the
// modifier parameter. Key-up records and keys without a meaning here (Shift alone, Caps Lock)
// give nothing, and so do the keypad's keys while Alt composes a character with them.
class KeyRecords {
  public:
    // Appends the bytes of `record` to `keys`.
    void append(const KEY_EVENT_RECORD& record, KeyBytes& keys);

  private:
    void appendCharacter(char32_t character, bool alt, std::string& bytes);

    // A character beyond the Basic Multilingual Plane comes as two records, a surrogate each.
    char16_t highSurrogate_ = 0;
};

}  // namespace davururi
