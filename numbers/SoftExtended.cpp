#include "numbers/SoftExtended.h"

#include <bit>
#include <limits>

#include "numbers/BitCast.h"

namespace davururi {

namespace {

// The range of the x87 extended format's normal numbers, as exponents of the leading bit.
constexpr int EXTENDED_MIN_EXPONENT = -16382;
constexpr int EXTENDED_MAX_EXPONENT = 16383;

constexpr std::uint64_t TOP_BIT = std::uint64_t{1} << 63;

// A binary interchange format that an extended value is rounded into.
struct BinaryFormat {
    int precision;    // significand bits, the hidden bit included
    int minExponent;  // exponent of the smallest normal number
    int maxExponent;  // exponent of the largest finite number
    int signBit;      // position of the sign in the encoding

    std::uint64_t infinityBits() const {
        return static_cast<std::uint64_t>(2 * maxExponent + 1) << (precision - 1);
    }
};

constexpr BinaryFormat BINARY64{53, -1022, 1023, 63};
constexpr BinaryFormat BINARY32{24, -126, 127, 31};

struct Product {
    std::uint64_t high;
    std::uint64_t low;
};

// The full 128-bit product, from 32-bit halves so that no compiler extension is needed.
Product multiplyWide(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t LOW_HALF = 0xFFFFFFFFu;
    const std::uint64_t aLow = a & LOW_HALF;
    const std::uint64_t aHigh = a >> 32;
    const std::uint64_t bLow = b & LOW_HALF;
    const std::uint64_t bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t lowHigh = aLow * bHigh;
    const std::uint64_t highLow = aHigh * bLow;
    const std::uint64_t highHigh = aHigh * bHigh;
    const std::uint64_t middle = (lowLow >> 32) + (lowHigh & LOW_HALF) + (highLow & LOW_HALF);
    return {highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
            (middle << 32) | (lowLow & LOW_HALF)};
}

// The encoding, sign excluded, of significand * 2^(exponent - 63) (top bit of the significand
// set) rounded once to nearest, ties to even, into the format, subnormals and overflow included.
std::uint64_t roundInto(std::uint64_t significand, int exponent, BinaryFormat format) {
    if (exponent > format.maxExponent) {
        return format.infinityBits();
    }
    const bool subnormal = exponent < format.minExponent;
    // The number of low bits that go: below the smallest normal the unit in the last place
    // stays that of the smallest subnormal.
    const int shift = 64 - format.precision + (subnormal ? format.minExponent - exponent : 0);
    if (shift > 64) {
        return 0;  // below half the smallest subnormal
    }
    std::uint64_t kept = shift == 64 ? 0 : significand >> shift;
    const std::uint64_t rest = shift == 64 ? significand : significand & ((1ull << shift) - 1);
    const std::uint64_t half = 1ull << (shift - 1);
    if (rest > half || (rest == half && (kept & 1) != 0)) {
        ++kept;
    }
    if (subnormal) {
        // A subnormal that rounds up to the smallest normal carries into the exponent field.
        return kept;
    }
    // The hidden bit adds one to the biased exponent, and a carry out of the significand adds
    // one more, up to the infinity encoding.
    return (static_cast<std::uint64_t>(exponent - format.minExponent) << (format.precision - 1)) +
           kept;
}

std::uint64_t encode(const SoftExtended& value, BinaryFormat format) {
    const std::uint64_t sign = value.negative() ? std::uint64_t{1} << format.signBit : 0;
    switch (value.kind()) {
        case SoftExtended::Kind::Zero:
            return sign;
        case SoftExtended::Kind::Infinity:
            return sign | format.infinityBits();
        case SoftExtended::Kind::NaN:
            return format.infinityBits() | (std::uint64_t{1} << (format.precision - 2));
        case SoftExtended::Kind::Normal:
            break;
    }
    return sign | roundInto(value.significand(), value.exponent(), format);
}

// The order of the magnitudes of two numbers that are neither zero nor NaN.
std::strong_ordering compareMagnitudes(const SoftExtended& a, const SoftExtended& b) {
    const bool aInfinite = a.kind() == SoftExtended::Kind::Infinity;
    const bool bInfinite = b.kind() == SoftExtended::Kind::Infinity;
    if (aInfinite || bInfinite) {
        return aInfinite <=> bInfinite;
    }
    if (a.exponent() != b.exponent()) {
        return a.exponent() <=> b.exponent();
    }
    return a.significand() <=> b.significand();
}

// -1 for a negative number, 0 for a zero, 1 for a positive number.
int signClass(const SoftExtended& value) {
    if (value.kind() == SoftExtended::Kind::Zero) {
        return 0;
    }
    return value.negative() ? -1 : 1;
}

}  // namespace

SoftExtended SoftExtended::fromFloat(float value) {
    return fromDouble(static_cast<double>(value));  // exact
}

SoftExtended SoftExtended::fromDouble(double value) {
    constexpr int FRACTION_BITS = 52;
    constexpr std::uint64_t FRACTION_MASK = (std::uint64_t{1} << FRACTION_BITS) - 1;
    constexpr int EXPONENT_FIELD_MAX = 0x7FF;
    constexpr int UNIT_EXPONENT = 1075;  // bias plus fraction bits
    const auto bits = bitCast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const auto field = static_cast<int>((bits >> FRACTION_BITS) & EXPONENT_FIELD_MAX);
    const std::uint64_t fraction = bits & FRACTION_MASK;
    if (field == EXPONENT_FIELD_MAX) {
        return fraction == 0 ? infinity(negative) : notANumber();
    }
    if (field == 0 && fraction == 0) {
        return zero(negative);
    }
    // A binary64 subnormal is a normal extended number.
    const std::uint64_t significand = field == 0 ? fraction : fraction | (FRACTION_MASK + 1);
    const int unitExponent = (field == 0 ? 1 : field) - UNIT_EXPONENT;
    SoftExtended result = fromScaled(significand, unitExponent);
    result.negative_ = negative;
    return result;
}

SoftExtended SoftExtended::fromUint64(std::uint64_t value) {
    return fromScaled(value, 0);
}

SoftExtended SoftExtended::fromScaled(std::uint64_t significand, int binaryExponent) {
    if (significand == 0) {
        return zero(false);
    }
    const int leadingZeros = std::countl_zero(significand);
    return rounded(false, significand << leadingZeros, binaryExponent + 63 - leadingZeros, false,
                   false);
}

SoftExtended SoftExtended::infinity(bool negative) {
    return {Kind::Infinity, negative, 0, 0};
}

SoftExtended SoftExtended::notANumber() {
    return {Kind::NaN, false, 0, 0};
}

SoftExtended SoftExtended::rounded(bool negative, std::uint64_t significand, int exponent,
                                   bool roundBit, bool sticky) {
    if (roundBit && (sticky || (significand & 1) != 0)) {
        ++significand;
        if (significand == 0) {
            significand = TOP_BIT;
            ++exponent;
        }
    }
    if (exponent > EXTENDED_MAX_EXPONENT) {
        return infinity(negative);
    }
    if (exponent < EXTENDED_MIN_EXPONENT) {
        return zero(negative);
    }
    return {Kind::Normal, negative, significand, exponent};
}

SoftExtended operator*(const SoftExtended& a, const SoftExtended& b) {
    using Kind = SoftExtended::Kind;
    if (a.kind_ == Kind::NaN || b.kind_ == Kind::NaN) {
        return SoftExtended::notANumber();
    }
    const bool negative = a.negative_ != b.negative_;
    const bool anyZero = a.kind_ == Kind::Zero || b.kind_ == Kind::Zero;
    if (a.kind_ == Kind::Infinity || b.kind_ == Kind::Infinity) {
        return anyZero ? SoftExtended::notANumber() : SoftExtended::infinity(negative);
    }
    if (anyZero) {
        return SoftExtended::zero(negative);
    }
    // The product of two significands in [2^63, 2^64) lies in [2^126, 2^128).
    Product product = multiplyWide(a.significand_, b.significand_);
    int exponent = a.exponent_ + b.exponent_;
    if ((product.high & TOP_BIT) != 0) {
        ++exponent;
    } else {
        product.high = (product.high << 1) | (product.low >> 63);
        product.low <<= 1;
    }
    return SoftExtended::rounded(negative, product.high, exponent, (product.low & TOP_BIT) != 0,
                                 (product.low << 1) != 0);
}

SoftExtended operator/(const SoftExtended& a, const SoftExtended& b) {
    using Kind = SoftExtended::Kind;
    if (a.kind_ == Kind::NaN || b.kind_ == Kind::NaN) {
        return SoftExtended::notANumber();
    }
    const bool negative = a.negative_ != b.negative_;
    if (a.kind_ == Kind::Infinity) {
        return b.kind_ == Kind::Infinity ? SoftExtended::notANumber()
                                         : SoftExtended::infinity(negative);
    }
    if (b.kind_ == Kind::Infinity) {
        return SoftExtended::zero(negative);
    }
    if (b.kind_ == Kind::Zero) {
        return a.kind_ == Kind::Zero ? SoftExtended::notANumber()
                                     : SoftExtended::infinity(negative);
    }
    if (a.kind_ == Kind::Zero) {
        return SoftExtended::zero(negative);
    }
    // Long division, one quotient bit a step: 64 significand bits and the round bit. The
    // partial remainder stays below twice the divisor, so it needs one bit beyond 64 (carry).
    const std::uint64_t divisor = b.significand_;
    std::uint64_t remainder = a.significand_;
    bool carry = false;
    int exponent = a.exponent_ - b.exponent_;
    if (a.significand_ < divisor) {
        --exponent;
        carry = true;  // 2 * dividend, whose top bit is set
        remainder <<= 1;
    }
    std::uint64_t quotient = 0;
    bool roundBit = false;
    constexpr int QUOTIENT_STEPS = 65;
    for (int step = 0; step < QUOTIENT_STEPS; ++step) {
        const bool bit = carry || remainder >= divisor;
        if (bit) {
            remainder -= divisor;
        }
        if (step < QUOTIENT_STEPS - 1) {
            quotient = (quotient << 1) | (bit ? 1 : 0);
        } else {
            roundBit = bit;
        }
        carry = (remainder & TOP_BIT) != 0;
        remainder <<= 1;
    }
    return SoftExtended::rounded(negative, quotient, exponent, roundBit, carry || remainder != 0);
}

std::partial_ordering operator<=>(const SoftExtended& a, const SoftExtended& b) {
    using Kind = SoftExtended::Kind;
    if (a.kind_ == Kind::NaN || b.kind_ == Kind::NaN) {
        return std::partial_ordering::unordered;
    }
    const int aClass = signClass(a);
    const int bClass = signClass(b);
    if (aClass != bClass || aClass == 0) {
        return aClass <=> bClass;
    }
    return aClass > 0 ? compareMagnitudes(a, b) : compareMagnitudes(b, a);
}

double SoftExtended::toDouble() const {
    return bitCast<double>(encode(*this, BINARY64));
}

float SoftExtended::toFloat() const {
    return bitCast<float>(static_cast<std::uint32_t>(encode(*this, BINARY32)));
}

}  // namespace davururi
