#include "numbers/NumericPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace davururi {
namespace {

// The digit field, point included, is at most this wide.
constexpr int MAX_FIELD_WIDTH = 24;
// A number may run this many characters past its field before it switches to the exponent form.
constexpr int SMALL_OVERFLOW_ROOM = 4;
// Bits in a binary32 significand, the implicit leading bit included.
constexpr int SIGNIFICAND_BITS = 24;
// Largest factor applied in one pass over the digits: digit * factor + carry stays far inside
// 64 bits, and few passes are needed even for the 149 halvings of the smallest subnormal.
constexpr std::uint32_t MAX_DIGIT_FACTOR = 1'000'000'000;

// Besides the width limit, the exponent form needs at least one mantissa digit (P - 1 + D).
bool isValidField(int integerPositions, int decimals) {
    return integerPositions >= 1 && decimals >= 0 &&
           integerPositions <= MAX_FIELD_WIDTH - 1 - decimals &&
           integerPositions - 1 + decimals >= 1;
}

// The exact value of a binary32 magnitude: coefficient / 10^scale. Every binary32 value is
// m * 2^e, and for e < 0 that is m * 5^-e / 10^-e, so a finite digit string holds it exactly.
struct ExactDecimal {
    std::string coefficient;  // most significant digit first, no leading zeros; "0" for zero
    int scale = 0;            // how many of the coefficient's digits stand after the point
};

// digits is little-endian (least significant digit first).
void multiplyDigits(std::string& digits, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (char& digit : digits) {
        const std::uint64_t product = static_cast<std::uint64_t>(digit - '0') * factor + carry;
        digit = static_cast<char>('0' + product % 10);
        carry = product / 10;
    }
    for (; carry != 0; carry /= 10) {
        digits.push_back(static_cast<char>('0' + carry % 10));
    }
}

void multiplyByPower(std::string& digits, std::uint32_t base, int exponent) {
    while (exponent > 0) {
        std::uint32_t factor = 1;
        for (; exponent > 0 && factor <= MAX_DIGIT_FACTOR / base; --exponent) {
            factor *= base;
        }
        multiplyDigits(digits, factor);
    }
}

ExactDecimal exactDecimal(float magnitude) {
    if (magnitude == 0.0f) {
        return {"0", 0};
    }
    int exponent = 0;
    const float fraction = std::frexp(magnitude, &exponent);
    // Exact: frexp gives at most 24 significant bits, subnormals included.
    const auto significand = static_cast<std::uint32_t>(std::ldexp(fraction, SIGNIFICAND_BITS));
    const int binaryExponent = exponent - SIGNIFICAND_BITS;

    std::string digits = std::to_string(significand);
    std::reverse(digits.begin(), digits.end());
    ExactDecimal exact;
    if (binaryExponent >= 0) {
        multiplyByPower(digits, 2, binaryExponent);
    } else {
        multiplyByPower(digits, 5, -binaryExponent);
        exact.scale = -binaryExponent;
    }
    std::reverse(digits.begin(), digits.end());
    exact.coefficient = std::move(digits);
    return exact;
}

// The first keep digits, rounded by the first dropped digit. The digits are an exact expansion,
// so a first dropped digit of 5 or more means at least halfway, which rounds up. A carry out of
// the top digit makes the result one digit longer ("999" gives "1000").
std::string roundOff(const std::string& digits, std::size_t keep) {
    std::string kept = digits.substr(0, keep);
    if (digits[keep] < '5') {
        return kept;
    }
    auto digit = kept.rbegin();
    for (; digit != kept.rend() && *digit == '9'; ++digit) {
        *digit = '0';
    }
    if (digit == kept.rend()) {
        kept.insert(kept.begin(), '1');
    } else {
        ++*digit;
    }
    return kept;
}

// The digits of the magnitude rounded to the given decimals, times 10^decimals.
std::string roundToDecimals(const ExactDecimal& exact, int decimals) {
    if (exact.scale <= decimals) {
        return exact.coefficient + std::string(decimals - exact.scale, '0');
    }
    const auto dropped = static_cast<std::size_t>(exact.scale - decimals);
    if (dropped > exact.coefficient.size()) {
        return "0";  // the first dropped digit is a leading zero: below half of the last decimal
    }
    const std::string kept = roundOff(exact.coefficient, exact.coefficient.size() - dropped);
    return kept.empty() ? "0" : kept;
}

// digits * 10^exponent is the magnitude rounded to digits.size() significant digits.
struct SignificantDigits {
    std::string digits;
    int exponent = 0;
};

SignificantDigits roundToSignificant(const ExactDecimal& exact, int count) {
    const auto length = static_cast<int>(exact.coefficient.size());
    if (length <= count) {
        return {exact.coefficient + std::string(count - length, '0'),
                -exact.scale - (count - length)};
    }
    SignificantDigits rounded{roundOff(exact.coefficient, count), length - count - exact.scale};
    if (static_cast<int>(rounded.digits.size()) > count) {
        rounded.digits.pop_back();  // the carry made it 10...0, one digit too many
        ++rounded.exponent;
    }
    return rounded;
}

std::string groupThousands(const std::string& digits) {
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (digits.size() - i) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[i];
    }
    return grouped;
}

// Mantissa of P - 1 integer digits and D decimals, then E, the exponent's sign and two digits.
std::string exponentForm(const ExactDecimal& exact, int integerPositions, int decimals) {
    const int mantissaIntegerDigits = integerPositions - 1;
    const SignificantDigits rounded = roundToSignificant(exact, mantissaIntegerDigits + decimals);
    // The displayed mantissa is the digits divided by 10^decimals.
    const int exponent = rounded.exponent + decimals;
    const std::string exponentDigits = std::to_string(std::abs(exponent));

    std::string text = rounded.digits.substr(0, static_cast<std::size_t>(mantissaIntegerDigits));
    text += '.';
    text += rounded.digits.substr(static_cast<std::size_t>(mantissaIntegerDigits));
    text += 'E';
    text += exponent < 0 ? '-' : '+';
    if (exponentDigits.size() < 2) {
        text += '0';
    }
    text += exponentDigits;
    return text;
}

}  // namespace

NumericPicture NumericPicture::parse(std::string_view text) {
    const std::size_t firstDigit = text.find('#');
    const std::size_t point = text.find('.', firstDigit);
    if (firstDigit == std::string_view::npos || point == std::string_view::npos) {
        throw IllegalFunctionCall();
    }
    const std::string_view integerPart = text.substr(firstDigit, point - firstDigit);
    const std::string_view decimalPart = text.substr(point + 1);
    if (integerPart.find_first_not_of("#,") != std::string_view::npos ||
        decimalPart.find_first_not_of('#') != std::string_view::npos ||
        integerPart.size() + 1 + decimalPart.size() > static_cast<std::size_t>(MAX_FIELD_WIDTH)) {
        throw IllegalFunctionCall();
    }

    NumericPicture picture;
    picture.prefix = text.substr(0, firstDigit);
    picture.integerPositions = static_cast<int>(integerPart.size());
    picture.grouping = integerPart.find(',') != std::string_view::npos;
    picture.decimals = static_cast<int>(decimalPart.size());
    if (!isValidField(picture.integerPositions, picture.decimals)) {
        throw IllegalFunctionCall();
    }
    return picture;
}

std::string formatNumber(const NumericPicture& picture, float value) {
    const int positions = picture.integerPositions;
    const int decimals = picture.decimals;
    // A picture built by hand rather than by parse gets the same check.
    if (!isValidField(positions, decimals)) {
        throw IllegalFunctionCall();
    }
    // Laying out an infinity or a NaN is not defined; keeping them out is the caller's duty.
    if (!std::isfinite(value)) {
        throw std::invalid_argument("formatNumber: the value is not finite");
    }

    const bool negative = value < 0.0f;  // negative zero is not below zero, so it has no sign
    const ExactDecimal exact = exactDecimal(std::fabs(value));
    const std::string scaled = roundToDecimals(exact, decimals);
    const std::size_t decimalCount = static_cast<std::size_t>(decimals);
    const std::size_t wholeLength = scaled.size() > decimalCount ? scaled.size() - decimalCount : 0;
    std::string wholeDigits = scaled.substr(0, wholeLength);
    if (wholeDigits == "0") {
        wholeDigits.clear();  // below 1 the integer text is empty
    }
    const std::string fraction =
        std::string(decimalCount - (scaled.size() - wholeLength), '0') + scaled.substr(wholeLength);
    const std::string integerText = picture.grouping ? groupThousands(wholeDigits) : wholeDigits;
    const int length = static_cast<int>(integerText.size()) + (negative ? 1 : 0);

    std::string text = picture.prefix;
    if (length <= positions) {
        const bool zeroDue = integerText.empty() && length < positions;
        text.append(static_cast<std::size_t>(positions - length - (zeroDue ? 1 : 0)), ' ');
        if (negative) {
            text += '-';
        }
        text += zeroDue ? "0" : integerText;
        text += '.';
        text += fraction;
    } else if (length <= positions + SMALL_OVERFLOW_ROOM) {
        text += '%';
        if (negative) {
            text += '-';
        }
        text += integerText;
        text += '.';
        text += fraction;
    } else {
        text += '%';
        text += negative ? '-' : ' ';
        text += exponentForm(exact, positions, decimals);
    }
    return text;
}

}  // namespace davururi
