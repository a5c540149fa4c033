#pragma once

#include <windows.h>

#include <string>

namespace davururi {

// Turns the console's key records into the bytes an xterm sends for the same keys, so that the
// key decoder stays the one grammar of keys on every platform: characters as UTF-8, Alt as an
// Esc before them, the cursor and editing keys and F1 to F12 in the CSI and SS3 forms with the
// modifier parameter. Key-up records and keys without a meaning here (Shift alone, Caps Lock)
// give nothing.
class KeyRecords {
  public:
    // Appends the bytes of `record` to `bytes`.
    void append(const KEY_EVENT_RECORD& record, std::string& bytes);

  private:
    void appendCharacter(char32_t character, bool alt, std::string& bytes);

    // A character beyond the Basic Multilingual Plane comes as two records, a surrogate each.
    char16_t highSurrogate_ = 0;
};

}  // namespace davururi
