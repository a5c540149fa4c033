#include "terminal/Terminfo.h"

#include <term.h>
#include <unistd.h>

namespace davururi {

namespace {
// setupterm's answer for an entry that was found.
constexpr int ENTRY_FOUND = 1;
}  // namespace

std::optional<bool> terminfoHasCursorAddressing(const char* term) {
    if (term == nullptr || *term == '\0') return std::nullopt;
    int result = 0;
    // With a place for the result, setupterm reports a failure there instead of on stderr.
    if (setupterm(term, STDERR_FILENO, &result) != 0 || result != ENTRY_FOUND) {
        return std::nullopt;
    }
    const char* cursorAddress = tigetstr("cup");
    // tigetstr answers -1 for a name that is no string capability, 0 for one that is absent.
    const bool has = cursorAddress != nullptr && cursorAddress != reinterpret_cast<char*>(-1);
    del_curterm(cur_term);
    return has;
}

}  // namespace davururi
