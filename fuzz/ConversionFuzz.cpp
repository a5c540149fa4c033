// Feeds arbitrary reply lines to both conversions and checks what every caller relies on.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "reply/ReplyConversion.h"

namespace {

// The reply editor never hands over a longer line.
constexpr std::size_t MAX_REPLY_LENGTH = 255;

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool sameNumber(const davururi::Conversion<float>& a, const davururi::Conversion<float>& b) {
    return a.ok() == b.ok() && a.failure == b.failure && (!a.ok() || *a.value == *b.value);
}

void checkNumber(std::string_view line) {
    const davururi::Conversion<float> number = davururi::convertNumberReply(line);
    if (number.ok()) {
        require(std::isfinite(*number.value));
        require(!(*number.value == 0.0f && std::signbit(*number.value)));
        require(number.failure == davururi::ConversionFailure::NoMessage);
    } else {
        require(!number.value.has_value());
    }
    // Blanks around the number are skipped.
    if (line.size() < MAX_REPLY_LENGTH) {
        require(sameNumber(number, davururi::convertNumberReply(" " + std::string(line))));
        require(sameNumber(number, davururi::convertNumberReply(std::string(line) + " ")));
    }
}

void checkAnswer(std::string_view line) {
    const davururi::Conversion<std::string> answer = davururi::convertAnswerReply(line);
    // An answer fails only without a message, and is always a piece of the line.
    require(answer.failure == davururi::ConversionFailure::NoMessage);
    if (answer.ok()) {
        require(line.find(*answer.value) != std::string_view::npos);
    }
    if (line.size() < MAX_REPLY_LENGTH) {
        const davururi::Conversion<std::string> indented =
            davururi::convertAnswerReply(" " + std::string(line));
        require(indented.ok() == answer.ok() && indented.value == answer.value);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > MAX_REPLY_LENGTH) {
        return 0;
    }
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    checkNumber(line);
    checkAnswer(line);
    return 0;
}
