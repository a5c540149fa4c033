/*
 * Checks the 64-bit-significand arithmetic in three ways. Random operands go through both the
 * software type and the processor's long double, with softOf carrying a hardware value over and
 * sameValue comparing the results; these tests are skipped where long double has another format.
 * Fixed tables then give exact bit patterns for rounding, overflow and subnormals, and run on
 * every machine. The last tests cover Extended and the table of powers of ten, against values
 * worked out by hand or by strtold.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "numbers/BitCast.h"
#include "numbers/Extended.h"
#include "numbers/PowersOfTen.h"
#include "numbers/SoftExtended.h"

namespace davururi {
namespace {

// The highest bit of a 64-bit significand, set in every normalized one.
constexpr std::uint64_t TOP_BIT = std::uint64_t{1} << 63;
constexpr int RANDOM_CASES = 50000;
// Fixed, so that a failure comes back with the same operands on the next run.
constexpr std::uint64_t SEED = 20240611;

// The same number in software; meaningful only where long double is the x87 format, whose
// 64 significand bits then make a whole number.
SoftExtended softOf(long double value) {
    // NaN and infinity are dealt with first, because frexp gives no usable exponent for them.
    if (std::isnan(value)) {
        return SoftExtended::notANumber();
    }
    if (std::isinf(value)) {
        return SoftExtended::infinity(std::signbit(value));
    }
    SoftExtended magnitude = SoftExtended::fromDouble(0.0);
    if (value != 0) {
        constexpr int SIGNIFICAND_BITS = 64;
        int exponent = 0;
        // The fraction times 2^64 is a whole number from 2^63 up to below 2^64, so it fits the
        // integer without loss. For 1.0 the fraction is 0.5 and the exponent 1, giving 2^63 *
        // 2^-63.
        const long double fraction = std::frexp(std::fabs(value), &exponent);  // in [0.5, 1)
        magnitude = SoftExtended::fromScaled(
            static_cast<std::uint64_t>(std::ldexp(fraction, SIGNIFICAND_BITS)),
            exponent - SIGNIFICAND_BITS);
    }
    // Multiplying by -1 is exact and gives the sign, zeros included.
    return std::signbit(value) ? magnitude * SoftExtended::fromDouble(-1.0) : magnitude;
}

// Same number, same sign; any NaN matches any NaN.
::testing::AssertionResult sameValue(const SoftExtended& soft, long double hardware) {
    // Comes before the field comparison, so that the sign and payload of a NaN do not count.
    if (std::isnan(hardware) && soft.kind() == SoftExtended::Kind::NaN) {
        return ::testing::AssertionSuccess();
    }
    const SoftExtended expected = softOf(hardware);
    // The fields are compared instead of using ==, which takes +0 and -0 as equal and would hide a
    // wrong sign. This relies on equal numbers being stored with the same significand and
    // exponent.
    if (soft.kind() == expected.kind() && soft.negative() == expected.negative() &&
        soft.significand() == expected.significand() && soft.exponent() == expected.exponent()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "software " << std::hex << soft.significand() << " * 2^" << std::dec
           << soft.exponent() << " (kind " << static_cast<int>(soft.kind()) << ", negative "
           << soft.negative() << "), hardware " << std::hexfloat << hardware;
}

// Comparing bits tells the two zeros apart and lets a NaN be compared, which == on the values
// cannot do.
std::uint64_t doubleBits(double value) {
    return bitCast<std::uint64_t>(value);
}
std::uint32_t floatBits(float value) {
    return bitCast<std::uint32_t>(value);
}

// Random extended numbers whose significands have a random count of significant bits, so that
// exact results and halfway cases come up often, with now and then a zero, an infinity or NaN.
class OperandSource {
  public:
    explicit OperandSource(std::uint64_t seed) : random_(seed) {}

    // Gives a value of either sign whose magnitude is at least 2^exponent and below twice that,
    // for an exponent in the given range, both ends included.
    long double finite(int minExponent, int maxExponent) {
        const int width = 1 + static_cast<int>(random_() % 64);
        std::uint64_t significand = random_() | 1;
        // Setting the lowest bit above and the highest below gives exactly this width: width 3
        // yields 101 or 111 in binary. Width 64 is kept apart because shifting a 64-bit value by
        // 64 is undefined.
        significand = width == 64 ? significand : significand & ((std::uint64_t{1} << width) - 1);
        significand |= std::uint64_t{1} << (width - 1);
        std::uniform_int_distribution<int> exponent(minExponent, maxExponent);
        // Taking off width - 1 puts the leading bit at the drawn exponent: 5 has width 3, so with
        // exponent 10 it becomes 5 * 2^8 = 1280, between 2^10 and 2^11.
        const long double magnitude =
            std::ldexp(static_cast<long double>(significand), exponent(random_) - width + 1);
        return (random_() & 1) != 0 ? -magnitude : magnitude;
    }

    long double any(int minExponent, int maxExponent) {
        constexpr int SPECIAL_ONE_IN = 50;
        if (random_() % SPECIAL_ONE_IN != 0) {
            return finite(minExponent, maxExponent);
        }
        const long double specials[] = {0.0L, -0.0L, std::numeric_limits<long double>::infinity(),
                                        -std::numeric_limits<long double>::infinity(),
                                        std::numeric_limits<long double>::quiet_NaN()};
        return specials[random_() % std::size(specials)];
    }

    // A number close to the given one: the same, or a few units in the last place away; for a
    // zero the other zero (stepping would reach the extended subnormals, not modelled).
    long double near(long double value) {
        // Infinities and NaN are not normal either and come back unchanged.
        if (!std::isnormal(value)) {
            return value == 0 ? -value : value;
        }
        // From 0 to 4 steps, so equal pairs come up as well as unequal ones.
        const int steps = static_cast<int>(random_() % 5);
        const bool up = (random_() & 1) != 0;
        for (int i = 0; i < steps; ++i) {
            value = std::nextafter(value, up ? std::numeric_limits<long double>::infinity()
                                             : -std::numeric_limits<long double>::infinity());
        }
        return value;
    }

  private:
    std::mt19937_64 random_;
};

class SoftwareAgainstHardware : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, which matters because softOf would
        // give wrong significands for another format.
        if (!HARDWARE_EXTENDED) {
            GTEST_SKIP() << "long double is not the x87 format on this machine";
        }
    }

    // Made anew for each test, so adding or reordering tests does not change the operands of the
    // others.
    OperandSource source_{SEED};
};

// With exponents up to 5000 either way, finite products stay far inside the x87 exponent range.
// The hardware therefore neither overflows nor reaches its subnormals, which the software type
// does not model.
TEST_F(SoftwareAgainstHardware, Multiply) {
    for (int i = 0; i < RANDOM_CASES; ++i) {
        const long double a = source_.any(-5000, 5000);
        const long double b = source_.any(-5000, 5000);
        ASSERT_TRUE(sameValue(softOf(a) * softOf(b), a * b)) << std::hexfloat << a << " * " << b;
    }
}

// Zero divisors come up through the special values, so x / 0 and 0 / 0 are compared here too.
TEST_F(SoftwareAgainstHardware, Divide) {
    for (int i = 0; i < RANDOM_CASES; ++i) {
        const long double a = source_.any(-5000, 5000);
        const long double b = source_.any(-5000, 5000);
        ASSERT_TRUE(sameValue(softOf(a) / softOf(b), a / b)) << std::hexfloat << a << " / " << b;
    }
}

// Most of the values lie around the binary64 subnormals and the binary64 overflow.
TEST_F(SoftwareAgainstHardware, ToDouble) {
    for (int i = 0; i < RANDOM_CASES; ++i) {
        // The binary64 subnormals span 2^-1074 to 2^-1022, and overflow starts near 2^1024. Both
        // ranges reach past these limits, so results of zero and infinity come up as well.
        const long double value = (i % 2 == 0) ? source_.any(-1140, -1000) : source_.any(990, 1030);
        // The cast rounds once, from 64 bits to 53, and the software must do the same. NaN is
        // compared bit for bit here.
        ASSERT_EQ(doubleBits(softOf(value).toDouble()), doubleBits(static_cast<double>(value)))
            << std::hexfloat << value;
    }
}

TEST_F(SoftwareAgainstHardware, ToFloat) {
    for (int i = 0; i < RANDOM_CASES; ++i) {
        // The same plan for binary32, whose subnormals span 2^-149 to 2^-126 and which overflows
        // near 2^128.
        const long double value = (i % 2 == 0) ? source_.any(-160, -110) : source_.any(100, 130);
        ASSERT_EQ(floatBits(softOf(value).toFloat()), floatBits(static_cast<float>(value)))
            << std::hexfloat << value;
    }
}

TEST_F(SoftwareAgainstHardware, Compare) {
    for (int i = 0; i < RANDOM_CASES; ++i) {
        // The narrow range makes equal exponents frequent, so that the significands often decide.
        const long double a = source_.any(-20, 20);
        const long double b = (i % 2 == 0) ? source_.near(a) : source_.any(-20, 20);
        // A NaN on either side makes both results unordered, and these compare equal.
        EXPECT_EQ(softOf(a) <=> softOf(b), a <=> b) << std::hexfloat << a << " <=> " << b;
        EXPECT_EQ(softOf(a) == softOf(b), a == b) << std::hexfloat << a << " == " << b;
    }
}

// The conversions from binary64 and binary32 are exact, subnormals and specials included.
TEST_F(SoftwareAgainstHardware, Widening) {
    std::mt19937_64 random(SEED);
    for (int i = 0; i < RANDOM_CASES; ++i) {
        // Raw bits reach every kind of double, where arithmetic on random numbers would seldom
        // give a subnormal or a NaN.
        const auto asDouble = bitCast<double>(random());
        const auto asFloat = bitCast<float>(static_cast<std::uint32_t>(random()));
        ASSERT_TRUE(sameValue(SoftExtended::fromDouble(asDouble), asDouble)) << asDouble;
        ASSERT_TRUE(sameValue(SoftExtended::fromFloat(asFloat), asFloat)) << asFloat;
        const std::uint64_t wholeBits = random();
        // The shift of 0 to 63 spreads the numbers over all lengths; unshifted, nearly all would
        // have close to 64 bits.
        const std::uint64_t whole = wholeBits >> (random() % 64);
        ASSERT_TRUE(sameValue(SoftExtended::fromUint64(whole), static_cast<long double>(whole)));
    }
}

// The rounding cases that random operands reach only by chance, on the software path on every
// machine.
struct RoundingCase {
    const char* what;
    std::uint64_t significand;  // value = significand * 2^binaryExponent
    int binaryExponent;
    // A binary64 pattern for SoftToDouble; for SoftToFloat a binary32 pattern in the low 32 bits.
    std::uint64_t expectedBits;
};

void PrintTo(const RoundingCase& c, std::ostream* out) {
    *out << c.what;
}

// Goes straight from a scaled integer to the result, with no long double involved.
class SoftToDouble : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(SoftToDouble, RoundsOnce) {
    const RoundingCase& c = GetParam();
    SCOPED_TRACE(c.what);
    EXPECT_EQ(doubleBits(SoftExtended::fromScaled(c.significand, c.binaryExponent).toDouble()),
              c.expectedBits);
}

// A tie goes to the even neighbour: 2^53 + 1 lies between 2^53 and 2^53 + 2 and goes down, 2^53 +
// 3 goes up to 2^53 + 4. At the top, 0xFFFFFFFFFFFFFC00 * 2^960 is 2^1024 - 2^970, halfway between
// the largest finite value and 2^1024, so it becomes infinity.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoftToDouble,
    ::testing::Values(
        RoundingCase{"one", 1, 0, 0x3FF0000000000000},
        RoundingCase{"tie rounds down to even", (std::uint64_t{1} << 53) + 1, 0,
                     0x4340000000000000},
        RoundingCase{"tie rounds up to even", (std::uint64_t{1} << 53) + 3, 0, 0x4340000000000002},
        RoundingCase{"just above a tie", TOP_BIT | (std::uint64_t{1} << 10) | 1, 0,
                     0x43E0000000000001},
        RoundingCase{"largest finite", 0xFFFFFFFFFFFFF800, 960, 0x7FEFFFFFFFFFFFFF},
        RoundingCase{"halfway to 2^1024 overflows", 0xFFFFFFFFFFFFFC00, 960, 0x7FF0000000000000},
        RoundingCase{"just below halfway to 2^1024", 0xFFFFFFFFFFFFFBFF, 960, 0x7FEFFFFFFFFFFFFF},
        RoundingCase{"2^1024 overflows", 1, 1024, 0x7FF0000000000000},
        RoundingCase{"smallest subnormal", 1, -1074, 0x0000000000000001},
        RoundingCase{"half the smallest subnormal ties to zero", 1, -1075, 0},
        RoundingCase{"above half the smallest subnormal", 3, -1076, 0x0000000000000001},
        RoundingCase{"1.5 smallest subnormals ties up to 2", 3, -1075, 0x0000000000000002},
        RoundingCase{"far below the subnormals", 1, -2000, 0},
        RoundingCase{"subnormal rounding up to the smallest normal", 0xFFFFFFFFFFFFFFFF, -1086,
                     0x0010000000000000}));

class SoftToFloat : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(SoftToFloat, RoundsOnce) {
    const RoundingCase& c = GetParam();
    SCOPED_TRACE(c.what);
    EXPECT_EQ(floatBits(SoftExtended::fromScaled(c.significand, c.binaryExponent).toFloat()),
              c.expectedBits);
}

// In the last case the value is 1 + 2^-24 + 2^-63, just above the middle between 1 and 1 + 2^-23,
// so it rounds up. Rounding to binary64 first would drop the 2^-63, leave an exact tie and give 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoftToFloat,
    ::testing::Values(RoundingCase{"largest finite", 0xFFFFFF, 104, 0x7F7FFFFF},
                      RoundingCase{"2^128 - 2^103 overflows", 0x1FFFFFF, 103, 0x7F800000},
                      RoundingCase{"just below it", 0xFFFFFF7FFFFFFFFF, 64, 0x7F7FFFFF},
                      RoundingCase{"smallest subnormal", 1, -149, 0x00000001},
                      RoundingCase{"half the smallest subnormal ties to zero", 1, -150, 0},
                      RoundingCase{"just above that half", TOP_BIT + 1, -213, 0x00000001},
                      RoundingCase{"tie between subnormals to even", 5, -150, 0x00000002},
                      RoundingCase{"single rounding, not by way of binary64",
                                   (std::uint64_t{1} << 63) | (std::uint64_t{1} << 39) | 1, -63,
                                   0x3F800001}));

TEST(SoftExtendedSpecials, FollowIeee) {
    const SoftExtended zero = SoftExtended::fromDouble(0.0);
    const SoftExtended one = SoftExtended::fromDouble(1.0);
    const SoftExtended infinity = SoftExtended::infinity(false);
    EXPECT_EQ((one / zero).kind(), SoftExtended::Kind::Infinity);
    // The sign of the dividend has to survive the division by zero.
    EXPECT_TRUE((SoftExtended::fromDouble(-1.0) / zero).negative());
    EXPECT_EQ((zero / zero).kind(), SoftExtended::Kind::NaN);
    EXPECT_EQ((infinity * zero).kind(), SoftExtended::Kind::NaN);
    EXPECT_EQ((infinity / infinity).kind(), SoftExtended::Kind::NaN);
    EXPECT_EQ((one / infinity).kind(), SoftExtended::Kind::Zero);
    EXPECT_EQ(SoftExtended::notANumber() <=> one, std::partial_ordering::unordered);
    EXPECT_EQ(zero, SoftExtended::fromDouble(-0.0));
    // Read through signbit, since == does not see the sign of a zero.
    EXPECT_TRUE(std::signbit((SoftExtended::fromDouble(-1.0) * zero).toDouble()));
    EXPECT_TRUE(std::isnan((zero / zero).toFloat()));
}

// The same on whichever path this machine uses: the calculator divides by user input.
TEST(ExtendedSpecials, FollowIeee) {
    const Extended zero = Extended::fromFloat(0.0f);
    const Extended one = Extended::fromFloat(1.0f);
    const Extended quotient = one / zero;
    EXPECT_FALSE(quotient.isFinite());
    // Shows that the infinity is positive and sorts above every finite double.
    EXPECT_GT(quotient, Extended::fromDouble(std::numeric_limits<double>::max()));
    EXPECT_TRUE(std::isinf(quotient.toFloat()));
    const Extended undefined = zero / zero;
    EXPECT_FALSE(undefined.isFinite());
    // A NaN is unordered even with itself, so EXPECT_EQ(undefined, undefined) would fail.
    EXPECT_EQ(undefined <=> undefined, std::partial_ordering::unordered);
    EXPECT_TRUE(std::isnan(undefined.toDouble()));
    EXPECT_TRUE((one * zero).isFinite());
}

TEST(Extended, RoundsEachOperationToSixtyFourBits) {
    const Extended one = Extended::fromUint64(1);
    const Extended three = Extended::fromUint64(3);
    // 1/3 is 0xAAAAAAAAAAAAAAAB * 2^-65; times 3 that is 1 + 2^-65, which rounds back to 1.
    EXPECT_EQ(one / three, Extended::fromScaled(0xAAAAAAAAAAAAAAAB, -65));
    EXPECT_EQ(one / three * three, one);
    // (2^32 + 1) * (2^32 + 3) = 2^64 + 2^34 + 3 needs 65 bits and lies halfway: it rounds up
    // to the even neighbour, (2^63 + 2^33 + 2) * 2.
    const Extended product = Extended::fromUint64((std::uint64_t{1} << 32) + 1) *
                             Extended::fromUint64((std::uint64_t{1} << 32) + 3);
    EXPECT_EQ(product, Extended::fromScaled(TOP_BIT + (std::uint64_t{1} << 33) + 2, 1));
    // (2^32 + 1)^2 = 2^64 + 2^33 + 1 lies halfway too and rounds down to the even one.
    const Extended square = Extended::fromUint64((std::uint64_t{1} << 32) + 1) *
                            Extended::fromUint64((std::uint64_t{1} << 32) + 1);
    EXPECT_EQ(square, Extended::fromScaled(TOP_BIT + (std::uint64_t{1} << 32), 1));
}

TEST(Extended, WidensExactly) {
    EXPECT_EQ(Extended::fromFloat(0.1f).toFloat(), 0.1f);
    EXPECT_EQ(Extended::fromDouble(0.1).toDouble(), 0.1);
    EXPECT_EQ(Extended::fromDouble(std::numeric_limits<double>::denorm_min()).toDouble(),
              std::numeric_limits<double>::denorm_min());
    // Both would round to 2^64 in binary64, so the strict order holds only if all 64 bits are
    // kept.
    EXPECT_LT(Extended::fromUint64(UINT64_MAX - 1), Extended::fromUint64(UINT64_MAX));
}

// 10^e with the significand shifted up to its top bit, for comparing representations.
ScaledPower normalized(ScaledPower power) {
    const int shift = std::countl_zero(power.significand);
    return {power.significand << shift, power.binaryExponent - shift};
}

TEST(PowersOfTen, ExactUpTo10To27) {
    std::uint64_t powerOfFive = 1;  // 5^27 < 2^63
    for (int e = 0; e <= 27; ++e) {
        // 10^e is 5^e * 2^e, so the power of five is the significand and e itself the exponent.
        const ScaledPower expected = normalized({powerOfFive, e});
        const ScaledPower actual = normalized(nearestPowerOfTen(e));
        EXPECT_EQ(actual.significand, expected.significand) << "10^" << e;
        EXPECT_EQ(actual.binaryExponent, expected.binaryExponent) << "10^" << e;
        powerOfFive *= 5;
    }
}

// Rounded significands worked out separately with exact rational arithmetic.
TEST(PowersOfTen, RoundedValues) {
    struct Case {
        int e;
        std::uint64_t significand;
        int binaryExponent;
    };
    // The significands have their top bit set, the form that normalized returns. For 10^-1, 2^67 /
    // 10 ends in .8 and rounds up, which is why the last digit is D and not C.
    const Case cases[] = {
        {-346, 0xC3C05EE50655E1FA, -1213}, {-308, 0xE61ACF033D1A45DF, -1087},
        {-100, 0xDFF9772470297EBD, -396},  {-45, 0xB6B00D69BB55C8D1, -213},
        {-27, 0x9E74D1B791E07E48, -153},   {-5, 0xA7C5AC471B478423, -80},
        {-1, 0xCCCCCCCCCCCCCCCD, -67},     {28, 0x813F3978F8940984, 30},
        {100, 0x924D692CA61BE758, 269},    {308, 0x8E679C2F5E44FF8F, 960},
        {314, 0x87CEC76F1C830549, 980},
    };
    for (const Case& c : cases) {
        const ScaledPower actual = normalized(nearestPowerOfTen(c.e));
        EXPECT_EQ(actual.significand, c.significand) << "10^" << c.e;
        EXPECT_EQ(actual.binaryExponent, c.binaryExponent) << "10^" << c.e;
        // Checks the Extended built from the table as well, on whichever path this machine uses.
        EXPECT_EQ(powerOfTen(c.e), Extended::fromScaled(c.significand, c.binaryExponent));
    }
}

// The C library's strtold rounds correctly to nearest: every entry against it.
TEST_F(SoftwareAgainstHardware, PowersOfTenMatchStrtold) {
    // Uses the fixture only for its skip: the comparison needs a long double that holds all 64
    // bits of a significand. Both ends of the table are included.
    for (int e = MIN_POWER_OF_TEN; e <= MAX_POWER_OF_TEN; ++e) {
        const std::string text = "1e" + std::to_string(e);
        const long double expected = std::strtold(text.c_str(), nullptr);
        const ScaledPower power = nearestPowerOfTen(e);
        // The cast keeps the whole significand and ldexp only moves the exponent, so the table
        // entry is compared without a further rounding.
        EXPECT_EQ(std::ldexp(static_cast<long double>(power.significand), power.binaryExponent),
                  expected)
            << text;
    }
}

}  // namespace
}  // namespace davururi
