#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "keys/KeySource.h"

namespace davururi::testing {

// Keys that arrive in bursts: within a burst further keys are waiting, after its last none.
class KeyBursts final : public KeySource {
  public:
    explicit KeyBursts(std::vector<std::vector<Key>> bursts) : bursts_(std::move(bursts)) {}
    std::optional<Key> readKey() override {
        if (burst_ == bursts_.size()) return std::nullopt;
        const Key key = bursts_[burst_][next_++];
        if (next_ == bursts_[burst_].size()) {
            ++burst_;
            next_ = 0;
        }
        return key;
    }
    bool keyWaiting() override { return next_ > 0; }
    void discardWaiting() override {}

  private:
    std::vector<std::vector<Key>> bursts_;
    std::size_t burst_ = 0;
    std::size_t next_ = 0;
};

}  // namespace davururi::testing
