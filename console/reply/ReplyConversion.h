#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace davururi {

// Why a reply line did not convert. Only the named failures show a message before
// "Redo from start".
enum class ConversionFailure {
    NoMessage,
    Overflow,
    TypeMismatch,
};

// The message shown for a failure, or nullptr when it has none.
const char* failureMessage(ConversionFailure failure);

// The outcome of converting one reply line: the whole value, or the failure. Nothing partial.
template <typename T>
struct Conversion {
    std::optional<T> value;
    ConversionFailure failure = ConversionFailure::NoMessage;

    bool ok() const { return value.has_value(); }
    static Conversion success(T v) {
        return Conversion{std::move(v), ConversionFailure::NoMessage};
    }
    static Conversion failed(ConversionFailure f) { return Conversion{std::nullopt, f}; }
};

// The blanks skipped around a reply's value: space, tab and line feed.
constexpr bool isReplyBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

// A number reply: a decimal number with optional sign, point, exponent and type mark, or a
// radix number (&H, &O, &), as one binary32 value.
Conversion<float> convertNumberReply(std::string_view line);

// An answer reply: a quoted text, or the text up to a comma with its trailing spaces removed.
Conversion<std::string> convertAnswerReply(std::string_view line);

}  // namespace davururi
