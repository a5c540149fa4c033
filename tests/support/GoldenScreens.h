#pragma once

#include <string>
#include <string_view>
#include <vector>

// Golden screens that both the screen-model tests and the terminal tests compare against, row
// by row from row 1, each row without its trailing blanks.
namespace davururi::golden {

// A text that starts in the given column.
inline std::string from(int column, std::string_view text) {
    return std::string(static_cast<std::size_t>(column - 1), ' ') + std::string(text);
}

// A figure line: the label, then the field from its column.
inline std::string figure(std::string_view label, int column, std::string_view field) {
    std::string row(label);
    row.resize(static_cast<std::size_t>(column - 1), ' ');
    return row + std::string(field);
}

inline const std::string ANOTHER_QUESTION = "Would you like to do another calculation? (y or n)";

// The notice that opens and closes a run.
inline std::vector<std::string> feedbackNotice() {
    return {
        "",
        "",
        from(12, "All comments and suggestions for improving the software"),
        from(12, "and for new program ideas is invited"),
        "",
        from(12, "If your suggestion leads to an updated, improved version"),
        from(12, "of this software, or if it leads to a new product, you"),
        from(12, "will receive a complimentary copy of the software when"),
        from(12, "it is released."),
        "",
        from(12, "All correspondence will be aknowledged."),
    };
}

// The progress screen and the figures of 2 litres, 10 kilometers and a cost of 3, down to the
// another-calculation question.
inline std::vector<std::string> resultsOf2Litres10Kilometers3Paid() {
    return {
        "",
        "Please wait...",
        "",
        "",
        from(31, "Calculating..."),
        "",
        "",
        "",
        "",
        figure("NUMBER OF KILOMETERS PER LITRE IS :", 60, "    5.00"),
        "",
        figure("NUMBER OF LITRES PER 100 KILOMETERS IS :", 60, "   20.00"),
        "",
        figure("NUMBER OF MILES PER GALLON IS :", 60, "   14.12"),
        "",
        figure("COST OF FUEL PER KILOMETER IS:", 62, "$ 0.30"),
        "",
        figure("COST OF FUEL PER MILE IS:", 62, "$ 0.48"),
        "",
        "",
        ANOTHER_QUESTION,
    };
}

// The rows followed by more rows.
inline std::vector<std::string> followedBy(std::vector<std::string> rows,
                                           const std::vector<std::string>& more) {
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

}  // namespace davururi::golden
