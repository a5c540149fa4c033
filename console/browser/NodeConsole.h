#pragma once

#include "browser/StandardStreams.h"
#include "io/RedirectedOutput.h"
#include "keys/RedirectedInput.h"
#include "reply/ReplyReader.h"
#include "screen/ConsoleWriter.h"
#include "screen/Screen.h"

namespace davururi {

// The console of one run under Node, which is for redirected use only: replies from standard
// input, the screen's text to standard output, both as raw bytes. Node has no screen to draw
// on, so a terminal on either side is refused before anything is read or written.
class NodeConsole {
  public:
    // Whether standard input and standard output are both redirected, asked of Node.
    static bool redirected();

    NodeConsole();
    NodeConsole(const NodeConsole&) = delete;
    NodeConsole& operator=(const NodeConsole&) = delete;

    ConsoleWriter& writer() { return writer_; }
    ReplyReader& reader() { return reader_; }
    Sleeper& sleeper() { return sleeper_; }
    // The first failed write to standard output but a closed pipe's (errno), or 0.
    int outputError() const { return outputSink_.error(); }

  private:
    NoScreenObserver noScreen_;
    Screen screen_;
    StandardOutputSink outputSink_;
    RedirectedOutput output_;
    ConsoleWriter writer_;
    StandardInputBytes inputBytes_;
    RedirectedInput keys_;
    BlockingSleeper sleeper_;
    ReplyReader reader_;
};

}  // namespace davururi
