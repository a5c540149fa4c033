#include "terminal/OutputHandover.h"

#include <fcntl.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>

#include "terminal/FatalSignals.h"
#include "terminal/FileDescriptor.h"

namespace davururi {

namespace {

// Beside the terminal's restore hook, the other thing the signal handlers must reach: the
// gathered output and where it goes.
struct HandoverHook {
    std::atomic<GatheredOutput*> output{nullptr};
    int fd = -1;
    std::terminate_handler previousTerminate = nullptr;
};
HandoverHook handover;

// How long the last bytes may wait for an output that takes nothing for now (a reader that has
// stopped reading): a signal must still end the process promptly.
constexpr int HANDOVER_WAIT_MILLISECONDS = 1000;

void onFatalSignal(int signal) {
    const int savedErrno = errno;
    handOverGatheredOutput();
    // Then die as the signal's default would: it is delivered again once the handler returns.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    errno = savedErrno;
}

void onTerminate() {
    handOverGatheredOutput();
    if (handover.previousTerminate != nullptr) handover.previousTerminate();
    std::abort();
}

// Only a signal that would end the process without a word; a handler found there is left alone.
bool hasItsDefault(int signal) {
    struct sigaction found {};
    return sigaction(signal, nullptr, &found) == 0 && (found.sa_flags & SA_SIGINFO) == 0 &&
           found.sa_handler == SIG_DFL;
}

}  // namespace

OutputHandover::OutputHandover(GatheredOutput& output, int fd) {
    handover.fd = fd;
    handover.output.store(&output);
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    forEachFatalSignal([&](int each) { sigaddset(&action.sa_mask, each); });
    action.sa_flags = SA_RESTART;
    forEachFatalSignal([&](int signal) {
        if (hasItsDefault(signal)) actions_.install(signal, action);
    });
    handover.previousTerminate = std::set_terminate(onTerminate);
}

OutputHandover::~OutputHandover() {
    actions_.giveBack();
    if (std::get_terminate() == onTerminate) std::set_terminate(handover.previousTerminate);
    handover.output.store(nullptr);
}

void handOverGatheredOutput() {
    GatheredOutput* output = handover.output.load();
    if (output == nullptr) return;
    const std::string_view unsent = output->takeUnsent();
    if (unsent.empty()) return;
    const int flags = fcntl(handover.fd, F_GETFL);
    if (flags < 0) return;
    fcntl(handover.fd, F_SETFL, flags | O_NONBLOCK);
    writeAll(handover.fd, unsent.data(), unsent.size(), HANDOVER_WAIT_MILLISECONDS);
    fcntl(handover.fd, F_SETFL, flags);
}

}  // namespace davururi
