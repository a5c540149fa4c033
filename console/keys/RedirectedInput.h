#pragma once

#include <optional>

#include "io/ByteSource.h"
#include "keys/KeySource.h"

namespace davururi {

// A standard input that is not the console: one byte per key, never decoded as a terminal's
// sequences or as UTF-8. Every byte counts as a key that is already waiting.
//
// A line feed that does not follow a carriage return ends the reply as Enter does, so that
// files with line-feed line ends are read one line per reply; after a carriage return it is
// Ctrl-J, which does nothing, so CR LF files read the same. The memory of the last byte lives
// here, across replies: a CR ends one reply and its LF is the next reply's first byte.
class RedirectedInput final : public KeySource {
  public:
    explicit RedirectedInput(ByteSource& bytes) : bytes_(bytes) {}

    std::optional<Key> readKey() override;
    bool keyWaiting() override { return true; }
    void discardWaiting() override {}

  private:
    ByteSource& bytes_;
    bool afterCarriageReturn_ = false;
};

}  // namespace davururi
