#include "windows/BreakSignal.h"

namespace davururi {

// Reset by hand, so that it stays signalled for every wait until the break is taken.
BreakSignal::BreakSignal() : event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

BreakSignal::~BreakSignal() {
    if (event_ != nullptr) CloseHandle(event_);
}

void BreakSignal::raise() {
    raised_ = true;
    SetEvent(event_);
}

bool BreakSignal::take() {
    if (!raised_.exchange(false)) return false;
    ResetEvent(event_);
    return true;
}

}  // namespace davururi
