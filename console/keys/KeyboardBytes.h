#pragma once

#include <chrono>
#include <cstddef>
#include <optional>

namespace davururi {

// A keyboard's bytes as they arrive, with the waiting that telling a lone Esc from a sequence
// needs: a terminal's input on POSIX, a terminal widget's key data in the browser.
class KeyboardBytes {
  public:
    virtual ~KeyboardBytes() = default;
    // Waits until bytes arrive or the input ends (true), or the time-out passes (false); no
    // time-out waits as long as it takes.
    virtual bool waitReadable(std::optional<std::chrono::microseconds> timeout) = 0;
    // Reads what has arrived, at most `capacity` bytes, without waiting; 0 once the input has
    // ended. Called only after waitReadable or readable said yes.
    virtual std::size_t read(unsigned char* bytes, std::size_t capacity) = 0;
    // Whether bytes (or the end) are there now; never waits.
    virtual bool readable() = 0;
    // Drops the bytes that have arrived and not been read.
    virtual void discard() = 0;
    // Whether the bytes read last end a whole key, so that what the decoder holds pending is
    // complete without waiting: a console's key records are keys, and its Esc is Esc whatever
    // is read with it. A stream of bytes cannot tell.
    virtual bool lastReadEndsAKey() const { return false; }
    // The clock that the waiting above runs on, by which the time between keys is measured.
    virtual std::chrono::steady_clock::time_point now() { return std::chrono::steady_clock::now(); }
};

}  // namespace davururi
