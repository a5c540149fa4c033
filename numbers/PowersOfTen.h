#pragma once

#include <cstdint>

#include "numbers/Extended.h"

namespace davururi {

// The powers of ten that a number reply can apply: a smaller one turns every 18-digit number
// into zero even as a binary64 subnormal, a larger one makes every nonzero number overflow.
inline constexpr int MIN_POWER_OF_TEN = -346;
inline constexpr int MAX_POWER_OF_TEN = 314;

// significand * 2^binaryExponent.
struct ScaledPower {
    std::uint64_t significand;
    int binaryExponent;
};

// 10^exponent rounded to nearest, ties to even, to a 64-bit significand, worked out exactly
// with whole-number arithmetic. exponent lies in MIN_POWER_OF_TEN..MAX_POWER_OF_TEN.
ScaledPower nearestPowerOfTen(int exponent);

// The same value as an Extended, from a table computed once.
Extended powerOfTen(int exponent);

}  // namespace davururi
