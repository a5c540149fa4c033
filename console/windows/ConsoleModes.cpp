#include "windows/ConsoleModes.h"

#include <cstdlib>
#include <exception>
#include <mutex>

#include "render/TerminalRestore.h"

namespace davururi {

namespace {

constexpr UINT UTF8_CODE_PAGE = CP_UTF8;
constexpr DWORD SCREEN_OUTPUT_MODE =
    ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING | DISABLE_NEWLINE_AUTO_RETURN;
// Drawn with the console's calls: no sequences, and no wrap at a row's end either. Processed
// output is for the bell, and for the line end after the last row at the end.
constexpr DWORD CALLS_OUTPUT_MODE = ENABLE_PROCESSED_OUTPUT;
// Extended flags must be named for quick edit to be switched off. Virtual-terminal input stays
// off on every console: the keys are read as records.
constexpr DWORD KEYBOARD_INPUT_MODE = ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS;

// A console's mode as it was found; `known` when it could be read.
struct SavedMode {
    HANDLE handle = nullptr;
    DWORD mode = 0;
    bool known = false;

    void save(HANDLE h) {
        handle = h;
        known = h != nullptr && GetConsoleMode(h, &mode);
    }
    void restore() const {
        if (known) SetConsoleMode(handle, mode);
    }
};

// The one global of the program: the control handler, on its own thread, and the exception
// filter must be able to give the console back.
struct RestoreHook {
    SavedMode screen;
    SavedMode keyboard;
    UINT inputCodePage = 0;
    UINT outputCodePage = 0;
    bool drawsWithCalls = false;
    CONSOLE_CURSOR_INFO cursor{};  // as found, for a screen drawn with the console's calls
    // The break is read by the program (its keyboard or its lines); otherwise it ends the run.
    BreakSignal* breakSignal = nullptr;
    // In line mode, the main thread, whose read of a line a break cancels: wine's console,
    // unlike Windows', does not end the read itself.
    HANDLE lineReader = nullptr;
    std::atomic<const std::atomic<ExitRow>*> exitRow{nullptr};  // kept by the renderer
    std::atomic<bool> taken{false};
    // Held while the console changes hands, so that the control handler's thread and the main
    // thread never restore it together.
    std::mutex handover;
    LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = nullptr;
};
RestoreHook hook;

// Leaves the screen as found, the cursor shown at the exit row (see TerminalRenderer), without
// allocating: a crash may have left the heap unusable.
void writeRestoreBytes(HANDLE screen, ExitRow row) {
    char bytes[TERMINAL_RESTORE_CAPACITY];
    const std::size_t length =
        composeTerminalRestore(bytes, sizeof bytes, TerminalVocabulary::full(), row);
    wchar_t units[TERMINAL_RESTORE_CAPACITY];
    for (std::size_t i = 0; i < length; ++i) units[i] = static_cast<unsigned char>(bytes[i]);
    DWORD written = 0;
    WriteConsoleW(screen, units, static_cast<DWORD>(length), &written, nullptr);
}

// The same with the console's calls: the cursor as found, at the exit row.
void restoreWithCalls(HANDLE screen, ExitRow row) {
    SetConsoleCursorInfo(screen, &hook.cursor);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (row.row == 0 || !GetConsoleScreenBufferInfo(screen, &info)) return;
    SetConsoleCursorPosition(
        screen, COORD{info.srWindow.Left, static_cast<SHORT>(info.srWindow.Top + row.row - 1)});
    DWORD written = 0;
    if (row.lineEnd) WriteConsoleW(screen, L"\r\n", 2, &written, nullptr);
}

// Callable from any thread; the console counts as given back once its modes and code pages are.
void restoreConsoleLocked() {
    if (!hook.taken) return;
    if (hook.screen.known) {
        const std::atomic<ExitRow>* exitRow = hook.exitRow.load();
        const ExitRow row = exitRow != nullptr ? exitRow->load() : ExitRow{};
        if (hook.drawsWithCalls) {
            restoreWithCalls(hook.screen.handle, row);
        } else {
            writeRestoreBytes(hook.screen.handle, row);
        }
    }
    hook.screen.restore();
    if (hook.keyboard.known) {
        hook.keyboard.restore();
        // Keys still queued, such as those typed during the last screen, must not spill into
        // the shell.
        FlushConsoleInputBuffer(hook.keyboard.handle);
    }
    if (hook.inputCodePage != 0) SetConsoleCP(hook.inputCodePage);
    if (hook.outputCodePage != 0) SetConsoleOutputCP(hook.outputCodePage);
    hook.taken = false;
}

void restoreConsole() {
    const std::lock_guard<std::mutex> held(hook.handover);
    restoreConsoleLocked();
}

BOOL WINAPI onControl(DWORD event) {
    const bool isBreak = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
    if (isBreak && hook.breakSignal != nullptr) {
        hook.breakSignal->raise();
        if (hook.lineReader != nullptr) CancelSynchronousIo(hook.lineReader);
        return TRUE;
    }
    // The close, log-off and shut-down events end the process when the handler returns, and a
    // break the program does not read ends it as its default does: the console goes back first.
    restoreConsole();
    return FALSE;
}

// A crash: the console goes back, then the crash takes its course. The handover lock may be
// the crashed thread's own: then nothing is restored rather than waiting for ever.
LONG WINAPI onUnhandledException(EXCEPTION_POINTERS* exception) {
    if (hook.handover.try_lock()) {
        restoreConsoleLocked();
        hook.handover.unlock();
    }
    return hook.previousFilter != nullptr ? hook.previousFilter(exception)
                                          : EXCEPTION_CONTINUE_SEARCH;
}

void saveCodePagesAndUseUtf8() {
    hook.inputCodePage = GetConsoleCP();
    hook.outputCodePage = GetConsoleOutputCP();
    SetConsoleCP(UTF8_CODE_PAGE);
    SetConsoleOutputCP(UTF8_CODE_PAGE);
}

void watchEndings() {
    SetConsoleCtrlHandler(onControl, TRUE);
    hook.previousFilter = SetUnhandledExceptionFilter(onUnhandledException);
    std::set_terminate([] {
        restoreConsole();
        std::abort();
    });
}

}  // namespace

ConsoleModes::ConsoleModes(HANDLE screen, HANDLE keyboard, BreakSignal& breakSignal,
                           bool drawsWithCalls) {
    const std::lock_guard<std::mutex> held(hook.handover);
    hook.screen.save(screen);
    hook.keyboard.save(keyboard);
    hook.drawsWithCalls = drawsWithCalls;
    GetConsoleCursorInfo(screen, &hook.cursor);
    hook.breakSignal = keyboard != nullptr ? &breakSignal : nullptr;
    // Marked as taken before anything changes, so that an ending meanwhile still restores.
    hook.taken = true;
    watchEndings();
    saveCodePagesAndUseUtf8();
    if (hook.screen.known) {
        SetConsoleMode(screen, drawsWithCalls ? CALLS_OUTPUT_MODE : SCREEN_OUTPUT_MODE);
    }
    if (hook.keyboard.known) SetConsoleMode(keyboard, KEYBOARD_INPUT_MODE);
}

ConsoleModes::ConsoleModes(Lines, BreakSignal& breakSignal) {
    const std::lock_guard<std::mutex> held(hook.handover);
    hook.breakSignal = &breakSignal;
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &hook.lineReader,
                    0, FALSE, DUPLICATE_SAME_ACCESS);
    hook.taken = true;
    watchEndings();
    saveCodePagesAndUseUtf8();
}

ConsoleModes::~ConsoleModes() {
    restore();
    SetConsoleCtrlHandler(onControl, FALSE);
    SetUnhandledExceptionFilter(hook.previousFilter);
    hook.breakSignal = nullptr;
    if (hook.lineReader != nullptr) CloseHandle(hook.lineReader);
    hook.lineReader = nullptr;
}

TerminalSize ConsoleModes::size() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!hook.screen.known || !GetConsoleScreenBufferInfo(hook.screen.handle, &info)) return {};
    const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
    const int columns = info.srWindow.Right - info.srWindow.Left + 1;
    if (rows <= 0 || columns <= 0) return {};
    return TerminalSize{rows, columns};
}

void ConsoleModes::watchExitRow(const std::atomic<ExitRow>& row) {
    hook.exitRow.store(&row);
}

const std::atomic<bool>& ConsoleModes::taken() const {
    return hook.taken;
}

void ConsoleModes::restore() {
    restoreConsole();
}

}  // namespace davururi
