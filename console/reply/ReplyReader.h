#pragma once

#include <string>

#include "keys/KeySource.h"
#include "reply/ReplyEcho.h"
#include "screen/ConsoleWriter.h"
#include "screen/Sleeper.h"

namespace davururi {

// Where the reader's input and output are: decided once at start.
struct ReplyReaderSetup {
    // The screen that shows the editing echo; nullptr when it goes nowhere (neither standard
    // input nor standard output is the console).
    Screen* echoScreen = nullptr;
    // Both standard input and standard output are the console: a break then waits for a key.
    bool bothConsole = false;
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
