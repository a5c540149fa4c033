// What the editing keys cost at a terminal, as the README's table gives it: the real reply
// reader and terminal renderer, the bytes captured as a keystroke produces them.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/TerminalRenderer.h"
#include "reply/ReplyReader.h"
#include "support/CapturedBytes.h"
#include "support/KeyBursts.h"
#include "support/KeyScript.h"

namespace davururi {
namespace {

using namespace testing;

// The reply the table measures on: 200 characters from the first prompt of the entry screen
// (row 2, column 3), so that it spans rows 2 to 4.
constexpr std::size_t LONG_REPLY = 200;

// What one read of the terminal's input cost: the bytes and the writes from handing over its
// first key until the reader asks for a key beyond it.
struct Cost {
    std::size_t bytes = 0;
    int writes = 0;
    friend bool operator==(const Cost&, const Cost&) = default;
};

void PrintTo(const Cost& cost, std::ostream* out) {
    *out << cost.bytes << " bytes in " << cost.writes << " writes";
}

// A terminal's keyboard: the keys arrive in reads, and while one read's keys last, further
// keys are waiting; after its last key none is, until the reader asks for the next read.
class TerminalReads final : public KeySource {
  public:
    TerminalReads(std::vector<std::vector<Key>> reads, const CapturedBytes& terminal)
        : reads_(std::move(reads)), terminal_(terminal) {}

    std::optional<Key> readKey() override {
        if (!reads_.keyWaiting()) mark();  // the first key of a read, or the end
        return reads_.readKey();
    }
    bool keyWaiting() override { return reads_.keyWaiting(); }
    void discardWaiting() override {}

    // What each read cost: up to the next read, the last one up to now.
    std::vector<Cost> costs() const {
        std::vector<Cost> costs;
        for (std::size_t i = 0; i < marks_.size(); ++i) {
            const Mark end = i + 1 < marks_.size() ? marks_[i + 1] : now();
            costs.push_back({end.bytes - marks_[i].bytes, end.writes - marks_[i].writes});
        }
        return costs;
    }

  private:
    struct Mark {
        std::size_t bytes;
        int writes;
    };
    Mark now() const { return {terminal_.bytes.size(), terminal_.writes}; }
    void mark() { marks_.push_back(now()); }

    KeyBursts reads_;
    const CapturedBytes& terminal_;
    std::vector<Mark> marks_;
};

// The run as at its first question: a full-size terminal taken over and cleared, the entry
// screen's first question on row 1.
struct TerminalRun {
    CapturedBytes terminal;
    TerminalRenderer display{terminal, TerminalSize{SCREEN_ROWS, SCREEN_WIDTH},
                             TerminalVocabulary::full()};
    Screen screen{display};
    ConsoleWriter writer{screen};
    NoSleep sleeper;

    TerminalRun() {
        display.start(screen);
        writer.clearScreen();
        writer.writeTextLine("Enter number of litres used, digits only ...");
    }

    // What each read costs while one reply is read.
    std::vector<Cost> costsOf(std::vector<std::vector<Key>> reads) {
        TerminalReads keys(std::move(reads), terminal);
        ReplyReader reader(writer, keys, sleeper,
                           ConsoleSides{ConsoleKind::ScreenAndKeyboard, true, true});
        reader.readAnswer();
        return keys.costs();
    }

    // What the reads between a prepared reply and Enter, each typed alone, cost.
    std::vector<Cost> costsOfKeys(const std::vector<Key>& reply, const std::vector<Key>& keys) {
        std::vector<std::vector<Key>> reads = {reply};
        for (const Key& key : keys) reads.push_back({key});
        reads.push_back({ENTER});
        std::vector<Cost> costs = costsOf(std::move(reads));
        return {costs.begin() + 1, costs.end() - 1};
    }
};

std::vector<Key> longReply() {
    std::string text;
    for (std::size_t i = 0; i < LONG_REPLY; ++i) text.push_back(static_cast<char>('a' + i % 26));
    return typed(text);
}

TEST(KeystrokeBytes, ACharacterAppendedIsOneByteInOneWrite) {
    for (const bool insert : {false, true}) {
        std::vector<Key> reply = longReply();
        if (insert) reply.push_back(INS);
        EXPECT_EQ(TerminalRun().costsOfKeys(reply, {ch('X')}), (std::vector<Cost>{{1, 1}}))
            << (insert ? "insert mode" : "overwrite mode");
    }
}

TEST(KeystrokeBytes, HomeThenACharacterInOverwriteModeIsSevenBytesInTwoWrites) {
    const std::vector<Cost> costs = TerminalRun().costsOfKeys(longReply(), {HOME, ch('X')});
    ASSERT_EQ(costs.size(), 2u);
    EXPECT_EQ((Cost{costs[0].bytes + costs[1].bytes, costs[0].writes + costs[1].writes}),
              (Cost{7, 2}));
}

TEST(KeystrokeBytes, BackspaceAtPosition100Of200Is34BytesInOneWrite) {
    for (const bool insert : {false, true}) {
        std::vector<Key> reply = longReply() + std::vector{HOME};
        reply.insert(reply.end(), LONG_REPLY / 2, RIGHT);
        if (insert) reply.push_back(INS);
        EXPECT_EQ(TerminalRun().costsOfKeys(reply, {BACKSPACE}), (std::vector<Cost>{{34, 1}}))
            << (insert ? "insert mode" : "overwrite mode");
    }
}

// The paste arrives in one read after the cursor was shown at the prompt. Its characters are
// placed 16 at a time, the last on its own, and all of it reaches the terminal in one write:
// the 255 glyphs and a carriage return and line feed at each of the three row ends. Typed where
// the cursor stands, row after row, it shows the cursor nowhere else, so it is not hidden.
TEST(KeystrokeBytes, A255CharacterPasteInOneReadIs261BytesInOneWrite) {
    const std::vector<Key> paste =
        longReply() + typed(std::string(MAX_REPLY_LENGTH - LONG_REPLY, 'z'));
    const std::vector<Cost> costs = TerminalRun().costsOf({paste, {ENTER}});
    ASSERT_EQ(costs.size(), 2u);
    EXPECT_EQ(costs[0], (Cost{261, 1}));
}

// A paste longer than a reply is still one write, and each group that does not fit is refused
// whole with its bell: of 275 characters, the 16th and 17th groups go (two bells), the 18th
// group and the last character are placed: 243 glyphs, three row ends, two bells.
TEST(KeystrokeBytes, APasteBeyondTheReplysLengthIsOneWriteWithABellForEachRefusal) {
    const std::vector<Key> paste =
        longReply() + typed(std::string(MAX_REPLY_LENGTH + 20 - LONG_REPLY, 'z'));
    TerminalRun run;
    const std::size_t before = run.terminal.bytes.size();
    const std::vector<Cost> costs = run.costsOf({paste, {ENTER}});
    ASSERT_EQ(costs.size(), 2u);
    EXPECT_EQ(costs[0], (Cost{243 + 6 + 2, 1}));
    const std::string sent = run.terminal.bytes.substr(before);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), '\a'), 2);
}

// Every editing key typed alone in the middle of the long reply reaches the terminal in one
// write, its change and the cursor after it together; a key that changes nothing in none.
TEST(KeystrokeBytes, EveryEditingKeyIsOneWrite) {
    const struct {
        const char* name;
        Key key;
        int writes = 1;
    } cases[] = {
        {"Backspace", BACKSPACE},
        {"Del", DEL},
        {"Left", LEFT},
        {"Right", RIGHT},
        {"Home", HOME},
        {"End", END},
        {"Ctrl-Left", CTRL_LEFT},
        {"Ctrl-Right", CTRL_RIGHT},
        {"Ctrl-End", CTRL_END},
        {"Esc", ESC},
        {"Tab", TAB},
        {"Ins", INS},
        {"Ctrl-T", CTRL_T},
        {"Up, which beeps", UP},
        {"a character", ch('X')},
        {"Ctrl-J in overwrite mode", CTRL_J, 0},
        {"F1", F1, 0},
    };
    for (const auto& c : cases) {
        std::vector<Key> reply = longReply() + std::vector{HOME};
        reply.insert(reply.end(), LONG_REPLY / 2, RIGHT);
        const std::vector<Cost> costs = TerminalRun().costsOfKeys(reply, {c.key});
        ASSERT_EQ(costs.size(), 1u);
        EXPECT_EQ(costs[0].writes, c.writes)
            << c.name << ": " << ::testing::PrintToString(costs[0]);
    }
}

}  // namespace
}  // namespace davururi
