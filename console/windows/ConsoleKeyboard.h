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
// as the key does; a new buffer size is reported once for the records read together.
class ConsoleKeyboard final : public KeyboardBytes {
  public:
    ConsoleKeyboard(HANDLE input, BreakSignal& breakSignal, std::function<void()> onResize);

    bool waitReadable(std::optional<std::chrono::microseconds> timeout) override;
    std::size_t read(unsigned char* bytes, std::size_t capacity) override;
    bool readable() override;
    void discard() override;

  private:
    // Reads the records that have arrived, without waiting; false when the input has failed.
    bool readRecords();
    bool hasBytes() const { return start_ < bytes_.size() || ended_; }

    HANDLE input_;
    BreakSignal& break_;
    std::function<void()> onResize_;
    KeyRecords records_;
    std::string bytes_;
    std::size_t start_ = 0;
    bool ended_ = false;
};

}  // namespace davururi
