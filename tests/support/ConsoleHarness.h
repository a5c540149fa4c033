#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "io/Sleeper.h"
#include "keys/Key.h"
#include "reply/ReplyReader.h"
#include "screen/ConsoleWriter.h"
#include "screen/Screen.h"
#include "screen/ScreenObserver.h"
#include "support/KeyScript.h"

namespace davururi::testing {

// Reply lines as typed: each ended by Enter.
inline std::string replies(std::initializer_list<std::string_view> lines) {
    std::string script;
    for (const std::string_view line : lines) {
        script += line;
        script += static_cast<char>(KEY_ENTER);
    }
    return script;
}

// Remembers every pause and lets a test look at the screen at that moment.
class RecordingSleeper final : public Sleeper {
  public:
    void sleepFor(std::chrono::microseconds duration) override {
        durations.push_back(duration);
        if (onSleep) onSleep();
    }

    std::vector<std::chrono::microseconds> durations;
    std::function<void()> onSleep;
};

inline NoScreenObserver& noDisplay() {
    static NoScreenObserver display;
    return display;
}

// The console of a run on the screen model, its keys typed ahead from a script, one character
// key per byte; once the script is used up the input has ended. The reader sleeps without
// waiting; the calculator under test gets a sleeper of the test's own.
struct ScriptedConsole {
    explicit ScriptedConsole(std::string_view script, ScreenObserver& display = noDisplay())
        : screen(display), keys(typed(script), /*typeAhead=*/true) {}

    Screen screen;
    ConsoleWriter writer{screen};
    KeyScript keys;
    NoSleep readerSleeper;
    ReplyReader reader{writer, keys, readerSleeper,
                       ConsoleSides{ConsoleKind::ScreenAndKeyboard, true, true}};
};

// The text area as lines: each row without its trailing blanks, the empty rows at the bottom
// left out, so that golden screens list only what can be seen.
inline std::vector<std::string> screenLines(const Screen& screen) {
    std::vector<std::string> lines;
    for (int row = 1; row <= TEXT_AREA_ROWS; ++row) {
        std::string text = screen.rowText(row);
        text.erase(text.find_last_not_of(' ') + 1);
        lines.push_back(std::move(text));
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// A line of a golden screen: each text placed from its column, blanks between.
inline std::string placed(std::initializer_list<std::pair<int, std::string_view>> items) {
    std::string line;
    for (const auto& [column, text] : items) {
        line.resize(static_cast<std::size_t>(column - 1), ' ');
        line += text;
    }
    return line;
}

}  // namespace davururi::testing
