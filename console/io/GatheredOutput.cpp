#include "io/GatheredOutput.h"

#include <algorithm>

namespace davururi {

void GatheredOutput::write(std::string_view bytes) {
    if (bytes.size() > GATHER_BOUND - length_.load(std::memory_order_relaxed)) send();
    if (bytes.size() >= GATHER_BOUND) {
        sink_.write(bytes);
        return;
    }
    const std::size_t length = length_.load(std::memory_order_relaxed);
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(length));
    // Published once copied, for a handler that interrupts the copy.
    length_.store(length + bytes.size(), std::memory_order_release);
    if (length + bytes.size() == GATHER_BOUND) send();
}

void GatheredOutput::send() {
    const std::size_t end = length_.load(std::memory_order_relaxed);
    // Claimed before they are written, so that a handler that interrupts the write does not
    // write them again.
    const std::size_t from = sent_.exchange(end, std::memory_order_acq_rel);
    if (from < end) sink_.write(std::string_view(bytes_.data() + from, end - from));
    // In this order: between the two, a handler finds nothing to take.
    length_.store(0, std::memory_order_release);
    sent_.store(0, std::memory_order_release);
}

std::string_view GatheredOutput::takeUnsent() {
    const std::size_t end = length_.load(std::memory_order_acquire);
    const std::size_t from = sent_.exchange(end, std::memory_order_acq_rel);
    if (from >= end) return {};
    return {bytes_.data() + from, end - from};
}

}  // namespace davururi
