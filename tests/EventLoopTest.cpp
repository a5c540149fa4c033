// The event loop's pauses: one of no length serves the terminal's events that arrived
// meanwhile; with no terminal it has nothing to serve, and a pause with a length still lets
// that time pass.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include "terminal/EventLoop.h"

namespace davururi {

namespace {

using namespace std::chrono_literals;

// The pipe of TerminalEvents, non-blocking as the terminal's is.
struct EventPipe {
    int ends[2] = {-1, -1};
    EventPipe() { EXPECT_EQ(pipe2(ends, O_NONBLOCK), 0); }
    ~EventPipe() {
        for (const int end : ends) close(end);
    }
    void send(TerminalEvent event) const {
        const char byte = static_cast<char>(event);
        EXPECT_EQ(::write(ends[1], &byte, 1), 1);
    }
};

TEST(EventLoop, APauseOfNoLengthServesAResizeThatArrivedMeanwhile) {
    EventPipe events;
    std::vector<TerminalEvent> served;
    EventLoop loop(events.ends[0], -1, [&](TerminalEvent event) { served.push_back(event); });
    events.send(TerminalEvent::Resized);
    loop.sleepFor(0us);
    EXPECT_EQ(served, std::vector<TerminalEvent>{TerminalEvent::Resized});
}

TEST(EventLoop, APauseWithNoTerminalStillLetsItsTimePass) {
    EventLoop loop(-1, -1, [](TerminalEvent) { ADD_FAILURE() << "no terminal, no event"; });
    loop.sleepFor(0us);
    const auto started = std::chrono::steady_clock::now();
    loop.sleepFor(20ms);
    EXPECT_GE(std::chrono::steady_clock::now() - started, 20ms);
}

}  // namespace

}  // namespace davururi
