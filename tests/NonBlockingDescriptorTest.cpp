// Descriptors that another process sharing them has made non-blocking: writes wait until the
// descriptor takes more, and a keyboard read that finds nothing waits for the next bytes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "terminal/EventLoop.h"
#include "terminal/FileDescriptor.h"
#include "terminal/TerminalKeyboard.h"

namespace davururi {

namespace {

// A pipe with both ends switched to non-blocking: reading it empty or writing it full fails at
// once instead of waiting, so any waiting has to come from the code under test. It owns both
// descriptors and closes them at scope end.
struct NonBlockingPipe {
    int ends[2] = {-1, -1};
    NonBlockingPipe() {
        EXPECT_EQ(pipe(ends), 0);
        // F_SETFL replaces the status flags as a set, so the present flags are read first and
        // O_NONBLOCK is added to them.
        for (const int end : ends) fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
    }
    ~NonBlockingPipe() {
        for (const int end : ends) close(end);
    }
    int reader() const { return ends[0]; }
    int writer() const { return ends[1]; }
};

// Far more than a pipe holds.
constexpr std::size_t LARGE_WRITE = 1 << 20;

TEST(NonBlockingDescriptor, AWriteToAFullPipeWaitsForTheReaderAndLosesNothing) {
    NonBlockingPipe pipe;
    std::string received;
    std::thread reader([&] {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(pipe.reader(), buffer, sizeof buffer);
            if (n == 0) return;
            // A negative count, as from an empty pipe, appends nothing, and the loop tries again
            // after its short sleep.
            if (n > 0) received.append(buffer, static_cast<std::size_t>(n));
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    std::string bytes(LARGE_WRITE, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);
    EXPECT_TRUE(writeAll(pipe.writer(), bytes.data(), bytes.size()));
    // The reader thread sees a count of 0 only once the write end is closed; without this, join
    // would wait forever. The -1 keeps the destructor from closing the same number twice.
    close(pipe.ends[1]);
    pipe.ends[1] = -1;
    reader.join();
    EXPECT_TRUE(received == bytes) << received.size() << " of " << bytes.size() << " bytes";
}

TEST(NonBlockingDescriptor, ABoundedWriteGivesUpOnAPipeNobodyReads) {
    NonBlockingPipe pipe;
    const std::string bytes(LARGE_WRITE, 'x');
    EXPECT_FALSE(writeAll(pipe.writer(), bytes.data(), bytes.size(), 10));
}

TEST(NonBlockingDescriptor, AKeyboardReadThatFindsNothingWaitsForTheNextKey) {
    NonBlockingPipe pipe;
    EventLoop loop(-1, -1, [](TerminalEvent) {});
    TerminalKeyboard keyboard(pipe.reader(), loop, 0);
    std::thread typist([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(::write(pipe.writer(), "a", 1), 1);
    });
    unsigned char byte = 0;
    EXPECT_EQ(keyboard.read(&byte, 1), 1u);
    EXPECT_EQ(byte, 'a');
    typist.join();
}

// The bytes typed before raw mode went through the terminal's icrnl: a line feed among them is
// an Enter; after them a line feed is Ctrl-J, as typed.
TEST(NonBlockingDescriptor, ALineFeedTypedAheadIsAnEnter) {
    NonBlockingPipe pipe;
    EventLoop loop(-1, -1, [](TerminalEvent) {});
    constexpr std::string_view typedAhead = "2\n10\n";
    TerminalKeyboard keyboard(pipe.reader(), loop, typedAhead.size());
    const std::string typed = std::string(typedAhead) + "3\n";
    ASSERT_EQ(::write(pipe.writer(), typed.data(), typed.size()),
              static_cast<ssize_t>(typed.size()));
    std::string read;
    unsigned char bytes[4];
    while (read.size() < typed.size()) {
        const std::size_t count = keyboard.read(bytes, sizeof bytes);
        ASSERT_GT(count, 0u);
        read.append(reinterpret_cast<const char*>(bytes), count);
    }
    EXPECT_EQ(read, "2\r10\r3\n");
}

}  // namespace

}  // namespace davururi
