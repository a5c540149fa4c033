// The real program under tmux, edited by random but repeatable keystrokes: after every step the
// pane must show exactly what the screen model shows after the same keys, cursor included.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Program.h"
#include "TmuxSession.h"
#include "calculator/RunDriver.h"
#include "io/Sleeper.h"
#include "keys/Cp437.h"
#include "reply/ReplyReader.h"
#include "screen/ConsoleWriter.h"
#include "screen/Screen.h"
#include "support/RandomEdits.h"
#include "support/Utf8.h"

namespace davururi {
namespace {

using testing::utf8;

struct KeysUsedUp {};

// The keys of the steps so far; the keys of the last step arrive together, as tmux sends them.
class StepKeys final : public KeySource {
  public:
    StepKeys(const std::vector<Key>& keys, std::size_t lastStepStart)
        : keys_(keys), lastStepStart_(lastStepStart) {}

    std::optional<Key> readKey() override {
        if (next_ == keys_.size()) throw KeysUsedUp{};
        return keys_[next_++];
    }
    bool keyWaiting() override { return next_ > lastStepStart_ && next_ < keys_.size(); }
    void discardWaiting() override { next_ = keys_.size(); }

  private:
    const std::vector<Key>& keys_;
    std::size_t lastStepStart_;
    std::size_t next_ = 0;
};

// What the pane must show: the model's rows as far as the terminal reaches, and the cursor.
struct Expected {
    std::vector<std::string> rows;
    CursorState cursor;
    bool operator==(const Expected& other) const {
        return rows == other.rows && cursor.row == other.cursor.row &&
               cursor.column == other.cursor.column && cursor.visible == other.cursor.visible;
    }
};

// The model after `keys`: a whole run from the start, its pauses not waited for, stopped where
// the reader waits for the next key.
Expected modelAfter(const std::vector<Key>& keys, std::size_t lastStepStart, TmuxOptions size) {
    NoScreenObserver nothing;
    Screen screen(nothing);
    ConsoleWriter writer(screen);
    StepKeys source(keys, lastStepStart);
    NoSleep sleeper;
    ReplyReader reader(writer, source, sleeper,
                       ConsoleSides{ConsoleKind::ScreenAndKeyboard, true, true});
    try {
        RunDriver(writer, reader, sleeper).run();
    } catch (const KeysUsedUp&) {
    }
    Expected expected;
    for (int row = 1; row <= size.rows; ++row) {
        std::string text;
        if (row <= SCREEN_ROWS) {
            for (int column = 1; column <= std::min(size.columns, SCREEN_WIDTH); ++column) {
                text += utf8(glyphOf(screen.cell(row, column)));
            }
        }
        text.erase(text.find_last_not_of(' ') + 1);
        expected.rows.push_back(text);
    }
    const bool shown = screen.cursorShape() != CursorShape::Hidden;
    expected.cursor = CursorState{
        shown ? screen.cursorRow() : 0,
        shown ? std::min({screen.cursorColumn(), SCREEN_WIDTH, size.columns}) : 0, shown};
    return expected;
}

Expected paneOf(const TmuxSession& session) {
    Expected pane{session.capture(), session.cursor()};
    if (!pane.cursor.visible) pane.cursor = CursorState{};
    return pane;
}

void send(TmuxSession& session, const testing::EditStep& step) {
    std::vector<std::string> named;
    auto flush = [&] {
        if (!named.empty()) session.sendKeys(named);
        named.clear();
    };
    for (const testing::EditKey& key : step) {
        if (key.literal) {
            flush();
            session.sendText(key.tmuxName);
        } else {
            named.push_back(key.tmuxName);
        }
    }
    flush();
}

struct Edits {
    int columns;
    int rows;
    std::uint32_t seed;
    TmuxOptions size() const {
        return TmuxOptions{.columns = columns, .rows = rows, .environment = {}};
    }
};

void PrintTo(const Edits& e, std::ostream* out) {
    *out << e.columns << "x" << e.rows << ", seed " << e.seed;
}

class RandomEditsUnderTmux : public ::testing::TestWithParam<Edits> {};

// Fewer steps than on the emulator: each is a round trip through tmux.
constexpr int STEPS = 200;

TEST_P(RandomEditsUnderTmux, PaneEqualsTheModelAfterEveryStep) {
    const Edits edits = GetParam();
    TmuxSession session(programWithoutPauses(), edits.size());
    ASSERT_TRUE(session.waitForPrompt(2)) << session.dump();
    testing::RandomEdits random(edits.seed);
    std::vector<Key> keys;
    Expected expected = modelAfter(keys, 0, edits.size());
    for (int step = 1; step <= STEPS; ++step) {
        const testing::EditStep next = random.next();
        std::vector<Key> after = keys;
        for (const testing::EditKey& key : next) after.push_back(key.key);
        Expected wanted = modelAfter(after, keys.size(), edits.size());
        // A lone Esc is told from a key sequence by a short silence; one that changes nothing
        // cannot be seen to have been taken, and the next key could follow it too soon.
        if (next.front().key == testing::ESC && wanted == expected) continue;
        send(session, next);
        keys = std::move(after);
        expected = std::move(wanted);
        const bool same = session.waitFor([&] { return paneOf(session) == expected; });
        if (!same) {
            std::string keysSent;
            for (const testing::EditKey& key : next) keysSent += " " + key.tmuxName;
            const Expected pane = paneOf(session);
            FAIL() << "after step " << step << " (" << keysSent << " ):\n"
                   << screenDifferences(pane.rows, expected.rows) << "pane cursor "
                   << pane.cursor.row << "," << pane.cursor.column << " model cursor "
                   << expected.cursor.row << "," << expected.cursor.column << "\n"
                   << session.dump();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RandomEditsUnderTmux,
                         ::testing::Values(Edits{80, 25, 11}, Edits{80, 24, 12}, Edits{60, 25, 13},
                                           Edits{100, 24, 14}));

}  // namespace
}  // namespace davururi
