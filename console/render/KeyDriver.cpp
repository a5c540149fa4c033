#include "render/KeyDriver.h"

#include <chrono>

namespace davururi {

namespace {
// A lone Esc is told from the start of a sequence by no further byte within this time: short
// enough that Esc feels immediate, long enough for a sequence split by a slow link.
constexpr std::chrono::microseconds ESCAPE_TIMEOUT{50'000};
constexpr std::size_t READ_SIZE = 256;
}  // namespace

void KeyDriver::readBytes() {
    unsigned char bytes[READ_SIZE];
    const std::size_t count = bytes_.read(bytes, sizeof bytes);
    if (count == 0) {
        ended_ = true;
        return;
    }
    for (std::size_t i = 0; i < count; ++i) decoder_.feed(bytes[i]);
}

std::optional<Key> KeyDriver::readKey() {
    while (!decoder_.hasKey()) {
        if (ended_) return std::nullopt;
        if (decoder_.midSequence()) {
            if (!bytes_.waitReadable(ESCAPE_TIMEOUT)) {
                decoder_.expire();
                continue;
            }
        } else {
            bytes_.waitReadable(std::nullopt);
        }
        readBytes();
    }
    return decoder_.takeKey();
}

bool KeyDriver::keyWaiting() {
    if (decoder_.hasKey()) return true;
    if (!ended_ && bytes_.readable()) readBytes();
    return decoder_.hasKey() || decoder_.midSequence();
}

void KeyDriver::discardWaiting() {
    bytes_.discard();
    decoder_.clear();
}

}  // namespace davururi
