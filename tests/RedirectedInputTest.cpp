/*
 * Follows redirected bytes through two layers: first the keys that RedirectedInput makes of them,
 * then the replies and transcript a ReplyReader produces from those keys. Everything runs in
 * memory, with no real console.
 */
#include <gtest/gtest.h>

#include "keys/RedirectedInput.h"
#include "reply/ReplyReader.h"
#include "reply/RunEnded.h"
#include "support/CapturedBytes.h"
#include "support/MemoryBytes.h"

namespace davururi {
namespace {

std::vector<std::uint8_t> keyCodes(std::string bytes) {
    MemoryBytes source(std::move(bytes));
    RedirectedInput input(source);
    std::vector<std::uint8_t> codes;
    // An empty result marks the end of the source and ends the loop.
    while (const auto key = input.readKey()) {
        EXPECT_TRUE(key->isCharacter());
        codes.push_back(key->code);
    }
    return codes;
}

TEST(RedirectedInput, EveryByteIsTheKeyOfItsCode) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        // Line feed is left out because it would come back as 13 here, not as its own code.
        if (b != '\n') all.push_back(static_cast<char>(b));
    }
    // Esc is a key, never the start of a sequence; 127 stays a character; bytes above 127
    // are never decoded as UTF-8.
    EXPECT_EQ(keyCodes(all), std::vector<std::uint8_t>(all.begin(), all.end()));
}

TEST(RedirectedInput, LineFeedEndsAReplyUnlessItFollowsACarriageReturn) {
    EXPECT_EQ(keyCodes("1\n2\n"), (std::vector<std::uint8_t>{'1', 13, '2', 13}));
    EXPECT_EQ(keyCodes("1\r\n2\r\n"), (std::vector<std::uint8_t>{'1', 13, 10, '2', 13, 10}));
    EXPECT_EQ(keyCodes("\n\n"), (std::vector<std::uint8_t>{13, 13}));
    // The second line feed follows a line feed, not a carriage return, so it ends a reply of its
    // own.
    EXPECT_EQ(keyCodes("\r\r\n\n"), (std::vector<std::uint8_t>{13, 13, 10, 13}));
}

std::string readReplies(std::string input, int numbers, std::vector<float>& values) {
    NoScreenObserver display;
    Screen screen(display);
    testing::CapturedBytes transcript;
    RedirectedOutput output(transcript);
    ConsoleWriter writer(screen, &output);
    MemoryBytes source(std::move(input));
    RedirectedInput keys(source);
    NoSleep sleeper;
    ReplyReader reader(writer, keys, sleeper, ConsoleSides{});
    try {
        // Values go straight into the caller's vector, so replies read before the run ended are
        // kept. A rejected line does not count towards the number asked for.
        for (int i = 0; i < numbers; ++i) values.push_back(reader.readNumber());
    } catch (const RunEnded&) {
    }
    return transcript.bytes;
}

// The 10 kept after each carriage return reaches the reader as a key that changes nothing, so both
// files echo alike. Three lines yield two values, since 1x is asked again.
TEST(RedirectedInput, CrLfAndLfFilesGiveTheSameTranscript) {
    std::vector<float> crlf, lf;
    const std::string a = readReplies("2\r\n1x\r\n10\r\n", 2, crlf);
    const std::string b = readReplies("2\n1x\n10\n", 2, lf);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, "? 2\r\n? 1x\r\n\r\nRedo from start\r\n? 10\r\n");
    EXPECT_EQ(crlf, lf);
}

TEST(RedirectedInput, BackspaceEscAndLongLinesFollowTheEditingRules) {
    std::vector<float> values;
    // The literal is split after the Esc byte because a hex escape would otherwise swallow the
    // digit 7.
    const std::string out = readReplies(
        "129\b5\r99\x1b"
        "7\r" +
            std::string(300, '0') + "\r",
        3, values);
    EXPECT_EQ(values, (std::vector<float>{125.0f, 7.0f, 0.0f}));
    // 300 bytes arrive as groups of 16: fifteen fill 240 characters, the next three do not
    // fit and each beeps, the last 12 are placed.
    EXPECT_EQ(out, "? 125\r\n? 7\r\n? \a\a\a" + std::string(252, '0') + "\r\n");
}

// The unfinished 12 appears neither in the values nor in the transcript: redirected output gets a
// reply only once it is accepted.
TEST(RedirectedInput, InputThatEndsMidReplyEndsWithTheReport) {
    std::vector<float> values;
    const std::string out = readReplies("2\r\n12", 3, values);
    EXPECT_EQ(out,
              "? 2\r\n? \r\nInput past end of file in module VORTELAN at address 0000:0000\r\n");
}

}  // namespace
}  // namespace davururi
