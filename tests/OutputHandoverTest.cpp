// The ways out that the program's own code never reaches write what standard output had
// gathered: a fatal signal, std::terminate. Each case runs in a child process that dies.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <exception>
#include <string>

#include "io/GatheredOutput.h"
#include "terminal/FileDescriptor.h"
#include "terminal/OutputHandover.h"

namespace davururi {
namespace {

// What the pipe holds once every writer has gone.
std::string drain(int fd) {
    std::string bytes;
    char buffer[256];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
    return bytes;
}

// Writes, sends, writes again, and dies the given way, the output going into `fd`.
void runAndDie(int fd, void (*die)()) {
    FileDescriptorSink sink(fd);
    GatheredOutput output(sink);
    const OutputHandover handover(output, fd);
    output.write("sent at a wait, ");
    output.send();
    output.write("gathered since");
    die();
}

TEST(OutputHandoverDeathTest, AFatalSignalOrTerminateWritesWhatWasGatheredOnce) {
    GTEST_FLAG_SET(death_test_style, "fast");
    const struct {
        const char* name;
        void (*die)();
        int signal;
    } cases[] = {
        {"SIGTERM", [] { std::raise(SIGTERM); }, SIGTERM},
        {"SIGHUP", [] { std::raise(SIGHUP); }, SIGHUP},
        {"std::terminate", [] { std::terminate(); }, SIGABRT},
    };
    for (const auto& c : cases) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        EXPECT_EXIT(runAndDie(fds[1], c.die), testing::KilledBySignal(c.signal), "") << c.name;
        close(fds[1]);
        EXPECT_EQ(drain(fds[0]), "sent at a wait, gathered since") << c.name;
        close(fds[0]);
    }
}

// Once the run has given its output back, a signal finds the default it would have found.
TEST(OutputHandover, GivesTheSignalsBackAsFound) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    {
        FileDescriptorSink sink(fds[1]);
        GatheredOutput output(sink);
        const OutputHandover handover(output, fds[1]);
        struct sigaction during {};
        sigaction(SIGTERM, nullptr, &during);
        EXPECT_NE(during.sa_handler, SIG_DFL);
    }
    struct sigaction after {};
    sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, SIG_DFL);
    close(fds[0]);
    close(fds[1]);
}

}  // namespace
}  // namespace davururi
