/*
 * Looks up one ntdll export by name; the module handle is borrowed, so nothing is freed.
 */
#include "windows/Wine.h"

#include <windows.h>

namespace davururi {

bool runningUnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace davururi
