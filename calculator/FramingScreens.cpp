/*
 * Writes the fixed screens that frame the calculations and holds each one with a counted pause.
 * Rows are written strictly from top to bottom, so a line added or removed moves everything below
 * it. The title screen relies on its caller for a cleared screen, while the other two clear it
 * themselves. The positions of the credit texts are checked at compile time.
 */
#include "calculator/FramingScreens.h"

#include "calculator/Pause.h"
#include "screen/Screen.h"

namespace davururi {

namespace {

// Columns count from 1, so a text's last column is column - 1 + size: the 19-character credit
// label at column 32 ends in column 50. A text ending exactly in the last column passes.
constexpr bool endsWithinScreen(std::int16_t column, std::string_view text) {
    return column - 1 + static_cast<int>(text.size()) <= SCREEN_WIDTH;
}

// These checks cover the named credit constants only. The texts and columns written as literals in
// the functions below have to be counted by hand when they change.
static_assert(CREDIT_LABEL.size() == 19);
static_assert(endsWithinScreen(CREDIT_LABEL_COLUMN, CREDIT_LABEL));
static_assert(endsWithinScreen(AUTHOR_NAME_COLUMN, AUTHOR_NAME));
static_assert(endsWithinScreen(TITLE_RIGHTS_COLUMN, RIGHTS_NOTICE));
static_assert(endsWithinScreen(INTRO_CREDIT_COLUMN, AUTHOR_AND_PLACE_LINE));
static_assert(endsWithinScreen(INTRO_CREDIT_COLUMN, RIGHTS_NOTICE));

// Each call finishes its row, so the next one starts on a fresh row; an empty text still uses up a
// row.
void writeAt(ConsoleWriter& writer, std::int16_t column, std::string_view text) {
    writer.tab(column);
    writer.writeTextLine(text);
}

}  // namespace

// The screens' texts are the program's own and stay exactly as they have always been shown,
// the spellings ("follwing", "avialble", "aknowledged") included, and so do the empty rows
// written from column 13: blank on the screen, they give a redirected standard output 12
// blanks before the line end.

void showTitleScreen(ConsoleWriter& writer, Sleeper& sleeper) {
    writer.writeTextLine("");
    writer.writeTextLine("");
    writeAt(writer, 32, "D A V U R U R I");
    writer.writeTextLine("");
    writeAt(writer, 35, "Ver. 1.0");
    writer.writeTextLine("");
    writer.writeTextLine("");
    writeAt(writer, 13, "");
    writeAt(writer, 13, "");
    writeAt(writer, 13, "");
    writeAt(writer, 13, "");
    writer.writeTextLine("");
    writer.writeTextLine("");
    writeAt(writer, CREDIT_LABEL_COLUMN, CREDIT_LABEL);
    writeAt(writer, AUTHOR_NAME_COLUMN, AUTHOR_NAME);
    writer.writeTextLine("");
    writer.writeTextLine("");
    writeAt(writer, TITLE_RIGHTS_COLUMN, RIGHTS_NOTICE);
    // The pause comes after the last row, so the complete screen is what stays in view.
    pause(sleeper, TITLE_SCREEN_PAUSE);
}

void showIntroScreen(ConsoleWriter& writer, Sleeper& sleeper) {
    writer.clearScreen();
    writeAt(writer, 11, "This program, when given number of kilometers travelled,");
    writeAt(writer, 12, "number of litres of gasoline used, and the cost of the fuel,");
    writeAt(writer, 13, "will compute the follwing information:");
    writer.writeTextLine("");
    writer.writeTextLine("");
    writeAt(writer, 20, "1) Number of kilometers per litre");
    writeAt(writer, 20, "2) Number of litres per 100 kilometers");
    writeAt(writer, 20, "3) Number of miles per gallon (Canadian gallon that is)");
    writeAt(writer, 20, "4) Cost of fuel per kilometer");
    writeAt(writer, 20, "5) Cost of fuel per mile");
    writer.writeTextLine("");
    writer.writeTextLine("");
    writer.writeTextLine("");
    writeAt(writer, INTRO_CREDIT_COLUMN, AUTHOR_AND_PLACE_LINE);
    writeAt(writer, INTRO_CREDIT_COLUMN, RIGHTS_NOTICE);
    writer.writeTextLine("");
    writer.writeTextLine("");
    // Written from column 1, unlike the credit lines: its 71 characters would run to column 82 if
    // started in column 12.
    writer.writeTextLine("U.S. version for calculating U.S. gallon results is avialble on request");
    pause(sleeper, INTRO_SCREEN_PAUSE);
}

void showFeedbackNotice(ConsoleWriter& writer, Sleeper& sleeper) {
    writer.clearScreen();
    writer.writeTextLine("");
    writer.writeTextLine("");
    writeAt(writer, 12, "All comments and suggestions for improving the software");
    writeAt(writer, 12, "and for new program ideas is invited");
    writer.writeTextLine("");
    writeAt(writer, 12, "If your suggestion leads to an updated, improved version");
    writeAt(writer, 12, "of this software, or if it leads to a new product, you");
    writeAt(writer, 12, "will receive a complimentary copy of the software when");
    writeAt(writer, 12, "it is released.");
    writer.writeTextLine("");
    writeAt(writer, 12, "All correspondence will be aknowledged.");
    pause(sleeper, FEEDBACK_NOTICE_PAUSE);
}

}  // namespace davururi
