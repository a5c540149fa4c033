#include "keys/KeyboardKeys.h"

#include <algorithm>

namespace davururi {

namespace {
// An ESC is the Esc key when no further byte follows within this time; with a byte within it,
// the two are one key (a sequence, or Alt with that key). Long enough that a cursor key whose
// bytes a slow link splits is still one key (a lone Esc would delete the reply and type the
// rest of the sequence), short enough that Esc and the next key typed by a person are two keys
// (Esc is a reach from the other keys, and the next key comes well over 100 ms after it). vim waits
// 100 ms for key codes.
constexpr std::chrono::milliseconds ESCAPE_TIMEOUT{100};
// Keys decoded ahead during a pause: more than a whole reply with its editing.
constexpr std::size_t MAX_QUEUED_KEYS = 1024;
constexpr std::size_t READ_SIZE = 256;
}  // namespace

void KeyboardKeys::readBytes(std::size_t capacity) {
    unsigned char bytes[READ_SIZE];
    const std::size_t count = bytes_.read(bytes, std::min(capacity, sizeof bytes));
    if (count == 0) {
        ended_ = true;
        return;
    }
    lastArrival_ = bytes_.now();
    for (std::size_t i = 0; i < count; ++i) decoder_.feed(bytes[i]);
    if (bytes_.lastReadEndsAKey()) decoder_.expire();
}

void KeyboardKeys::awaitBytes(std::optional<TimePoint> deadline, std::size_t capacity) {
    std::optional<TimePoint> until = deadline;
    const bool pending = decoder_.midSequence();
    const TimePoint expiry = lastArrival_ + ESCAPE_TIMEOUT;
    if (pending && (!until || expiry < *until)) until = expiry;
    std::optional<std::chrono::microseconds> timeout;
    if (until) {
        timeout = std::max(std::chrono::microseconds(0),
                           std::chrono::ceil<std::chrono::microseconds>(*until - bytes_.now()));
    }
    if (bytes_.waitReadable(timeout)) {
        readBytes(capacity);
    } else if (pending && decoder_.midSequence() && bytes_.now() >= expiry) {
        decoder_.expire();
    }
}

std::optional<Key> KeyboardKeys::readKey() {
    while (!decoder_.hasKey()) {
        if (ended_) return std::nullopt;
        awaitBytes(std::nullopt, READ_SIZE);
    }
    return decoder_.takeKey();
}

bool KeyboardKeys::keyWaiting() {
    if (decoder_.hasKey()) return true;
    if (!ended_ && bytes_.readable()) readBytes(READ_SIZE);
    return decoder_.hasKey() || decoder_.midSequence();
}

void KeyboardKeys::discardWaiting() {
    bytes_.discard();
    decoder_.clear();
}

void KeyboardKeys::sleepFor(std::chrono::microseconds duration) {
    // A pause of no length still serves what arrived meanwhile, such as a resize.
    if (duration <= std::chrono::microseconds::zero()) {
        idle_.sleepFor(duration);
        return;
    }
    const TimePoint end = bytes_.now() + duration;
    for (TimePoint now = bytes_.now(); now < end; now = bytes_.now()) {
        // Each byte read gives at most one key, so reading no more than there is room for keeps
        // the bound.
        const std::size_t queued = decoder_.keyCount();
        if (ended_ || queued >= MAX_QUEUED_KEYS) {
            idle_.sleepFor(std::chrono::ceil<std::chrono::microseconds>(end - now));
            return;
        }
        awaitBytes(end, MAX_QUEUED_KEYS - queued);
    }
}

}  // namespace davururi
