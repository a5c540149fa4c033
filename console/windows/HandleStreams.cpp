#include "windows/HandleStreams.h"

#include <cerrno>
#include <vector>

#include "keys/Key.h"
#include "windows/ConsoleModes.h"

namespace davururi {

namespace {

// The UTF-16 units of one line read from the console at most; a longer line comes in parts.
constexpr DWORD CONSOLE_READ_UNITS = 1024;
// How long the control handler may take to report the break that ended a read of a line.
constexpr DWORD BREAK_REPORT_MILLISECONDS = 500;
constexpr unsigned char UTF8_CONTINUATION_MASK = 0xC0;
constexpr unsigned char UTF8_CONTINUATION = 0x80;

// The errors of a write to a pipe whose reader has gone, as Windows and wine report them.
bool closedPipe(DWORD error) {
    return error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA ||
           error == ERROR_PIPE_NOT_CONNECTED;
}

std::string utf8Of(const wchar_t* units, int count) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, units, count, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, units, count, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

}  // namespace

std::size_t unfinishedUtf8Tail(std::string_view bytes) {
    std::size_t back = 0;
    while (back < bytes.size() && back < 3 &&
           (static_cast<unsigned char>(bytes[bytes.size() - 1 - back]) & UTF8_CONTINUATION_MASK) ==
               UTF8_CONTINUATION) {
        ++back;
    }
    if (back == bytes.size()) return 0;
    const auto lead = static_cast<unsigned char>(bytes[bytes.size() - 1 - back]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return length > back + 1 ? back + 1 : 0;
}

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

int errnoOfWriteError(DWORD error) {
    switch (error) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_ACCESS_DENIED:
            return EACCES;
        case ERROR_INVALID_HANDLE:
            return EBADF;
        default:
            return EIO;
    }
}

HandleSink::HandleSink(HANDLE handle) : handle_(handle), console_(isConsole(handle)) {}

void HandleSink::write(std::string_view bytes) {
    if (console_) {
        writeConsole(bytes);
    } else {
        writeFile(bytes);
    }
}

void HandleSink::writeFile(std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        const DWORD length = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), MAXDWORD));
        if (!WriteFile(handle_, bytes.data(), length, &written, nullptr)) {
            const DWORD error = GetLastError();
            refused_ = true;
            // A pipe whose reader has gone: the output is lost, and the run goes on.
            if (!closedPipe(error) && error_ == 0) {
                error_ = errnoOfWriteError(error);
            }
            return;
        }
        bytes.remove_prefix(written);
    }
}

void HandleSink::writeConsole(std::string_view bytes) {
    std::string text = std::move(unfinished_);
    text += bytes;
    const std::size_t tail = unfinishedUtf8Tail(text);
    unfinished_ = text.substr(text.size() - tail);
    text.resize(text.size() - tail);
    if (text.empty()) return;
    const int count =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (count <= 0) return;
    std::vector<wchar_t> units(static_cast<std::size_t>(count));
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), units.data(),
                        count);
    const wchar_t* next = units.data();
    DWORD left = static_cast<DWORD>(count);
    while (left > 0) {
        DWORD written = 0;
        if (!WriteConsoleW(handle_, next, left, &written, nullptr) || written == 0) return;
        next += written;
        left -= written;
    }
}

HandleBytes::HandleBytes(HANDLE handle, BreakSignal& breakSignal)
    : handle_(handle), break_(breakSignal), console_(isConsole(handle)) {}

std::optional<unsigned char> HandleBytes::next() {
    for (;;) {
        // The console has dropped the line being typed; what was read of it goes too.
        if (console_ && break_.take()) {
            start_ = end_;
            return KEY_CTRL_C;
        }
        if (start_ < end_) {
            return console_ ? static_cast<unsigned char>(line_[start_++]) : buffer_[start_++];
        }
        if (ended_) return std::nullopt;
        ended_ = !(console_ ? readConsoleLine() : readFile());
    }
}

// A closed pipe, like the end of a file, is the end of the input.
bool HandleBytes::readFile() {
    DWORD count = 0;
    if (!ReadFile(handle_, buffer_.data(), static_cast<DWORD>(buffer_.size()), &count, nullptr) ||
        count == 0) {
        return false;
    }
    start_ = 0;
    end_ = count;
    return true;
}

// Ctrl-Z at the start of a line, the console's end of input, reads as nothing but itself.
// A break ends the read with nothing read (Windows' console ends it, the control handler
// cancels it under wine), and the handler, on its own thread, may report it a moment later:
// it is taken at the next read.
bool HandleBytes::readConsoleLine() {
    wchar_t units[CONSOLE_READ_UNITS];
    DWORD count = 0;
    bool read = false;
    {
        const LineRead inside;
        read = ReadConsoleW(handle_, units, CONSOLE_READ_UNITS, &count, nullptr) != FALSE;
    }
    if (!read || count == 0) {
        return WaitForSingleObject(break_.event(), BREAK_REPORT_MILLISECONDS) == WAIT_OBJECT_0;
    }
    constexpr wchar_t CONSOLE_END_OF_INPUT = 0x1A;
    if (units[0] == CONSOLE_END_OF_INPUT) return false;
    line_ = utf8Of(units, static_cast<int>(count));
    start_ = 0;
    end_ = line_.size();
    return true;
}

}  // namespace davururi
