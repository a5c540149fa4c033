#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "reply/EditingKeys.h"

namespace davururi {

// A reply line holds at most 255 characters (not 256).
inline constexpr std::size_t MAX_REPLY_LENGTH = 255;

// What one change means for the screen: the echo rewrites from `rewriteFrom` to the end of the
// line, blanks the cells a shorter line gave up, and moves the cursor to the new position.
struct EditChange {
    static constexpr std::size_t NO_REWRITE = static_cast<std::size_t>(-1);
    std::size_t rewriteFrom = NO_REWRITE;
    bool beep = false;
};

// The reply line being edited: its characters, the edit position and the mode. Only changes
// state; the echo on the screen is ReplyEcho's.
class ReplyEditor {
  public:
    // Places characters typed, or a waiting group, as one change; refused whole, with a beep,
    // when they do not fit.
    EditChange place(std::string_view characters);
    // One key as the key table gives its meaning: the mode change, then the action; `code` is
    // the character a key that types itself types.
    EditChange apply(const KeyMeaning& meaning, std::uint8_t code);

    const std::string& line() const { return line_; }
    std::size_t position() const { return position_; }
    bool insertMode() const { return insertMode_; }

  private:
    EditChange backspace();
    EditChange deleteAtPosition();
    EditChange right();
    EditChange moveTo(std::size_t position);
    EditChange wordLeft();
    EditChange wordRight();
    EditChange deleteToEnd();
    EditChange deleteLine();
    EditChange tab();

    std::string line_;
    std::size_t position_ = 0;
    bool insertMode_ = false;
};

}  // namespace davururi
