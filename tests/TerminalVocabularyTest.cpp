/*
 * Checks two sources of a TerminalVocabulary, the set of control functions a renderer may use. The
 * first tests look terminal types up by name with readTerminfo and compare the vocabulary of each
 * entry, field by field and then whole, with constants written here. The later ones pass a full
 * vocabulary and a set of termios output flags through throughOutputProcessing and check what is
 * left of it. Both groups are table-driven, so a new terminal or flag combination is a new row in
 * an INSTANTIATE_TEST_SUITE_P list.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "render/TerminalVocabulary.h"
#include "terminal/OutputProcessing.h"
#include "terminal/Terminfo.h"

namespace davururi {
namespace {

using Shifts = TerminalVocabulary::Shifts;

TEST(Terminfo, TellsEntriesWithAndWithoutCursorAddressingFromUnknownTypes) {
    EXPECT_EQ(readTerminfo("dumb")->ansiCursorAddressing, false);
    EXPECT_EQ(readTerminfo("linux")->ansiCursorAddressing, true);
    // No entry at all is a different answer from an entry whose ansiCursorAddressing is false, as
    // "dumb" has; an empty or null name counts as unknown.
    EXPECT_EQ(readTerminfo("no-such-terminal"), std::nullopt);
    EXPECT_EQ(readTerminfo(""), std::nullopt);
    EXPECT_EQ(readTerminfo(nullptr), std::nullopt);
}

// Cursor addressing in another form than the ANSI one (the VT52's) is none for the screen.
TEST(Terminfo, CursorAddressingInAnotherFormIsNone) {
    const auto entry = readTerminfo("vt52");
    // ASSERT_TRUE leaves the test here when there is no entry, so the next line never dereferences
    // an empty optional.
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->ansiCursorAddressing);
}

struct EntryCase {
    const char* term;
    TerminalVocabulary vocabulary;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EntryCase; a failure then shows the terminal's name.
void PrintTo(const EntryCase& c, std::ostream* out) {
    *out << c.term;
}

class TerminfoEntries : public ::testing::TestWithParam<EntryCase> {};

TEST_P(TerminfoEntries, GiveWhatTheEntryHasInTheRenderersForms) {
    const auto entry = readTerminfo(GetParam().term);
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->ansiCursorAddressing);
    const TerminalVocabulary& got = entry->vocabulary;
    const TerminalVocabulary& want = GetParam().vocabulary;
    // One check per field, so that a failure names the field. lineFeedReturns has no line of its
    // own: only the whole comparison at the end covers it.
    EXPECT_EQ(got.carriageReturn, want.carriageReturn);
    EXPECT_EQ(got.lineFeed, want.lineFeed);
    EXPECT_EQ(got.backspace, want.backspace);
    EXPECT_EQ(got.relativeMoves, want.relativeMoves);
    EXPECT_EQ(got.insertCharacters, want.insertCharacters);
    EXPECT_EQ(got.deleteCharacters, want.deleteCharacters);
    EXPECT_EQ(got.scrollingRegion, want.scrollingRegion);
    EXPECT_EQ(got.insertDeleteLine, want.insertDeleteLine);
    EXPECT_EQ(got.eraseAbove, want.eraseAbove);
    EXPECT_EQ(got.cursorHiding, want.cursorHiding);
    EXPECT_EQ(got.lastColumnWraps, want.lastColumnWraps);
    EXPECT_EQ(got, want);  // and nothing else differs
}

// Fields not named here keep the defaults of TerminalVocabulary, so changing a default changes
// what these constants expect. Designated initializers must follow the order in which the fields
// are declared.
constexpr TerminalVocabulary VT100 = {.insertCharacters = Shifts::None,
                                      .deleteCharacters = Shifts::None,
                                      .insertDeleteLine = false,
                                      .cursorHiding = false};
constexpr TerminalVocabulary VT102 = {
    .insertCharacters = Shifts::None, .deleteCharacters = Shifts::One, .cursorHiding = false};
constexpr TerminalVocabulary RXVT = {.deleteCharacters = Shifts::None};
// LF and BS are not in the entry as moves (cud1 and cub1 are CSI B and CSI D).
constexpr TerminalVocabulary ANSI = {.lineFeed = false,
                                     .backspace = false,
                                     .scrollingRegion = false,
                                     .cursorHiding = false,
                                     .lastColumnWraps = true};
constexpr TerminalVocabulary CONS25 = {.lineFeed = false,
                                       .scrollingRegion = false,
                                       .eraseAbove = false,
                                       .cursorHiding = false,
                                       .lastColumnWraps = true};

INSTANTIATE_TEST_SUITE_P(Debian, TerminfoEntries,
                         ::testing::Values(EntryCase{"vt100", VT100}, EntryCase{"vt102", VT102},
                                           EntryCase{"rxvt", RXVT}, EntryCase{"ansi", ANSI},
                                           EntryCase{"cons25", CONS25},
                                           EntryCase{"linux", TerminalVocabulary::full()},
                                           EntryCase{"screen", TerminalVocabulary::full()},
                                           EntryCase{"tmux-256color", TerminalVocabulary::full()},
                                           EntryCase{"xterm", TerminalVocabulary::full()}),
                         [](const ::testing::TestParamInfo<EntryCase>& c) {
                             std::string name = c.param.term;
                             for (char& letter : name) {
                                 // GoogleTest accepts only letters, digits and underscores in a
                                 // parameter's name: "tmux-256color" becomes "tmux_256color". The
                                 // names must also stay distinct after the replacement.
                                 if (letter == '-') letter = '_';
                             }
                             return name;
                         });

struct FlagsCase {
    const char* name;
    // Output flags as in c_oflag of termios; without OPOST the others have no effect.
    tcflag_t flags;
    bool carriageReturn;
    bool lineFeed;
    bool lineFeedReturns;
};

class OutputProcessingCases : public ::testing::TestWithParam<FlagsCase> {};

TEST_P(OutputProcessingCases, LeaveOnlyWhatReachesTheTerminalAsSent) {
    const FlagsCase& c = GetParam();
    const TerminalVocabulary v = throughOutputProcessing(TerminalVocabulary::full(), c.flags);
    EXPECT_EQ(v.carriageReturn, c.carriageReturn);
    EXPECT_EQ(v.lineFeed, c.lineFeed);
    EXPECT_EQ(v.lineFeedReturns, c.lineFeedReturns);
    // Puts the three fields checked above back to their values in full(), so that the comparison
    // fails if the flags changed any other field.
    TerminalVocabulary rest = v;
    rest.carriageReturn = rest.lineFeed = true;
    rest.lineFeedReturns = false;
    EXPECT_EQ(rest, TerminalVocabulary::full());
}

// ONLCR sends a line feed as return and line feed: it still moves down, but ends in the first
// column, hence lineFeedReturns. OCRNL turns a return into a line feed and ONOCR drops one in
// column zero, so either costs carriageReturn. ONLRET alone costs lineFeed; with ONLCR added the
// return is really sent, and lineFeed stays.
INSTANTIATE_TEST_SUITE_P(
    Flags, OutputProcessingCases,
    ::testing::Values(
        // Raw mode, or output processing turned off: as sent.
        FlagsCase{"RawMode", ONLCR | OCRNL, true, true, false},
        FlagsCase{"Nothing", OPOST, true, true, false},
        FlagsCase{"LineFeedSentAsReturnAndLineFeed", OPOST | ONLCR, true, true, true},
        FlagsCase{"ReturnOnLineFeedDeclared", OPOST | ONLRET, true, false, false},
        FlagsCase{"BothReturnOnLineFeed", OPOST | ONLCR | ONLRET, true, true, true},
        FlagsCase{"ReturnSentAsLineFeed", OPOST | ONLCR | OCRNL, false, true, true},
        FlagsCase{"ReturnDroppedInColumnZero", OPOST | ONOCR, false, true, false},
        FlagsCase{"TabsExpanded", OPOST | ONLCR | TAB3, true, true, true},
        FlagsCase{"Delays", OPOST | ONLCR | NL1 | CR3 | BS1, true, true, true}),
    [](const ::testing::TestParamInfo<FlagsCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace davururi
