#pragma once

#include <memory>

#include "platform/Platform.h"

namespace davururi {

// What the entry point needs of the Windows platform, without Windows' headers, whose macros
// would reach every header included after them.

// Standard input, output and error as binary bytes in the C runtime too, for --help, --version
// and the report of a failed write, as on POSIX: called first of all.
void useBinaryStandardStreams();

// The Windows platform (WindowsPlatform); `lineModeAsked`: --line.
std::unique_ptr<Platform> makeWindowsPlatform(bool lineModeAsked);

}  // namespace davururi
