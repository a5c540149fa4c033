#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "io/ByteSink.h"

namespace davururi {

// Standard output when it is not the console: characters as bytes, CR LF line ends, no wrap
// at the right edge, and the output column that TAB and the fit rule work on.
class RedirectedOutput {
  public:
    explicit RedirectedOutput(ByteSink& sink) : sink_(sink) {}

    void writeChar(std::uint8_t code);
    void endLine();
    void bell();
    // A line end that the terminal has shown itself (its echo of Enter in line mode): the
    // output column starts again, and nothing is written.
    void lineEndedElsewhere() { column_ = 1; }
    int column() const { return column_; }
    // Sends what the current operation has written.
    void flush();

  private:
    ByteSink& sink_;
    std::string pending_;
    int column_ = 1;
};

}  // namespace davururi
