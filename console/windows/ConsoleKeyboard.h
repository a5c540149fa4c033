#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "keys/KeyboardBytes.h"
#include "windows/BreakSignal.h"
#include "windows/KeyRecords.h"

namespace davururi {

// The console's keys, read as input records and turned into the bytes the key decoder reads.
// The input is signalled by every record (key-up, focus, mouse, a new buffer size): a wake with
// no key is no byte, and the wait goes on. A break from the control handler reads as Ctrl-C,
// as the key does. After every read of the records, and at least once a tick while keys are
// waited for, `onWake` is told whether a new buffer size was among them (once for the records
// read together). Each Esc record ends a key: the bytes after it are read apart, and
// lastReadEndsAKey says so, so that Esc read together with the next keys stays Esc.
class ConsoleKeyboard final : public KeyboardBytes {
  public:
    ConsoleKeyboard(HANDLE input, BreakSignal& breakSignal, std::function<void(bool)> onWake);

    bool waitReadable(std::optional<std::chrono::microseconds> timeout) override;
    std::size_t read(unsigned char* bytes, std::size_t capacity) override;
    bool readable() override;
    void discard() override;
    bool lastReadEndsAKey() const override { return lastReadEndsAKey_; }

  private:
    // Reads the records that have arrived, without waiting; false when the input has failed.
    bool readRecords();
    bool hasBytes() const { return start_ < keys_.bytes.size() || ended_; }
    // Where the bytes that can be read at once end: at the next key's end after an Esc record.
    std::size_t readableEnd();

    HANDLE input_;
    BreakSignal& break_;
    std::function<void(bool)> onWake_;
    KeyRecords records_;
    KeyBytes keys_;
    std::size_t start_ = 0;  // in keys_.bytes, the first byte not read yet
    bool lastReadEndsAKey_ = false;
    bool ended_ = false;
};

}  // namespace davururi
