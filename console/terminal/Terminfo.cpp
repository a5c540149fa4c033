#include "terminal/Terminfo.h"

#include <term.h>
#include <unistd.h>

#include <string>
#include <string_view>

namespace davururi {

namespace {

// setupterm's answer for an entry that was found.
constexpr int ENTRY_FOUND = 1;

// A string capability of the current entry without its padding ($<...>), which only asks for
// delays; empty when the entry does not have it.
std::string capability(const char* name) {
    const char* value = tigetstr(name);
    // tigetstr answers -1 for a name that is no string capability, 0 for one that is absent.
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
    std::string text;
    for (const char* c = value; *c != '\0'; ++c) {
        if (c[0] == '$' && c[1] == '<') {
            while (*c != '\0' && *c != '>') ++c;
            if (*c == '\0') break;
            continue;
        }
        text.push_back(*c);
    }
    return text;
}

bool has(const char* name, std::string_view ansiForm) {
    return capability(name) == ansiForm;
}

bool contains(const char* name, std::string_view ansiForm) {
    return capability(name).find(ansiForm) != std::string::npos;
}

bool flag(const char* name) {
    return tigetflag(name) == 1;
}

// Counted where the entry has the parameterised form, one at a time where it has the single one.
TerminalVocabulary::Shifts shifts(const char* counted, std::string_view countedForm,
                                  const char* single, std::string_view singleForm) {
    if (has(counted, countedForm)) return TerminalVocabulary::Shifts::Counted;
    if (has(single, singleForm)) return TerminalVocabulary::Shifts::One;
    return TerminalVocabulary::Shifts::None;
}

TerminfoEntry currentEntry() {
    TerminfoEntry entry;
    entry.ansiCursorAddressing = has("cup", "\x1b[%i%p1%d;%p2%dH");
    TerminalVocabulary& v = entry.vocabulary;
    v.carriageReturn = has("cr", "\r");
    // A line feed that moves down without a return, and scrolls at the bottom.
    v.lineFeed = has("cud1", "\n") && has("ind", "\n");
    v.backspace = has("cub1", "\b");
    v.relativeMoves = has("cuu", "\x1b[%p1%dA") && has("cud", "\x1b[%p1%dB") &&
                      has("cuf", "\x1b[%p1%dC") && has("cub", "\x1b[%p1%dD");
    v.insertCharacters = shifts("ich", "\x1b[%p1%d@", "ich1", "\x1b[@");
    v.deleteCharacters = shifts("dch", "\x1b[%p1%dP", "dch1", "\x1b[P");
    v.scrollingRegion = has("csr", "\x1b[%i%p1%d;%p2%dr");
    // The renderer sends the single forms; a counted one takes them as a count of 1.
    v.insertDeleteLine = (has("il1", "\x1b[L") || has("il", "\x1b[%p1%dL")) &&
                         (has("dl1", "\x1b[M") || has("dl", "\x1b[%p1%dM"));
    // The database has no capability for erasing above the cursor; an entry that erases the
    // start of a row with the same parameter (el1) is taken to have it.
    v.eraseAbove = has("el1", "\x1b[1K");
    // Some entries add more to civis and cnorm (the Linux console's cursor size, xterm's
    // blinking): the renderer's sequence being among them is enough.
    v.cursorHiding = contains("civis", "\x1b[?25l") && contains("cnorm", "\x1b[?25h");
    v.lastColumnWraps = flag("am") && !flag("xenl");
    return entry;
}

}  // namespace

std::optional<TerminfoEntry> readTerminfo(const char* term) {
    if (term == nullptr || *term == '\0') return std::nullopt;
    int result = 0;
    // With a place for the result, setupterm reports a failure there instead of on stderr.
    if (setupterm(term, STDERR_FILENO, &result) != 0 || result != ENTRY_FOUND) {
        return std::nullopt;
    }
    const TerminfoEntry entry = currentEntry();
    del_curterm(cur_term);
    return entry;
}

}  // namespace davururi
