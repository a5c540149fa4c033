#pragma once

#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Golden screens that the screen-model tests, the terminal tests and the redirected tests compare
// against, row by row from row 1; screen comparisons take each row without its trailing blanks.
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

// The rows of a fixed screen as written, from row 1, in tests/golden/<name>.txt: "title",
// "intro", "notice" (the notice that opens and closes a run) and "results-2-10-3" (the progress
// screen and the figures of 2 litres, 10 kilometers and a cost of 3, down to the
// another-calculation question). A row keeps the blanks written at its end, as a redirected
// standard output receives them; `trimmed` gives the rows as a screen comparison sees them.
inline std::vector<std::string> writtenRows(std::string_view name) {
    const std::string path = std::string(DAVURURI_GOLDEN_DIR) + "/" + std::string(name) + ".txt";
    std::ifstream file(path);
    if (!file) throw std::runtime_error("no golden screen " + path);
    std::vector<std::string> rows;
    for (std::string row; std::getline(file, row);) rows.push_back(row);
    return rows;
}

inline std::vector<std::string> trimmed(std::vector<std::string> rows) {
    for (std::string& row : rows) row.erase(row.find_last_not_of(' ') + 1);
    return rows;
}

inline std::vector<std::string> rows(std::string_view name) {
    return trimmed(writtenRows(name));
}

inline std::vector<std::string> feedbackNotice() {
    return rows("notice");
}

inline std::vector<std::string> resultsOf2Litres10Kilometers3Paid() {
    return rows("results-2-10-3");
}

// The rows followed by more rows.
inline std::vector<std::string> followedBy(std::vector<std::string> rows,
                                           const std::vector<std::string>& more) {
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

}  // namespace davururi::golden
