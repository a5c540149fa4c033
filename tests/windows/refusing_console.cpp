// The Windows program on a console that refuses virtual-terminal processing, for the tests in
// wine's console: the screen is drawn through the step down the program takes on such a
// console. "no-auto-return" refuses DISABLE_NEWLINE_AUTO_RETURN (virtual-terminal processing
// alone is taken, and a line feed returns), "no-sequences" refuses virtual-terminal processing
// itself (drawn with the console's calls); the rest are the program's own arguments.
//
//   refusing_console.exe no-auto-return|no-sequences [OPTION]...
#include <windows.h>

#include <string_view>

#include "app/Options.h"
#include "app/Program.h"
#include "windows/WindowsPlatform.h"
#include "windows/Wine.h"

namespace {

DWORD refusedFlag = 0;

BOOL WINAPI refusingSetMode(HANDLE console, DWORD mode) {
    if ((mode & refusedFlag) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return SetConsoleMode(console, mode);
}

}  // namespace

int main(int argc, char* argv[]) {
    davururi::WindowsPlatform::useBinaryStandardStreams();
    if (argc < 2) return 2;
    const std::string_view level = argv[1];
    refusedFlag = level == "no-auto-return" ? DISABLE_NEWLINE_AUTO_RETURN
                                            : ENABLE_VIRTUAL_TERMINAL_PROCESSING;
    // The program's name, then its arguments.
    argv[1] = argv[0];
    const davururi::CommandLine command = davururi::readCommandLine(argc - 1, argv + 1);
    if (command.exitStatus) return *command.exitStatus;
    int outputError = 0;
    {
        davururi::WindowsPlatform platform(
            command.options.lineMode,
            davururi::ScreenConsole{.setMode = refusingSetMode,
                                    .underWine = davururi::runningUnderWine()});
        outputError = davururi::runProgram(platform, command.options);
    }
    return davururi::exitStatusAfter(outputError);
}
