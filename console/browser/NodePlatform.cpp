#include "browser/NodePlatform.h"

#include <unistd.h>

#include "browser/Bindings.h"

namespace davururi {

bool NodePlatform::redirected() {
    return davururiNodeIsTerminal(STDIN_FILENO) == 0 && davururiNodeIsTerminal(STDOUT_FILENO) == 0;
}

// Neither side is the console: no screen, no echo, and a break ends the run at once.
NodePlatform::NodePlatform() : choice_(chooseConsole(ConsoleFacts{})) {}

}  // namespace davururi
