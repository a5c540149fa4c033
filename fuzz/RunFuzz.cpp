// The whole program with standard input and standard output both redirected: random bytes as
// the replies, the pauses not waited. The input is finite, so every run must end, and end in one
// of the three ways a redirected run can: the closing notice after the last calculation, the
// report of the input's end inside a reply, or "*Break*" after a Ctrl-C byte. What it writes
// stays within a bound proportional to what it reads.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "calculator/RunDriver.h"
#include "io/RedirectedOutput.h"
#include "io/Sleeper.h"
#include "keys/Key.h"
#include "keys/RedirectedInput.h"
#include "reply/ReplyReader.h"
#include "reply/RunEnded.h"
#include "screen/ConsoleWriter.h"
#include "screen/Screen.h"
#include "screen/ScreenObserver.h"
#include "support/MemoryBytes.h"

namespace {

// The last line of the closing notice: the run's normal end.
constexpr std::string_view NOTICE_END = "All correspondence will be aknowledged.\r\n";
// The farewell that comes before the closing notice.
constexpr std::string_view FAREWELL_LINE = "Thank you for using this program.\r\n";
constexpr std::string_view END_OF_INPUT_REPORT =
    "Input past end of file in module VORTELAN at address 0000:0000\r\n";
// Without the console there is no "Hit any key" and no line end after the break message.
constexpr std::string_view BREAK_END = "*Break*";

// The opening screens, written whatever the input, and the closing notice come to about 2 kB;
// beyond them one input byte (an Enter) can bring at most a failed reply's messages or the rest
// of a cycle, less than a kilobyte for the ten bytes a cycle needs at the least.
constexpr std::size_t FIXED_OUTPUT_BOUND = 4096;
constexpr std::size_t OUTPUT_PER_INPUT_BYTE = 400;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

class CapturedOutput final : public davururi::ByteSink {
  public:
    void write(std::string_view bytes) override { text += bytes; }
    std::string text;
};

// A run as `davururi < input > output` makes it: no screen shown, no echo of editing.
struct RedirectedRun {
    explicit RedirectedRun(std::string input) : bytes(std::move(input)) {}

    // Whether the run reached its normal end.
    bool run() {
        try {
            davururi::RunDriver(writer, reader, sleeper).run();
            return true;
        } catch (const davururi::RunEnded&) {
            return false;
        }
    }

    davururi::NoScreenObserver display;
    davururi::Screen screen{display};
    CapturedOutput captured;
    davururi::RedirectedOutput output{captured};
    davururi::ConsoleWriter writer{screen, &output};
    davururi::MemoryBytes bytes;
    davururi::RedirectedInput keys{bytes};
    davururi::NoSleep sleeper;
    davururi::ReplyReader reader{writer, keys, sleeper, davururi::ConsoleSides{}};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    RedirectedRun run(input);
    const bool normalEnd = run.run();
    const std::string_view output = run.captured.text;

    check(output.size() <= FIXED_OUTPUT_BOUND + OUTPUT_PER_INPUT_BYTE * size);
    if (normalEnd) {
        check(output.ends_with(NOTICE_END));
        check(output.find(FAREWELL_LINE) != std::string_view::npos);
    } else {
        const bool breakInInput =
            input.find(static_cast<char>(davururi::KEY_CTRL_C)) != std::string::npos;
        check(output.ends_with(END_OF_INPUT_REPORT) ||
              (breakInInput && output.ends_with(BREAK_END)));
    }
    return 0;
}
