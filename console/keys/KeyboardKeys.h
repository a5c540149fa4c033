#pragma once

#include <chrono>
#include <cstddef>
#include <optional>

#include "io/Sleeper.h"
#include "keys/KeyDecoder.h"
#include "keys/KeySource.h"
#include "keys/KeyboardBytes.h"

namespace davururi {

// The keys of a keyboard, decoded from its bytes as they arrive, during pauses too: a lone Esc
// is told from the start of a sequence by the time without a further byte, so keys typed at a
// person's pace during a pause mean what they mean while a reply is edited.
class KeyboardKeys final : public KeySource, public Sleeper {
  public:
    // `idle` lets the rest of a pause pass once as many keys are decoded as are kept.
    // `encoding` is the terminal's character set.
    KeyboardKeys(KeyboardBytes& bytes, Sleeper& idle, KeyboardEncoding encoding = {})
        : bytes_(bytes), idle_(idle), decoder_(encoding) {}

    std::optional<Key> readKey() override;
    bool keyWaiting() override;
    void discardWaiting() override;
    // A pause, reading the keys typed meanwhile as they arrive. At most MAX_QUEUED_KEYS are
    // decoded ahead; the rest waits in the terminal's input, so a long paste cannot grow memory.
    void sleepFor(std::chrono::microseconds duration) override;
    // After a stop from outside: the keys decoded before it go, as the terminal's input did.
    void dropDecoded() { decoder_.clear(); }

  private:
    using TimePoint = std::chrono::steady_clock::time_point;

    // Waits for bytes until the deadline (none: as long as it takes) and decodes up to
    // `capacity` of them; a sequence still pending when its Esc time-out passes is resolved.
    void awaitBytes(std::optional<TimePoint> deadline, std::size_t capacity);
    // Decodes what has arrived; at the input's end (a hang-up) the keyboard has ended.
    void readBytes(std::size_t capacity);

    KeyboardBytes& bytes_;
    Sleeper& idle_;
    KeyDecoder decoder_;
    TimePoint lastArrival_{};
    bool ended_ = false;
};

}  // namespace davururi
