/*
 * Gathers console input records into a byte queue that callers wait on and read from. Both waiting
 * and reading go through readRecords, which empties the console's queue into bytes_, while start_
 * marks how far the caller has read. Once the input fails, ended_ stays set and the keyboard
 * counts as readable, so that the caller's read returns 0 as the end.
 */
#include "windows/ConsoleKeyboard.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "keys/Key.h"
#include "windows/ConsoleWaits.h"

namespace davururi {

namespace {
// Records read at once; more wait in the console.
constexpr DWORD RECORDS_PER_READ = 64;
}  // namespace

ConsoleKeyboard::ConsoleKeyboard(HANDLE input, BreakSignal& breakSignal,
                                 std::function<void()> onResize)
    : input_(input), break_(breakSignal), onResize_(std::move(onResize)) {}

bool ConsoleKeyboard::readRecords() {
    if (start_ == bytes_.size()) {
        bytes_.clear();
        start_ = 0;
    }
    // Taking the break also resets its event, which would otherwise end every later wait at once.
    if (break_.take()) bytes_ += static_cast<char>(KEY_CTRL_C);
    bool resized = false;
    for (;;) {
        DWORD waiting = 0;
        if (!GetNumberOfConsoleInputEvents(input_, &waiting)) return false;
        if (waiting == 0) break;
        std::array<INPUT_RECORD, RECORDS_PER_READ> records{};
        DWORD count = 0;
        // Asking for no more than are waiting keeps this call from blocking: 100 records come as
        // 64, then 36.
        if (!ReadConsoleInputW(input_, records.data(), std::min(waiting, RECORDS_PER_READ),
                               &count)) {
            return false;
        }
        for (DWORD i = 0; i < count; ++i) {
            if (records[i].EventType == KEY_EVENT) {
                records_.append(records[i].Event.KeyEvent, bytes_);
            } else if (records[i].EventType == WINDOW_BUFFER_SIZE_EVENT) {
                resized = true;
            }
        }
    }
    if (resized && onResize_) onResize_();
    return true;
}

bool ConsoleKeyboard::waitReadable(std::optional<std::chrono::microseconds> timeout) {
    const Deadline deadline = deadlineAfter(timeout);
    for (;;) {
        if (!readRecords()) ended_ = true;
        if (hasBytes()) return true;
        // A break or a record without a key goes round again under the same deadline, so such
        // wakes never lengthen the wait.
        if (waitFor(input_, break_, deadline) == Woken::TimedOut) return false;
    }
}

// A failed read counts as the end of the keyboard.
std::size_t ConsoleKeyboard::read(unsigned char* bytes, std::size_t capacity) {
    // Never waits: with nothing queued it returns 0, just as at the end.
    if (start_ == bytes_.size() && !readRecords()) ended_ = true;
    const std::size_t count = std::min(capacity, bytes_.size() - start_);
    std::memcpy(bytes, bytes_.data() + start_, count);
    start_ += count;
    return count;
}

bool ConsoleKeyboard::readable() {
    if (!readRecords()) ended_ = true;
    return hasBytes();
}

// A break not yet taken survives this and still reads as Ctrl-C afterwards.
void ConsoleKeyboard::discard() {
    FlushConsoleInputBuffer(input_);
    bytes_.clear();
    start_ = 0;
}

}  // namespace davururi
