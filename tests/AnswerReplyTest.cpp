/*
 * Feeds single reply lines to convertAnswerReply and checks either the exact text that comes out
 * or that there is none. Each case is built by yields or fails, and one parameterised test runs
 * them all, grouped into suites by the form of the reply. A separate test covers a line of 255
 * characters.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string_view>

#include "reply/ReplyConversion.h"

namespace davururi {
namespace {

struct AnswerCase {
    std::string_view reply;
    std::optional<std::string_view> answer;  // none when the line fails
};

void PrintTo(const AnswerCase& c, std::ostream* out) {
    *out << '"' << c.reply << '"';
}

constexpr AnswerCase yields(std::string_view reply, std::string_view answer) {
    return {reply, answer};
}

constexpr AnswerCase fails(std::string_view reply) {
    return {reply, std::nullopt};
}

class AnswerReply : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AnswerReply, ConvertsToTheWholeTextOrFails) {
    const AnswerCase& c = GetParam();
    const Conversion<std::string> result = convertAnswerReply(c.reply);
    // An answer line fails only without a message.
    EXPECT_EQ(result.failure, ConversionFailure::NoMessage);
    if (c.answer) {
        // Stops the test here, as the next line reads the value, which a failed conversion does
        // not hold.
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(*result.value, *c.answer);
    } else {
        // The value is streamed only when the expectation fails, that is when there is one to
        // show.
        EXPECT_FALSE(result.ok()) << '"' << *result.value << '"';
    }
}

INSTANTIATE_TEST_SUITE_P(YesAndNo, AnswerReply,
                         ::testing::Values(yields("y", "y"), yields("  y  ", "y"),
                                           yields("\t\ny ", "y"), yields("Y", "Y"),
                                           yields("\"y\"", "y"), yields("\" y\"", " y"),
                                           yields("yes", "yes"), yields("n", "n"), yields("", ""),
                                           yields("   ", ""), fails("Y,"), fails("y ,")));

INSTANTIATE_TEST_SUITE_P(Plain, AnswerReply,
                         ::testing::Values(yields("two words", "two words"), yields("a\"b", "a\"b"),
                                           yields("a\"", "a\""),
                                           // Only spaces go from the end; a tab stays.
                                           yields("y\t", "y\t"), yields("y \t ", "y \t"),
                                           fails(","), fails("a,b")));

// Quotes keep commas and blanks as text. An unclosed quote runs to the end of the line, so a lone
// one gives an empty answer; after a closing quote only blanks may follow.
INSTANTIATE_TEST_SUITE_P(Quoted, AnswerReply,
                         ::testing::Values(yields("\"a, b \"", "a, b "), yields("\"\"", ""),
                                           yields("\"", ""),
                                           yields("\"open to the end ", "open to the end "),
                                           yields("  \"y\"  ", "y"), yields("\"y\"\t\n", "y"),
                                           fails("\"y\"x"), fails("\"y\",")));

TEST(LongAnswer, KeepsEveryByteOfA255CharacterLine) {
    // Bytes near both ends of the range: the leading 0x01 must not be skipped as a blank.
    std::string line(255, '\xFF');
    line[0] = '\x01';
    const Conversion<std::string> result = convertAnswerReply(line);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(*result.value, line);
}

}  // namespace
}  // namespace davururi
