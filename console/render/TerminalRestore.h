#pragma once

#include <cstddef>

namespace davururi {

inline constexpr std::size_t TERMINAL_RESTORE_CAPACITY = 64;  // the longest restore is 32 bytes

// The bytes that give the terminal back at the end of a run: any sequence cut off cancelled,
// scrolling region reset, autowrap on, the default cursor shown at `exitRow` (see
// TerminalRenderer). Safe in a signal handler: it neither allocates nor locks.
std::size_t composeTerminalRestore(char* buffer, std::size_t capacity, bool linuxConsole,
                                   int exitRow);

}  // namespace davururi
