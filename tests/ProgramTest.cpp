// The program put together on a platform of memory: each kind of console asks only for the
// parts its choice has, the console is given back once while the renderer still lives, and the
// platform's events reach the renderer.
#include <gtest/gtest.h>

#include <cstring>

#include "app/Program.h"
#include "support/CapturedBytes.h"
#include "support/MemoryBytes.h"

namespace davururi {

namespace {

using testing::CapturedBytes;

constexpr std::string_view ONE_CALCULATION = "2\r10\r3\ry\rn\r";
constexpr std::string_view ERASE_TERMINAL = "\x1b[2J";

// The keyboard of a person who typed everything before the run began, then left.
class TypedAhead final : public KeyboardBytes {
  public:
    explicit TypedAhead(std::string_view bytes) : bytes_(bytes) {}
    bool waitReadable(std::optional<std::chrono::microseconds>) override { return true; }
    std::size_t read(unsigned char* bytes, std::size_t capacity) override {
        const std::size_t count = std::min(capacity, bytes_.size() - next_);
        std::memcpy(bytes, bytes_.data() + next_, count);
        next_ += count;
        return count;
    }
    bool readable() override { return true; }
    void discard() override { next_ = bytes_.size(); }

  private:
    std::string bytes_;
    std::size_t next_ = 0;
};

// A platform whose console is memory. The parts its choice lacks are none, as on a real
// platform, so a composition that asks for one fails the test.
class MemoryPlatform final : public Platform, private ScreenParts {
  public:
    MemoryPlatform(ConsoleFacts facts, std::string_view typed)
        : choice_(chooseConsole(facts)), keyboard_(typed), input_(std::string(typed)) {}

    const ConsoleChoice& choice() const override { return choice_; }
    ScreenParts* screen() override {
        return has(choice_.screen != ScreenTerminal::None, static_cast<ScreenParts*>(this));
    }
    void watchExitRow(const std::atomic<ExitRow>& row) override { exitRow = &row; }
    std::optional<KeyboardParts> keyboard() override {
        if (!has(choice_.input() == ReplyInput::Keyboard, &keyboard_)) return std::nullopt;
        return KeyboardParts{keyboard_, {}};
    }
    ByteSource* inputBytes() override {
        return has(choice_.input() != ReplyInput::Keyboard, &input_);
    }
    ByteSink* outputBytes() override { return has(choice_.sides.textAsBytes(), &output); }
    Sleeper& idle() override { return noSleep_; }
    void serveEvents(ConsoleEvents& served) override { events = &served; }
    void giveConsoleBack() override {
        ++givenBack;
        // The renderer is still there: its exit row can be read.
        if (exitRow != nullptr) exitRowAtTheEnd = exitRow->load();
        events = nullptr;
    }

    CapturedBytes screenBytes;
    CapturedBytes output;
    TerminalSize screenSize{SCREEN_ROWS, SCREEN_WIDTH};
    const std::atomic<ExitRow>* exitRow = nullptr;
    ExitRow exitRowAtTheEnd;
    ConsoleEvents* events = nullptr;
    int givenBack = 0;
    int partsAskedAmiss = 0;

  private:
    ByteSink& bytes() override { return screenBytes; }
    TerminalSize size() const override { return screenSize; }
    TerminalVocabulary vocabulary() const override { return TerminalVocabulary::full(); }

    template <typename Part>
    Part* has(bool present, Part* part) {
        if (!present) ++partsAskedAmiss;
        return present ? part : nullptr;
    }

    ConsoleChoice choice_;
    TypedAhead keyboard_;
    MemoryBytes input_;
    NoSleep noSleep_;
};

Options withoutPauses() {
    Options options;
    options.pauses = false;
    return options;
}

struct KindCase {
    const char* name;
    ConsoleFacts facts;
    bool drawsAScreen;
    bool writesText;
};

void PrintTo(const KindCase& c, std::ostream* out) {
    *out << c.name;
}

class EveryKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(EveryKind, UsesOnlyThePartsItsChoiceHasAndGivesTheConsoleBackOnce) {
    MemoryPlatform platform(GetParam().facts, ONE_CALCULATION);
    EXPECT_EQ(runProgram(platform, withoutPauses()), 0);
    EXPECT_EQ(platform.partsAskedAmiss, 0);
    EXPECT_EQ(platform.givenBack, 1);
    EXPECT_EQ(!platform.screenBytes.bytes.empty(), GetParam().drawsAScreen);
    EXPECT_EQ(!platform.output.bytes.empty(), GetParam().writesText);
    if (GetParam().writesText) {
        // The whole run went through: its closing notice follows the figures.
        EXPECT_NE(platform.output.bytes.find("NUMBER OF KILOMETERS PER LITRE IS :"),
                  std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EveryKind,
    ::testing::Values(KindCase{"ScreenAndKeyboard", {true, true}, true, false},
                      KindCase{
                          "KeyboardWithTheScreenElsewhere", {true, false, false, true}, true, true},
                      KindCase{"ScreenOnly", {false, true}, true, false},
                      KindCase{"LineMode", {false, true, true}, false, true},
                      KindCase{"None", {false, false}, false, true}),
    [](const ::testing::TestParamInfo<KindCase>& c) { return std::string(c.param.name); });

TEST(Program, TheExitRowIsReadWhileTheRendererStillLives) {
    MemoryPlatform platform({true, true}, ONE_CALCULATION);
    runProgram(platform, withoutPauses());
    ASSERT_NE(platform.exitRow, nullptr);
    EXPECT_NE(platform.exitRowAtTheEnd, ExitRow{});
}

TEST(Program, ARedrawFromThePlatformDrawsEverythingAtANewSizeAndNothingAtTheSame) {
    MemoryPlatform platform({true, true}, ONE_CALCULATION);
    Program program(platform, withoutPauses());
    ASSERT_NE(platform.events, nullptr);
    platform.screenBytes.take();
    platform.events->redraw();
    EXPECT_EQ(platform.screenBytes.bytes, "");
    platform.screenSize = {30, 100};
    platform.events->redraw();
    EXPECT_NE(platform.screenBytes.bytes.find(ERASE_TERMINAL), std::string::npos);
    platform.screenBytes.take();
    platform.events->continued();
    EXPECT_NE(platform.screenBytes.bytes.find(ERASE_TERMINAL), std::string::npos);
}

}  // namespace

}  // namespace davururi
