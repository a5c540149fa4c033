/*
 * Tests the reply line editor without a screen or reader. Most tests turn a list of keys into
 * meanings, apply them to a fresh editor and compare the state left at the end; the last one hands
 * whole groups of characters to the editor directly. The order of keys matters, because the edit
 * position and insert mode carry over from one key to the next.
 */
#include <gtest/gtest.h>

#include "reply/ReplyEditor.h"
#include "support/KeyScript.h"

namespace davururi {
namespace {

using namespace testing;

// Runs keys through the key table and the editor one at a time, as the reader does for keys
// typed alone; returns the line, the edit position and the beeps.
struct Edited {
    std::string line;
    // Counted from 0; it equals the line length when the next character would be appended.
    std::size_t position;
    bool insertMode;
    int beeps;
};

// Each call starts with an empty line in overwrite mode, so nothing leaks between cases. The key's
// code is passed along with its meaning because a meaning alone does not say which character to
// place.
Edited edit(const std::vector<Key>& keys) {
    ReplyEditor editor;
    int beeps = 0;
    for (const Key& key : keys) {
        if (editor.apply(keyMeaning(key), key.code).beep) ++beeps;
    }
    return {editor.line(), editor.position(), editor.insertMode(), beeps};
}

struct EditCase {
    const char* name;
    std::vector<Key> keys;
    std::string line;
    std::size_t position;
    // Rows that leave this out expect silence, so an unexpected beep still fails them.
    int beeps = 0;
};

TEST(ReplyEditor, KeysChangeTheLineAsTheTableSays) {
    const EditCase cases[] = {
        {"overwrite", typed("abc") + std::vector{HOME} + typed("X"), "Xbc", 1},
        {"insert", typed("abc") + std::vector{HOME, INS} + typed("XY"), "XYabc", 2},
        {"backspace", typed("abc") + std::vector{BACKSPACE}, "ab", 2},
        {"backspace at 0 deletes the first", typed("abc") + std::vector{HOME, BACKSPACE}, "bc", 0},
        {"backspace on empty line is silent", {BACKSPACE}, "", 0},
        {"delete", typed("abc") + std::vector{LEFT, LEFT, DEL}, "ac", 1},
        {"delete at end", typed("abc") + std::vector{DEL}, "abc", 3},
        {"left at 0", std::vector{LEFT} + typed("a"), "a", 1},
        {"right appends a blank", typed("ab") + std::vector{RIGHT}, "ab ", 3},
        {"right moves", typed("ab") + std::vector{HOME, RIGHT}, "ab", 1},
        {"ctrl-] and ctrl-\\",
         typed("ab") + std::vector{CTRL_RIGHT_BRACKET, CTRL_RIGHT_BRACKET, CTRL_BACKSLASH}, "ab",
         1},
        {"home and end", typed("ab") + std::vector{CTRL_K} + typed("x") + std::vector{CTRL_N}, "xb",
         2},
        {"word left", typed("12 ab-cd") + std::vector{CTRL_LEFT}, "12 ab-cd", 6},
        {"word left twice", typed("12 ab-cd") + std::vector{CTRL_LEFT, CTRL_B}, "12 ab-cd", 3},
        {"word left at 0", std::vector{CTRL_LEFT}, "", 0},
        {"word right", typed("12 ab-cd") + std::vector{HOME, CTRL_RIGHT}, "12 ab-cd", 3},
        {"word right to end", typed("12 ab") + std::vector{HOME, CTRL_F, CTRL_F}, "12 ab", 5},
        {"word chars are ASCII letters and digits",
         typed("a\x82"
               "b") +
             std::vector{CTRL_LEFT},
         "a\x82"
         "b",
         2},
        {"delete to end", typed("abcdef") + std::vector{LEFT, LEFT, LEFT, CTRL_END}, "abc", 3},
        {"ctrl-e", typed("abcdef") + std::vector{HOME, CTRL_E}, "", 0},
        {"esc deletes the line", typed("abc") + std::vector{LEFT, ESC}, "", 0},
        {"ctrl-u deletes the line", typed("abc") + std::vector{CTRL_U}, "", 0},
        {"tab at 3 places 5 blanks", typed("abc") + std::vector{TAB} + typed("d"), "abc     d", 9},
        {"tab at 8 places 8 blanks", typed("abcdefgh") + std::vector{TAB}, "abcdefgh        ", 16},
        {"tab in insert mode inserts", typed("ab") + std::vector{HOME, INS, TAB}, "        ab", 8},
        {"control codes are characters", {CTRL_A, CTRL_D, CTRL_O, CTRL_Z}, "\x01\x04\x0f\x1a", 4},
        {"ctrl-j does nothing", typed("a") + std::vector{CTRL_J}, "a", 1},
        {"beep keys",
         {UP, Key::named(KeyName::Down), CTRL_G, CTRL_L, CTRL_CARET, CTRL_UNDERSCORE, CTRL_2,
          Key::named(KeyName::PageUp), Key::named(KeyName::BackTab),
          Key::character('x', ALT_MODIFIER), Key::character('5', ALT_MODIFIER),
          Key::named(KeyName::F3, SHIFT_MODIFIER), Key::named(KeyName::Home, CTRL_MODIFIER),
          Key::named(KeyName::PageDown, CTRL_MODIFIER)},
         "",
         0,
         14},
        {"silent keys",
         {F1, Key::named(KeyName::F12), Key::named(KeyName::Unknown),
          Key::named(KeyName::Left, SHIFT_MODIFIER), Key::character(253),
          // a typed character without a glyph (the euro sign, the glyph of code 1)
          Key::named(KeyName::Unmappable)},
         "",
         0},
        {"alt with a control key is not in the table",
         typed("ab") + std::vector{Key::character(KEY_ENTER, ALT_MODIFIER),
                                   Key::character(KEY_BACKSPACE, ALT_MODIFIER),
                                   Key::character(KEY_ESCAPE, ALT_MODIFIER),
                                   Key::character(1, ALT_MODIFIER)},
         "ab", 2},
    };
    // Expectations do not stop the loop, so one run reports every failing row by its name.
    for (const EditCase& c : cases) {
        const Edited e = edit(c.keys);
        EXPECT_EQ(e.line, c.line) << c.name;
        EXPECT_EQ(e.position, c.position) << c.name;
        EXPECT_EQ(e.beeps, c.beeps) << c.name;
    }
}

TEST(ReplyEditor, InsertModeLastsUntilAKeyMarkedOverwrite) {
    // Backspace, Del and Tab keep insert mode; Left, Home, End, Esc and the rest end it.
    EXPECT_TRUE(edit(typed("abc") + std::vector{INS, BACKSPACE, DEL, TAB}).insertMode);
    // Each key gets its own editor, so one that wrongly kept insert mode cannot hide behind
    // another that ended it. Ctrl-J is listed because it leaves the line alone and yet ends the
    // mode.
    for (const Key& key : {LEFT, RIGHT, HOME, END, CTRL_LEFT, CTRL_RIGHT, CTRL_END, ESC, CTRL_J}) {
        EXPECT_FALSE(edit(typed("abc") + std::vector{INS, key}).insertMode);
    }
    // Ins is a toggle: the second press returns to overwriting.
    EXPECT_FALSE(edit({INS, INS}).insertMode);
}

TEST(ReplyEditor, LineHoldsAtMost255Characters) {
    // The 256th character is refused with a beep and the first 255 stay.
    const Edited full = edit(typed(std::string(256, 'a')));
    EXPECT_EQ(full.line.size(), MAX_REPLY_LENGTH);
    EXPECT_EQ(full.beeps, 1);

    // Overwriting inside a full line is fine; inserting, a Tab or a blank from Right is not.
    EXPECT_EQ(edit(typed(std::string(255, 'a')) + std::vector{HOME} + typed("b")).beeps, 0);
    // The same keys plus Ins: inserting would push the line to 256 characters, whereas overwriting
    // kept it at 255.
    EXPECT_EQ(edit(typed(std::string(255, 'a')) + std::vector{HOME, INS} + typed("b")).beeps, 1);
    EXPECT_EQ(edit(typed(std::string(255, 'a')) + std::vector{RIGHT}).beeps, 1);
    // The next multiple of 8 after 250 is 256, one more than the line can hold.
    const Edited tab = edit(typed(std::string(250, 'a')) + std::vector{TAB});
    EXPECT_EQ(tab.line.size(), 250u);  // 6 blanks do not fit: refused whole
    EXPECT_EQ(tab.beeps, 1);
}

// 240 + 16 is 256, over the limit, so not even the 15 characters that would fit are placed. The
// refusal leaves the editor usable: four more bring the line to 244.
TEST(ReplyEditor, AGroupIsPlacedOrRefusedWhole) {
    ReplyEditor editor;
    editor.place(std::string(240, 'a'));
    EXPECT_TRUE(editor.place(std::string(16, 'b')).beep);
    EXPECT_EQ(editor.line().size(), 240u);
    EXPECT_FALSE(editor.place("cccc").beep);
    EXPECT_EQ(editor.line().size(), 244u);
}

}  // namespace
}  // namespace davururi
