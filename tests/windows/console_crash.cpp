// Takes the console as the program does and then crashes, for the interactive tests under wine:
// the console must be given back all the same. "access-violation" crashes by an exception that
// nothing handles, "terminate" by std::terminate.
//
//   console_crash.exe access-violation|terminate
#include <windows.h>

#include <exception>
#include <string_view>

#include "windows/BreakSignal.h"
#include "windows/ConsoleModes.h"
#include "windows/Wine.h"

int main(int argc, char* argv[]) {
    if (argc != 2) return 2;
    const HANDLE input =
        CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    const HANDLE output =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    davururi::BreakSignal breakSignal;
    const davururi::ConsoleModes modes(
        output, input, breakSignal,
        davururi::ScreenConsole{.setMode = SetConsoleMode,
                                .underWine = davururi::runningUnderWine()});
    // No error box or debugger: the crash ends the process at once.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    if (std::string_view(argv[1]) == "terminate") std::terminate();
    RaiseException(EXCEPTION_ACCESS_VIOLATION, EXCEPTION_NONCONTINUABLE, 0, nullptr);
    return 0;
}
