#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "io/ByteSink.h"
#include "io/ByteSource.h"
#include "windows/BreakSignal.h"

namespace davururi {

// Whether `handle` is a console (a NUL device is a character file, but no console).
bool isConsole(HANDLE handle);

// How many bytes at the end of `bytes` start a UTF-8 sequence that is not complete yet.
std::size_t unfinishedUtf8Tail(std::string_view bytes);

// The errno that stands for a failed write's Windows error, for the report at the end.
int errnoOfWriteError(DWORD error);

// A ByteSink on a handle: a file or a pipe as binary bytes (WriteFile: no C runtime text mode
// to turn a CR LF into CR CR LF), a console as UTF-8 turned into its UTF-16 (WriteConsoleW,
// whatever its code page). A failed write is dropped and the run goes on; the first failure
// other than a closed pipe is kept, to be reported at the end.
class HandleSink final : public ByteSink {
  public:
    explicit HandleSink(HANDLE handle);
    void write(std::string_view bytes) override;
    // The errno of the first failed write, 0 when none failed; a closed pipe is no failure.
    int error() const { return error_; }
    // Whether a write has failed, a closed pipe's included.
    bool refused() const { return refused_; }

  private:
    void writeFile(std::string_view bytes);
    void writeConsole(std::string_view bytes);

    HANDLE handle_;
    bool console_;
    std::string unfinished_;  // the start of a UTF-8 sequence cut off at the end of a write
    int error_ = 0;
    bool refused_ = false;
};

// Standard input read in blocks: a redirected input (ReadFile), or the console in its own line
// mode (ReadConsoleW, its lines turned into UTF-8), which edits and echoes each line itself. The
// console's break is taken as the break byte (Ctrl-C) at the next read, whether it came during
// the read or before it; what was read of the line goes with it.
class HandleBytes final : public ByteSource {
  public:
    HandleBytes(HANDLE handle, BreakSignal& breakSignal);
    std::optional<unsigned char> next() override;

  private:
    bool readFile();
    bool readConsoleLine();

    HANDLE handle_;
    BreakSignal& break_;
    bool console_;
    std::array<unsigned char, 4096> buffer_{};
    std::string line_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
};

}  // namespace davururi
