/*
 * Checks how a pause count becomes sleeping time: the count is cut to whole passes, and the passes
 * become one sleep on whatever Sleeper is given. A recording sleeper stands in for the clock, so
 * the tests compare requested durations and do not depend on timing. The last test puts the
 * zero-length wrapper between the pause and that recorder.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <vector>

#include "calculator/CalculationCycle.h"
#include "calculator/FramingScreens.h"
#include "calculator/Pause.h"
#include "calculator/ZeroLengthPauses.h"
#include "support/ConsoleHarness.h"

namespace davururi {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

struct PassesCase {
    float count;
    std::int64_t passes;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of its
// type; otherwise a failure prints raw bytes.
void PrintTo(const PassesCase& c, std::ostream* out) {
    *out << "count " << c.count << ", " << c.passes << " passes";
}

class PausePassesTest : public ::testing::TestWithParam<PassesCase> {};

// The whole part of a count of 1 or more; nothing below 1.
TEST_P(PausePassesTest, HoldsTheWholePartOfTheCount) {
    EXPECT_EQ(pausePasses(GetParam().count), GetParam().passes);
}

// NaN compares false with every number, so it needs its own row. 16777215 is 2^24 - 1, near the
// end of the range where a float still holds every whole number exactly.
INSTANTIATE_TEST_SUITE_P(Counts, PausePassesTest,
                         ::testing::Values(PassesCase{0.0f, 0}, PassesCase{-0.0f, 0},
                                           PassesCase{-5.0f, 0}, PassesCase{0.999f, 0},
                                           PassesCase{std::numeric_limits<float>::quiet_NaN(), 0},
                                           PassesCase{1.0f, 1}, PassesCase{1.5f, 1},
                                           PassesCase{2.0f, 2}, PassesCase{2.999f, 2},
                                           PassesCase{3000.0f, 3000},
                                           PassesCase{16777215.0f, 16777215}));

struct DurationCase {
    const char* name;
    float count;
    microseconds duration;
};

void PrintTo(const DurationCase& c, std::ostream* out) {
    *out << c.name;
}

class PauseDurationTest : public ::testing::TestWithParam<DurationCase> {};

// One sleep per pause, never a spin: the passes times the pass length.
TEST_P(PauseDurationTest, SleepsOnceForAllPasses) {
    testing::RecordingSleeper sleeper;
    pause(sleeper, GetParam().count);
    // An assertion, not an expectation, because the next line reads element 0 and must not run on
    // an empty list.
    ASSERT_EQ(sleeper.durations.size(), 1u);
    EXPECT_EQ(sleeper.durations[0], GetParam().duration);
}

// The Fraction row shows the pass length: 2.5 is cut to 2 passes and gives 40 microseconds, so 20
// each. The names become test names and must stay unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    SystemCounts, PauseDurationTest,
    ::testing::Values(DurationCase{"Title", TITLE_SCREEN_PAUSE, milliseconds(3000)},
                      DurationCase{"Intro", INTRO_SCREEN_PAUSE, milliseconds(3400)},
                      DurationCase{"Feedback", FEEDBACK_NOTICE_PAUSE, milliseconds(2500)},
                      DurationCase{"ProgressLetter", PROGRESS_LETTER_PAUSE, milliseconds(60)},
                      DurationCase{"ResultLine", RESULT_LINE_PAUSE, milliseconds(700)},
                      DurationCase{"Fraction", 2.5f, microseconds(40)},
                      DurationCase{"BelowOne", 0.5f, microseconds(0)}),
    [](const auto& test) { return std::string(test.param.name); });

// Without pauses each pause still reaches the console's sleeper once, so that what arrived
// meanwhile is served, but for no time.
TEST(ZeroLengthPausesTest, EveryPauseSleepsOnceForNoTime) {
    testing::RecordingSleeper console;
    ZeroLengthPauses pauses(console);
    for (const float count : {TITLE_SCREEN_PAUSE, PROGRESS_LETTER_PAUSE, RESULT_LINE_PAUSE}) {
        pause(pauses, count);
    }
    // Comparing whole vectors checks both the number of sleeps and their length.
    EXPECT_EQ(console.durations, std::vector<microseconds>(3, microseconds(0)));
}

}  // namespace
}  // namespace davururi
