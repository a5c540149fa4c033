#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "render/TerminalVocabulary.h"

namespace davururi {

inline constexpr std::size_t TERMINAL_RESTORE_CAPACITY = 64;  // the longest restore is 32 bytes

// Where the terminal's cursor goes when the run ends: `row` is the terminal row just below the
// last text row (0: nothing drawn, the cursor is left where it is); `lineEnd` when that row
// is below the terminal's last, so that the cursor goes to the last row and a line end there
// scrolls; `eraseRow` when that row holds the function-key line, which the shell's prompt
// then replaces. Aligned as a word, so that every compiler makes its atomic loads and stores
// plain instructions.
struct alignas(std::int32_t) ExitRow {
    std::int16_t row = 0;
    bool lineEnd = false;
    bool eraseRow = false;
    bool operator==(const ExitRow&) const = default;
};
static_assert(std::atomic<ExitRow>::is_always_lock_free, "read by the signal handlers");

// The bytes that give the terminal back at the end of a run: any sequence cut off cancelled,
// scrolling region reset, autowrap on, the default cursor shape, the cursor shown at `exitRow`
// (see TerminalRenderer), each where `vocabulary` has it, that row erased where `exitRow` says.
// Safe in a signal handler: it neither allocates nor locks.
std::size_t composeTerminalRestore(char* buffer, std::size_t capacity,
                                   const TerminalVocabulary& vocabulary, ExitRow exitRow);

}  // namespace davururi
