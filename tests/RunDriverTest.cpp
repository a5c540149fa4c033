#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "calculator/RunDriver.h"
#include "reply/RunEnded.h"
#include "support/ConsoleHarness.h"
#include "support/GoldenScreens.h"

namespace davururi {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using testing::RecordingSleeper;
using testing::replies;
using testing::screenLines;
using testing::ScriptedConsole;
using Lines = std::vector<std::string>;

// Mirrors the screen and keeps the text area as it stood at each clear, so that every screen
// of a run can be looked at after it is gone.
class ClearedScreens final : public ScreenObserver {
  public:
    ClearedScreens() { rows_.fill(std::string(SCREEN_WIDTH, ' ')); }

    void cellChanged(int row, int column, std::uint8_t code) override {
        rows_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] =
            static_cast<char>(code);
    }
    void textAreaScrolled() override {
        for (std::size_t row = 1; row < TEXT_AREA_ROWS; ++row) rows_[row - 1] = rows_[row];
        rows_[TEXT_AREA_ROWS - 1] = std::string(SCREEN_WIDTH, ' ');
    }
    void textAreaCleared() override {
        Lines lines;
        for (std::size_t row = 0; row < TEXT_AREA_ROWS; ++row) {
            lines.push_back(rows_[row].substr(0, rows_[row].find_last_not_of(' ') + 1));
            rows_[row] = std::string(SCREEN_WIDTH, ' ');
        }
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
        screens.push_back(std::move(lines));
    }
    void bell() override {}
    void flush(const Screen&) override {}

    std::vector<Lines> screens;

  private:
    std::array<std::string, SCREEN_ROWS> rows_;
};

const Lines TITLE_SCREEN = golden::rows("title");
const Lines INTRO_SCREEN = golden::rows("intro");

const Lines FEEDBACK_NOTICE = golden::feedbackNotice();

const std::string FAREWELL = "Thank you for using this program.";

struct RecordedRun {
    std::vector<Lines> cleared;
    std::vector<Lines> atPause;
    std::vector<microseconds> pauses;
    Lines finalScreen;
};

RecordedRun recordRun(std::string script) {
    ClearedScreens display;
    ScriptedConsole console(std::move(script), display);
    RecordingSleeper sleeper;
    RecordedRun run;
    sleeper.onSleep = [&] { run.atPause.push_back(screenLines(console.screen)); };
    RunDriver(console.writer, console.reader, sleeper).run();
    run.cleared = display.screens;
    run.pauses = sleeper.durations;
    run.finalScreen = screenLines(console.screen);
    return run;
}

// The run's own clear, then one clear per screen: the title screen issues none of its own.
TEST(RunDriverTest, ShowsEveryScreenOfARunInOrder) {
    const RecordedRun run = recordRun(replies({"2", "10", "3", "y", "n"}));
    ASSERT_EQ(run.cleared.size(), 6u);
    EXPECT_EQ(run.cleared[0], Lines{});
    EXPECT_EQ(run.cleared[1], TITLE_SCREEN);
    EXPECT_EQ(run.cleared[2], INTRO_SCREEN);
    EXPECT_EQ(run.cleared[3], FEEDBACK_NOTICE);
    ASSERT_EQ(run.cleared[4].size(), 17u);
    EXPECT_EQ(run.cleared[4].front(), "Enter number of litres used, digits only ...");
    EXPECT_EQ(run.cleared[4].back(), "? y");
    ASSERT_EQ(run.cleared[5].size(), 23u);
    EXPECT_EQ(run.cleared[5].back(), FAREWELL);
    // The closing shows the feedback notice only, and leaves it on the screen.
    EXPECT_EQ(run.finalScreen, FEEDBACK_NOTICE);
}

// Each framing screen is held by its pause while it stands on the screen.
TEST(RunDriverTest, HoldsEachFramingScreenForItsPause) {
    const RecordedRun run = recordRun(replies({"2", "10", "3", "y", "n"}));
    std::vector<microseconds> expected{milliseconds(3000), milliseconds(3400), milliseconds(2500)};
    expected.insert(expected.end(), 13, milliseconds(60));
    expected.insert(expected.end(), 6, milliseconds(700));
    expected.push_back(milliseconds(2500));
    EXPECT_EQ(run.pauses, expected);

    ASSERT_EQ(run.atPause.size(), expected.size());
    EXPECT_EQ(run.atPause[0], TITLE_SCREEN);
    EXPECT_EQ(run.atPause[1], INTRO_SCREEN);
    EXPECT_EQ(run.atPause[2], FEEDBACK_NOTICE);
    EXPECT_EQ(run.atPause.back(), FEEDBACK_NOTICE);
}

TEST(RunDriverTest, RunsCyclesUntilTheFarewell) {
    const RecordedRun run = recordRun(
        replies({"2", "10", "3", "n", "2", "10", "3", "y", "y", "1", "1", "1", "Y", "N"}));
    ASSERT_EQ(run.cleared.size(), 9u);
    EXPECT_EQ(run.cleared.back().back(), FAREWELL);
    EXPECT_EQ(run.finalScreen, FEEDBACK_NOTICE);
}

// A run that ends inside a reply leaves its last words on the screen for the entry point.
TEST(RunDriverTest, LetsTheEndOfInputEndTheRun) {
    ScriptedConsole console("");
    NoSleep sleeper;
    RunDriver driver(console.writer, console.reader, sleeper);
    EXPECT_THROW(driver.run(), RunEnded);
    EXPECT_EQ(screenLines(console.screen).front(), "Enter number of litres used, digits only ...");
}

}  // namespace
}  // namespace davururi
