#include "terminal/EventLoop.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace davururi {

EventLoop::EventLoop(int eventFd, int terminalFd, std::function<void(TerminalEvent)> onEvent)
    : eventFd_(eventFd), terminalFd_(terminalFd), onEvent_(std::move(onEvent)) {}

// Events that arrived together are served once each: a burst of resizes is one redraw, and a
// continue (which redraws anyway) makes a resize beside it needless.
void EventLoop::serveEvents() {
    char events[64];
    bool resized = false;
    bool continued = false;
    bool interrupted = false;
    ssize_t count;
    while ((count = ::read(eventFd_, events, sizeof events)) > 0) {
        for (ssize_t i = 0; i < count; ++i) {
            resized |= events[i] == static_cast<char>(TerminalEvent::Resized);
            continued |= events[i] == static_cast<char>(TerminalEvent::Continued);
            interrupted |= events[i] == static_cast<char>(TerminalEvent::Interrupted);
        }
    }
    if (interrupted) onEvent_(TerminalEvent::Interrupted);
    if (continued) {
        onEvent_(TerminalEvent::Continued);
    } else if (resized) {
        onEvent_(TerminalEvent::Resized);
    }
}

bool EventLoop::wait(int fd, std::optional<std::chrono::steady_clock::time_point> deadline) {
    using namespace std::chrono;
    for (;;) {
        if (terminalHungUp_) return fd >= 0;
        if (fd >= 0 && std::exchange(inputWaitStopped_, false)) return false;
        if (output_ != nullptr && (!deadline || steady_clock::now() < *deadline)) output_->send();
        timespec remaining{};
        if (deadline) {
            const auto left = std::max(nanoseconds(0), *deadline - steady_clock::now());
            remaining.tv_sec = static_cast<time_t>(duration_cast<seconds>(left).count());
            remaining.tv_nsec = static_cast<long>((left % seconds(1)).count());
        }
        // A hang-up is reported whatever is asked for.
        pollfd fds[3] = {{fd, POLLIN, 0}, {eventFd_, POLLIN, 0}, {terminalFd_, 0, 0}};
        const int ready = ppoll(fds, 3, deadline ? &remaining : nullptr, nullptr);
        if (ready < 0 && errno != EINTR) return false;
        if (ready > 0 && (fds[2].revents & POLLHUP)) terminalHungUp_ = true;
        if (ready > 0 && (fds[1].revents & POLLIN)) serveEvents();
        if (fd >= 0 && inputWaitStopped_) continue;
        // A closed or failed input counts as readable: its read reports the end.
        if (ready > 0 && fds[0].revents != 0) return true;
        if (deadline && steady_clock::now() >= *deadline) return false;
    }
}

bool EventLoop::waitReadable(int fd, std::optional<std::chrono::microseconds> timeout) {
    if (!timeout) return wait(fd, std::nullopt);
    return wait(fd, std::chrono::steady_clock::now() + *timeout);
}

void EventLoop::sleepFor(std::chrono::microseconds duration) {
    // With no terminal there is no event to serve: a pause of no length has nothing to do, and
    // costs no system call (--no-pauses makes every pause of a redirected run such a pause).
    if (eventFd_ < 0 && duration <= std::chrono::microseconds::zero()) return;
    wait(-1, std::chrono::steady_clock::now() + duration);
}

}  // namespace davururi
