/*
 * Drains the console's input records into one byte buffer and hands the bytes out in pieces that
 * stop at the end of each Esc record. Both the waiting and the polling path go through
 * readRecords, which appends behind the bytes not read yet. A failed input is remembered for good:
 * what is buffered can still be read, then read gives 0.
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
// How often the console is looked at while no record comes: its window may have changed size
// without a record (see WindowsPlatform::onWake). Seen within a quarter of a second, and rare
// enough to cost nothing.
constexpr std::chrono::milliseconds WINDOW_TICK{250};
}  // namespace

ConsoleKeyboard::ConsoleKeyboard(HANDLE input, BreakSignal& breakSignal,
                                 std::function<void(bool)> onWake)
    : input_(input), break_(breakSignal), onWake_(std::move(onWake)) {}

bool ConsoleKeyboard::readRecords() {
    // Emptied only once all is read: start_ and the escape ends are offsets into the bytes and
    // must be reset together.
    if (start_ == keys_.bytes.size()) {
        keys_.bytes.clear();
        keys_.escapeEnds.clear();
        start_ = 0;
    }
    if (break_.take()) keys_.bytes += static_cast<char>(KEY_CTRL_C);
    bool resized = false;
    for (;;) {
        DWORD waiting = 0;
        // Asked before each read, since ReadConsoleInputW would block on an empty queue; 100
        // waiting records take reads of 64 and 36.
        if (!GetNumberOfConsoleInputEvents(input_, &waiting)) return false;
        if (waiting == 0) break;
        std::array<INPUT_RECORD, RECORDS_PER_READ> records{};
        DWORD count = 0;
        if (!ReadConsoleInputW(input_, records.data(), std::min(waiting, RECORDS_PER_READ),
                               &count)) {
            return false;
        }
        for (DWORD i = 0; i < count; ++i) {
            if (records[i].EventType == KEY_EVENT) {
                records_.append(records[i].Event.KeyEvent, keys_);
            } else if (records[i].EventType == WINDOW_BUFFER_SIZE_EVENT) {
                resized = true;
            }
        }
    }
    if (onWake_) onWake_(resized);
    return true;
}

bool ConsoleKeyboard::waitReadable(std::optional<std::chrono::microseconds> timeout) {
    const Deadline deadline = deadlineAfter(timeout);
    for (;;) {
        if (!readRecords()) ended_ = true;
        if (hasBytes()) return true;
        const auto tick = std::chrono::steady_clock::now() + WINDOW_TICK;
        // With 100 ms left the deadline comes first and its time-out returns false; with 1 s left
        // the tick does, and the loop reads again.
        const bool tickFirst = !deadline || tick < *deadline;
        const Woken woken = waitFor(input_, break_, tickFirst ? Deadline(tick) : deadline);
        if (woken == Woken::TimedOut && !tickFirst) return false;
    }
}

std::size_t ConsoleKeyboard::readableEnd() {
    // An end equal to start_ goes too, or read would return 0 with bytes left. With an end at 1 of
    // 3 bytes, reads give 1, then 2.
    while (!keys_.escapeEnds.empty() && keys_.escapeEnds.front() <= start_) {
        keys_.escapeEnds.pop_front();
    }
    return keys_.escapeEnds.empty() ? keys_.bytes.size() : keys_.escapeEnds.front();
}

// A failed read counts as the end of the keyboard.
std::size_t ConsoleKeyboard::read(unsigned char* bytes, std::size_t capacity) {
    if (start_ == keys_.bytes.size() && !readRecords()) ended_ = true;
    const std::size_t end = readableEnd();
    const std::size_t count = std::min(capacity, end - start_);
    std::memcpy(bytes, keys_.bytes.data() + start_, count);
    start_ += count;
    lastReadEndsAKey_ = !keys_.escapeEnds.empty() && start_ == keys_.escapeEnds.front();
    return count;
}

bool ConsoleKeyboard::readable() {
    if (!readRecords()) ended_ = true;
    return hasBytes();
}

void ConsoleKeyboard::discard() {
    FlushConsoleInputBuffer(input_);
    keys_.bytes.clear();
    keys_.escapeEnds.clear();
    start_ = 0;
}

}  // namespace davururi
