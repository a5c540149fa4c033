/*
 * Feeds byte strings to a KeyDecoder one byte at a time and compares the keys that come out with
 * the expected ones, then checks the two code page 437 lookups, glyphOf and codeOfTypedCharacter,
 * against each other. Most decoder tests go through small helpers: one collects the finished keys,
 * one decodes with no time-out, and one ends the input with expire(). The tests of decoder state
 * drive a KeyDecoder of their own, because they look at hasKey() and midSequence() between bytes.
 * The table of terminal sequences serves three tests: decoding each row alone, holding it until
 * its last byte, and decoding the rows as one stream.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "keys/Cp437.h"
#include "keys/KeyDecoder.h"
#include "support/TerminalBytes.h"

namespace davururi {

// Failure messages name the key instead of dumping its bytes. Internal linkage keeps this
// printer from clashing with one in another test file.
static void PrintTo(const Key& key, std::ostream* out) {
    // The index is the numeric value of KeyName, so the order here must follow the enumerators: a
    // name added in the middle of the enum shifts each later label. A value past the last entry
    // makes at() throw std::out_of_range instead of reading beyond the array.
    constexpr std::array<const char*, 26> NAMES = {
        "Character", "Up",     "Down",   "Left",       "Right",   "Home", "End",
        "Insert",    "Delete", "PageUp", "PageDown",   "BackTab", "F1",   "F2",
        "F3",        "F4",     "F5",     "F6",         "F7",      "F8",   "F9",
        "F10",       "F11",    "F12",    "Unmappable", "Unknown"};
    // Modifiers print in this fixed order whatever order they were combined in, so Left with
    // CTRL_SHIFT reads "Ctrl+Shift+Left".
    if (key.has(CTRL_MODIFIER)) {
        *out << "Ctrl+";
    }
    if (key.has(ALT_MODIFIER)) {
        *out << "Alt+";
    }
    if (key.has(SHIFT_MODIFIER)) {
        *out << "Shift+";
    }
    // The cast to int makes the stream print a number. Written as a character, a control code or a
    // code above 127 would garble the message; 'a' shows as "char 97".
    if (key.isCharacter()) {
        *out << "char " << static_cast<int>(key.code);
    } else {
        *out << NAMES.at(static_cast<std::size_t>(key.name));
    }
}

namespace {

// The cast to an unsigned byte keeps codes above 127 right where char is signed:
// static_cast<char>(130) is then -126, and the cast brings it back to 130.
constexpr Key character(char c, std::uint8_t modifiers = NO_MODIFIERS) {
    return Key::character(static_cast<std::uint8_t>(c), modifiers);
}
constexpr Key named(KeyName name, std::uint8_t modifiers = NO_MODIFIERS) {
    return Key::named(name, modifiers);
}
// Two different failures, and the tests keep them apart: UNKNOWN is expected for bytes that form
// no key or no valid UTF-8, UNMAPPABLE for a valid character that has no code of its own to type.
constexpr Key UNKNOWN = Key::named(KeyName::Unknown);
constexpr Key UNMAPPABLE = Key::named(KeyName::Unmappable);
constexpr std::uint8_t CTRL_SHIFT = CTRL_MODIFIER | SHIFT_MODIFIER;

using testing::symbolic;

// Empties the decoder's queue, oldest key first, and asks hasKey() before each takeKey(). A
// sequence still pending is left alone, so a later call returns only keys finished since.
std::vector<Key> takeAll(KeyDecoder& decoder) {
    std::vector<Key> keys;
    while (decoder.hasKey()) {
        keys.push_back(decoder.takeKey());
    }
    return keys;
}

// A fresh decoder for each call, so no state passes from one case to the next. The time-out is
// never signalled, so bytes that still wait for more at the end give no key: a lone ESC returns an
// empty list.
std::vector<Key> decode(std::string_view bytes) {
    KeyDecoder decoder;
    // char may be signed; the cast hands bytes such as 0xC3 over as 195 and not as a negative
    // number.
    for (const char c : bytes) {
        decoder.feed(static_cast<std::uint8_t>(c));
    }
    return takeAll(decoder);
}

// Like decode(), but the end of the bytes counts as the Esc time-out, which must settle whatever
// is pending. The check on midSequence() does not stop the test, so the keys are still returned
// and compared.
std::vector<Key> decodeThenExpire(std::string_view bytes) {
    KeyDecoder decoder;
    for (const char c : bytes) {
        decoder.feed(static_cast<std::uint8_t>(c));
    }
    decoder.expire();
    EXPECT_FALSE(decoder.midSequence());
    return takeAll(decoder);
}

// Bytes as they arrive, and the keys they are.
struct Decoding {
    // A view into a string literal, which outlives the case. Bytes that contain NUL need an
    // explicit length, because a view made from a plain literal ends at the first NUL.
    std::string_view bytes;
    std::vector<Key> keys;
};

// What follows the bytes: nothing yet, or the Esc time-out.
enum class Then { Nothing, TimeOut };

// Each case gets its own decoder, so their order does not matter. The keys are compared as a whole
// list: an extra key fails as surely as a wrong or missing one.
void expectDecodings(const std::vector<Decoding>& cases, Then then = Then::Nothing) {
    for (const Decoding& entry : cases) {
        // All cases fail at the same source line, so the trace is what tells which bytes were at
        // fault.
        SCOPED_TRACE(symbolic(entry.bytes));
        EXPECT_EQ(then == Then::TimeOut ? decodeThenExpire(entry.bytes) : decode(entry.bytes),
                  entry.keys);
    }
}

// One row is one complete sequence that yields exactly one key without any time-out. A new row
// must keep to that, and must not be empty, since its last byte is fetched with back().
struct TerminalKey {
    // The terminal and capability texts only label failure messages; the decoder is not told which
    // terminal it serves, so one byte string cannot stand for different keys in two rows.
    const char* terminal;
    const char* capability;  // the terminfo name of the key, or how the key is pressed
    // In the xterm forms the modifier parameter is one more than a sum of bits: Shift 1, Alt 2,
    // Ctrl 4, Meta 8. In ESC [ 1 ; 6 D the 6 leaves 5, which is Ctrl and Shift; a 9 leaves 8,
    // Meta, which the table expects as Alt.
    std::string_view bytes;
    Key key;
};

// Key sequences as the terminals send them (their terminfo entries, and the normal-mode cursor
// keys and rxvt's documented keys that terminfo does not list).
const std::vector<TerminalKey> TERMINAL_KEYS = {
    {"xterm", "kcuu1", "\033OA", named(KeyName::Up)},
    {"xterm", "kcud1", "\033OB", named(KeyName::Down)},
    {"xterm", "kcuf1", "\033OC", named(KeyName::Right)},
    {"xterm", "kcub1", "\033OD", named(KeyName::Left)},
    {"xterm", "khome", "\033OH", named(KeyName::Home)},
    {"xterm", "kend", "\033OF", named(KeyName::End)},
    {"xterm", "Up, normal cursor mode", "\033[A", named(KeyName::Up)},
    {"xterm", "Left, normal cursor mode", "\033[D", named(KeyName::Left)},
    {"xterm", "Home, normal cursor mode", "\033[H", named(KeyName::Home)},
    {"xterm", "End, normal cursor mode", "\033[F", named(KeyName::End)},
    {"xterm", "kich1", "\033[2~", named(KeyName::Insert)},
    {"xterm", "kdch1", "\033[3~", named(KeyName::Delete)},
    {"xterm", "kpp", "\033[5~", named(KeyName::PageUp)},
    {"xterm", "knp", "\033[6~", named(KeyName::PageDown)},
    {"xterm", "kcbt", "\033[Z", named(KeyName::BackTab)},
    {"xterm", "kbs", "\177", character(KEY_BACKSPACE)},
    {"xterm", "kent", "\033OM", character(KEY_ENTER)},
    {"xterm", "kf1", "\033OP", named(KeyName::F1)},
    {"xterm", "kf2", "\033OQ", named(KeyName::F2)},
    {"xterm", "kf3", "\033OR", named(KeyName::F3)},
    {"xterm", "kf4", "\033OS", named(KeyName::F4)},
    {"xterm", "kf5", "\033[15~", named(KeyName::F5)},
    {"xterm", "kf6", "\033[17~", named(KeyName::F6)},
    {"xterm", "kf7", "\033[18~", named(KeyName::F7)},
    {"xterm", "kf8", "\033[19~", named(KeyName::F8)},
    {"xterm", "kf9", "\033[20~", named(KeyName::F9)},
    {"xterm", "kf10", "\033[21~", named(KeyName::F10)},
    {"xterm", "kf11", "\033[23~", named(KeyName::F11)},
    {"xterm", "kf12", "\033[24~", named(KeyName::F12)},
    {"xterm", "kLFT5", "\033[1;5D", named(KeyName::Left, CTRL_MODIFIER)},
    {"xterm", "kRIT5", "\033[1;5C", named(KeyName::Right, CTRL_MODIFIER)},
    {"xterm", "kHOM5", "\033[1;5H", named(KeyName::Home, CTRL_MODIFIER)},
    {"xterm", "kEND5", "\033[1;5F", named(KeyName::End, CTRL_MODIFIER)},
    {"xterm", "kPRV5", "\033[5;5~", named(KeyName::PageUp, CTRL_MODIFIER)},
    {"xterm", "kNXT5", "\033[6;5~", named(KeyName::PageDown, CTRL_MODIFIER)},
    {"xterm", "kDC", "\033[3;2~", named(KeyName::Delete, SHIFT_MODIFIER)},
    {"xterm", "kri", "\033[1;2A", named(KeyName::Up, SHIFT_MODIFIER)},
    {"xterm", "kLFT", "\033[1;2D", named(KeyName::Left, SHIFT_MODIFIER)},
    {"xterm", "kLFT3", "\033[1;3D", named(KeyName::Left, ALT_MODIFIER)},
    {"xterm", "kLFT6", "\033[1;6D", named(KeyName::Left, CTRL_SHIFT)},
    {"xterm", "kLFT7", "\033[1;7D", named(KeyName::Left, CTRL_MODIFIER | ALT_MODIFIER)},
    {"xterm", "Meta-Left (meta counts as Alt)", "\033[1;9D", named(KeyName::Left, ALT_MODIFIER)},
    {"xterm", "kf13 (Shift-F1)", "\033[1;2P", named(KeyName::F1, SHIFT_MODIFIER)},
    {"xterm", "kf25 (Ctrl-F1)", "\033[1;5P", named(KeyName::F1, CTRL_MODIFIER)},
    {"xterm", "kf49 (Alt-F1)", "\033[1;3P", named(KeyName::F1, ALT_MODIFIER)},
    {"xterm", "kf63 (Shift-Alt-F3)", "\033[1;4R",
     named(KeyName::F3, SHIFT_MODIFIER | ALT_MODIFIER)},
    {"xterm", "kf17 (Shift-F5)", "\033[15;2~", named(KeyName::F5, SHIFT_MODIFIER)},
    {"xterm", "kf36 (Ctrl-F12)", "\033[24;5~", named(KeyName::F12, CTRL_MODIFIER)},
    {"xterm", "kpMUL", "\033Oj", character('*')},
    {"xterm", "kpADD", "\033Ok", character('+')},
    {"xterm", "kpCMA", "\033Ol", character(',')},
    {"xterm", "kpSUB", "\033Om", character('-')},
    {"xterm", "kpDOT", "\033On", character('.')},
    {"xterm", "kpDIV", "\033Oo", character('/')},
    {"xterm", "kpZRO", "\033Op", character('0')},
    {"xterm", "kc1 (keypad 1)", "\033Oq", character('1')},
    {"xterm", "kb2 (keypad 5)", "\033Ou", character('5')},
    {"xterm", "ka3 (keypad 9)", "\033Oy", character('9')},
    {"xterm", "keypad =", "\033OX", character('=')},
    {"xterm", "Alt-x, metaSendsEscape", "\033x", character('x', ALT_MODIFIER)},
    {"xterm-xfree86", "kf13 (Shift-F1), modifier alone", "\033O2P",
     named(KeyName::F1, SHIFT_MODIFIER)},
    {"rxvt-unicode", "kcuu1", "\033[A", named(KeyName::Up)},
    {"rxvt-unicode", "kcub1", "\033[D", named(KeyName::Left)},
    {"rxvt-unicode", "khome", "\033[7~", named(KeyName::Home)},
    {"rxvt-unicode", "kend", "\033[8~", named(KeyName::End)},
    {"rxvt-unicode", "kich1", "\033[2~", named(KeyName::Insert)},
    {"rxvt-unicode", "kdch1", "\033[3~", named(KeyName::Delete)},
    {"rxvt-unicode", "kf1", "\033[11~", named(KeyName::F1)},
    {"rxvt-unicode", "kf2", "\033[12~", named(KeyName::F2)},
    {"rxvt-unicode", "kf3", "\033[13~", named(KeyName::F3)},
    {"rxvt-unicode", "kf4", "\033[14~", named(KeyName::F4)},
    {"rxvt-unicode", "kf13 (Shift-F3)", "\033[25~", named(KeyName::F3, SHIFT_MODIFIER)},
    {"rxvt-unicode", "kf15 (Shift-F5)", "\033[28~", named(KeyName::F5, SHIFT_MODIFIER)},
    {"rxvt-unicode", "kf20 (Shift-F10)", "\033[34~", named(KeyName::F10, SHIFT_MODIFIER)},
    {"rxvt-unicode", "Shift-F11", "\033[23$", named(KeyName::F11, SHIFT_MODIFIER)},
    {"rxvt-unicode", "Ctrl-F1", "\033[11^", named(KeyName::F1, CTRL_MODIFIER)},
    {"rxvt-unicode", "Ctrl-Shift-F3", "\033[25^", named(KeyName::F3, CTRL_SHIFT)},
    {"rxvt-unicode", "kUP", "\033[a", named(KeyName::Up, SHIFT_MODIFIER)},
    {"rxvt-unicode", "kDN", "\033[b", named(KeyName::Down, SHIFT_MODIFIER)},
    {"rxvt-unicode", "kRIT", "\033[c", named(KeyName::Right, SHIFT_MODIFIER)},
    {"rxvt-unicode", "kLFT", "\033[d", named(KeyName::Left, SHIFT_MODIFIER)},
    {"rxvt-unicode", "Ctrl-Up", "\033Oa", named(KeyName::Up, CTRL_MODIFIER)},
    {"rxvt-unicode", "Ctrl-Down", "\033Ob", named(KeyName::Down, CTRL_MODIFIER)},
    {"rxvt-unicode", "kRIT5", "\033Oc", named(KeyName::Right, CTRL_MODIFIER)},
    {"rxvt-unicode", "kLFT5", "\033Od", named(KeyName::Left, CTRL_MODIFIER)},
    {"rxvt-unicode", "kHOM", "\033[7$", named(KeyName::Home, SHIFT_MODIFIER)},
    {"rxvt-unicode", "kHOM5", "\033[7^", named(KeyName::Home, CTRL_MODIFIER)},
    {"rxvt-unicode", "kHOM6", "\033[7@", named(KeyName::Home, CTRL_SHIFT)},
    {"rxvt-unicode", "kEND5 (kel)", "\033[8^", named(KeyName::End, CTRL_MODIFIER)},
    {"rxvt-unicode", "kDC", "\033[3$", named(KeyName::Delete, SHIFT_MODIFIER)},
    {"rxvt-unicode", "kDC5", "\033[3^", named(KeyName::Delete, CTRL_MODIFIER)},
    {"rxvt-unicode", "kIC", "\033[2$", named(KeyName::Insert, SHIFT_MODIFIER)},
    {"rxvt-unicode", "kPRV5", "\033[5^", named(KeyName::PageUp, CTRL_MODIFIER)},
    {"rxvt-unicode", "kNXT5", "\033[6^", named(KeyName::PageDown, CTRL_MODIFIER)},
    {"rxvt-unicode", "kNXT6", "\033[6@", named(KeyName::PageDown, CTRL_SHIFT)},
    {"rxvt-unicode", "kcbt", "\033[Z", named(KeyName::BackTab)},
    {"rxvt-unicode", "kent", "\033OM", character(KEY_ENTER)},
    {"rxvt-unicode", "Alt-Left", "\033\033[D", named(KeyName::Left, ALT_MODIFIER)},
    {"rxvt-unicode", "Alt-Ctrl-Left", "\033\033Od",
     named(KeyName::Left, CTRL_MODIFIER | ALT_MODIFIER)},
    {"rxvt-unicode", "Alt-PgUp", "\033\033[5~", named(KeyName::PageUp, ALT_MODIFIER)},
    {"linux", "kf1", "\033[[A", named(KeyName::F1)},
    {"linux", "kf2", "\033[[B", named(KeyName::F2)},
    {"linux", "kf3", "\033[[C", named(KeyName::F3)},
    {"linux", "kf4", "\033[[D", named(KeyName::F4)},
    {"linux", "kf5", "\033[[E", named(KeyName::F5)},
    {"linux", "kf6", "\033[17~", named(KeyName::F6)},
    {"linux", "kf13 (Shift-F3)", "\033[25~", named(KeyName::F3, SHIFT_MODIFIER)},
    {"linux", "khome", "\033[1~", named(KeyName::Home)},
    {"linux", "kend", "\033[4~", named(KeyName::End)},
    {"linux", "kcuu1", "\033[A", named(KeyName::Up)},
    {"linux", "kcbt", "\033\t", named(KeyName::BackTab)},
    {"linux", "kcbt2", "\033[Z", named(KeyName::BackTab)},
    {"linux", "kbs", "\177", character(KEY_BACKSPACE)},
    {"linux", "Alt-a", "\033a", character('a', ALT_MODIFIER)},
    {"screen", "kcuu1", "\033OA", named(KeyName::Up)},
    {"screen", "kcub1", "\033OD", named(KeyName::Left)},
    {"screen", "khome", "\033[1~", named(KeyName::Home)},
    {"screen", "kend", "\033[4~", named(KeyName::End)},
    {"screen", "kf1", "\033OP", named(KeyName::F1)},
    {"screen", "kf10", "\033[21~", named(KeyName::F10)},
    {"tmux", "khome", "\033[1~", named(KeyName::Home)},
    {"tmux", "kend", "\033[4~", named(KeyName::End)},
    {"tmux", "kLFT5", "\033[1;5D", named(KeyName::Left, CTRL_MODIFIER)},
    {"tmux", "kRIT5", "\033[1;5C", named(KeyName::Right, CTRL_MODIFIER)},
    {"tmux", "kEND5", "\033[1;5F", named(KeyName::End, CTRL_MODIFIER)},
    {"tmux", "kDC5", "\033[3;5~", named(KeyName::Delete, CTRL_MODIFIER)},
    {"tmux", "kf26 (Ctrl-F2)", "\033[1;5Q", named(KeyName::F2, CTRL_MODIFIER)},
    {"tmux", "kf48 (Ctrl-Shift-F12)", "\033[24;6~", named(KeyName::F12, CTRL_SHIFT)},
};

// No time-out is given here, so the last byte of each row must by itself be enough to finish the
// key.
TEST(KeyDecoderTest, DecodesWhatTerminalsSend) {
    for (const TerminalKey& entry : TERMINAL_KEYS) {
        // The leading colons matter: inside this namespace a plain "testing" finds the project's
        // own namespace, where symbolic comes from, and not GoogleTest's.
        SCOPED_TRACE(::testing::Message()
                     << entry.terminal << " " << entry.capability << ": " << symbolic(entry.bytes));
        EXPECT_EQ(decode(entry.bytes), std::vector<Key>{entry.key});
    }
}

// Reads return whatever has arrived, so a sequence may end at any byte of a read: no key may
// come out before its last byte, and the decoder must say that it is waiting.
TEST(KeyDecoderTest, HoldsEverySequenceUntilItsLastByte) {
    // A new decoder for each row, so that midSequence() speaks of this row's bytes alone.
    for (const TerminalKey& entry : TERMINAL_KEYS) {
        SCOPED_TRACE(::testing::Message() << entry.terminal << " " << entry.capability);
        KeyDecoder decoder;
        // Stops one byte short of the end. ESC [ 1 ; 5 D has six bytes, so the checks run after
        // the first five; a single-byte row such as Backspace skips the loop altogether. Adding to
        // i, not subtracting from the unsigned size, avoids a wrap-around.
        for (std::size_t i = 0; i + 1 < entry.bytes.size(); ++i) {
            decoder.feed(static_cast<std::uint8_t>(entry.bytes[i]));
            EXPECT_FALSE(decoder.hasKey()) << "after byte " << i;
            EXPECT_TRUE(decoder.midSequence()) << "after byte " << i;
        }
        // The last byte must do two things at once: release the key and leave nothing pending.
        // Otherwise the caller would wait for a time-out that has no purpose.
        decoder.feed(static_cast<std::uint8_t>(entry.bytes.back()));
        EXPECT_FALSE(decoder.midSequence());
        EXPECT_EQ(takeAll(decoder), std::vector<Key>{entry.key});
    }
}

// One decoder reads the whole table as a single stream, which shows up state left over from a
// finished key, such as an Alt prefix or a parameter carried into the next row. It also means that
// no row may rely on a pause to be complete.
TEST(KeyDecoderTest, SequencesBackToBackStayApart) {
    std::string stream;
    std::vector<Key> expected;
    for (const TerminalKey& entry : TERMINAL_KEYS) {
        stream += entry.bytes;
        expected.push_back(entry.key);
    }
    EXPECT_EQ(decode(stream), expected);
}

// Bytes 8 and 127 both become KEY_BACKSPACE, since terminals differ in which one the key sends,
// while line feed and carriage return stay two separate keys.
TEST(KeyDecoderTest, PlainBytesAreTheirCodes) {
    // The first case states its length because the literal "\0" would otherwise give an empty
    // view, and the case would feed nothing.
    expectDecodings({
        {std::string_view("\0", 1), {character(KEY_CTRL_2)}},
        {"\001", {character(1)}},
        {"\003", {character(KEY_CTRL_C)}},
        {"\b", {character(KEY_BACKSPACE)}},
        {"\177", {character(KEY_BACKSPACE)}},
        {"\t", {character(KEY_TAB)}},
        {"\n", {character(KEY_LINE_FEED)}},
        {"\r", {character(KEY_ENTER)}},
        {"\034", {character(28)}},  // Ctrl-backslash
        {"\035", {character(29)}},  // Ctrl-]
        {"\037", {character(31)}},  // Ctrl-_
        {" ", {character(' ')}},
        {"a", {character('a')}},
        {"~", {character('~')}},
    });
}

// The prefix covers a whole UTF-8 character, not just its first byte, and it adds to modifiers
// that the sequence already has: ESC before Ctrl-Left gives Ctrl and Alt together.
TEST(KeyDecoderTest, EscapeBeforeAKeyIsAlt) {
    // An octal escape takes at most three digits, so "\0331" is ESC followed by the digit 1.
    expectDecodings({
        {"\033x", {character('x', ALT_MODIFIER)}},
        {"\033X", {character('X', ALT_MODIFIER)}},
        {"\0331", {character('1', ALT_MODIFIER)}},
        {"\033-", {character('-', ALT_MODIFIER)}},
        {"\033=", {character('=', ALT_MODIFIER)}},
        {"\033 ", {character(' ', ALT_MODIFIER)}},
        {"\033\xC3\xA9", {character(static_cast<char>(130), ALT_MODIFIER)}},  // Alt-é
        {"\033\033[1;5D", {named(KeyName::Left, CTRL_MODIFIER | ALT_MODIFIER)}},
    });
}

// ESC and a control byte that follows it within the Esc time-out are one key, Alt with that
// control key; ESC Tab is the Linux console's Shift-Tab.
TEST(KeyDecoderTest, EscapeBeforeAControlKeyIsAltWithThatKey) {
    // ESC Tab is the exception among these cases: it gives BackTab with no Alt modifier, so a
    // separate Alt-Tab cannot be told from it.
    expectDecodings({
        {"\033\r", {character(KEY_ENTER, ALT_MODIFIER)}},
        {"\033\177", {character(KEY_BACKSPACE, ALT_MODIFIER)}},
        {"\033\b", {character(KEY_BACKSPACE, ALT_MODIFIER)}},
        {"\033\003", {character(KEY_CTRL_C, ALT_MODIFIER)}},
        {"\033\001", {character(1, ALT_MODIFIER)}},
        {std::string_view("\033\0", 2), {character(KEY_CTRL_2, ALT_MODIFIER)}},
        {"\033\t", {named(KeyName::BackTab)}},
    });
}

// ESC alone is also the start of every escape sequence, so the decoder cannot name the key until
// either more bytes or expire() decide it.
TEST(KeyDecoderTest, LoneEscapeWaitsForTheTimeOut) {
    KeyDecoder decoder;
    decoder.feed(KEY_ESCAPE);
    EXPECT_TRUE(decoder.midSequence());
    EXPECT_FALSE(decoder.hasKey());
    decoder.expire();
    EXPECT_FALSE(decoder.midSequence());
    EXPECT_EQ(takeAll(decoder), std::vector<Key>{character(KEY_ESCAPE)});
    // With nothing pending, expire() must add no key. A caller may then signal the time-out again
    // without producing a second Esc.
    decoder.expire();
    EXPECT_FALSE(decoder.hasKey());
}

TEST(KeyDecoderTest, TimeOutResolvesWhatIsPending) {
    // What was pending decides the result. ESC [ and ESC O are exactly what Alt with that
    // character sends, so they become that key; ESC ESC is the Esc key twice. Anything begun
    // beyond that, or a cut-off UTF-8 character, ends as one unknown key, and its bytes are not
    // given out as text.
    expectDecodings(
        {
            {"\033\033", {character(KEY_ESCAPE), character(KEY_ESCAPE)}},
            {"x\033", {character('x'), character(KEY_ESCAPE)}},
            {"\033[", {character('[', ALT_MODIFIER)}},
            {"\033O", {character('O', ALT_MODIFIER)}},
            {"\033[1;5", {UNKNOWN}},
            {"\033[[", {UNKNOWN}},
            {"\033\033[", {UNKNOWN}},
            {"\033\xC3", {UNKNOWN}},
            {"\xE2\x82", {UNKNOWN}},
        },
        Then::TimeOut);
}

TEST(KeyDecoderTest, EscapeTwiceBeforeAKeyIsEscThenAlt) {
    // The first ESC can be settled only when x arrives: had [ D followed, both would belong to
    // Alt-Left. As x begins no sequence, the first ESC is a key and the second becomes the Alt
    // prefix. The extra parentheses keep the commas in the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(decode("\033\033x"),
              (std::vector<Key>{character(KEY_ESCAPE), character('x', ALT_MODIFIER)}));
}

// Sequences that are no key of the editor are swallowed whole, so that none of their bytes
// is typed into the reply.
TEST(KeyDecoderTest, UnknownSequencesAreConsumedWhole) {
    const std::vector<std::string_view> sequences = {
        "\033[200~",      // bracketed paste start
        "\033[201~",      // bracketed paste end
        "\033[99~",       // unassigned number
        "\033[~",         // no number
        "\033[1;5z",      // unassigned final byte
        "\033OE",         // xterm kbeg, keypad 5 without Num Lock
        "\033[G",         // Linux console kb2
        "\033[[Z",        // Linux console form past F5
        "\033[?1;2c",     // a device attributes report
        "\033[<0;10;5M",  // an SGR mouse report
        "\033[27;5;9~",   // xterm modifyOtherKeys: three parameters
        "\033[3;5;1~",    // a numbered key with three parameters
        "\033[123456~",   // a number no key has
        "\033[2 q",       // an intermediate byte
        "\033[3;5D",      // a cursor key with a first parameter other than 1
        "\033\033[99~",   // unknown after the Alt prefix
    };
    for (const std::string_view bytes : sequences) {
        SCOPED_TRACE(symbolic(bytes));
        // The added x checks both edges. If the decoder stopped too early, the rest of the
        // sequence would show up as characters before x; if it ran on too long, x itself would be
        // swallowed.
        EXPECT_EQ(decode(std::string(bytes) + "x"), (std::vector<Key>{UNKNOWN, character('x')}));
    }
}

// A byte that cannot continue a sequence cuts it off; the byte itself is still a key.
TEST(KeyDecoderTest, InterruptedSequenceKeepsTheInterruptingKey) {
    // The interrupting bytes are a control byte, a new ESC, and the first byte of a UTF-8
    // character. In the second case the new ESC starts afresh, so the result is a plain Up and not
    // Alt-Up.
    expectDecodings({
        {"\033[1;5\r", {UNKNOWN, character(KEY_ENTER)}},
        {"\033[1\033[A", {UNKNOWN, named(KeyName::Up)}},
        {"\033O\177", {UNKNOWN, character(KEY_BACKSPACE)}},
        {"\033[[\r", {UNKNOWN, character(KEY_ENTER)}},
        {"\033[\xC3\xA9", {UNKNOWN, character(static_cast<char>(130))}},
    });
}

TEST(KeyDecoderTest, OverlongSequenceIsOneUnknownKey) {
    KeyDecoder decoder;
    // 1005 bytes in all, two for the start, a thousand zeros and the three of "1;5", and none of
    // them may end the sequence.
    for (const char c : std::string("\033[") + std::string(1000, '0') + "1;5") {
        decoder.feed(static_cast<std::uint8_t>(c));
        // A fatal check, so that one early key does not repeat the failure for each byte that
        // follows.
        ASSERT_FALSE(decoder.hasKey());
    }
    // However much was left out of its store, the decoder must still know that it is inside a
    // sequence and wait for the final byte.
    EXPECT_TRUE(decoder.midSequence());
    // The start that the decoder keeps, ESC [ and zeros, would end as the Left key.
    decoder.feed('D');
    // Shows that the swallowing stops at the final byte D: the next character is a key again.
    decoder.feed('x');
    EXPECT_EQ(takeAll(decoder), (std::vector<Key>{UNKNOWN, character('x')}));
    EXPECT_FALSE(decoder.midSequence());
}

TEST(KeyDecoderTest, OverlongSequenceCutOffByTheTimeOut) {
    // A hundred separators and no final byte: the time-out must give one unknown key for the lot,
    // neither one for each byte nor Alt-[ for its start.
    EXPECT_EQ(decodeThenExpire("\033[" + std::string(100, ';')), std::vector<Key>{UNKNOWN});
}

TEST(KeyDecoderTest, Utf8TextBecomesItsCodes) {
    // The bytes are first joined into a code point, which is then looked up: C3 A9 carries the
    // bits 3 and 0x29, so 3 * 64 + 41 = 233, the code point of é, whose code is 130. A character
    // with no code still gives exactly one key, however many bytes it took.
    expectDecodings({
        {"\xC3\xA9", {Key::character(130)}},      // é
        {"\xC3\xBC", {Key::character(129)}},      // ü
        {"\xC3\x87", {Key::character(128)}},      // Ç
        {"\xC3\x9F", {Key::character(225)}},      // ß
        {"\xCE\xB2", {Key::character(225)}},      // β, the same glyph
        {"\xC2\xBD", {Key::character(171)}},      // ½
        {"\xE2\x96\x88", {Key::character(219)}},  // █
        {"\xE2\x95\xAC", {Key::character(206)}},  // ╬
        {"\xC2\xA0", {Key::character(255)}},      // no-break space
        {"\xE2\x8C\x82", {Key::character(127)}},  // ⌂
        {"\xE2\x82\xAC", {UNMAPPABLE}},           // €
        {"\xC3\xB8", {UNMAPPABLE}},               // ø
        {"\xE2\x99\xAA", {UNMAPPABLE}},           // ♪, the glyph of 13, must not be Enter
        {"\xE2\x98\xBA", {UNMAPPABLE}},           // ☺, the glyph of 1
        {"\xC2\x85", {UNMAPPABLE}},               // a C1 control
        {"\xF0\x9F\x98\x80", {UNMAPPABLE}},       // an emoji, four bytes
        {"\xF4\x8F\xBF\xBF", {UNMAPPABLE}},       // U+10FFFF, the last code point
    });
}

// Malformed UTF-8 gives only unknown keys (how many does not matter: the editor ignores them);
// the valid text around it still comes through.
TEST(KeyDecoderTest, MalformedUtf8IsUnknownAndResynchronises) {
    struct Case {
        std::string_view bytes;
        // The keys left once the unknown ones are taken out, in order.
        std::vector<Key> validKeys;
    };
    // Some literals are split because a hexadecimal escape takes in every hex digit after it:
    // "\xC3a" would be read as one escape, while "\xC3" "a" is the byte followed by the letter a.
    const std::vector<Case> cases = {
        {"\x80", {}},  // stray continuation byte
        {"\xBF\xBF"
         "a",
         {character('a')}},  // several of them
        {"\xE9"
         "t\xE9",
         {character('t')}},  // Latin-1 text
        {"\xC3"
         "a",
         {character('a')}},  // cut-off two-byte form
        {"\xE2\x82"
         "a",
         {character('a')}},                       // cut-off three-byte form
        {"\xC3\xC3\xA9", {Key::character(130)}},  // a new lead byte restarts
        {"\xC0\xAF", {}},                         // overlong '/'
        {"\xC1\xBF", {}},                         // overlong DEL
        {"\xE0\x80\xAF", {}},                     // overlong, three bytes
        {"\xF0\x80\x80\xAF", {}},                 // overlong, four bytes
        {"\xED\xA0\x80", {}},                     // a surrogate
        {"\xF4\x90\x80\x80", {}},                 // past U+10FFFF
        {"\xF5\x80\x80\x80", {}},                 // lead byte never used
        {"\xFF"
         "a",
         {character('a')}},
        {"\xC3\r", {character(KEY_ENTER)}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(symbolic(entry.bytes));
        // There is no time-out, so an unfinished lead byte at the end stays pending. In the
        // Latin-1 case the first E9 is cut off by t and gives the unknown key; the last E9 gives
        // nothing yet.
        const std::vector<Key> keys = decode(entry.bytes);
        std::vector<Key> validKeys;
        // Drops UNKNOWN and nothing else, so malformed bytes that came out as UNMAPPABLE would
        // fail the comparison.
        std::copy_if(keys.begin(), keys.end(), std::back_inserter(validKeys),
                     [](const Key& key) { return key != UNKNOWN; });
        EXPECT_EQ(validKeys, entry.validKeys);
        // At least one unknown key must be present: skipping the malformed bytes silently is not
        // accepted either.
        EXPECT_NE(std::find(keys.begin(), keys.end(), UNKNOWN), keys.end());
    }
}

TEST(KeyDecoderTest, ClearDropsPendingBytesAndKeys) {
    KeyDecoder decoder;
    // Leaves both kinds of state behind: two finished keys, a and b, and a cursor sequence that
    // lacks its final byte.
    for (const char c : std::string_view("ab\033[1;")) {
        decoder.feed(static_cast<std::uint8_t>(c));
    }
    decoder.clear();
    EXPECT_FALSE(decoder.midSequence());
    EXPECT_FALSE(decoder.hasKey());
    // A byte that could end the dropped sequence. It must come out as the letter D, which proves
    // that the ESC and its parameters are gone.
    decoder.feed('D');
    EXPECT_EQ(takeAll(decoder), std::vector<Key>{character('D')});
}

TEST(Cp437Test, ShowsTheClassicGlyphs) {
    struct Case {
        std::uint8_t code;
        char32_t glyph;
    };
    // Samples from each region of the table: the glyphs of control codes, ASCII and its edges,
    // accented letters, shading and box drawing, Greek, and the last code.
    const std::vector<Case> cases = {
        {0, U' '},   {1, U'☺'},   {8, U'◘'},   {13, U'♪'},  {27, U'←'},  {31, U'▼'},
        {32, U' '},  {65, U'A'},  {126, U'~'}, {127, U'⌂'}, {128, U'Ç'}, {130, U'é'},
        {158, U'₧'}, {176, U'░'}, {179, U'│'}, {201, U'╔'}, {219, U'█'}, {224, U'α'},
        {225, U'ß'}, {230, U'µ'}, {249, U'∙'}, {250, U'·'}, {254, U'■'}, {255, U'\u00A0'},
    };
    for (const Case& entry : cases) {
        EXPECT_EQ(glyphOf(entry.code), entry.glyph) << "code " << static_cast<int>(entry.code);
    }
}

TEST(Cp437Test, GlyphsAreDistinctExceptTheBlankOfCodeZero) {
    std::set<char32_t> glyphs;
    // The counter is wider than a byte on purpose: a std::uint8_t would wrap from 255 to 0 and the
    // loop would never end. It starts at 1 because code 0 shares its blank with the space.
    for (unsigned code = 1; code < 256; ++code) {
        // insert() reports false in its second member when the glyph is already in the set, so the
        // failure names the later code of a pair.
        EXPECT_TRUE(glyphs.insert(glyphOf(static_cast<std::uint8_t>(code))).second)
            << "code " << code;
    }
    EXPECT_EQ(glyphOf(0), glyphOf(' '));
}

// The two lookups must be inverses over this range, edges included: 127 goes out as ⌂ and 255 as
// the no-break space, and each must come back as the same code and not as DEL or a plain space.
TEST(Cp437Test, TypedGlyphGivesItsCodeBackFrom32To255) {
    for (unsigned code = 32; code < 256; ++code) {
        const auto byte = static_cast<std::uint8_t>(code);
        EXPECT_EQ(codeOfTypedCharacter(glyphOf(byte)), byte) << "code " << code;
    }
}

TEST(Cp437Test, GlyphsOfControlCodesAreNotTyped) {
    // If these glyphs had codes, typing or pasting ♪ would give 13 and act as Enter. Code 0 is
    // left out because its glyph is the space, which is typed as 32.
    for (unsigned code = 1; code < 32; ++code) {
        EXPECT_EQ(codeOfTypedCharacter(glyphOf(static_cast<std::uint8_t>(code))), std::nullopt)
            << "code " << code;
    }
}

TEST(Cp437Test, CharactersWithoutAGlyphHaveNoCode) {
    // Includes real control characters beside letters and symbols outside the code page. U+007F
    // must have no code although the number 127 is in use: that code belongs to ⌂.
    for (const char32_t character : {U'\0', U'\t', U'\r', U'\x1B', U'\x7F', U'\x80', U'\x9F', U'€',
                                     U'ø', U'Œ', U'\uFFFD', U'\U0010FFFF'}) {
        // Converted to unsigned so that std::hex prints the code point as a number; a char32_t has
        // no usable stream output of its own.
        EXPECT_EQ(codeOfTypedCharacter(character), std::nullopt)
            << "U+" << std::hex << static_cast<unsigned>(character);
    }
}

}  // namespace
}  // namespace davururi
