// Standard output gathered between the waits: one write where there were many, nothing sent
// twice, nothing held beyond the bound.
#include <gtest/gtest.h>

#include <string>

#include "io/GatheredOutput.h"
#include "support/CapturedBytes.h"

namespace davururi {
namespace {

using testing::CapturedBytes;

TEST(GatheredOutput, WritesWhatItGatheredOnceWhenSentAndNothingForNothing) {
    CapturedBytes sink;
    GatheredOutput output(sink);
    output.write("? ");
    output.write("2");
    output.write("\r\n");
    EXPECT_EQ(sink.writes, 0);
    output.send();
    output.send();
    EXPECT_EQ(sink.bytes, "? 2\r\n");
    EXPECT_EQ(sink.writes, 1);
}

// A write that would pass the bound sends what came before it first; one that fills the bound
// exactly is sent at once; one larger than the bound goes out on its own.
TEST(GatheredOutput, NeverHoldsMoreThanTheBound) {
    constexpr std::size_t BOUND = GatheredOutput::GATHER_BOUND;
    const struct {
        const char* name;
        std::size_t first;
        std::size_t second;
        std::size_t held;  // gathered once both are written
        int writes;
    } cases[] = {
        {"fills it", BOUND - 10, 10, 0, 1},
        {"would pass it", BOUND - 10, 11, 11, 1},
        {"larger than it", 10, BOUND + 1, 0, 2},
    };
    for (const auto& c : cases) {
        CapturedBytes sink;
        GatheredOutput output(sink);
        output.write(std::string(c.first, 'a'));
        output.write(std::string(c.second, 'b'));
        EXPECT_EQ(sink.writes, c.writes) << c.name;
        EXPECT_EQ(sink.bytes.size(), c.first + c.second - c.held) << c.name;
        output.send();
        EXPECT_EQ(sink.bytes, std::string(c.first, 'a') + std::string(c.second, 'b')) << c.name;
    }
}

// What a way out took for itself (a signal's handler) is never sent again, and what came after
// it still is.
TEST(GatheredOutput, WhatWasTakenIsNotSentAgain) {
    CapturedBytes sink;
    GatheredOutput output(sink);
    output.write("sent ");
    output.send();
    output.write("taken ");
    EXPECT_EQ(output.takeUnsent(), "taken ");
    EXPECT_EQ(output.takeUnsent(), "");
    output.write("later");
    output.send();
    EXPECT_EQ(sink.bytes, "sent later");
}

}  // namespace
}  // namespace davururi
