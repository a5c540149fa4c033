#pragma once

#include <compare>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "numbers/SoftExtended.h"

namespace davururi {

// Where long double is the x87 80-bit format itself (x86), the hardware computes Extended;
// elsewhere (binary64 or binary128 long double, WebAssembly) SoftExtended gives the same bits.
// DAVURURI_SOFTWARE_EXTENDED forces SoftExtended, so that it runs the whole program on x86 too.
#ifdef DAVURURI_SOFTWARE_EXTENDED
inline constexpr bool HARDWARE_EXTENDED = false;
#else
inline constexpr bool HARDWARE_EXTENDED = std::numeric_limits<long double>::digits == 64 &&
                                          std::numeric_limits<long double>::max_exponent == 16384;
#endif

// A number with a 64-bit significand and a wide exponent: the format in which every
// arithmetic expression of the system is evaluated before the result is stored as binary32.
// Infinities and NaN behave as IEEE 754 says (x / 0 is infinite, 0 / 0 is NaN).
class Extended {
  public:
    // Exact.
    static Extended fromFloat(float value);
    static Extended fromDouble(double value);
    static Extended fromUint64(std::uint64_t value);
    // significand * 2^binaryExponent, exact while the result lies in the extended range.
    static Extended fromScaled(std::uint64_t significand, int binaryExponent);

    // Rounded to nearest, ties to even, to a 64-bit significand.
    friend Extended operator*(Extended a, Extended b) { return Extended{a.value_ * b.value_}; }
    friend Extended operator/(Extended a, Extended b) { return Extended{a.value_ / b.value_}; }

    // Zeros of either sign are equal; NaN is unordered.
    friend std::partial_ordering operator<=>(Extended a, Extended b) {
        return a.value_ <=> b.value_;
    }
    friend bool operator==(Extended a, Extended b) { return a.value_ == b.value_; }

    // Each a single rounding to nearest, ties to even, subnormal results included; a magnitude
    // beyond the format's range becomes infinity.
    double toDouble() const;
    float toFloat() const;

    bool isFinite() const;

  private:
    using Storage = std::conditional_t<HARDWARE_EXTENDED, long double, SoftExtended>;

    explicit Extended(Storage value) : value_(value) {}

    Storage value_;
};

}  // namespace davururi
