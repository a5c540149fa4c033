#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "keys/KeySource.h"

namespace davururi::testing {

// Keys by name, for scripts that mix typing and editing keys.
inline Key ch(char c) {
    return Key::character(static_cast<std::uint8_t>(c));
}
inline constexpr Key ENTER = Key::character(KEY_ENTER);
inline constexpr Key BACKSPACE = Key::character(KEY_BACKSPACE);
inline constexpr Key TAB = Key::character(KEY_TAB);
inline constexpr Key ESC = Key::character(KEY_ESCAPE);
inline constexpr Key CTRL_C = Key::character(KEY_CTRL_C);
inline constexpr Key CTRL_2 = Key::character(0);
inline constexpr Key CTRL_A = Key::character(1);
inline constexpr Key CTRL_B = Key::character(2);
inline constexpr Key CTRL_D = Key::character(4);
inline constexpr Key CTRL_E = Key::character(5);
inline constexpr Key CTRL_F = Key::character(6);
inline constexpr Key CTRL_G = Key::character(7);
inline constexpr Key CTRL_J = Key::character(10);
inline constexpr Key CTRL_K = Key::character(11);
inline constexpr Key CTRL_L = Key::character(12);
inline constexpr Key CTRL_N = Key::character(14);
inline constexpr Key CTRL_O = Key::character(15);
inline constexpr Key CTRL_U = Key::character(21);
inline constexpr Key CTRL_Z = Key::character(26);
inline constexpr Key CTRL_BACKSLASH = Key::character(28);
inline constexpr Key CTRL_RIGHT_BRACKET = Key::character(29);
inline constexpr Key CTRL_CARET = Key::character(30);
inline constexpr Key CTRL_UNDERSCORE = Key::character(31);
inline constexpr Key CTRL_T = Key::character(20);
inline constexpr Key LEFT = Key::named(KeyName::Left);
inline constexpr Key RIGHT = Key::named(KeyName::Right);
inline constexpr Key HOME = Key::named(KeyName::Home);
inline constexpr Key END = Key::named(KeyName::End);
inline constexpr Key INS = Key::named(KeyName::Insert);
inline constexpr Key DEL = Key::named(KeyName::Delete);
inline constexpr Key UP = Key::named(KeyName::Up);
inline constexpr Key F1 = Key::named(KeyName::F1);
inline constexpr Key CTRL_LEFT = Key::named(KeyName::Left, CTRL_MODIFIER);
inline constexpr Key CTRL_RIGHT = Key::named(KeyName::Right, CTRL_MODIFIER);
inline constexpr Key CTRL_END = Key::named(KeyName::End, CTRL_MODIFIER);

inline std::vector<Key> typed(std::string_view text) {
    std::vector<Key> keys;
    for (const char c : text) keys.push_back(ch(c));
    return keys;
}

// The one scripted key source of the tests: keys in order. By default each key is typed after
// the editor has waited for it (nothing is waiting); `typeAhead` makes the whole script count
// as already waiting, as a paste or keys typed during a pause do, and discarding the waiting
// keys then drops the rest of the script.
class KeyScript final : public KeySource {
  public:
    explicit KeyScript(std::vector<Key> keys, bool typeAhead = false)
        : keys_(std::move(keys)), typeAhead_(typeAhead) {}

    std::optional<Key> readKey() override {
        if (next_ == keys_.size()) return std::nullopt;
        return keys_[next_++];
    }
    bool keyWaiting() override { return typeAhead_ && next_ < keys_.size(); }
    void discardWaiting() override {
        discarded_ = true;
        if (typeAhead_) next_ = keys_.size();
    }
    bool discarded() const { return discarded_; }

  private:
    std::vector<Key> keys_;
    std::size_t next_ = 0;
    bool typeAhead_;
    bool discarded_ = false;
};

inline std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace davururi::testing
