#include "windows/ConsoleModes.h"

#include <cstdlib>
#include <exception>
#include <mutex>

#include "render/TerminalRestore.h"

namespace davururi {

namespace {

constexpr DWORD VIRTUAL_TERMINAL_OUTPUT_MODE =
    ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING;
// No ENABLE_WRAP_AT_EOL_OUTPUT: the renderer writes the last column without wrapping.
constexpr DWORD SCREEN_OUTPUT_MODE = VIRTUAL_TERMINAL_OUTPUT_MODE | DISABLE_NEWLINE_AUTO_RETURN;
// Drawn with the console's calls: no sequences, and no wrap at a row's end either. Processed
// output is for the bell, and for the line end after the last row at the end.
constexpr DWORD CALLS_OUTPUT_MODE = ENABLE_PROCESSED_OUTPUT;
constexpr char CAN = '\x18';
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
    bool drawsWithCalls = false;
    CONSOLE_CURSOR_INFO cursor{};  // as found, for a screen drawn with the console's calls
    // The break is read by the program (its keyboard or its lines); otherwise it ends the run.
    BreakSignal* breakSignal = nullptr;
    // In line mode, the main thread, whose read of a line a break cancels: wine's console,
    // unlike Windows', does not end the read itself. `readingLine` while the thread is inside
    // the read; both under `lineRead`.
    HANDLE lineReader = nullptr;
    bool readingLine = false;
    std::mutex lineRead;
    std::atomic<const std::atomic<ExitRow>*> exitRow{nullptr};  // kept by the renderer
    std::atomic<bool> taken{false};
    // Held while the console changes hands, so that the control handler's thread and the main
    // thread never restore it together.
    std::mutex handover;
    LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = nullptr;
};
RestoreHook hook;

// Leaves the screen as found, the cursor shown at the exit row (see TerminalRenderer), without
// allocating: a crash may have left the heap unusable. Without the CAN that cancels a sequence
// cut off: the screen's writes are held whole (HeldScreen), and the Windows 10 console before
// 2023 writes C0 controls into its buffer as glyphs.
void writeRestoreBytes(HANDLE screen, ExitRow row) {
    char bytes[TERMINAL_RESTORE_CAPACITY];
    const std::size_t length =
        composeTerminalRestore(bytes, sizeof bytes, TerminalVocabulary::full(), row);
    wchar_t units[TERMINAL_RESTORE_CAPACITY];
    DWORD count = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (bytes[i] != CAN) units[count++] = static_cast<unsigned char>(bytes[i]);
    }
    DWORD written = 0;
    WriteConsoleW(screen, units, count, &written, nullptr);
}

// The same with the console's calls: the cursor as found, at the exit row, that row blanked
// where the function-key line gives it up to the shell's prompt.
void restoreWithCalls(HANDLE screen, ExitRow row) {
    SetConsoleCursorInfo(screen, &hook.cursor);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (row.row == 0 || !GetConsoleScreenBufferInfo(screen, &info)) return;
    const COORD at{info.srWindow.Left, static_cast<SHORT>(info.srWindow.Top + row.row - 1)};
    SetConsoleCursorPosition(screen, at);
    DWORD written = 0;
    if (row.eraseRow) {
        FillConsoleOutputCharacterW(screen, L' ', static_cast<DWORD>(info.dwSize.X - at.X), at,
                                    &written);
    }
    if (row.lineEnd) WriteConsoleW(screen, L"\r\n", 2, &written, nullptr);
}

// Callable from any thread; the console counts as given back once its modes are.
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
    hook.taken = false;
}

void restoreConsole() {
    const std::lock_guard<std::mutex> held(hook.handover);
    restoreConsoleLocked();
}

BOOL WINAPI onControl(DWORD event) {
    const bool isBreak = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
    if (isBreak && hook.breakSignal != nullptr) {
        // Cancelled first, then raised: once the break is seen the main thread writes.
        {
            const std::lock_guard<std::mutex> held(hook.lineRead);
            if (hook.readingLine) CancelSynchronousIo(hook.lineReader);
        }
        hook.breakSignal->raise();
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

void watchEndings() {
    SetConsoleCtrlHandler(onControl, TRUE);
    hook.previousFilter = SetUnhandledExceptionFilter(onUnhandledException);
    std::set_terminate([] {
        restoreConsole();
        std::abort();
    });
}

}  // namespace

ScreenDrawing takeScreenOutput(HANDLE screen, const ScreenConsole& console) {
    ScreenDrawing drawing;
    if (!console.setMode(screen, SCREEN_OUTPUT_MODE)) {
        drawing.lineFeedReturns = console.setMode(screen, VIRTUAL_TERMINAL_OUTPUT_MODE) != FALSE;
        drawing.withCalls = !drawing.lineFeedReturns;
    }
    drawing.withCalls = drawing.withCalls || console.underWine;
    if (drawing.withCalls) console.setMode(screen, CALLS_OUTPUT_MODE);
    return drawing;
}

ConsoleModes::ConsoleModes(HANDLE screen, HANDLE keyboard, BreakSignal& breakSignal,
                           ScreenConsole console) {
    const std::lock_guard<std::mutex> held(hook.handover);
    hook.screen.save(screen);
    hook.keyboard.save(keyboard);
    GetConsoleCursorInfo(screen, &hook.cursor);
    hook.breakSignal = keyboard != nullptr ? &breakSignal : nullptr;
    // Marked as taken before anything changes, so that an ending meanwhile still restores.
    hook.taken = true;
    watchEndings();
    if (hook.screen.known) drawing_ = takeScreenOutput(screen, console);
    hook.drawsWithCalls = drawing_.withCalls;
    if (hook.keyboard.known) SetConsoleMode(keyboard, KEYBOARD_INPUT_MODE);
    window_ = size();
}

ConsoleModes::ConsoleModes(Lines, BreakSignal& breakSignal) {
    const std::lock_guard<std::mutex> held(hook.handover);
    hook.breakSignal = &breakSignal;
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &hook.lineReader,
                    0, FALSE, DUPLICATE_SAME_ACCESS);
    hook.taken = true;
    watchEndings();
}

ConsoleModes::~ConsoleModes() {
    restore();
    SetConsoleCtrlHandler(onControl, FALSE);
    SetUnhandledExceptionFilter(hook.previousFilter);
    hook.breakSignal = nullptr;
    const std::lock_guard<std::mutex> held(hook.lineRead);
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

bool ConsoleModes::windowResized() {
    const TerminalSize now = size();
    const bool resized = now.rows != window_.rows || now.columns != window_.columns;
    window_ = now;
    return resized;
}

void ConsoleModes::restore() {
    restoreConsole();
}

void HeldScreen::write(std::string_view bytes) {
    const std::lock_guard<std::mutex> held(hook.handover);
    if (hook.taken) screen_.write(bytes);
}

LineRead::LineRead() {
    const std::lock_guard<std::mutex> held(hook.lineRead);
    hook.readingLine = hook.lineReader != nullptr;
}

LineRead::~LineRead() {
    const std::lock_guard<std::mutex> held(hook.lineRead);
    hook.readingLine = false;
}

}  // namespace davururi
