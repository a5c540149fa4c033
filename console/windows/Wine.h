#pragma once

namespace davururi {

// Whether the program runs under wine, whose ntdll has wine_get_version. Asked only to choose
// the console's vocabulary: real Windows is never guessed at.
bool runningUnderWine();

}  // namespace davururi
