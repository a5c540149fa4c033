#pragma once

#include <termios.h>

#include "render/TerminalVocabulary.h"

namespace davururi {

// The vocabulary as it reaches the terminal through the terminal driver's output processing
// (the termios output flags `outputFlags`), which the program leaves as it finds them where it
// does not take the keyboard: LF sent as CR LF lands in column 1; a CR that may become a line
// feed or be dropped is not used, nor an LF that may return or not.
TerminalVocabulary throughOutputProcessing(TerminalVocabulary vocabulary, tcflag_t outputFlags);

}  // namespace davururi
