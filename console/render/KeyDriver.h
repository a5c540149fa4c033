#pragma once

#include <optional>

#include "keys/KeyDecoder.h"
#include "keys/KeySource.h"
#include "render/KeyboardBytes.h"

namespace davururi {

// The keys of a keyboard, decoded from its bytes as they arrive. A lone Esc is told from the
// start of a sequence by the time without a further byte.
class KeyDriver final : public KeySource {
  public:
    explicit KeyDriver(KeyboardBytes& bytes) : bytes_(bytes) {}

    std::optional<Key> readKey() override;
    bool keyWaiting() override;
    void discardWaiting() override;

  private:
    // Decodes what has arrived; at the input's end (a hang-up) the keyboard has ended.
    void readBytes();

    KeyboardBytes& bytes_;
    KeyDecoder decoder_;
    bool ended_ = false;
};

}  // namespace davururi
