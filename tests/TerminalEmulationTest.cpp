// The renderer's bytes fed into a real terminal emulator (libvterm): after every step of a long
// randomized edit, the emulator's screen must equal the model cell for cell, at several terminal
// sizes, with the cursor where the model shows it.
#include <gtest/gtest.h>
#include <vterm.h>

#include <cstdint>
#include <optional>
#include <string>

#include "calculator/RunDriver.h"
#include "io/Sleeper.h"
#include "keys/Cp437.h"
#include "keys/KeySource.h"
#include "render/TerminalRenderer.h"
#include "reply/ReplyReader.h"
#include "reply/RunEnded.h"
#include "screen/ConsoleWriter.h"
#include "screen/Screen.h"
#include "support/RandomEdits.h"
#include "support/Utf8.h"

namespace davururi {
namespace {

using testing::utf8;

// A terminal that takes the bytes as the real ones do and tells what each cell shows.
class EmulatedTerminal final : public ByteSink {
  public:
    explicit EmulatedTerminal(TerminalSize size) : size_(size) {
        vterm_ = vterm_new(size.rows, size.columns);
        vterm_set_utf8(vterm_, 1);
        screen_ = vterm_obtain_screen(vterm_);
        callbacks_.settermprop = &EmulatedTerminal::propertySet;
        vterm_screen_set_callbacks(screen_, &callbacks_, this);
        vterm_screen_reset(screen_, 1);
    }
    ~EmulatedTerminal() override { vterm_free(vterm_); }
    EmulatedTerminal(const EmulatedTerminal&) = delete;
    EmulatedTerminal& operator=(const EmulatedTerminal&) = delete;

    void write(std::string_view bytes) override {
        vterm_input_write(vterm_, bytes.data(), bytes.size());
    }

    char32_t glyph(int row, int column) const {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
        return cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
    }
    std::pair<int, int> cursor() const {
        VTermPos position{};
        vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
        return {position.row + 1, position.col + 1};
    }
    bool cursorVisible() const { return cursorVisible_; }
    TerminalSize size() const { return size_; }

  private:
    static int propertySet(VTermProp property, VTermValue* value, void* self) {
        if (property == VTERM_PROP_CURSORVISIBLE) {
            static_cast<EmulatedTerminal*>(self)->cursorVisible_ = value->boolean != 0;
        }
        return 1;
    }

    TerminalSize size_;
    VTerm* vterm_ = nullptr;
    VTermScreen* screen_ = nullptr;
    VTermScreenCallbacks callbacks_{};
    bool cursorVisible_ = true;
};

struct StepsDone {};

// A whole run of the program on the emulated terminal, its keys coming from random edits; each
// time the reader waits for a key after a step, the terminal is compared with the model.
class EmulatedRun final : public KeySource {
  public:
    EmulatedRun(TerminalSize size, std::uint32_t seed, int steps)
        : terminal_(size), edits_(seed), stepsLeft_(steps) {
        renderer_.attach(screen_);
        renderer_.start();
    }

    // The first difference found, or nothing.
    std::optional<std::string> run() {
        try {
            RunDriver(writer_, reader_, sleeper_).run();
        } catch (const StepsDone&) {
        } catch (const RunEnded&) {
        }
        return difference_;
    }

    std::optional<Key> readKey() override {
        if (next_ == step_.size()) {
            compare();
            if (difference_ || stepsLeft_-- == 0) throw StepsDone{};
            step_ = edits_.next();
            next_ = 0;
            ++stepNumber_;
        }
        return step_[next_++].key;
    }
    bool keyWaiting() override { return next_ < step_.size(); }
    int deepestRow() const { return deepestRow_; }
    int mostFullRows() const { return mostFullRows_; }
    void discardWaiting() override { next_ = step_.size(); }

  private:
    void compare() {
        deepestRow_ = std::max(deepestRow_, screen_.cursorRow());
        int fullRows = 0;  // rows filled up to column 80 in a row: a reply wrapped over them
        for (int row = 1; row <= TEXT_AREA_ROWS; ++row) {
            fullRows = screen_.cell(row, SCREEN_WIDTH) != BLANK ? fullRows + 1 : 0;
            mostFullRows_ = std::max(mostFullRows_, fullRows);
        }
        const TerminalSize size = terminal_.size();
        // On a terminal of 24 rows or more the model's rows stand at its top.
        const int rows = std::min(size.rows, SCREEN_ROWS);
        std::string report;
        for (int row = 1; row <= size.rows; ++row) {
            std::string shown;
            std::string wanted;
            for (int column = 1; column <= size.columns; ++column) {
                shown += utf8(terminal_.glyph(row, column));
                const bool inModel = row <= rows && column <= SCREEN_WIDTH;
                wanted += utf8(inModel ? glyphOf(screen_.cell(row, column)) : U' ');
            }
            if (shown != wanted) {
                report += "row " + std::to_string(row) + "\n  shown: |" + shown + "|\n  model: |" +
                          wanted + "|\n";
            }
        }
        const bool cursorShown = screen_.cursorShape() != CursorShape::Hidden;
        if (terminal_.cursorVisible() != cursorShown) report += "cursor visibility differs\n";
        if (cursorShown) {
            const std::pair<int, int> wanted{
                screen_.cursorRow(),
                std::min({screen_.cursorColumn(), SCREEN_WIDTH, size.columns})};
            if (terminal_.cursor() != wanted) {
                report += "cursor at " + std::to_string(terminal_.cursor().first) + "," +
                          std::to_string(terminal_.cursor().second) + ", model at " +
                          std::to_string(wanted.first) + "," + std::to_string(wanted.second) + "\n";
            }
        }
        if (!report.empty()) {
            std::string keys;
            for (const auto& key : step_) keys += " " + key.tmuxName;
            difference_ =
                "after step " + std::to_string(stepNumber_) + " (" + keys + " ):\n" + report;
        }
    }

    EmulatedTerminal terminal_;
    TerminalRenderer renderer_{terminal_, terminal_.size(), /*linuxConsole=*/false};
    Screen screen_{renderer_};
    ConsoleWriter writer_{screen_};
    NoSleep sleeper_;
    ReplyReader reader_{writer_, *this, sleeper_,
                        ConsoleSides{ConsoleKind::ScreenAndKeyboard, true, true}};
    testing::RandomEdits edits_;
    testing::EditStep step_;
    std::size_t next_ = 0;
    int stepsLeft_;
    int stepNumber_ = 0;
    int deepestRow_ = 0;
    int mostFullRows_ = 0;
    std::optional<std::string> difference_;
};

struct Emulation {
    TerminalSize size;
    std::uint32_t seed;
};

void PrintTo(const Emulation& e, std::ostream* out) {
    *out << e.size.columns << "x" << e.size.rows << ", seed " << e.seed;
}

class RandomEditsOnAnEmulator : public ::testing::TestWithParam<Emulation> {};

// Enough steps for replies that wrap over several rows and for the screen to fill and scroll.
constexpr int STEPS = 3000;

TEST_P(RandomEditsOnAnEmulator, ScreenEqualsTheModelAfterEveryStep) {
    const Emulation emulation = GetParam();
    EmulatedRun run(emulation.size, emulation.seed, STEPS);
    const std::optional<std::string> difference = run.run();
    EXPECT_FALSE(difference) << *difference;
    EXPECT_EQ(run.deepestRow(), TEXT_AREA_ROWS) << "the edits never reached the bottom row";
    EXPECT_GE(run.mostFullRows(), 2) << "no reply wrapped over three rows";
}

// 80 columns, narrower and wider; 24 and 25 rows, and a taller terminal one column wider.
INSTANTIATE_TEST_SUITE_P(Sizes, RandomEditsOnAnEmulator,
                         ::testing::Values(Emulation{{25, 80}, 1}, Emulation{{25, 80}, 2},
                                           Emulation{{24, 80}, 3}, Emulation{{24, 80}, 4},
                                           Emulation{{25, 60}, 5}, Emulation{{24, 40}, 6},
                                           Emulation{{25, 100}, 7}, Emulation{{24, 132}, 8},
                                           Emulation{{30, 81}, 9}));

}  // namespace
}  // namespace davururi
