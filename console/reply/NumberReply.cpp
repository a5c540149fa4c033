#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "numbers/Extended.h"
#include "numbers/PowersOfTen.h"
#include "numbers/Stored.h"
#include "reply/ReplyConversion.h"

namespace davururi {

namespace {

using NumberConversion = Conversion<float>;

// 10^18 - 1 < 2^60: the kept digits are exact in a 64-bit significand.
constexpr int MAX_SIGNIFICANT_DIGITS = 18;
// Exponent digits beyond this do not wrap round: the exponent stays there.
constexpr int MAX_EXPONENT = 32767;
// Halfway between the largest binary32 value and 2^128: from here binary32 rounds to infinity.
constexpr double BINARY32_OVERFLOW = 0x1.ffffffp127;

constexpr std::uint64_t INT16_SPAN = 0x10000;
constexpr std::uint64_t INT32_SPAN = 0x100000000;
constexpr std::uint64_t INT32_LIMIT = 0x80000000;  // 2^31

// Inside a decimal number a carriage return is ignored too.
bool isInnerBlank(char c) {
    return isReplyBlank(c) || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isTypeMark(char c) {
    return c == '!' || c == '#' || c == '%' || c == '&';
}

bool isExponentLetter(char c) {
    return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}

// The value of c as a digit of the radix, or none.
std::optional<int> radixDigit(char c, int radix) {
    int value = radix;
    if (isDigit(c)) {
        value = c - '0';
    } else if (c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    }
    return value < radix ? std::optional<int>{value} : std::nullopt;
}

class Scanner {
  public:
    explicit Scanner(std::string_view line) : line_(line) {}

    bool atEnd() const { return position_ == line_.size(); }
    // The character at the position; NUL at the end, which continues nothing.
    char peek() const { return atEnd() ? '\0' : line_[position_]; }
    void advance() { ++position_; }

    bool take(char c) {
        if (atEnd() || line_[position_] != c) {
            return false;
        }
        ++position_;
        return true;
    }

    template <typename Predicate>
    void skip(Predicate predicate) {
        while (!atEnd() && predicate(line_[position_])) {
            ++position_;
        }
    }

    // A reply holds one value: after it only blanks may stand.
    bool onlyBlanksLeft() {
        skip(isReplyBlank);
        return atEnd();
    }

  private:
    std::string_view line_;
    std::size_t position_ = 0;
};

struct DecimalNumber {
    bool negative = false;
    std::uint64_t digits = 0;  // the first significant digits as a whole number
    int keptDigits = 0;
    // The power of ten that the place of the decimal point gives to `digits`.
    std::int64_t pointShift = 0;
    bool hasPoint = false;
    bool hasExponent = false;
    bool negativeExponent = false;
    int exponent = 0;
    char typeMark = '\0';

    void addDigit(int digit) {
        const bool significant = digits != 0 || digit != 0;
        // Leading zeros are never dropped, so they still place the point after it.
        const bool kept = !significant || keptDigits < MAX_SIGNIFICANT_DIGITS;
        if (significant && kept) {
            digits = digits * 10 + static_cast<std::uint64_t>(digit);
            ++keptDigits;
        }
        if (hasPoint && kept) {
            --pointShift;
        } else if (!hasPoint && !kept) {
            ++pointShift;
        }
    }

    void addExponentDigit(int digit) { exponent = std::min(exponent * 10 + digit, MAX_EXPONENT); }

    // Whether "%" or "&" accepts the number: a whole number written without point and
    // exponent, from -limit - 1 to limit.
    bool isWholeWithin(std::uint64_t limit) const {
        return !hasPoint && !hasExponent && pointShift == 0 && digits <= limit + (negative ? 1 : 0);
    }

    int powerOfTenApplied() const {
        const std::int64_t power = pointShift + (negativeExponent ? -exponent : exponent);
        return static_cast<int>(
            std::clamp<std::int64_t>(power, MIN_POWER_OF_TEN, MAX_POWER_OF_TEN));
    }
};

// Sign, digits with one point, exponent and type mark, each part optional, blanks ignored up to
// the type mark. Stops at the first character that cannot continue the number.
DecimalNumber scanDecimal(Scanner& scanner) {
    DecimalNumber number;
    scanner.skip(isInnerBlank);
    if (scanner.take('-')) {
        number.negative = true;
    } else {
        scanner.take('+');
    }
    for (;;) {
        scanner.skip(isInnerBlank);
        const char c = scanner.peek();
        if (isDigit(c)) {
            number.addDigit(c - '0');
        } else if (c == '.' && !number.hasPoint) {
            number.hasPoint = true;
        } else {
            break;
        }
        scanner.advance();
    }
    if (isExponentLetter(scanner.peek())) {
        number.hasExponent = true;
        scanner.advance();
        scanner.skip(isInnerBlank);
        if (scanner.take('-')) {
            number.negativeExponent = true;
        } else {
            scanner.take('+');
        }
        for (scanner.skip(isInnerBlank); isDigit(scanner.peek()); scanner.skip(isInnerBlank)) {
            number.addExponentDigit(scanner.peek() - '0');
            scanner.advance();
        }
    }
    if (isTypeMark(scanner.peek())) {
        number.typeMark = scanner.peek();
        scanner.advance();
    }
    return number;
}

// digits * 10^power rounded to 64 bits, then to binary64, then to binary32.
NumberConversion decimalValue(const DecimalNumber& number) {
    if (number.digits == 0) {
        return NumberConversion::success(0.0f);
    }
    static const Extended largestBinary64 =
        Extended::fromDouble(std::numeric_limits<double>::max());
    const Extended product =
        Extended::fromUint64(number.digits) * powerOfTen(number.powerOfTenApplied());
    if (!(product < largestBinary64)) {
        return NumberConversion::failed(ConversionFailure::Overflow);
    }
    const double binary64 = product.toDouble();
    if (binary64 >= BINARY32_OVERFLOW) {
        return NumberConversion::failed(ConversionFailure::Overflow);
    }
    const float magnitude = stored(static_cast<float>(binary64));
    // A value that underflows to zero is positive zero whatever its sign.
    return NumberConversion::success(number.negative && magnitude != 0.0f ? -magnitude : magnitude);
}

NumberConversion convertDecimal(Scanner& scanner) {
    const DecimalNumber number = scanDecimal(scanner);
    // The form comes first, then the type mark, then the size: 1E39x fails without a message
    // and 1E39% with "Type mismatch".
    if (!scanner.onlyBlanksLeft()) {
        return NumberConversion::failed(ConversionFailure::NoMessage);
    }
    const bool fitsTypeMark =
        (number.typeMark != '%' ||
         number.isWholeWithin(std::numeric_limits<std::int16_t>::max())) &&
        (number.typeMark != '&' || number.isWholeWithin(std::numeric_limits<std::int32_t>::max()));
    if (!fitsTypeMark) {
        return NumberConversion::failed(ConversionFailure::TypeMismatch);
    }
    return decimalValue(number);
}

struct RadixNumber {
    bool negative = false;
    std::uint64_t digits = 0;
    // Digits beyond 32 bits make the line fail with "Overflow": this system's choice, since
    // cutting them to 32 bits would hand over a number the user did not type.
    bool tooLong = false;
    char typeMark = '\0';

    // The digits, negated for a minus sign, as a 32-bit pattern: up to 65535 it reads as a
    // 16-bit two's complement value, beyond as a 32-bit one.
    std::int64_t value() const {
        const std::uint64_t pattern = negative ? (INT32_SPAN - digits) % INT32_SPAN : digits;
        const std::uint64_t span = pattern < INT16_SPAN ? INT16_SPAN : INT32_SPAN;
        const auto signedPattern = static_cast<std::int64_t>(pattern);
        return pattern >= span / 2 ? signedPattern - static_cast<std::int64_t>(span)
                                   : signedPattern;
    }

    bool fitsTypeMark() const {
        if (typeMark != '%' && typeMark != '&') {
            return true;
        }
        const bool withinInt32 = digits < INT32_LIMIT || (negative && digits == INT32_LIMIT);
        if (typeMark == '&') {
            return withinInt32;
        }
        return withinInt32 && value() >= std::numeric_limits<std::int16_t>::min() &&
               value() <= std::numeric_limits<std::int16_t>::max();
    }
};

// "&H" hexadecimal, "&O" or a bare "&" octal, an optional sign, digits, an optional type mark;
// no blank inside.
RadixNumber scanRadix(Scanner& scanner) {
    constexpr int HEXADECIMAL = 16;
    constexpr int OCTAL = 8;
    constexpr std::uint64_t MAX_DIGITS_VALUE = INT32_SPAN - 1;
    scanner.advance();  // the ampersand
    int radix = OCTAL;
    if (scanner.take('H') || scanner.take('h')) {
        radix = HEXADECIMAL;
    } else if (!scanner.take('O')) {
        scanner.take('o');
    }
    RadixNumber number;
    if (scanner.take('-')) {
        number.negative = true;
    } else {
        scanner.take('+');
    }
    for (auto digit = radixDigit(scanner.peek(), radix); digit;
         digit = radixDigit(scanner.peek(), radix)) {
        if (!number.tooLong) {
            number.digits = number.digits * static_cast<std::uint64_t>(radix) +
                            static_cast<std::uint64_t>(*digit);
            number.tooLong = number.digits > MAX_DIGITS_VALUE;
        }
        scanner.advance();
    }
    if (isTypeMark(scanner.peek())) {
        number.typeMark = scanner.peek();
        scanner.advance();
    }
    return number;
}

NumberConversion convertRadix(Scanner& scanner) {
    const RadixNumber number = scanRadix(scanner);
    if (!scanner.onlyBlanksLeft()) {
        return NumberConversion::failed(ConversionFailure::NoMessage);
    }
    if (number.tooLong) {
        return NumberConversion::failed(ConversionFailure::Overflow);
    }
    if (!number.fitsTypeMark()) {
        return NumberConversion::failed(ConversionFailure::TypeMismatch);
    }
    const std::int64_t value = number.value();
    const float magnitude =
        Extended::fromUint64(static_cast<std::uint64_t>(value < 0 ? -value : value)).toFloat();
    return NumberConversion::success(value < 0 ? -magnitude : magnitude);
}

}  // namespace

NumberConversion convertNumberReply(std::string_view line) {
    Scanner scanner(line);
    scanner.skip(isReplyBlank);
    if (scanner.peek() == '&') {
        return convertRadix(scanner);
    }
    return convertDecimal(scanner);
}

}  // namespace davururi
