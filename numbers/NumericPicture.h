#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace davururi {

// A picture text that is not a valid picture: a programming error of the caller.
class IllegalFunctionCall : public std::logic_error {
  public:
    IllegalFunctionCall() : std::logic_error("Illegal function call") {}
};

// The parsed form of a picture text such as "###.##", "$##.##" or "#,###.##".
struct NumericPicture {
    std::string prefix;        // characters before the first '#'
    int integerPositions = 0;  // '#' and ',' from the first '#' up to the point
    bool grouping = false;     // a ',' stands among them
    int decimals = 0;          // '#' after the point

    // Throws IllegalFunctionCall for a text without '#' or with a field wider than 24. Only '#'
    // and ',' may stand from the first '#' up to a '.', which must be there, and only '#' after
    // it; "#." is refused too, since its exponent form would hold no digit.
    static NumericPicture parse(std::string_view text);
};

// The characters, prefix included, that a finite binary32 value gives through the picture.
// Keeping infinities and NaNs out is the caller's duty: they throw std::invalid_argument.
// A hand-built picture that parse would refuse throws IllegalFunctionCall.
std::string formatNumber(const NumericPicture& picture, float value);

}  // namespace davururi
