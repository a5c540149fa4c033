#pragma once

namespace davururi {

// Whether the program runs under wine, whose ntdll has wine_get_version. Asked only to draw with
// the console's calls there (wine's console accepts virtual-terminal processing and acts on
// no sequence): on Windows, what the console accepts decides.
bool runningUnderWine();

}  // namespace davururi
