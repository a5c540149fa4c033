#pragma once

#include <chrono>
#include <optional>

#include "io/ByteSource.h"
#include "io/GatheredOutput.h"
#include "io/Sleeper.h"
#include "keys/KeyboardBytes.h"

namespace davururi {

// The console's waits, each writing standard output's gathered bytes before it waits: a pause
// of some length, a wait for keys, a read of standard input (a byte taken from what a read
// brought is counted too: the source cannot tell which of its reads will wait).

class SleeperSendingFirst final : public Sleeper {
  public:
    SleeperSendingFirst(Sleeper& sleeper, GatheredOutput& output)
        : sleeper_(sleeper), output_(output) {}
    void sleepFor(std::chrono::microseconds duration) override {
        if (duration > std::chrono::microseconds::zero()) output_.send();
        sleeper_.sleepFor(duration);
    }

  private:
    Sleeper& sleeper_;
    GatheredOutput& output_;
};

class KeyboardSendingFirst final : public KeyboardBytes {
  public:
    KeyboardSendingFirst(KeyboardBytes& keyboard, GatheredOutput& output)
        : keyboard_(keyboard), output_(output) {}
    bool waitReadable(std::optional<std::chrono::microseconds> timeout) override {
        if (!timeout || *timeout > std::chrono::microseconds::zero()) output_.send();
        return keyboard_.waitReadable(timeout);
    }
    std::size_t read(unsigned char* bytes, std::size_t capacity) override {
        return keyboard_.read(bytes, capacity);
    }
    bool lastReadEndsAKey() const override { return keyboard_.lastReadEndsAKey(); }
    bool readable() override { return keyboard_.readable(); }
    void discard() override { keyboard_.discard(); }
    std::chrono::steady_clock::time_point now() override { return keyboard_.now(); }

  private:
    KeyboardBytes& keyboard_;
    GatheredOutput& output_;
};

class SourceSendingFirst final : public ByteSource {
  public:
    SourceSendingFirst(ByteSource& source, GatheredOutput& output)
        : source_(source), output_(output) {}
    std::optional<unsigned char> next() override {
        output_.send();
        return source_.next();
    }

  private:
    ByteSource& source_;
    GatheredOutput& output_;
};

}  // namespace davururi
