/*
 * Carries numbers into and out of the 64-bit-significand format, whichever representation the
 * build uses. Each Extended member passes its value to Active, the Conversions specialization
 * picked at compile time from HARDWARE_EXTENDED, and the factories wrap what comes back. Active's
 * choice must match Extended::Storage, or value_ would not fit these calls.
 */
#include "numbers/Extended.h"

#include <cmath>

#include "numbers/Stored.h"

namespace davururi {

namespace {

// The conversions of each storage under one spelling; both are compiled everywhere, only the
// one that matches the machine's long double is used.
template <typename Storage>
struct Conversions;

template <>
struct Conversions<long double> {
    static long double fromDouble(double value) { return value; }
    // Exact only with 64 significand bits: a 53-bit long double would round 2^64 - 1 up to 2^64,
    // but Active then picks SoftExtended.
    static long double fromUint64(std::uint64_t value) { return static_cast<long double>(value); }
    static long double fromScaled(std::uint64_t significand, int binaryExponent) {
        return std::ldexp(static_cast<long double>(significand), binaryExponent);
    }
    static double toDouble(long double value) { return stored(static_cast<double>(value)); }
    static float toFloat(long double value) { return stored(static_cast<float>(value)); }
    static bool isFinite(long double value) { return std::isfinite(value); }
};

template <>
struct Conversions<SoftExtended> {
    static SoftExtended fromDouble(double value) { return SoftExtended::fromDouble(value); }
    static SoftExtended fromUint64(std::uint64_t value) { return SoftExtended::fromUint64(value); }
    static SoftExtended fromScaled(std::uint64_t significand, int binaryExponent) {
        return SoftExtended::fromScaled(significand, binaryExponent);
    }
    static double toDouble(const SoftExtended& value) { return value.toDouble(); }
    static float toFloat(const SoftExtended& value) { return value.toFloat(); }
    static bool isFinite(const SoftExtended& value) { return value.isFinite(); }
};

using Active = Conversions<std::conditional_t<HARDWARE_EXTENDED, long double, SoftExtended>>;

}  // namespace

// Widening binary32 to binary64 loses nothing, so Conversions needs no float entry of its own.
Extended Extended::fromFloat(float value) {
    return Extended{Active::fromDouble(static_cast<double>(value))};
}

Extended Extended::fromDouble(double value) {
    return Extended{Active::fromDouble(value)};
}

Extended Extended::fromUint64(std::uint64_t value) {
    return Extended{Active::fromUint64(value)};
}

Extended Extended::fromScaled(std::uint64_t significand, int binaryExponent) {
    return Extended{Active::fromScaled(significand, binaryExponent)};
}

double Extended::toDouble() const {
    return Active::toDouble(value_);
}

float Extended::toFloat() const {
    return Active::toFloat(value_);
}

bool Extended::isFinite() const {
    return Active::isFinite(value_);
}

}  // namespace davururi
