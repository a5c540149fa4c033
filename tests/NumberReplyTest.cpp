/*
 * Checks how a typed reply becomes a binary32 number, or which failure it reports instead. Small
 * constexpr builders turn each reply into a case holding either the expected bits or the expected
 * failure, and one parameterized test runs them through convertNumberReply. The suites below only
 * supply cases, grouped by rule: decimal forms, blanks, type marks, range, rounding, long digit
 * strings and radix prefixes. Results are compared as bit patterns, so the sign of zero and the
 * last bit of a rounding count.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>

#include "numbers/BitCast.h"
#include "reply/ReplyConversion.h"

namespace davururi {
namespace {

// One reply and its expected outcome. When bits is set, failure is not compared; when it is empty,
// the conversion must fail with exactly this failure.
struct NumberCase {
    std::string_view reply;
    std::optional<std::uint32_t> bits;  // the binary32 value when the reply converts
    ConversionFailure failure;
};

// GoogleTest finds this overload through the namespace of NumberCase and shows the reply, quoted
// so that blanks are visible, in place of a dump of the object's bytes.
void PrintTo(const NumberCase& c, std::ostream* out) {
    *out << '"' << c.reply << '"';
}

// The failure given here is only a filler, since the test does not look at it when bits is set.
constexpr NumberCase yields(std::string_view reply, std::uint32_t bits) {
    return {reply, bits, ConversionFailure::NoMessage};
}

// A reply that is refused without a text of its own, unlike the two failures below.
constexpr NumberCase fails(std::string_view reply) {
    return {reply, std::nullopt, ConversionFailure::NoMessage};
}

constexpr NumberCase overflows(std::string_view reply) {
    return {reply, std::nullopt, ConversionFailure::Overflow};
}

constexpr NumberCase mismatches(std::string_view reply) {
    return {reply, std::nullopt, ConversionFailure::TypeMismatch};
}

// Binary32 bits used more than once.
constexpr std::uint32_t ZERO = 0x00000000;
// The bits follow the binary32 layout of sign, 8-bit exponent biased by 127, and 23-bit fraction.
// TWELVE, 0x41400000, has exponent field 130 and fraction one half: 1.5 times 2^3.
constexpr std::uint32_t ONE = 0x3F800000;
constexpr std::uint32_t MINUS_ONE = 0xBF800000;
constexpr std::uint32_t TWELVE = 0x41400000;
constexpr std::uint32_t FIVE = 0x40A00000;
constexpr std::uint32_t FIVE_HUNDRED = 0x43FA0000;
constexpr std::uint32_t THOUSAND = 0x447A0000;
constexpr std::uint32_t FIFTEEN = 0x41700000;
constexpr std::uint32_t THIRTY_ONE = 0x41F80000;
constexpr std::uint32_t BINARY32_14_53 = 0x41687AE1;
constexpr std::uint32_t LARGEST = 0x7F7FFFFF;
constexpr std::uint32_t SMALLEST_SUBNORMAL = 0x00000001;
constexpr std::uint32_t TWO_TO_31 = 0x4F000000;
constexpr std::uint32_t MINUS_TWO_TO_31 = 0xCF000000;
constexpr std::uint32_t MINUS_32768 = 0xC7000000;

class NumberReply : public ::testing::TestWithParam<NumberCase> {};

// Comparing bits tells -0 from +0, which a float comparison would treat as equal. The ASSERT ends
// the test on a failed conversion, before the missing value would be dereferenced.
TEST_P(NumberReply, ConvertsToTheWholeValueOrFails) {
    const NumberCase& c = GetParam();
    const Conversion<float> result = convertNumberReply(c.reply);
    if (c.bits) {
        ASSERT_TRUE(result.ok()) << "failed with " << static_cast<int>(result.failure);
        EXPECT_EQ(bitCast<std::uint32_t>(*result.value), *c.bits)
            << std::hex << bitCast<std::uint32_t>(*result.value);
    } else {
        EXPECT_FALSE(result.ok()) << *result.value;
        EXPECT_EQ(result.failure, c.failure);
    }
}

// A reply without any digit counts as zero, not as a failure, even when it holds a lone sign or
// point.
INSTANTIATE_TEST_SUITE_P(EmptyAndBlank, NumberReply,
                         ::testing::Values(yields("", ZERO), yields("   ", ZERO),
                                           yields(" \t\n ", ZERO), yields("+", ZERO),
                                           yields("-", ZERO), yields(".", ZERO)));

// D and E, in either case, both introduce an exponent: 5D2 is 500. An exponent without digits
// counts as 0, so "5E-" is 5, and "E5" has no digits before its exponent and stays zero. Leading
// zeros do not use up precision.
INSTANTIATE_TEST_SUITE_P(
    DecimalForms, NumberReply,
    ::testing::Values(yields("14.53", BINARY32_14_53), yields("  14.53  ", BINARY32_14_53),
                      yields("-14.53", 0xC1687AE1), yields("+14.53", BINARY32_14_53),
                      yields("0.1", 0x3DCCCCCD), yields(".5", 0x3F000000), yields("5.", FIVE),
                      yields("5D2", FIVE_HUNDRED), yields("5e2", FIVE_HUNDRED),
                      yields("5d2", FIVE_HUNDRED), yields("5E+2", FIVE_HUNDRED),
                      yields("5E-2", 0x3D4CCCCD), yields("5E", FIVE), yields("5E-", FIVE),
                      yields("E5", ZERO), yields("000000000000000000000000012", TWELVE)));

// Blanks, tabs, line feeds and carriage returns inside a number are ignored up to its mark.
INSTANTIATE_TEST_SUITE_P(BlanksInside, NumberReply,
                         ::testing::Values(yields("1 000", THOUSAND), yields("- 2 . 5", 0xC0200000),
                                           yields("1\t0\n0\r0", THOUSAND),
                                           yields("5 E 2", FIVE_HUNDRED),
                                           yields("5E - 2", 0x3D4CCCCD), yields("12 %", TWELVE),
                                           yields("1 000 ", THOUSAND)));

// Anything left over after the number refuses the whole reply; no leading part is kept, so "1,000"
// is not 1. The leftover also outranks the range: "1E39x" fails without a message, although "1E39"
// alone overflows.
INSTANTIATE_TEST_SUITE_P(SomethingAfterTheNumber, NumberReply,
                         ::testing::Values(fails("1,000"), fails("14,53"), fails("12abc"),
                                           fails("$14.53"), fails("1.2.3"), fails("--5"),
                                           fails("5-"), fails("1E5E3"), fails("1E2.5"),
                                           fails("12%%"), fails("12% x"), fails("1E39x"),
                                           fails("12.5%,")));

// "%" admits -32768 to 32767 and "&" -2147483648 to 2147483647, and both want a plain integer:
// "12.%" and "1E2%" mismatch although their values are whole. The mismatch also comes before
// overflow, as "1E39%" shows, while "1E39!" overflows. An accepted value is still rounded to
// binary32: 2147483647 needs 31 significant bits, more than the 24 available, and becomes 2^31.
INSTANTIATE_TEST_SUITE_P(
    TypeMarks, NumberReply,
    ::testing::Values(yields("12%", TWELVE), yields("12%  ", TWELVE),
                      yields("14.53!", BINARY32_14_53), yields("14.53#", BINARY32_14_53),
                      yields("1E2!", 0x42C80000), yields("0012%", TWELVE),
                      yields("32767%", 0x46FFFE00), yields("-32768%", MINUS_32768),
                      yields("-0%", ZERO), yields("12&", TWELVE), yields("2147483647&", TWO_TO_31),
                      yields("-2147483648&", MINUS_TWO_TO_31), mismatches("12.5%"),
                      mismatches("40000%"), mismatches("1E2%"), mismatches("12.%"),
                      mismatches("32768%"), mismatches("-32769%"), mismatches("2147483648&"),
                      mismatches("-2147483649&"), mismatches("1.5&"), mismatches("1E2&"),
                      mismatches("1E39%"), mismatches("12345678901234567890&"),
                      overflows("1E39!")));

// The largest finite value is 2^128 - 2^104, and a result that rounds to 2^128 overflows. At the
// other end the smallest subnormal is about 1.4E-45: 1E-45 lies above half of it and rounds up to
// it, while 1E-46 lies below and becomes zero without a failure.
INSTANTIATE_TEST_SUITE_P(
    BinaryRange, NumberReply,
    ::testing::Values(yields("3.4028235E38", LARGEST), yields("-3.4028235E38", 0xFF7FFFFF),
                      yields("3.4028234E38", LARGEST), yields("3.4028233E38", 0x7F7FFFFE),
                      overflows("3.4028236E38"), overflows("1E39"), overflows("-1E39"),
                      overflows("1E400"), overflows("1.8E308"),
                      // Binary64 rounds first: just below 2^128 - 2^103 it already reaches it.
                      yields("3.4028235677973364E38", LARGEST), overflows("3.4028235677973365E38"),
                      overflows("3.4028235677973366E38"), yields("1E-40", 0x000116C2),
                      yields("1E-45", SMALLEST_SUBNORMAL), yields("1.4E-45", SMALLEST_SUBNORMAL),
                      yields("-1E-45", 0x80000001), yields("1E-46", ZERO), yields("1E-400", ZERO),
                      // Above half the smallest subnormal, but its binary64 rounding is that
                      // half exactly, which then ties to zero.
                      yields("7.0064923216240854E-46", ZERO),
                      yields("7.00649232162409E-46", SMALLEST_SUBNORMAL)));

// A zero result is positive zero, also when a negative number underflows.
INSTANTIATE_TEST_SUITE_P(Zeros, NumberReply,
                         ::testing::Values(yields("-0", ZERO), yields("-0.0", ZERO),
                                           yields("-1E-46", ZERO), yields("0E400", ZERO),
                                           yields("-0E-400", ZERO)));

// From 2^24 on, neighbouring binary32 values are 2 apart, so 16777217 cannot be stored, but
// 16777218 can.
INSTANTIATE_TEST_SUITE_P(
    RoundingBoundaries, NumberReply,
    ::testing::Values(yields("2.675", 0x402B3333), yields("0.125", 0x3E000000),
                      yields("99.995", 0x42C7FD71),
                      // 16777217 lies halfway between two binary32 values and ties to even.
                      yields("16777217", 0x4B800000), yields("16777218", 0x4B800001)));

// Eighteen significant digits count. In "16777217.00000000186" the final 6 is the 19th, so the
// value read is 16777217.0000000018, below the binary64 midpoint near .00000000186; the next case
// has exactly 18 digits and lies above it. For "1234567890123456789012" the last four digits go,
// but the value keeps its size of about 1.23E21.
INSTANTIATE_TEST_SUITE_P(
    SignificantDigits, NumberReply,
    ::testing::Values(
        // The 19th digit is dropped, not rounded: with it rounded in, the value would pass the
        // binary64 midpoint above 16777217 and end at 16777218.
        yields("16777217.00000000186", 0x4B800000), yields("16777217.0000000019", 0x4B800001),
        // Dropped digits still place the decimal point.
        yields("100000000000000000000", 0x60AD78EC), yields("1234567890123456789012", 0x6285DA24),
        yields("1234567890123456789012.999", 0x6285DA24),
        overflows("1000000000000000000000000000000000000000"),
        // Leading zeros are not significant but place the point after it.
        yields("0.00000000000000000000000000000000000000000000140129846432481707", 0x00000001),
        yields("0.0000000000000000000000000000000000000000000001", ZERO)));

// The exponent stays at 32767 rather than wrapping round (a 16-bit wrap would give 1E1).
INSTANTIATE_TEST_SUITE_P(HugeExponents, NumberReply,
                         ::testing::Values(overflows("1E32767"), overflows("1E65537"),
                                           overflows("1E99999999999999999999"),
                                           yields("1E-65535", ZERO),
                                           yields("1E-99999999999999999999", ZERO),
                                           overflows("0.0000000001E32780")));

// "&H" introduces hexadecimal, "&O" or a bare "&" octal: &17 is 15. A pattern of up to 16 bits is
// read as a signed 16-bit number, so &HFFFF is -1 and &H8000 is -32768; a larger one is read as
// signed 32-bit, so &H10000 is 65536 and &HFFFFFFFF is -1 again. A sign comes after the prefix,
// and a prefix without digits is zero.
INSTANTIATE_TEST_SUITE_P(
    Radix, NumberReply,
    ::testing::Values(yields("&H1F", THIRTY_ONE), yields("&h1f", THIRTY_ONE),
                      yields("  &H1F  ", THIRTY_ONE), yields("&17", FIFTEEN),
                      yields("&O17", FIFTEEN), yields("&o17", FIFTEEN), yields("&HFFFF", MINUS_ONE),
                      yields("&H8000", MINUS_32768), yields("&H7FFF", 0x46FFFE00),
                      yields("&H10000", 0x47800000), yields("&HFFFFFFFF", MINUS_ONE),
                      yields("&H80000000", MINUS_TWO_TO_31), yields("&H-1F", 0xC1F80000),
                      yields("&H+1F", THIRTY_ONE), yields("&H-80000000", MINUS_TWO_TO_31),
                      yields("&H00000000001", ONE),
                      // A sign negates the 32-bit pattern: -(2^32 - 1) is 1.
                      yields("&H-FFFFFFFF", ONE), yields("&H-0", ZERO),
                      // 2^25 - 1 is halfway between two binary32 values and ties to even.
                      yields("&H1FFFFFF", 0x4C000000), yields("&", ZERO), yields("&H", ZERO),
                      yields("&O", ZERO), yields("&-", ZERO)));

// Blanks inside are refused here, although decimal replies ignore them: "12 %" converts, "&H1F %"
// does not. The digit 8 is not octal, and there is no fraction. Twelve octal sevens make 36 bits,
// hence the overflow.
INSTANTIATE_TEST_SUITE_P(RadixFailures, NumberReply,
                         ::testing::Values(fails("&H 1F"), fails("&18"), fails("&HG"),
                                           fails("&H1F,"), fails("&H1F %"), fails("&H1.5"),
                                           // Digits beyond 32 bits are refused rather than cut.
                                           overflows("&H100000000"), overflows("&777777777777"),
                                           overflows("&H-100000000")));

// With a mark, a pattern above 65535 is checked by its unsigned size: &HFFFFFFFF alone is -1, but
// mismatches with either integer mark. &HFFFF% still passes, as its 16-bit reading, -1, comes
// first. A sign opens the lower end of the range: &H80000000& mismatches while &H-80000000& is
// -2^31, and &H-8001% is -32769, one too low.
INSTANTIATE_TEST_SUITE_P(
    RadixTypeMarks, NumberReply,
    ::testing::Values(yields("&H1F!", THIRTY_ONE), yields("&H1F#", THIRTY_ONE),
                      yields("&HFF%", 0x437F0000), yields("&HFFFF%", MINUS_ONE),
                      yields("&H-8000%", MINUS_32768), yields("&H7FFFFFFF&", TWO_TO_31),
                      yields("&H-80000000&", MINUS_TWO_TO_31),
                      // The 16-bit reading of values up to 65535 holds with "&" too.
                      yields("&HFFFF&", MINUS_ONE), mismatches("&H10000%"), mismatches("&H-8001%"),
                      mismatches("&HFFFFFFFF%"), mismatches("&HFFFFFFFF&"),
                      mismatches("&H80000000&"), mismatches("&H-80000001&")));

// NoMessage gives a null pointer, not an empty text, so a caller has to test the result before
// printing it.
TEST(FailureMessage, NamesOnlyOverflowAndTypeMismatch) {
    EXPECT_STREQ(failureMessage(ConversionFailure::Overflow), "Overflow");
    EXPECT_STREQ(failureMessage(ConversionFailure::TypeMismatch), "Type mismatch");
    EXPECT_EQ(failureMessage(ConversionFailure::NoMessage), nullptr);
}

}  // namespace
}  // namespace davururi
