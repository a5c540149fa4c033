// Prints the modes and code pages of the console it runs in, for the interactive test under
// wine, which runs it right after the program in the same console: they must be as before.
#include <windows.h>

#include <cstdio>

int main() {
    DWORD input = 0;
    DWORD output = 0;
    const HANDLE in =
        CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    const HANDLE out =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    GetConsoleMode(in, &input);
    GetConsoleMode(out, &output);
    std::printf("probe input=%#lx output=%#lx cp=%u outputcp=%u\n", input, output, GetConsoleCP(),
                GetConsoleOutputCP());
    return 0;
}
