// The renderer's bytes fed into a real terminal emulator (libvterm): after every step of a long
// randomized edit, the emulator's screen must equal the model cell for cell, at several terminal
// sizes and in several terminals' vocabularies, with the cursor where the model shows it; and
// the bytes hold no sequence outside the vocabulary (libvterm would act on them all, so its
// screen alone cannot show one).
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
#include "terminal/Terminfo.h"

namespace davururi {
namespace {

using testing::utf8;

// The first of `bytes` that `vocabulary` does not have, described; empty when there is none.
std::string outsideVocabulary(std::string_view bytes, const TerminalVocabulary& v) {
    using Shapes = TerminalVocabulary::CursorShapes;
    using Shifts = TerminalVocabulary::Shifts;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\r' && v.carriageReturn) continue;
        if (byte == '\n' && v.lineFeed) continue;
        if (byte == '\b' && v.backspace) continue;
        if (byte == '\a') continue;
        if (byte >= 0x20 && byte != 0x7F) continue;  // text
        if (byte != 0x1B || i + 1 >= bytes.size() || bytes[i + 1] != '[') {
            return "control byte " + std::to_string(byte);
        }
        std::size_t end = i + 2;
        while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) ++end;
        if (end == bytes.size()) return "unfinished sequence";
        const std::string_view parameters = bytes.substr(i + 2, end - i - 2);
        const std::string sequence(bytes.substr(i, end + 1 - i));
        const auto allowed = [&](Shifts shifts) {
            return shifts == Shifts::Counted || (shifts == Shifts::One && parameters.empty());
        };
        bool ok = false;
        switch (bytes[end]) {
            case 'H':
            case 'K':
                ok = parameters.find('?') == std::string_view::npos;
                break;
            case 'J':
                ok = parameters == "2" || (parameters == "1" && v.eraseAbove);
                break;
            case 'A':
            case 'B':
            case 'C':
            case 'D':
                ok = v.relativeMoves;
                break;
            case '@':
                ok = allowed(v.insertCharacters);
                break;
            case 'P':
                ok = allowed(v.deleteCharacters);
                break;
            case 'L':
            case 'M':
                ok = v.insertDeleteLine && parameters.empty();
                break;
            case 'r':
                ok = v.scrollingRegion;
                break;
            case 'l':
            case 'h':
                ok = (parameters == "?25" && v.cursorHiding) ||
                     (parameters == "?7" && v.autowrapControl);
                break;
            case 'q':
                ok = v.cursorShapes == Shapes::Xterm;
                break;
            case 'c':
                ok = v.cursorShapes == Shapes::LinuxConsole;
                break;
            default:
                break;
        }
        if (!ok) return "sequence ESC" + sequence.substr(1);
        i = end;
    }
    return {};
}

// A terminal that takes the bytes as the real ones do and tells what each cell shows. Where the
// vocabulary's line feed returns, each LF reaches it as CR LF, as output processing sends it.
class EmulatedTerminal final : public ByteSink {
  public:
    EmulatedTerminal(TerminalSize size, TerminalVocabulary vocabulary)
        : size_(size), vocabulary_(vocabulary) {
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
        if (leak_.empty()) leak_ = outsideVocabulary(bytes, vocabulary_);
        for (const char c : bytes) {
            if (c == '\n' && vocabulary_.lineFeedReturns) vterm_input_write(vterm_, "\r", 1);
            vterm_input_write(vterm_, &c, 1);
        }
    }
    // The first sequence sent that the vocabulary does not have, or empty.
    const std::string& leak() const { return leak_; }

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
    TerminalVocabulary vocabulary_;
    std::string leak_;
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
    EmulatedRun(TerminalSize size, TerminalVocabulary vocabulary, std::uint32_t seed, int steps)
        : vocabulary_(vocabulary), terminal_(size, vocabulary), edits_(seed), stepsLeft_(steps) {
        renderer_.start(screen_);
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
                // A terminal that may scroll when its last cell is written never has it written,
                // nor filled by an insert where it has none: on 24 rows that cell is the text
                // area's.
                const bool unwritable =
                    vocabulary_.lastColumnWraps &&
                    vocabulary_.insertCharacters == TerminalVocabulary::Shifts::None &&
                    row == size.rows && column == size.columns;
                shown += utf8(unwritable ? U' ' : terminal_.glyph(row, column));
                const bool inModel = row <= rows && column <= SCREEN_WIDTH && !unwritable;
                wanted += utf8(inModel ? glyphOf(screen_.cell(row, column)) : U' ');
            }
            if (shown != wanted) {
                report += "row " + std::to_string(row) + "\n  shown: |" + shown + "|\n  model: |" +
                          wanted + "|\n";
            }
        }
        const bool cursorShown = screen_.cursorShape() != CursorShape::Hidden;
        // Without cursor hiding the cursor is always shown, wherever it is.
        if (vocabulary_.cursorHiding && terminal_.cursorVisible() != cursorShown) {
            report += "cursor visibility differs\n";
        }
        if (!terminal_.leak().empty())
            report += "outside the vocabulary: " + terminal_.leak() + "\n";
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

    TerminalVocabulary vocabulary_;
    EmulatedTerminal terminal_;
    TerminalRenderer renderer_{terminal_, terminal_.size(), vocabulary_};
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

// A terminal's vocabulary by name: from the terminal database, or one of the renderer's own.
TerminalVocabulary vocabularyNamed(std::string_view name) {
    if (name == "full") return TerminalVocabulary::full();
    if (name == "basic") return TerminalVocabulary::basic();
    if (name == "onlcr") {  // output processing on: LF arrives as CR LF
        TerminalVocabulary returns = TerminalVocabulary::full();
        returns.lineFeedReturns = true;
        return returns;
    }
    const auto entry = readTerminfo(std::string(name).c_str());
    EXPECT_TRUE(entry) << name;
    return entry ? entry->vocabulary : TerminalVocabulary::basic();
}

struct Emulation {
    TerminalSize size;
    std::uint32_t seed;
    const char* vocabulary = "full";
};

void PrintTo(const Emulation& e, std::ostream* out) {
    *out << e.size.rows << "x" << e.size.columns << " " << e.vocabulary << " seed " << e.seed;
}

class RandomEditsOnAnEmulator : public ::testing::TestWithParam<Emulation> {};

// Enough steps for replies that wrap over several rows and for the screen to fill and scroll.
constexpr int STEPS = 3000;

TEST_P(RandomEditsOnAnEmulator, ScreenEqualsTheModelAfterEveryStep) {
    const Emulation emulation = GetParam();
    EmulatedRun run(emulation.size, vocabularyNamed(emulation.vocabulary), emulation.seed, STEPS);
    const std::optional<std::string> difference = run.run();
    EXPECT_FALSE(difference) << *difference;
    EXPECT_EQ(run.deepestRow(), TEXT_AREA_ROWS) << "the edits never reached the bottom row";
    EXPECT_GE(run.mostFullRows(), 2) << "no reply wrapped over three rows";
}

std::string emulationName(const ::testing::TestParamInfo<Emulation>& e) {
    std::string name = std::string(e.param.vocabulary) + "_" + std::to_string(e.param.size.rows) +
                       "x" + std::to_string(e.param.size.columns) + "_" +
                       std::to_string(e.param.seed);
    for (char& letter : name) {
        if (letter == '-') letter = '_';
    }
    return name;
}

// 80 columns, narrower and wider; 24 and 25 rows, and a taller terminal one column wider.
INSTANTIATE_TEST_SUITE_P(Sizes, RandomEditsOnAnEmulator,
                         ::testing::Values(Emulation{{25, 80}, 1}, Emulation{{25, 80}, 2},
                                           Emulation{{24, 80}, 3}, Emulation{{24, 80}, 4},
                                           Emulation{{25, 60}, 5}, Emulation{{24, 40}, 6},
                                           Emulation{{25, 100}, 7}, Emulation{{24, 132}, 8},
                                           Emulation{{30, 81}, 9}),
                         emulationName);

// The terminals' own vocabularies: without inserts or deletes or cursor hiding (vt100), with
// single deletes only (vt102), without deletes (rxvt), without a scrolling region, LF or BS and
// wrapping at the last column (ansi, cons25), the basic one (absolute positions only, no
// autowrap control: libvterm wraps), and a line feed that returns (output processing on).
INSTANTIATE_TEST_SUITE_P(
    Vocabularies, RandomEditsOnAnEmulator,
    ::testing::Values(Emulation{{25, 80}, 11, "vt100"}, Emulation{{30, 81}, 12, "vt100"},
                      Emulation{{25, 80}, 13, "vt102"}, Emulation{{25, 80}, 14, "rxvt"},
                      Emulation{{25, 80}, 15, "ansi"}, Emulation{{24, 80}, 16, "ansi"},
                      Emulation{{30, 81}, 17, "ansi"}, Emulation{{25, 80}, 18, "cons25"},
                      Emulation{{25, 80}, 19, "basic"}, Emulation{{24, 80}, 20, "basic"},
                      Emulation{{30, 100}, 21, "basic"}, Emulation{{25, 80}, 22, "onlcr"},
                      Emulation{{25, 60}, 23, "onlcr"}),
    emulationName);

}  // namespace
}  // namespace davururi
