/*
 * Plays scripted replies through CalculationCycle and compares what the screen, a redirected
 * transcript and the sleeper recorded. A run ends in one of two ways: the cycle returns after its
 * farewell, or RunEnded is thrown when a question finds no more replies. Many tests use the second
 * way on purpose, leaving out the next reply so that the screen stays at the moment they want to
 * look at. Screen rows are compared as whole lines, with fields placed by their 1-based column.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "calculator/CalculationCycle.h"
#include "calculator/Pause.h"
#include "io/RedirectedOutput.h"
#include "reply/RunEnded.h"
#include "support/CapturedBytes.h"
#include "support/ConsoleHarness.h"
#include "support/GoldenScreens.h"

namespace davururi {
namespace {

using testing::placed;
using testing::RecordingSleeper;
using testing::replies;
using testing::screenLines;
using testing::ScriptedConsole;
using Lines = std::vector<std::string>;

// Runs the cycles on the console's script: true when they ended with the farewell, false when
// the script ran out at a question.
bool runCycles(ScriptedConsole& console, Sleeper& sleeper) {
    CalculationCycle cycle(console.writer, console.reader, sleeper);
    try {
        cycle.run();
        return true;
    } catch (const RunEnded&) {
        return false;
    }
}

// For tests that look at the screen and not at the pauses.
bool runCycles(ScriptedConsole& console) {
    NoSleep sleeper;
    return runCycles(console, sleeper);
}

// The first lines of the screen: what the calculator wrote before the reader took over.
Lines firstLines(const Screen& screen, std::size_t count) {
    Lines lines = screenLines(screen);
    // Only ever shortens: a screen with fewer lines than asked for is not padded with empty ones,
    // so a comparison still sees that lines are missing.
    lines.resize(std::min(lines.size(), count));
    return lines;
}

bool showsLine(const Screen& screen, std::string_view line) {
    const Lines lines = screenLines(screen);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The texts are spelled out here, so a change of wording in the calculator makes these tests fail.
const std::string LITRES_QUESTION = "Enter number of litres used, digits only ...";
const std::string KILOMETERS_QUESTION = "Enter number of kilometers travelled ...";
const std::string COST_QUESTION =
    "Enter total amount paid for fuel (digits only please, e.g 14.53)";
using golden::ANOTHER_QUESTION;
const std::string FAREWELL = "Thank you for using this program.";
// The finished progress line: 14 characters from column 31, so it ends in column 44.
const std::string PROGRESS_ROW = placed({{31, "Calculating..."}});

TEST(CalculationCycleTest, EntryScreenAndEchoBlock) {
    // Three replies answer the three quantities; with no fourth, the run stops at the
    // confirmation, whose bare question mark is the last expected line.
    ScriptedConsole console(replies({"2", "10", "3"}));
    EXPECT_FALSE(runCycles(console));
    const Lines expected{
        LITRES_QUESTION,
        "? 2",
        "",
        KILOMETERS_QUESTION,
        "? 10",
        "",
        COST_QUESTION,
        "? 3",
        "You have entered:",
        "",
        "",
        placed({{1, "Litres ="}, {20, "  2.00"}}),
        placed({{1, "Kilometers ="}, {20, " 10.00"}}),
        placed({{1, "Cost ="}, {20, "$ 3.00"}}),
        "",
        "Is this correct? (y or n)",
        "?",
    };
    EXPECT_EQ(firstLines(console.screen, 17), expected);
}

// The texts keep their trailing blanks: a redirected standard output shows them.
TEST(CalculationCycleTest, EchoBlockTextsKeepTheirTrailingBlanks) {
    testing::CapturedBytes transcript;
    RedirectedOutput output(transcript);
    ScriptedConsole console(replies({"2", "10", "3"}));
    // A second writer on the same screen that also feeds the transcript. The reader and the cycle
    // below must both be given this one, or part of the dialogue would be missing from the
    // transcript.
    ConsoleWriter redirected(console.screen, &output);
    ReplyReader reader(redirected, console.keys, console.readerSleeper,
                       ConsoleSides{ConsoleKind::ScreenOnly, false, true});
    NoSleep sleeper;
    CalculationCycle cycle(redirected, reader, sleeper);
    // Expected directly, not through runCycles, which would use the console's own writer and
    // reader.
    EXPECT_THROW(cycle.run(), RunEnded);
    // Begins with the line end before the heading and is searched for inside the transcript, since
    // the questions and replies come before it.
    const std::string echoBlock =
        "\r\nYou have entered: \r\n\r\n\r\n" + placed({{1, "Litres = "}, {20, "  2.00"}}) + "\r\n" +
        placed({{1, "Kilometers = "}, {20, " 10.00"}}) + "\r\n" +
        placed({{1, "Cost ="}, {20, "$ 3.00"}}) + "\r\n" + "\r\nIs this correct? (y or n)\r\n";
    EXPECT_NE(transcript.bytes.find(echoBlock), std::string::npos) << transcript.bytes;
}

// Three replies as typed, and the fields the echo block must show for them.
struct EchoCase {
    const char* litres;
    const char* kilometers;
    const char* cost;
    // The fields from column 20 of the Litres, Kilometers and Cost rows.
    const char* litresField;
    const char* kilometersField;
    const char* costField;
};

void PrintTo(const EchoCase& c, std::ostream* out) {
    *out << "replies \"" << c.litres << "\", \"" << c.kilometers << "\", \"" << c.cost << "\"";
}

class CycleEchoFieldsTest : public ::testing::TestWithParam<EchoCase> {};

TEST_P(CycleEchoFieldsTest, ShowsEachQuantityThroughItsPicture) {
    const EchoCase& c = GetParam();
    ScriptedConsole console(replies({c.litres, c.kilometers, c.cost}));
    EXPECT_FALSE(runCycles(console));
    const Lines lines = screenLines(console.screen);
    // Rows 11 to 13 are read by index below, so a shorter screen must stop the test here.
    ASSERT_GE(lines.size(), 14u);
    EXPECT_EQ(lines[11], placed({{1, "Litres ="}, {20, c.litresField}}));
    EXPECT_EQ(lines[12], placed({{1, "Kilometers ="}, {20, c.kilometersField}}));
    EXPECT_EQ(lines[13], placed({{1, "Cost ="}, {20, c.costField}}));
}

INSTANTIATE_TEST_SUITE_P(
    Quantities, CycleEchoFieldsTest,
    ::testing::Values(EchoCase{"2", "10", "3", "  2.00", " 10.00", "$ 3.00"},
                      // Four integer digits do not fit: the overflow marker, columns 20 to 27.
                      EchoCase{"2", "1000", "3", "  2.00", "%1000.00", "$ 3.00"},
                      EchoCase{"2", "10", "120.50", "  2.00", " 10.00", "$%120.50"},
                      EchoCase{"999.996", "10", "99.995", "%1000.00", " 10.00", "$%100.00"},
                      // An empty reply is 0; negative quantities are taken as they are.
                      EchoCase{"", "-1.5", "14.53", "  0.00", " -1.50", "$14.53"}));

// The letters are typed one by one into columns 31 to 44 of row 5, a pause after each letter
// but the last; then a pause before each figure line and before the question.
TEST(CalculationCycleTest, PacesTheProgressLineAndTheFigureLines) {
    ScriptedConsole console(replies({"2", "10", "3", "y", "n"}));
    RecordingSleeper sleeper;
    std::vector<Lines> atPause;
    // Keeps the screen as it stands at each pause, which shows whether a text was written before
    // or after that pause.
    sleeper.onSleep = [&] { atPause.push_back(screenLines(console.screen)); };
    EXPECT_TRUE(runCycles(console, sleeper));

    // Both lengths are worked out from the calculator's own constants, so this test checks the
    // number and order of the pauses, not how long they are.
    const auto letterPause = pausePasses(PROGRESS_LETTER_PAUSE) * PAUSE_PASS_LENGTH;
    const auto linePause = pausePasses(RESULT_LINE_PAUSE) * PAUSE_PASS_LENGTH;
    // Fourteen letters give 13 pauses between them; five figure lines and the question give 6
    // more, 19 in all.
    std::vector<std::chrono::microseconds> expected(13, letterPause);
    expected.insert(expected.end(), 6, linePause);
    EXPECT_EQ(sleeper.durations, expected);

    ASSERT_EQ(atPause.size(), 19u);
    // The four lines above the progress line, which is the fifth.
    const Lines progressHead{"", "Please wait...", "", ""};
    for (std::size_t letters = 1; letters <= 13; ++letters) {
        Lines screen = progressHead;
        screen.push_back(placed({{31, std::string_view("Calculating...").substr(0, letters)}}));
        EXPECT_EQ(atPause[letters - 1], screen) << letters << " letters";
    }
    // Each figure line appears only after its pause; the question after the last one.
    const std::size_t firstLinePause = 13;
    // At the first of the line pauses the screen still ends with the progress line.
    EXPECT_EQ(atPause[firstLinePause].size(), 5u);
    for (std::size_t figure = 1; figure <= 5; ++figure) {
        const Lines& lines = atPause[firstLinePause + figure];
        // The first figure stands on the tenth line and each later one two lines below the one
        // before, so the screen has 10, 12, 14, 16 and then 18 lines.
        EXPECT_EQ(lines.size(), 10 + 2 * (figure - 1)) << figure << " figure lines";
    }
}

TEST(CalculationCycleTest, ResultsScreenAndFarewell) {
    ScriptedConsole console(replies({"2", "10", "3", "y", "n"}));
    EXPECT_TRUE(runCycles(console));
    EXPECT_EQ(screenLines(console.screen),
              golden::followedBy(golden::resultsOf2Litres10Kilometers3Paid(), {"? n", FAREWELL}));
}

TEST(CalculationCycleTest, FiguresThatDoNotFitRunPastColumn67) {
    // 10000 / 0.5 is 20000. With its marker it takes ten characters, columns 60 to 69, where a
    // figure that fits takes eight and ends in column 67.
    ScriptedConsole console(replies({"0.5", "10000", "3", "y", "n"}));
    EXPECT_TRUE(runCycles(console));
    EXPECT_EQ(screenLines(console.screen)[9],
              placed({{1, "NUMBER OF KILOMETERS PER LITRE IS :"}, {60, "%20,000.00"}}));
}

TEST(CalculationCycleTest, ReAskedQuantityKeepsOnlyTheConvertedReply) {
    // The first reply is not a number, so the reader asks again with a bare question mark, without
    // the question text. The echoed 12.00 comes from the second reply.
    ScriptedConsole console(replies({"12abc", "12", "10", "3"}));
    EXPECT_FALSE(runCycles(console));
    const Lines expected{
        LITRES_QUESTION,
        "? 12abc",
        "",
        "Redo from start",
        "? 12",
        "",
        KILOMETERS_QUESTION,
        "? 10",
        "",
        COST_QUESTION,
        "? 3",
        "You have entered:",
        "",
        "",
        placed({{1, "Litres ="}, {20, " 12.00"}}),
        placed({{1, "Kilometers ="}, {20, " 10.00"}}),
    };
    EXPECT_EQ(firstLines(console.screen, 16), expected);
}

TEST(CalculationCycleTest, DeclinedConfirmationAsksAllThreeAgainOnAClearedScreen) {
    // The fourth reply declines, so the 4 answers the litres question of a new round, and the
    // script runs out at the kilometers.
    ScriptedConsole console(replies({"1", "2", "3", "n", "4"}));
    EXPECT_FALSE(runCycles(console));
    EXPECT_EQ(firstLines(console.screen, 4),
              (Lines{LITRES_QUESTION, "? 4", "", KILOMETERS_QUESTION}));
    EXPECT_FALSE(showsLine(console.screen, "You have entered:"));
}

TEST(CalculationCycleTest, DeclinedConfirmationReplacesEveryQuantity) {
    // The second round differs from the first in every quantity, so a value left over would show:
    // 5 / 4 is 1.25 kilometers per litre, but with the old 1 litre it would be 5.00. Likewise 100
    // * 4 / 5 is 80.00 and 6 / 5 is 1.20.
    ScriptedConsole console(replies({"1", "2", "3", "n", "4", "5", "6", "y", "n"}));
    EXPECT_TRUE(runCycles(console));
    const Lines lines = screenLines(console.screen);
    ASSERT_EQ(lines.size(), 23u);
    EXPECT_EQ(lines[9], placed({{1, "NUMBER OF KILOMETERS PER LITRE IS :"}, {60, "    1.25"}}));
    EXPECT_EQ(lines[11],
              placed({{1, "NUMBER OF LITRES PER 100 KILOMETERS IS :"}, {60, "   80.00"}}));
    EXPECT_EQ(lines[13], placed({{1, "NUMBER OF MILES PER GALLON IS :"}, {60, "    3.53"}}));
    EXPECT_EQ(lines[15], placed({{1, "COST OF FUEL PER KILOMETER IS:"}, {62, "$ 1.20"}}));
    EXPECT_EQ(lines[17], placed({{1, "COST OF FUEL PER MILE IS:"}, {62, "$ 1.93"}}));
}

// A reply as typed, and whether it must count as a yes.
struct AnswerCase {
    const char* reply;
    bool yes;
};

void PrintTo(const AnswerCase& c, std::ostream* out) {
    *out << "reply \"" << c.reply << "\"" << (c.yes ? ", a yes" : ", no yes");
}

class CycleAnswerRepliesTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(CycleAnswerRepliesTest, OnlyAYesConfirms) {
    ScriptedConsole console(replies({"2", "10", "3", GetParam().reply}));
    // False for either kind of reply: after a yes the script runs out at the question about
    // another calculation, otherwise at the litres question of the new round.
    EXPECT_FALSE(runCycles(console));
    if (GetParam().yes) {
        // After a yes the results screen is up, with the progress line still fifth.
        EXPECT_EQ(firstLines(console.screen, 5).back(), PROGRESS_ROW);
    } else {
        EXPECT_EQ(firstLines(console.screen, 1), Lines{LITRES_QUESTION});
    }
}

TEST_P(CycleAnswerRepliesTest, OnlyAYesStartsAnotherCalculation) {
    ScriptedConsole console(replies({"2", "10", "3", "y", GetParam().reply}));
    const bool farewell = runCycles(console);
    // A yes leads to a new litres question with no reply left, so the run does not reach the
    // farewell; any other reply ends it there.
    EXPECT_EQ(farewell, !GetParam().yes);
    if (GetParam().yes) {
        EXPECT_EQ(firstLines(console.screen, 1), Lines{LITRES_QUESTION});
    } else {
        EXPECT_EQ(screenLines(console.screen).back(), FAREWELL);
    }
}

// Blanks around an unquoted reply and the quotes themselves go in the conversion, so these still
// give a plain y. Blanks inside quotes stay, which makes the last case no yes.
INSTANTIATE_TEST_SUITE_P(Replies, CycleAnswerRepliesTest,
                         ::testing::Values(AnswerCase{"y", true}, AnswerCase{"Y", true},
                                           AnswerCase{" y ", true}, AnswerCase{"\"y\"", true},
                                           AnswerCase{"yes", false}, AnswerCase{"YES", false},
                                           AnswerCase{"n", false}, AnswerCase{"", false},
                                           AnswerCase{"\" y\"", false}));

// The function judges text that is already converted and trims nothing itself: a blank or a quote
// refused here can still be accepted when typed, as the reader has removed it by then.
TEST(CycleYesAnswerTest, IsExactlyOneLowerOrUpperCaseY) {
    EXPECT_TRUE(isYesAnswer("y"));
    EXPECT_TRUE(isYesAnswer("Y"));
    for (const char* answer : {"", "n", "N", "yes", "YES", " y", "y ", "yy", "\"y\"", "y\n"}) {
        EXPECT_FALSE(isYesAnswer(answer)) << '"' << answer << '"';
    }
}

// Cycles after cycles, with declined confirmations between them, end on the very screen that a
// single cycle of the last quantities gives, with the same pauses per cycle.
TEST(CalculationCycleTest, SeveralCyclesLeaveNothingBehind) {
    // Three full cycles. The second first declines 9, 9, 9 and then goes on with 45, 350 and 60;
    // the third has the quantities of the single run below.
    ScriptedConsole several(replies({"2", "10", "3", "y", "y",                          //
                                     "9", "9", "9", "no", "45", "350", "60", "Y", "Y",  //
                                     "4", "5", "6", "y", "n"}));
    RecordingSleeper severalSleeper;
    EXPECT_TRUE(runCycles(several, severalSleeper));

    ScriptedConsole single(replies({"4", "5", "6", "y", "n"}));
    RecordingSleeper singleSleeper;
    EXPECT_TRUE(runCycles(single, singleSleeper));

    EXPECT_EQ(screenLines(several.screen), screenLines(single.screen));
    EXPECT_EQ(several.screen.cursorRow(), single.screen.cursorRow());
    EXPECT_EQ(several.screen.cursorColumn(), single.screen.cursorColumn());
    // Three times the pauses of one cycle, so the declined round adds none: pauses belong to the
    // results, not to the questions.
    EXPECT_EQ(severalSleeper.durations.size(), 3 * singleSleeper.durations.size());
}

struct UnformedCase {
    // Also used as the ending of the test's name, so it must be unique and made of letters and
    // digits only.
    const char* name;
    const char* litres;
    const char* kilometers;
    const char* cost;
    // What stands from column 60 (or 62 for the costs) on each figure line.
    const char* kmPerLitre;
    const char* litresPer100Km;
    const char* milesPerGallon;
    const char* costPerKm;
    const char* costPerMile;
};

void PrintTo(const UnformedCase& c, std::ostream* out) {
    *out << c.name;
}

class CycleUnformedFiguresTest : public ::testing::TestWithParam<UnformedCase> {};

// A figure that cannot be formed is named as such in its field; the other figures and the run
// go on.
TEST_P(CycleUnformedFiguresTest, ShowsCannotBeComputed) {
    const UnformedCase& c = GetParam();
    ScriptedConsole console(replies({c.litres, c.kilometers, c.cost, "y", "n"}));
    EXPECT_TRUE(runCycles(console));
    const Lines lines = screenLines(console.screen);
    // Asserted because the rows are read by index below. The count also shows that a missing
    // figure takes no line away from the screen.
    ASSERT_EQ(lines.size(), 23u);
    EXPECT_EQ(lines[9], placed({{1, "NUMBER OF KILOMETERS PER LITRE IS :"}, {60, c.kmPerLitre}}));
    EXPECT_EQ(lines[11],
              placed({{1, "NUMBER OF LITRES PER 100 KILOMETERS IS :"}, {60, c.litresPer100Km}}));
    EXPECT_EQ(lines[13], placed({{1, "NUMBER OF MILES PER GALLON IS :"}, {60, c.milesPerGallon}}));
    EXPECT_EQ(lines[15], placed({{1, "COST OF FUEL PER KILOMETER IS:"}, {62, c.costPerKm}}));
    EXPECT_EQ(lines[17], placed({{1, "COST OF FUEL PER MILE IS:"}, {62, c.costPerMile}}));
    EXPECT_EQ(lines[20], ANOTHER_QUESTION);
    EXPECT_EQ(lines[22], FAREWELL);
}

constexpr const char* NOT_COMPUTED = "cannot be computed";

// Each case fails just the figures that divide by a zero or leave the range. With no litres, 10 /
// 0 has no result, but 3 / 10 still gives 0.30. An empty reply counts as 0. In the last case 1E30
// / 1E-30 would be 1E60, far above the largest binary32 value of about 3.4E38, while the results
// that are too small to show, such as 3 / 1E30, are valid and appear as 0.00.
INSTANTIATE_TEST_SUITE_P(
    Quantities, CycleUnformedFiguresTest,
    ::testing::Values(UnformedCase{"NoLitres", "0", "10", "3", NOT_COMPUTED, "    0.00",
                                   NOT_COMPUTED, "$ 0.30", "$ 0.48"},
                      UnformedCase{"NoKilometers", "2", "0", "3", "    0.00", NOT_COMPUTED,
                                   "    0.00", NOT_COMPUTED, NOT_COMPUTED},
                      UnformedCase{"Neither", "", "", "3", NOT_COMPUTED, NOT_COMPUTED, NOT_COMPUTED,
                                   NOT_COMPUTED, NOT_COMPUTED},
                      UnformedCase{"BeyondRange", "1E-30", "1E30", "3", NOT_COMPUTED, "    0.00",
                                   NOT_COMPUTED, "$ 0.00", "$ 0.00"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace davururi
