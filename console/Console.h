#pragma once

#include <memory>
#include <optional>

#include "console/ConsoleWriter.h"
#include "console/EventLoop.h"
#include "console/FileDescriptor.h"
#include "console/RedirectedInput.h"
#include "console/ReplyReader.h"
#include "console/Terminal.h"
#include "console/TerminalDisplay.h"

namespace davururi {

// The console of one run, put together once at start: whether standard input and standard
// output are each the console, the terminal the screen is shown on (the controlling terminal
// when a side is redirected, or none), the keyboard or redirected input, and the writer and
// reader on top of them.
class Console {
  public:
    Console();
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    ConsoleWriter& writer() { return *writer_; }
    ReplyReader& reader() { return *reader_; }
    Sleeper& sleeper() { return *loop_; }

  private:
    void onEvent(TerminalEvent event);

    // Opens closed standard descriptors before anything else is opened or asked about.
    struct StandardDescriptors {
        StandardDescriptors();
    } standardDescriptors_;
    bool inputIsConsole_;
    bool outputIsConsole_;
    int ownTerminalFd_ = -1;  // /dev/tty, when it was opened here
    std::optional<FileDescriptorSink> terminalSink_;
    std::optional<Terminal> terminal_;
    std::unique_ptr<Display> display_;
    TerminalDisplay* terminalDisplay_ = nullptr;
    std::unique_ptr<EventLoop> loop_;
    std::unique_ptr<Screen> screen_;
    FileDescriptorSink outputSink_;
    std::optional<StandardOutput> output_;
    std::unique_ptr<ConsoleWriter> writer_;
    std::unique_ptr<ByteSource> inputBytes_;
    std::unique_ptr<KeySource> keys_;
    std::unique_ptr<ReplyReader> reader_;
};

}  // namespace davururi
