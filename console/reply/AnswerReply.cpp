#include <cstddef>
#include <string>
#include <string_view>

#include "reply/ReplyConversion.h"

namespace davururi {

namespace {

std::size_t skipBlanks(std::string_view line, std::size_t position) {
    while (position < line.size() && isReplyBlank(line[position])) {
        ++position;
    }
    return position;
}

// A quoted answer runs to the closing quote, or to the end of a line that has none; only
// blanks may follow it.
Conversion<std::string> quotedAnswer(std::string_view line, std::size_t openingQuote) {
    const std::size_t start = openingQuote + 1;
    const std::size_t closingQuote = line.find('"', start);
    if (closingQuote == std::string_view::npos) {
        return Conversion<std::string>::success(std::string(line.substr(start)));
    }
    if (skipBlanks(line, closingQuote + 1) != line.size()) {
        return Conversion<std::string>::failed(ConversionFailure::NoMessage);
    }
    return Conversion<std::string>::success(std::string(line.substr(start, closingQuote - start)));
}

// An unquoted answer runs to the end of the line, less its trailing spaces; a comma would
// begin a second value, which an answer question does not take.
Conversion<std::string> plainAnswer(std::string_view line, std::size_t start) {
    std::string_view answer = line.substr(start);
    if (answer.find(',') != std::string_view::npos) {
        return Conversion<std::string>::failed(ConversionFailure::NoMessage);
    }
    const std::size_t last = answer.find_last_not_of(' ');
    answer = last == std::string_view::npos ? std::string_view{} : answer.substr(0, last + 1);
    return Conversion<std::string>::success(std::string(answer));
}

}  // namespace

Conversion<std::string> convertAnswerReply(std::string_view line) {
    const std::size_t start = skipBlanks(line, 0);
    if (start < line.size() && line[start] == '"') {
        return quotedAnswer(line, start);
    }
    return plainAnswer(line, start);
}

}  // namespace davururi
