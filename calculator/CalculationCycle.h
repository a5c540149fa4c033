#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "calculator/FuelFigures.h"
#include "io/Sleeper.h"
#include "numbers/NumericPicture.h"
#include "reply/ReplyReader.h"
#include "screen/ConsoleWriter.h"

namespace davururi {

// Pause counts of the cycle: after each letter of the progress line but the last, and before
// each figure line and the another-calculation question, so that the results appear one by one.
inline constexpr float PROGRESS_LETTER_PAUSE = 3000.0f;
inline constexpr float RESULT_LINE_PAUSE = 35000.0f;

// Shown in place of a figure that cannot be formed (an infinity or NaN after it was stored).
inline constexpr std::string_view FIGURE_NOT_COMPUTED = "cannot be computed";

// The only answers that confirm the quantities or ask for another calculation: exactly "y" or
// "Y". The reader has already removed the blanks around an unquoted reply.
bool isYesAnswer(const std::string& answer);

// The calculation cycle: ask the three quantities, echo them for confirmation, type the progress
// line, compute and show the five figures, and offer another calculation. The quantities and
// figures are overwritten by each cycle, so nothing grows from one cycle to the next.
class CalculationCycle {
  public:
    CalculationCycle(ConsoleWriter& writer, ReplyReader& reader, Sleeper& sleeper);

    // Cycles one after another until the user declines another calculation; returns after the
    // farewell line.
    void run();

  private:
    enum class State { Entry, Echo, Progress, Figures, Results, Farewell, Done };

    State enterQuantities();
    State echoQuantities();
    State showProgress();
    State computeResults();
    State showResults();
    State sayFarewell();

    void writeFigureLine(std::string_view label, std::int16_t column, const NumericPicture& picture,
                         float figure);

    ConsoleWriter& writer_;
    ReplyReader& reader_;
    Sleeper& sleeper_;
    const NumericPicture quantityPicture_;
    const NumericPicture moneyPicture_;
    const NumericPicture figurePicture_;
    EnteredQuantities quantities_;
    FuelFigures figures_;
};

}  // namespace davururi
