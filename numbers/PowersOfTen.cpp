#include "numbers/PowersOfTen.h"

#include <bit>
#include <vector>

namespace davururi {

namespace {

// A whole number of any size, least significant 32-bit limb first, without leading zero limbs.
using BigNumber = std::vector<std::uint32_t>;

constexpr int LIMB_BITS = 32;

void multiplyBy(BigNumber& number, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : number) {
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> LIMB_BITS;
    }
    if (carry != 0) {
        number.push_back(static_cast<std::uint32_t>(carry));
    }
}

// Divides in place, rounding down.
void divideBy(BigNumber& number, std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (auto limb = number.rbegin(); limb != number.rend(); ++limb) {
        const std::uint64_t dividend = (remainder << LIMB_BITS) | *limb;
        *limb = static_cast<std::uint32_t>(dividend / divisor);
        remainder = dividend % divisor;
    }
    while (!number.empty() && number.back() == 0) {
        number.pop_back();
    }
}

int bitLength(const BigNumber& number) {
    if (number.empty()) {
        return 0;
    }
    return static_cast<int>(number.size() - 1) * LIMB_BITS + std::bit_width(number.back());
}

bool bitAt(const BigNumber& number, int position) {
    return ((number[position / LIMB_BITS] >> (position % LIMB_BITS)) & 1) != 0;
}

bool anyBitBelow(const BigNumber& number, int position) {
    if (position <= 0) {
        return false;
    }
    const auto wholeLimbs = static_cast<std::size_t>(position / LIMB_BITS);
    for (std::size_t limb = 0; limb < wholeLimbs; ++limb) {
        if (number[limb] != 0) {
            return true;
        }
    }
    const int partBits = position % LIMB_BITS;
    return partBits != 0 && (number[wholeLimbs] & ((std::uint32_t{1} << partBits) - 1)) != 0;
}

// 5^13 is the largest power of five within a limb: one step does the work of thirteen.
constexpr int FIVES_PER_STEP = 13;

std::uint32_t powerOfFive(int exponent) {
    std::uint32_t power = 1;
    for (int i = 0; i < exponent; ++i) {
        power *= 5;
    }
    return power;
}

// Calls step with factors whose product is 5^exponent.
template <typename Step>
void byPowersOfFive(int exponent, Step step) {
    for (; exponent >= FIVES_PER_STEP; exponent -= FIVES_PER_STEP) {
        step(powerOfFive(FIVES_PER_STEP));
    }
    if (exponent > 0) {
        step(powerOfFive(exponent));
    }
}

// number (plus a fraction when inexact is set) rounded to nearest, ties to even, to 64 bits.
ScaledPower roundToSignificand(const BigNumber& number, bool inexact) {
    constexpr int SIGNIFICAND_BITS = 64;
    const int length = bitLength(number);
    const int dropped = length > SIGNIFICAND_BITS ? length - SIGNIFICAND_BITS : 0;
    std::uint64_t significand = 0;
    for (int bit = length - 1; bit >= dropped; --bit) {
        significand = (significand << 1) | (bitAt(number, bit) ? 1 : 0);
    }
    int binaryExponent = dropped;
    const bool roundBit = dropped > 0 && bitAt(number, dropped - 1);
    const bool sticky = inexact || anyBitBelow(number, dropped - 1);
    if (roundBit && (sticky || (significand & 1) != 0)) {
        ++significand;
        if (significand == 0) {
            significand = std::uint64_t{1} << 63;
            ++binaryExponent;
        }
    }
    return {significand, binaryExponent};
}

}  // namespace

ScaledPower nearestPowerOfTen(int exponent) {
    // 10^e = 5^e * 2^e: only the power of five needs rounding.
    if (exponent >= 0) {
        BigNumber power{1};
        byPowersOfFive(exponent, [&power](std::uint32_t factor) { multiplyBy(power, factor); });
        ScaledPower result = roundToSignificand(power, false);
        result.binaryExponent += exponent;
        return result;
    }
    // 5^-n = 2^-s * (2^s / 5^n). With 2^s >= 2^66 * 5^n (5^n < 2^(3n)) the quotient keeps the
    // 64 significand bits, the round bit and one more; dividing by the factors of 5^n one after
    // another, rounding down each time, gives the same quotient as one division by 5^n. 5^n
    // never divides 2^s, so the quotient is always inexact.
    const int n = -exponent;
    constexpr int QUOTIENT_MARGIN = 66;
    const int s = 3 * n + QUOTIENT_MARGIN;
    BigNumber quotient(static_cast<std::size_t>(s / LIMB_BITS + 1), 0);
    quotient.back() = std::uint32_t{1} << (s % LIMB_BITS);
    byPowersOfFive(n, [&quotient](std::uint32_t divisor) { divideBy(quotient, divisor); });
    ScaledPower result = roundToSignificand(quotient, true);
    result.binaryExponent -= s + n;
    return result;
}

Extended powerOfTen(int exponent) {
    static const std::vector<Extended> table = [] {
        std::vector<Extended> powers;
        powers.reserve(MAX_POWER_OF_TEN - MIN_POWER_OF_TEN + 1);
        for (int e = MIN_POWER_OF_TEN; e <= MAX_POWER_OF_TEN; ++e) {
            const ScaledPower power = nearestPowerOfTen(e);
            powers.push_back(Extended::fromScaled(power.significand, power.binaryExponent));
        }
        return powers;
    }();
    return table[static_cast<std::size_t>(exponent - MIN_POWER_OF_TEN)];
}

}  // namespace davururi
