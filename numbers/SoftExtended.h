#pragma once

#include <compare>
#include <cstdint>

namespace davururi {

// A number with a 64-bit significand and a wide exponent, in software: the values of the x87
// 80-bit extended format, for machines whose long double is another format. It gives the same
// bits as the x87 unit for every operand the calculator produces. Extended subnormals are not
// modelled: a product or quotient below the extended range becomes zero, one above it infinity;
// the calculator's operands (binary32 values and constants) never come near either end.
class SoftExtended {
  public:
    enum class Kind : std::uint8_t { Zero, Normal, Infinity, NaN };

    static SoftExtended fromFloat(float value);
    static SoftExtended fromDouble(double value);
    // Exact for every 64-bit whole number.
    static SoftExtended fromUint64(std::uint64_t value);
    // significand * 2^binaryExponent, exact while the result lies in the extended range.
    static SoftExtended fromScaled(std::uint64_t significand, int binaryExponent);
    static SoftExtended infinity(bool negative);
    static SoftExtended notANumber();

    // Rounded to nearest, ties to even, to a 64-bit significand.
    friend SoftExtended operator*(const SoftExtended& a, const SoftExtended& b);
    friend SoftExtended operator/(const SoftExtended& a, const SoftExtended& b);

    // Zeros of either sign are equal; NaN is unordered.
    friend std::partial_ordering operator<=>(const SoftExtended& a, const SoftExtended& b);
    friend bool operator==(const SoftExtended& a, const SoftExtended& b) {
        return (a <=> b) == std::partial_ordering::equivalent;
    }

    // Each a single rounding to nearest, ties to even, subnormal results included; a magnitude
    // beyond the format's range becomes infinity.
    double toDouble() const;
    float toFloat() const;

    bool isFinite() const { return kind_ == Kind::Zero || kind_ == Kind::Normal; }
    Kind kind() const { return kind_; }
    bool negative() const { return negative_; }
    // For a normal number: the value is significand() * 2^(exponent() - 63), with the
    // significand's top bit set.
    std::uint64_t significand() const { return significand_; }
    int exponent() const { return exponent_; }

  private:
    SoftExtended(Kind kind, bool negative, std::uint64_t significand, int exponent)
        : kind_(kind), negative_(negative), significand_(significand), exponent_(exponent) {}
    static SoftExtended zero(bool negative) { return {Kind::Zero, negative, 0, 0}; }
    // Rounds a significand with the bits below it (round bit, then any lower ones) to the
    // nearest, ties to even, and checks the extended range.
    static SoftExtended rounded(bool negative, std::uint64_t significand, int exponent,
                                bool roundBit, bool sticky);

    Kind kind_;
    bool negative_;
    std::uint64_t significand_;
    int exponent_;
};

}  // namespace davururi
