#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace davururi {

// Where the bytes of a redirected standard output go. A failed write is not reported: output
// to a closed pipe or a full disk is simply lost and the run goes on.
class ByteSink {
  public:
    virtual ~ByteSink() = default;
    virtual void write(std::string_view bytes) = 0;
};

// Standard output when it is not the console: characters as bytes, CR LF line ends, no wrap
// at the right edge, and the output column that TAB and the fit rule work on.
class StandardOutput {
  public:
    explicit StandardOutput(ByteSink& sink) : sink_(sink) {}

    void writeChar(std::uint8_t code);
    void endLine();
    void bell();
    int column() const { return column_; }
    // Sends what the current operation has written.
    void flush();

  private:
    ByteSink& sink_;
    std::string pending_;
    int column_ = 1;
};

}  // namespace davururi
