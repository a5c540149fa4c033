// Runs a program in the console it runs in, and appends the console's modes and code pages to
// a report file before and after: for the interactive tests under wine, which compare the two.
// Each wine start from a shell gets a console of its own, so the program and the probe must be
// one start. A break is the program's: the probe outlives it, and reports after it too, with the
// program's exit status. A program that cannot be started is reported so, and the probe exits
// with a status of its own (COULD_NOT_START), never one a program's end could be taken for.
//
//   console_probe.exe REPORT PROGRAM [ARGUMENT...]
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// As a shell's "command cannot be executed": no Windows program's end or crash gives it here.
constexpr int COULD_NOT_START = 126;
constexpr int USAGE = 125;

void append(const char* path, const char* line) {
    FILE* file = std::fopen(path, "a");
    if (file == nullptr) return;
    std::fputs(line, file);
    std::fclose(file);
}

void report(const char* path, const char* when) {
    const HANDLE input =
        CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    const HANDLE output =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD inputMode = 0;
    DWORD outputMode = 0;
    GetConsoleMode(input, &inputMode);
    GetConsoleMode(output, &outputMode);
    CloseHandle(input);
    CloseHandle(output);
    char line[160];
    std::snprintf(line, sizeof line,
                  "%s: input mode %#lx, output mode %#lx, code pages %u and %u\n", when, inputMode,
                  outputMode, GetConsoleCP(), GetConsoleOutputCP());
    append(path, line);
}

BOOL WINAPI outliveBreaks(DWORD event) {
    return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) return USAGE;
    std::string commandLine;
    for (int i = 2; i < argc; ++i) {
        if (i > 2) commandLine += ' ';
        commandLine += '"';
        commandLine += argv[i];
        commandLine += '"';
    }
    report(argv[1], "before");
    SetConsoleCtrlHandler(outliveBreaks, TRUE);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
        char line[80];
        std::snprintf(line, sizeof line, "not started: error %lu\n", GetLastError());
        append(argv[1], line);
        return COULD_NOT_START;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    report(argv[1], "after");
    char line[40];
    std::snprintf(line, sizeof line, "status: %#lx\n", status);
    append(argv[1], line);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(status);
}
