#include "browser/NodeConsole.h"

#include <unistd.h>

#include "browser/Bindings.h"

namespace davururi {

namespace {
// Neither side is the console: no echo of editing, and a break ends the run at once.
constexpr ReplyReaderSetup REDIRECTED{.echoShown = false, .breakWaitsForKey = false};
}  // namespace

bool NodeConsole::redirected() {
    return davururiNodeIsTerminal(STDIN_FILENO) == 0 && davururiNodeIsTerminal(STDOUT_FILENO) == 0;
}

NodeConsole::NodeConsole()
    : screen_(noScreen_),
      output_(outputSink_),
      writer_(screen_, &output_),
      keys_(inputBytes_),
      reader_(writer_, keys_, sleeper_, REDIRECTED) {}

}  // namespace davururi
