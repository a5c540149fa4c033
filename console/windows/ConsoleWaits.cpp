#include "windows/ConsoleWaits.h"

#include <algorithm>

namespace davururi {

namespace {

// The milliseconds left until the deadline, rounded up so that a wait never ends early and
// spins; INFINITE for none.
DWORD millisecondsUntil(Deadline deadline) {
    using namespace std::chrono;
    if (!deadline) return INFINITE;
    const auto left = ceil<milliseconds>(*deadline - steady_clock::now()).count();
    // INFINITE is the largest DWORD: a wait stays below it.
    constexpr long long LONGEST_WAIT = INFINITE - 1;
    return static_cast<DWORD>(std::clamp<long long>(left, 0, LONGEST_WAIT));
}

}  // namespace

Deadline deadlineAfter(std::optional<std::chrono::microseconds> timeout) {
    if (!timeout) return std::nullopt;
    return std::chrono::steady_clock::now() + *timeout;
}

Woken waitFor(HANDLE handle, const BreakSignal& breakSignal, Deadline deadline) {
    const HANDLE handles[] = {breakSignal.event(), handle};
    const DWORD count = handle != nullptr ? 2 : 1;
    for (;;) {
        const DWORD woken =
            WaitForMultipleObjects(count, handles, FALSE, millisecondsUntil(deadline));
        if (woken == WAIT_OBJECT_0) return Woken::Break;
        if (woken == WAIT_OBJECT_0 + 1) return Woken::Handle;
        if (woken == WAIT_FAILED) return Woken::TimedOut;
        if (!deadline || std::chrono::steady_clock::now() >= *deadline) return Woken::TimedOut;
    }
}

void ConsoleSleeper::sleepFor(std::chrono::microseconds duration) {
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + duration;
    for (auto now = steady_clock::now(); now < deadline; now = steady_clock::now()) {
        Sleep(static_cast<DWORD>(ceil<milliseconds>(deadline - now).count()));
    }
}

}  // namespace davururi
