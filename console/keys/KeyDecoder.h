#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "keys/Key.h"
#include "keys/KeyboardEncoding.h"

namespace davururi {

// Turns the bytes a terminal sends for its keyboard into keys: plain bytes, text (UTF-8 or an
// 8-bit character set), and
// the escape sequences of the CSI and SS3 grammar (with parameters and modifier bits), plus Alt
// as an ESC prefix. Decoding is incremental: a sequence may arrive split over several reads.
class KeyDecoder {
  public:
    explicit KeyDecoder(KeyboardEncoding encoding = {}) : encoding_(encoding) {}

    void feed(std::uint8_t byte);
    // No further byte arrived within the escape time-out: what is pending is resolved (a lone
    // ESC becomes the Esc key; a cut-off sequence is dropped as an unknown key).
    void expire();
    // Bytes are held for a sequence that is not complete yet.
    bool midSequence() const { return !pending_.empty(); }
    bool hasKey() const { return !keys_.empty(); }
    std::size_t keyCount() const { return keys_.size(); }
    Key takeKey();
    void clear();

  private:
    // Turns as much of pending_ into keys as it can; keeps what is still incomplete.
    void decodePending();

    KeyboardEncoding encoding_;
    std::string pending_;
    // pending_ reached its bound inside a sequence: the middle of the sequence has been dropped,
    // and the sequence ends as an unknown key whatever its final byte.
    bool overlong_ = false;
    std::deque<Key> keys_;
};

}  // namespace davururi
