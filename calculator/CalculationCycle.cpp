/*
 * Conducts the dialogue for one fuel calculation after another as a small state machine: run()
 * calls the step for the current state, and the step does its console work and returns the next
 * state. The steps share data through two members. Entry fills quantities_, which the echo prints
 * and the compute step turns into figures_, which the results step prints. Two questions decide
 * the path: an unconfirmed echo leads back to entry, and the last question leads either to a new
 * entry or to the farewell.
 */
#include "calculator/CalculationCycle.h"

#include <cmath>

#include "calculator/Pause.h"

namespace davururi {

namespace {

// The echo block's values all start in this column.
constexpr std::int16_t ECHO_VALUE_COLUMN = 20;
// The figure fields end in column 67: the eight-character "#,###.##" fields start at 60, the
// six-character "$##.##" fields at 62.
constexpr std::int16_t FIGURE_COLUMN = 60;
constexpr std::int16_t COST_FIGURE_COLUMN = 62;
// The progress line's letters stand one per column from this base column plus one on.
constexpr float PROGRESS_BASE_COLUMN = 30.0f;
constexpr std::string_view PROGRESS_LINE = "Calculating...";

// A number used as a column is rounded to the nearest whole number, ties to even.
std::int16_t columnOf(float position) {
    // The tie rule holds in the default rounding mode, which std::lrint follows: 30.5 gives 30 and
    // 31.5 gives 32. The result is narrowed to 16 bits, so the position must lie within that
    // range.
    return static_cast<std::int16_t>(std::lrint(position));
}

}  // namespace

// Compares the whole string, so an empty reply or "yes" counts as a no, just like "n".
bool isYesAnswer(const std::string& answer) {
    return answer == "y" || answer == "Y";
}

// The writer, reader and sleeper are kept by reference and must outlive the cycle. The pictures
// are parsed once here and reused by every calculation.
CalculationCycle::CalculationCycle(ConsoleWriter& writer, ReplyReader& reader, Sleeper& sleeper)
    : writer_(writer),
      reader_(reader),
      sleeper_(sleeper),
      quantityPicture_(NumericPicture::parse("###.##")),
      moneyPicture_(NumericPicture::parse("$##.##")),
      figurePicture_(NumericPicture::parse("#,###.##")) {}

void CalculationCycle::run() {
    State state = State::Entry;
    while (state != State::Done) {
        switch (state) {
            case State::Entry:
                state = enterQuantities();
                break;
            case State::Echo:
                state = echoQuantities();
                break;
            case State::Progress:
                state = showProgress();
                break;
            case State::Figures:
                state = computeResults();
                break;
            case State::Results:
                state = showResults();
                break;
            case State::Farewell:
                state = sayFarewell();
                break;
            // The loop condition ends the loop before this case can run; sayFarewell() is the step
            // that returns Done.
            case State::Done:
                break;
        }
    }
}

// Also the way back from an unconfirmed echo: the screen is cleared and all three quantities are
// asked again, so no earlier value survives into the new echo.
CalculationCycle::State CalculationCycle::enterQuantities() {
    writer_.clearScreen();
    writer_.writeTextLine("Enter number of litres used, digits only ...");
    quantities_.litres = reader_.readNumber();
    writer_.writeTextLine("");
    writer_.writeTextLine("Enter number of kilometers travelled ...");
    quantities_.kilometers = reader_.readNumber();
    writer_.writeTextLine("");
    writer_.writeTextLine("Enter total amount paid for fuel (digits only please, e.g 14.53)");
    quantities_.cost = reader_.readNumber();
    return State::Echo;
}

CalculationCycle::State CalculationCycle::echoQuantities() {
    writer_.writeTextLine("You have entered: ");
    writer_.writeTextLine("");
    writer_.writeTextLine("");
    writer_.writeText("Litres = ");
    writer_.tab(ECHO_VALUE_COLUMN);
    writer_.writeNumberLine(quantityPicture_, quantities_.litres);
    writer_.writeText("Kilometers = ");
    writer_.tab(ECHO_VALUE_COLUMN);
    writer_.writeNumberLine(quantityPicture_, quantities_.kilometers);
    writer_.writeText("Cost =");
    writer_.tab(ECHO_VALUE_COLUMN);
    writer_.writeNumberLine(moneyPicture_, quantities_.cost);
    writer_.writeTextLine("");
    writer_.writeTextLine("Is this correct? (y or n)");
    // Anything but a clear yes goes back to entry, so a stray reply costs retyping and does not
    // start a calculation on unconfirmed quantities.
    return isYesAnswer(reader_.readAnswer()) ? State::Progress : State::Entry;
}

CalculationCycle::State CalculationCycle::showProgress() {
    writer_.clearScreen();
    writer_.writeTextLine("");
    writer_.writeTextLine("Please wait...");
    writer_.writeTextLine("");
    writer_.writeTextLine("");
    for (std::size_t k = 1; k <= PROGRESS_LINE.size(); ++k) {
        // k counts from 1, so letter k is at index k - 1 and in column 30 + k: "C" stands in
        // column 31 and the last of the 14 characters in column 44, with 13 pauses between them.
        writer_.tab(columnOf(PROGRESS_BASE_COLUMN + static_cast<float>(k)));
        writer_.writeText(PROGRESS_LINE.substr(k - 1, 1));
        if (k < PROGRESS_LINE.size()) pause(sleeper_, PROGRESS_LETTER_PAUSE);
    }
    // The letters are written without a line end, so the row is closed here; otherwise the first
    // empty line of showResults() would only finish this row.
    writer_.endLine();
    return State::Figures;
}

CalculationCycle::State CalculationCycle::computeResults() {
    figures_ = computeFigures(quantities_);
    return State::Results;
}

// Does not clear the screen, so the figures appear below the progress line. That line is on row 5,
// the figures on rows 10, 12, 14, 16 and 18, and the question on row 21; added lines push the
// reply closer to the end of the 24-row text area.
CalculationCycle::State CalculationCycle::showResults() {
    writer_.writeTextLine("");
    writer_.writeTextLine("");
    writer_.writeTextLine("");
    writer_.writeTextLine("");
    pause(sleeper_, RESULT_LINE_PAUSE);
    writeFigureLine("NUMBER OF KILOMETERS PER LITRE IS :", FIGURE_COLUMN, figurePicture_,
                    figures_.kmPerLitre);
    writer_.writeTextLine("");
    pause(sleeper_, RESULT_LINE_PAUSE);
    // The longest of the labels: its 40 characters leave the cursor short of column 60, so the
    // figure stays on the same row.
    writeFigureLine("NUMBER OF LITRES PER 100 KILOMETERS IS :", FIGURE_COLUMN, figurePicture_,
                    figures_.litresPer100Km);
    writer_.writeTextLine("");
    pause(sleeper_, RESULT_LINE_PAUSE);
    writeFigureLine("NUMBER OF MILES PER GALLON IS :", FIGURE_COLUMN, figurePicture_,
                    figures_.milesPerGallon);
    writer_.writeTextLine("");
    pause(sleeper_, RESULT_LINE_PAUSE);
    writeFigureLine("COST OF FUEL PER KILOMETER IS:", COST_FIGURE_COLUMN, moneyPicture_,
                    figures_.costPerKm);
    writer_.writeTextLine("");
    pause(sleeper_, RESULT_LINE_PAUSE);
    writeFigureLine("COST OF FUEL PER MILE IS:", COST_FIGURE_COLUMN, moneyPicture_,
                    figures_.costPerMile);
    writer_.writeTextLine("");
    writer_.writeTextLine("");
    pause(sleeper_, RESULT_LINE_PAUSE);
    writer_.writeTextLine("Would you like to do another calculation? (y or n)");
    return isYesAnswer(reader_.readAnswer()) ? State::Entry : State::Farewell;
}

CalculationCycle::State CalculationCycle::sayFarewell() {
    writer_.writeTextLine("Thank you for using this program.");
    return State::Done;
}

// A figure that cannot be formed is named as such: the pictures lay out finite values only.
void CalculationCycle::writeFigureLine(std::string_view label, std::int16_t column,
                                       const NumericPicture& picture, float figure) {
    writer_.writeText(label);
    writer_.tab(column);
    if (std::isfinite(figure)) {
        writer_.writeNumberLine(picture, figure);
    } else {
        // The text starts where the figure would. Its 18 characters end in column 79 when started
        // from column 62, so they still fit on the row.
        writer_.writeTextLine(FIGURE_NOT_COMPUTED);
    }
}

}  // namespace davururi
