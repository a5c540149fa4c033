// The key driver over keyboard bytes that arrive at set times on a clock of the test's own:
// the Esc time-out between them, during a pause and while a reply is read, and the bound on
// the keys decoded ahead during a pause.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "keys/KeyboardKeys.h"

namespace davururi {
namespace {

using std::chrono::milliseconds;

// Bytes that arrive at given times after the start; waiting moves the clock on. Once all have
// arrived, a wait without a time-out finds the end of the input.
class TimedBytes final : public KeyboardBytes {
  public:
    struct Arrival {
        milliseconds at;
        std::string bytes;
    };
    explicit TimedBytes(std::vector<Arrival> arrivals) : arrivals_(std::move(arrivals)) {}

    bool waitReadable(std::optional<std::chrono::microseconds> timeout) override {
        if (readable()) return true;
        const TimePoint next = START + arrivals_[next_].at;
        if (!timeout || next <= now_ + *timeout) {
            now_ = std::max(now_, next);
            return true;
        }
        now_ += *timeout;
        return false;
    }
    std::size_t read(unsigned char* bytes, std::size_t capacity) override {
        takeArrived();
        const std::size_t count = std::min(capacity, arrived_.size());
        std::memcpy(bytes, arrived_.data(), count);
        arrived_.erase(0, count);
        return count;
    }
    bool readable() override {
        takeArrived();
        return !arrived_.empty() || next_ == arrivals_.size();
    }
    void discard() override {
        takeArrived();
        arrived_.clear();
    }
    std::chrono::steady_clock::time_point now() override { return now_; }

    void advance(std::chrono::microseconds duration) { now_ += duration; }
    std::size_t unread() {
        std::size_t count = arrived_.size();
        for (std::size_t i = next_; i < arrivals_.size(); ++i) count += arrivals_[i].bytes.size();
        return count;
    }

  private:
    using TimePoint = std::chrono::steady_clock::time_point;
    static constexpr TimePoint START{std::chrono::hours(1)};

    void takeArrived() {
        while (next_ < arrivals_.size() && START + arrivals_[next_].at <= now_) {
            arrived_ += arrivals_[next_++].bytes;
        }
    }

    std::vector<Arrival> arrivals_;
    std::size_t next_ = 0;
    std::string arrived_;
    TimePoint now_ = START;
};

// A pause with the keyboard left alone: only the clock moves.
struct ClockSleeper final : Sleeper {
    TimedBytes* bytes = nullptr;
    void sleepFor(std::chrono::microseconds duration) override { bytes->advance(duration); }
};

struct Driven {
    TimedBytes bytes;
    ClockSleeper idle;
    KeyboardKeys driver{bytes, idle};

    explicit Driven(std::vector<TimedBytes::Arrival> arrivals) : bytes(std::move(arrivals)) {
        idle.bytes = &bytes;
    }
    std::vector<Key> readAll() {
        std::vector<Key> keys;
        while (const auto key = driver.readKey()) {
            if (key->name != KeyName::Unknown) keys.push_back(*key);
        }
        return keys;
    }
};

constexpr Key ESC = Key::character(KEY_ESCAPE);
constexpr Key ENTER = Key::character(KEY_ENTER);
Key ch(char c, std::uint8_t modifiers = NO_MODIFIERS) {
    return Key::character(static_cast<std::uint8_t>(c), modifiers);
}

struct TimingCase {
    const char* name;
    std::vector<TimedBytes::Arrival> arrivals;
    std::vector<Key> keys;
};

const std::vector<TimingCase> TIMING_CASES = {
    {"Esc, then 5 at a person's pace",
     {{milliseconds(0), "abc\033"}, {milliseconds(150), "5\r"}},
     {ch('a'), ch('b'), ch('c'), ESC, ch('5'), ENTER}},
    {"Esc, [ and D at a person's pace",
     {{milliseconds(0), "\033"}, {milliseconds(150), "["}, {milliseconds(300), "D"}},
     {ESC, ch('['), ch('D')}},
    {"a cursor key split by a slow link",
     {{milliseconds(0), "\033"}, {milliseconds(60), "["}, {milliseconds(120), "D"}},
     {Key::named(KeyName::Left)}},
    {"Esc and 5 within the time-out",
     {{milliseconds(0), "\033"}, {milliseconds(30), "5"}},
     {ch('5', ALT_MODIFIER)}},
    {"Esc and Enter within the time-out",
     {{milliseconds(0), "x\033"}, {milliseconds(20), "\r"}},
     {ch('x'), Key::character(KEY_ENTER, ALT_MODIFIER)}},
    {"Esc and Enter apart", {{milliseconds(0), "\033"}, {milliseconds(200), "\r"}}, {ESC, ENTER}},
    {"Esc and Tab within the time-out",
     {{milliseconds(0), "\033"}, {milliseconds(10), "\t"}},
     {Key::named(KeyName::BackTab)}},
    {"two Esc apart, then Alt-x",
     {{milliseconds(0), "\033"}, {milliseconds(200), "\033"}, {milliseconds(210), "x"}},
     {ESC, ch('x', ALT_MODIFIER)}},
};

// The same keys whether they are typed during a pause or while the reply is read.
TEST(KeyboardKeys, TimeBetweenBytesDecidesTheKeys) {
    for (const bool duringPause : {true, false}) {
        for (const TimingCase& entry : TIMING_CASES) {
            SCOPED_TRACE(std::string(entry.name) + (duringPause ? ", during a pause" : ""));
            Driven driven(entry.arrivals);
            if (duringPause) driven.driver.sleepFor(std::chrono::seconds(1));
            EXPECT_EQ(driven.readAll(), entry.keys);
        }
    }
}

TEST(KeyboardKeys, PauseEndsOnTimeWithoutKeys) {
    Driven driven({{milliseconds(5000), "a"}});
    const auto before = driven.bytes.now();
    driven.driver.sleepFor(std::chrono::seconds(2));
    EXPECT_EQ(driven.bytes.now() - before, std::chrono::seconds(2));
    EXPECT_FALSE(driven.driver.keyWaiting());
    EXPECT_EQ(driven.readAll(), std::vector<Key>{ch('a')});
}

// A paste during a pause is decoded only up to the bound; the rest stays unread, and every
// key still comes, in order.
TEST(KeyboardKeys, KeysDecodedDuringAPauseAreBounded) {
    const std::string paste(100'000, 'p');
    Driven driven({{milliseconds(10), paste}});
    driven.driver.sleepFor(std::chrono::seconds(1));
    EXPECT_GT(driven.bytes.unread(), paste.size() / 2);
    EXPECT_EQ(driven.readAll().size(), paste.size());
}

TEST(KeyboardKeys, DroppedDecodedKeysAreGone) {
    Driven driven({{milliseconds(10), "12"}, {milliseconds(2000), "3"}});
    driven.driver.sleepFor(std::chrono::seconds(1));
    EXPECT_TRUE(driven.driver.keyWaiting());
    driven.driver.dropDecoded();
    EXPECT_EQ(driven.readAll(), std::vector<Key>{ch('3')});
}

}  // namespace
}  // namespace davururi
