#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/KeyScript.h"

namespace davururi::testing {

// One key of a randomized edit, as the editor receives it and as tmux names it (send-keys);
// `literal` keys are typed as their UTF-8 text (send-keys -l).
struct EditKey {
    Key key;
    std::string tmuxName;
    bool literal = false;
};

// A step of a randomized edit: keys that arrive together (a burst when there are several).
using EditStep = std::vector<EditKey>;

// Random but repeatable steps of editing: typing (ASCII and a few code page 437 letters), the
// editing keys of both kinds (named keys and their Ctrl letters), insert mode, Tab, Esc, bursts
// of typing, the function-key line, and now and then Enter after an "x", which no number
// accepts, so that the screen fills and scrolls with failed replies, or after a "1", which
// moves the run on. Esc only comes alone: followed at once by a letter it
// would be Alt with it.
class RandomEdits {
  public:
    explicit RandomEdits(std::uint32_t seed) : random_(seed) {}

    EditStep next() {
        const unsigned roll = pick(1000);
        if (roll < 400) return {typedKey()};
        if (roll < 520) {
            EditStep burst;
            const unsigned length = 2 + pick(MAX_BURST - 1);
            for (unsigned i = 0; i < length; ++i) {
                burst.push_back(pick(5) == 0 ? editingKey() : typedKey());
            }
            return burst;
        }
        if (roll < 525) return {{ESC, "Escape"}};
        if (roll < 530) return {pick(2) == 0 ? EditKey{CTRL_END, "C-End"} : EditKey{CTRL_E, "C-e"}};
        if (roll < 545) return {{ch('x'), "x", true}, {ENTER, "Enter"}};
        // A number that is accepted: the run goes on to the next question, and from the
        // confirmation (answered no) back to a cleared entry screen.
        if (roll < 550) return {{CTRL_U, "C-u"}, {ch('1'), "1", true}, {ENTER, "Enter"}};
        return {editingKey()};
    }

  private:
    static constexpr unsigned MAX_BURST = 24;

    unsigned pick(unsigned n) { return static_cast<unsigned>(random_() % n); }

    EditKey typedKey() {
        // Letters, digits and signs; ';' is left out, which tmux takes as a command separator.
        static constexpr std::string_view ASCII =
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,-+&!#%$()*/:<=>?@";
        struct Letter {
            std::uint8_t code;
            const char* utf8;
        };
        static constexpr Letter LETTERS[] = {{130, "\u00e9"}, {129, "\u00fc"}, {156, "\u00a3"}};
        if (pick(12) == 0) {
            const Letter& letter = LETTERS[pick(std::size(LETTERS))];
            return {Key::character(letter.code), letter.utf8, true};
        }
        const char c = ASCII[pick(ASCII.size())];
        return {ch(c), std::string(1, c), true};
    }

    EditKey editingKey() {
        // Moves to the end and insert mode come more often than deletions, and deleting the
        // rest of the line (above) is rare, so that replies grow over several rows: typing
        // after a move to the left only overwrites.
        static const EditKey KEYS[] = {
            {BACKSPACE, "BSpace"},
            {BACKSPACE, "BSpace"},
            {DEL, "DC"},
            {LEFT, "Left"},
            {LEFT, "Left"},
            {RIGHT, "Right"},
            {HOME, "Home"},
            {END, "End"},
            {END, "End"},
            {END, "End"},
            {CTRL_N, "C-n"},
            {CTRL_N, "C-n"},
            {CTRL_LEFT, "C-Left"},
            {CTRL_RIGHT, "C-Right"},
            {CTRL_B, "C-b"},
            {CTRL_F, "C-f"},
            {TAB, "Tab"},
            {TAB, "Tab"},
            {INS, "IC"},
            {INS, "IC"},
            {INS, "IC"},
            {CTRL_K, "C-k"},
            {CTRL_RIGHT_BRACKET, "C-]"},
            {CTRL_T, "C-t"},
        };
        return KEYS[pick(std::size(KEYS))];
    }

    std::mt19937 random_;
};

}  // namespace davururi::testing
