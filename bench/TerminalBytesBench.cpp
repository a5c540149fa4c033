// What each kind of screen change costs on a terminal: the bytes and the writes the terminal
// display sends for it, and how long it takes. Every iteration starts from a freshly cleared
// screen, so that each sends exactly the same bytes. The Time column holds the setting up of the
// screen as well; the change's own time is the change_us counter.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/Sleeper.h"
#include "keys/Key.h"
#include "keys/KeySource.h"
#include "render/TerminalRenderer.h"
#include "reply/ReplyEditor.h"
#include "reply/ReplyReader.h"
#include "screen/ConsoleWriter.h"
#include "screen/Screen.h"

namespace davururi {
namespace {

using Clock = std::chrono::steady_clock;

constexpr TerminalSize FULL_TERMINAL{SCREEN_ROWS, SCREEN_WIDTH};
constexpr Key ENTER_KEY = Key::character(KEY_ENTER);
constexpr Key HOME_KEY = Key::named(KeyName::Home);
constexpr Key INSERT_KEY = Key::named(KeyName::Insert);
constexpr std::uint8_t TYPED_CODE = 'X';
constexpr double MICROSECONDS_PER_SECOND = 1e6;
constexpr std::string_view FIRST_QUESTION = "Enter number of litres used, digits only ...";

// The display counts what it sends; the bytes themselves go nowhere.
// Counts what it is sent: the bytes and the writes.
class NullTerminal final : public ByteSink {
  public:
    void write(std::string_view bytes) override {
        benchmark::DoNotOptimize(bytes.data());
        bytesSent += bytes.size();
        ++writesSent;
    }

    std::size_t bytesSent = 0;
    std::size_t writesSent = 0;
};

// A writer on a terminal display as at the start of a run: modes taken, screen cleared; with
// `questionAsked`, the entry screen's first question on row 1, so that a reply starts on row 2.
struct TerminalConsole {
    explicit TerminalConsole(bool questionAsked = false) {
        display.start(screen);
        writer.clearScreen();
        if (questionAsked) writer.writeTextLine(FIRST_QUESTION);
    }

    NullTerminal terminal;
    TerminalRenderer display{terminal, FULL_TERMINAL, TerminalVocabulary::full()};
    Screen screen{display};
    ConsoleWriter writer{screen};
};

// The bytes, writes and time of one change, from start() to the first stop().
class Probe {
  public:
    explicit Probe(const NullTerminal& terminal) : terminal_(terminal) {}

    void start() {
        bytes_ = terminal_.bytesSent;
        writes_ = terminal_.writesSent;
        running_ = true;
        started_ = Clock::now();
    }
    void stop() {
        if (!running_) return;
        elapsed_ = Clock::now() - started_;
        bytes_ = terminal_.bytesSent - bytes_;
        writes_ = terminal_.writesSent - writes_;
        running_ = false;
    }

    std::size_t bytes() const { return bytes_; }
    std::size_t writes() const { return writes_; }
    double seconds() const { return std::chrono::duration<double>(elapsed_).count(); }

  private:
    const NullTerminal& terminal_;
    std::size_t bytes_ = 0;
    std::size_t writes_ = 0;
    bool running_ = false;
    Clock::time_point started_;
    Clock::duration elapsed_{};
};

// Totals over the iterations, reported per change.
class CostTotals {
  public:
    void add(const Probe& probe) {
        seconds_ += probe.seconds();
        bytes_ += static_cast<double>(probe.bytes());
        writes_ += static_cast<double>(probe.writes());
    }
    void report(benchmark::State& state) const {
        state.counters["bytes"] = benchmark::Counter(bytes_, benchmark::Counter::kAvgIterations);
        state.counters["writes"] = benchmark::Counter(writes_, benchmark::Counter::kAvgIterations);
        state.counters["change_us"] = benchmark::Counter(seconds_ * MICROSECONDS_PER_SECOND,
                                                         benchmark::Counter::kAvgIterations);
    }

  private:
    double seconds_ = 0;
    double bytes_ = 0;
    double writes_ = 0;
};

// Letters in turn: shifted by one place, every cell of such a text changes, so nothing is
// skipped as already shown.
std::string variedText(std::size_t length, std::size_t offset = 0) {
    constexpr std::size_t LETTERS = 26;
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        text.push_back(static_cast<char>('a' + (offset + i) % LETTERS));
    }
    return text;
}

std::vector<Key> typedKeys(std::string_view text) {
    std::vector<Key> keys;
    for (const char c : text) keys.push_back(Key::character(static_cast<std::uint8_t>(c)));
    return keys;
}

using WriterStep = void (*)(ConsoleWriter&);

void measureWriterChange(benchmark::State& state, WriterStep prepare, WriterStep change) {
    CostTotals totals;
    for (auto _ : state) {
        TerminalConsole console;
        prepare(console.writer);
        Probe probe(console.terminal);
        probe.start();
        change(console.writer);
        probe.stop();
        totals.add(probe);
    }
    totals.report(state);
}

void shortText(ConsoleWriter& writer) {
    writer.writeText("Litres = ");
}

void textUpToColumn79(ConsoleWriter& writer) {
    writer.writeText(variedText(SCREEN_WIDTH - 1));
}

// Every row of the text area filled to column 80; the cursor waits after column 80 of row 24.
void fullScreen(ConsoleWriter& writer) {
    for (int row = 1; row <= TEXT_AREA_ROWS; ++row) {
        if (row > 1) writer.endLine();
        writer.writeText(variedText(SCREEN_WIDTH, static_cast<std::size_t>(row)));
    }
}

void oneCharacter(ConsoleWriter& writer) {
    writer.writeChar(TYPED_CODE);
}

void clearScreen(ConsoleWriter& writer) {
    writer.clearScreen();
}

void scrollWholeTextArea(ConsoleWriter& writer) {
    for (int line = 0; line < TEXT_AREA_ROWS; ++line) writer.endLine();
}

void characterAtEndOfText(benchmark::State& state) {
    measureWriterChange(state, shortText, oneCharacter);
}
BENCHMARK(characterAtEndOfText);

void characterIntoColumn80(benchmark::State& state) {
    measureWriterChange(state, textUpToColumn79, oneCharacter);
}
BENCHMARK(characterIntoColumn80);

// The bytes of a clear do not depend on what the screen shows (rows 1 to 24 are erased with one
// sequence), and neither does its time: a line of text is enough.
void clearOfScreen(benchmark::State& state) {
    measureWriterChange(state, shortText, clearScreen);
}
BENCHMARK(clearOfScreen);

void scrollBy24Rows(benchmark::State& state) {
    measureWriterChange(state, fullScreen, scrollWholeTextArea);
}
BENCHMARK(scrollBy24Rows);

// The screen as a resize finds it, a reply being typed at the first question, and what the
// terminal is sent: after a stop (every mode and every cell), after a resize to a new size
// (the scrolling region and every cell), after a SIGWINCH that changed no size (nothing).
enum class Repaint { AfterAStop, AtANewSize, AtTheSameSize };

void measureRepaint(benchmark::State& state, Repaint repaint) {
    constexpr TerminalSize WIDER{30, 100};
    CostTotals totals;
    for (auto _ : state) {
        TerminalConsole console(/*questionAsked=*/true);
        console.writer.writeWithoutFitRule("? 12.5");
        console.writer.setCursorShape(CursorShape::Underline);
        Probe probe(console.terminal);
        probe.start();
        switch (repaint) {
            case Repaint::AfterAStop:
                console.display.redraw(console.screen, FULL_TERMINAL, TerminalVocabulary::full());
                break;
            case Repaint::AtANewSize:
                console.display.resize(console.screen, WIDER, TerminalVocabulary::full());
                break;
            case Repaint::AtTheSameSize:
                console.display.resize(console.screen, FULL_TERMINAL, TerminalVocabulary::full());
                break;
        }
        probe.stop();
        totals.add(probe);
    }
    totals.report(state);
}
BENCHMARK_CAPTURE(measureRepaint, afterAStop, Repaint::AfterAStop);
BENCHMARK_CAPTURE(measureRepaint, atANewSize, Repaint::AtANewSize);
BENCHMARK_CAPTURE(measureRepaint, atTheSameSize, Repaint::AtTheSameSize);

// The keys of one reply, with a probe on some of them. The keys before `firstMeasured` arrive
// together, as typed ahead or pasted, and the editor places them as waiting groups; the keys
// from `waitingUntil` on are each typed alone, after the editor has shown the cursor. The probe
// runs from handing over the first measured key to the editor asking for the key after the
// measured ones (or until the caller stops it).
class ProbedKeys final : public KeySource {
  public:
    struct Plan {
        std::size_t waitingUntil;
        std::size_t firstMeasured;
        std::size_t measuredCount;
    };

    ProbedKeys(const std::vector<Key>& keys, Plan plan, Probe& probe)
        : keys_(keys), plan_(plan), probe_(probe) {}

    std::optional<Key> readKey() override {
        if (next_ == plan_.firstMeasured + plan_.measuredCount) probe_.stop();
        if (next_ == keys_.size()) return std::nullopt;
        if (next_ == plan_.firstMeasured) probe_.start();
        return keys_[next_++];
    }
    bool keyWaiting() override { return next_ < plan_.waitingUntil; }
    void discardWaiting() override { next_ = keys_.size(); }

  private:
    const std::vector<Key>& keys_;
    Plan plan_;
    Probe& probe_;
    std::size_t next_ = 0;
};

void measureReply(benchmark::State& state, const std::vector<Key>& keys, ProbedKeys::Plan plan) {
    CostTotals totals;
    for (auto _ : state) {
        TerminalConsole console(/*questionAsked=*/true);
        Probe probe(console.terminal);
        ProbedKeys source(keys, plan, probe);
        NoSleep sleeper;
        ReplyReader reader(console.writer, source, sleeper,
                           ConsoleSides{ConsoleKind::ScreenAndKeyboard, true, true});
        benchmark::DoNotOptimize(reader.readAnswer());
        probe.stop();
        totals.add(probe);
    }
    totals.report(state);
}

// The editing keys are measured on a reply of 200 characters typed at the first prompt of the
// entry screen (row 2, column 3), so that it spans rows 2 to 4, in both modes.
constexpr std::size_t LONG_REPLY = 200;
constexpr std::size_t MIDDLE_POSITION = 100;
constexpr Key RIGHT_KEY = Key::named(KeyName::Right);
constexpr Key BACKSPACE_KEY = Key::character(KEY_BACKSPACE);

enum class Mode { Overwrite, Insert };

std::vector<Key> longReply() {
    return typedKeys(variedText(LONG_REPLY));
}

// A reply prepared by `before` (typed ahead), then the `measured` keys, each typed alone after
// the editor has shown the cursor. Enter follows, typed alone.
void measureKeys(benchmark::State& state, std::vector<Key> before,
                 const std::vector<Key>& measured) {
    const std::size_t first = before.size();
    std::vector<Key> keys = std::move(before);
    keys.insert(keys.end(), measured.begin(), measured.end());
    keys.push_back(ENTER_KEY);
    measureReply(state, keys,
                 {.waitingUntil = first, .firstMeasured = first, .measuredCount = measured.size()});
}

void measureOneKey(benchmark::State& state, std::vector<Key> before, Key key) {
    measureKeys(state, std::move(before), {key});
}

void characterAppendedToLongReply(benchmark::State& state, Mode mode) {
    std::vector<Key> before = longReply();
    if (mode == Mode::Insert) before.push_back(INSERT_KEY);
    measureOneKey(state, std::move(before), Key::character(TYPED_CODE));
}
BENCHMARK_CAPTURE(characterAppendedToLongReply, overwrite, Mode::Overwrite);
BENCHMARK_CAPTURE(characterAppendedToLongReply, insert, Mode::Insert);

// Home goes back to overwrite mode; in insert mode Ins is typed after it.
void homeThenCharacterOnLongReply(benchmark::State& state, Mode mode) {
    std::vector<Key> measured = {HOME_KEY};
    if (mode == Mode::Insert) measured.push_back(INSERT_KEY);
    measured.push_back(Key::character(TYPED_CODE));
    measureKeys(state, longReply(), measured);
}
BENCHMARK_CAPTURE(homeThenCharacterOnLongReply, overwrite, Mode::Overwrite);
BENCHMARK_CAPTURE(homeThenCharacterOnLongReply, insert, Mode::Insert);

void backspaceAtPosition100OfLongReply(benchmark::State& state, Mode mode) {
    std::vector<Key> before = longReply();
    before.push_back(HOME_KEY);
    before.insert(before.end(), MIDDLE_POSITION, RIGHT_KEY);
    if (mode == Mode::Insert) before.push_back(INSERT_KEY);
    measureOneKey(state, std::move(before), BACKSPACE_KEY);
}
BENCHMARK_CAPTURE(backspaceAtPosition100OfLongReply, overwrite, Mode::Overwrite);
BENCHMARK_CAPTURE(backspaceAtPosition100OfLongReply, insert, Mode::Insert);

// Inserted at position 0, the key makes the line 255 characters long and moves all the others
// one cell on.
void insertAtStartOf254Characters(benchmark::State& state) {
    std::vector<Key> before = typedKeys(variedText(MAX_REPLY_LENGTH - 1));
    before.push_back(HOME_KEY);
    before.push_back(INSERT_KEY);  // after Home, which goes back to overwrite mode
    measureOneKey(state, std::move(before), Key::character(TYPED_CODE));
}
BENCHMARK(insertAtStartOf254Characters);

// On a line of 255 characters a key at position 0 replaces the first one in overwrite mode...
void overwriteAtStartOfFullLine(benchmark::State& state) {
    std::vector<Key> before = typedKeys(variedText(MAX_REPLY_LENGTH));
    before.push_back(HOME_KEY);
    measureOneKey(state, std::move(before), Key::character(TYPED_CODE));
}
BENCHMARK(overwriteAtStartOfFullLine);

// ...and is refused with a beep in insert mode.
void insertAtStartOfFullLine(benchmark::State& state) {
    std::vector<Key> before = typedKeys(variedText(MAX_REPLY_LENGTH));
    before.push_back(HOME_KEY);
    before.push_back(INSERT_KEY);
    measureOneKey(state, std::move(before), Key::character(TYPED_CODE));
}
BENCHMARK(insertAtStartOfFullLine);

// 255 characters and Enter all arriving in one read: the characters are placed 16 at a time,
// all of it in one write. Measured from the first key to the accepted reply.
void pasteOf255Characters(benchmark::State& state) {
    std::vector<Key> keys = typedKeys(variedText(MAX_REPLY_LENGTH));
    keys.push_back(ENTER_KEY);
    measureReply(state, keys,
                 {.waitingUntil = keys.size(), .firstMeasured = 0, .measuredCount = keys.size()});
}
BENCHMARK(pasteOf255Characters);

}  // namespace
}  // namespace davururi
