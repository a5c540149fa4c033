#pragma once

#include <string>

#include "io/Sleeper.h"
#include "keys/KeySource.h"
#include "reply/ReplyEcho.h"
#include "screen/ConsoleWriter.h"

namespace davururi {

// Where the reader's input and output are: decided once at start.
struct ReplyReaderSetup {
    // The editing is echoed on the console screen; not when neither standard input nor
    // standard output is the console.
    bool echoShown = false;
    // After "*Break*", "Hit any key to return to system" and a key; when both standard input
    // and standard output are the console.
    bool breakWaitsForKey = false;
    // Line mode at a terminal: the terminal edits and echoes each reply and its line end
    // itself, so the reader writes no reply byte, and a break ends its own line.
    bool terminalEchoesReplies = false;
};

// Asks for one reply after a question line: writes the "? " prompt, lets the user edit the
// line, converts it, and asks again after "Redo from start" until it converts. Ends the run
// (throws RunEnded) on a break or at the end of a redirected standard input.
class ReplyReader {
  public:
    ReplyReader(ConsoleWriter& writer, KeySource& keys, Sleeper& sleeper, ReplyReaderSetup setup);

    float readNumber();
    std::string readAnswer();

  private:
    template <typename Convert>
    auto readConverted(Convert convert);
    std::string readLine();
    void acceptLine(const std::string& line, ReplyEcho& echo);
    [[noreturn]] void breakRun(const std::string& line, ReplyEcho& echo);
    [[noreturn]] void inputEnded(const std::string& line, ReplyEcho& echo);

    ConsoleWriter& writer_;
    KeySource& keys_;
    Sleeper& sleeper_;
    ReplyReaderSetup setup_;
};

}  // namespace davururi
