#pragma once

#include <cstdint>
#include <string>

#include "io/Sleeper.h"
#include "keys/KeySource.h"
#include "reply/ReplyEcho.h"
#include "screen/ConsoleSides.h"
#include "screen/ConsoleWriter.h"

namespace davururi {

// Asks for one reply after a question line: writes the "? " prompt, lets the user edit the
// line, converts it, and asks again after "Redo from start" until it converts. Ends the run
// (throws RunEnded) on a break or at the end of a redirected standard input.
class ReplyReader {
  public:
    // `sides` decides the echo, the break's wait for a key and who shows a reply in line mode.
    ReplyReader(ConsoleWriter& writer, KeySource& keys, Sleeper& sleeper, ConsoleSides sides);

    float readNumber();
    std::string readAnswer();

  private:
    // The reply being edited, what the screen shows of it, and the characters waiting to be
    // placed together.
    struct Edit;
    // How a burst of keys ended: no further key is waiting, or the reply is done.
    enum class BurstEnd : std::uint8_t { Waiting, Accepted, Break, InputEnded };

    template <typename Convert>
    auto readConverted(Convert convert);
    std::string readLine();
    BurstEnd readBurst(Edit& edit);
    void acceptLine(const std::string& line, ReplyEcho& echo);
    [[noreturn]] void breakRun(const std::string& line, ReplyEcho& echo);
    [[noreturn]] void inputEnded(const std::string& line, ReplyEcho& echo);

    ConsoleWriter& writer_;
    KeySource& keys_;
    Sleeper& sleeper_;
    ConsoleSides sides_;
};

}  // namespace davururi
