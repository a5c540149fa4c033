#include "terminal/OutputProcessing.h"

namespace davururi {

// Tab expansion does not matter: a tab is never sent (code 9 goes as its glyph). Nor do the
// delays and fill characters, which move nothing, nor upper-casing, which changes letters but
// no position.
TerminalVocabulary throughOutputProcessing(TerminalVocabulary vocabulary, tcflag_t outputFlags) {
    if ((outputFlags & OPOST) == 0) return vocabulary;
    if ((outputFlags & ONLCR) != 0) {
        vocabulary.lineFeedReturns = true;
    } else if ((outputFlags & ONLRET) != 0) {
        // The driver is told that the terminal returns on a line feed: whether it does is not
        // known here.
        vocabulary.lineFeed = false;
    }
    // OCRNL sends CR as a line feed; ONOCR drops a CR where the driver counts column 0, which
    // escape sequences and moves make differ from the cursor's.
    if ((outputFlags & (OCRNL | ONOCR)) != 0) vocabulary.carriageReturn = false;
    return vocabulary;
}

}  // namespace davururi
