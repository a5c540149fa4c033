// Random terminal input through the key decoder into the reply editor on the console screen,
// answer after answer, until the input ends or breaks the run. The first bytes of an input set
// the scene:
//   byte 0  the pause marker: wherever it occurs later, the typist stops for longer than the
//           escape time-out (expire() is called instead of feeding it), and the key after it is
//           typed alone, once the editor has shown the cursor. Between pauses every key counts
//           as already waiting, as in a paste, so the editor places characters in groups.
//   byte 1  the row the first prompt is written on (1 to 24);
//   byte 2  its column (1 to 81, 81 being the wait after column 80);
//   byte 3  option bits: see the OPTION_ constants.
// Checked after every key and every answer: the cursor stays on the screen, and an answer is at
// most 255 bytes long and holds neither byte 0 nor a carriage return.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/RedirectedOutput.h"
#include "io/Sleeper.h"
#include "keys/Key.h"
#include "keys/KeyDecoder.h"
#include "keys/KeySource.h"
#include "reply/ReplyEditor.h"
#include "reply/ReplyReader.h"
#include "reply/RunEnded.h"
#include "screen/ConsoleWriter.h"
#include "screen/Screen.h"
#include "screen/ScreenObserver.h"

namespace {

using davururi::Key;

constexpr std::size_t SCENE_BYTES = 4;
// Both standard input and standard output are the console: a break waits for a key.
constexpr std::uint8_t OPTION_BOTH_CONSOLE = 1;
// Standard output is redirected (the keyboard is still the console, so the echo stays on the
// screen and each accepted reply goes to the output as well).
constexpr std::uint8_t OPTION_OUTPUT_REDIRECTED = 2;
// The function-key line is on from the start.
constexpr std::uint8_t OPTION_FUNCTION_KEY_LINE = 4;
// Every second reply is a number rather than an answer.
constexpr std::uint8_t OPTION_NUMBERS_TOO = 8;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void checkCursor(const davururi::Screen& screen) {
    check(screen.cursorRow() >= 1 && screen.cursorRow() <= davururi::SCREEN_ROWS);
    check(screen.cursorColumn() >= 1 && screen.cursorColumn() <= davururi::DEFERRED_WRAP_COLUMN);
}

void checkAnswer(const std::string& answer) {
    check(answer.size() <= davururi::MAX_REPLY_LENGTH);
    check(answer.find('\0') == std::string::npos);
    check(answer.find(static_cast<char>(davururi::KEY_ENTER)) == std::string::npos);
}

struct TypedKey {
    Key key;
    bool afterPause;
};

std::vector<TypedKey> decodeKeys(std::string_view bytes, std::uint8_t pauseMarker) {
    std::vector<TypedKey> keys;
    davururi::KeyDecoder decoder;
    bool paused = false;
    const auto takeKeys = [&] {
        while (decoder.hasKey()) {
            keys.push_back({decoder.takeKey(), paused});
            paused = false;
        }
    };
    for (const char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte == pauseMarker) {
            decoder.expire();
            takeKeys();
            paused = true;
        } else {
            decoder.feed(byte);
            takeKeys();
        }
    }
    decoder.expire();  // the input has ended: nothing more can complete a sequence
    takeKeys();
    return keys;
}

// Serves the decoded keys, checking the cursor whenever the editor asks for one.
class DecodedKeys final : public davururi::KeySource {
  public:
    DecodedKeys(std::vector<TypedKey> keys, const davururi::Screen& screen)
        : keys_(std::move(keys)), screen_(screen) {}

    std::optional<Key> readKey() override {
        checkCursor(screen_);
        if (next_ == keys_.size()) return std::nullopt;
        return keys_[next_++].key;
    }
    bool keyWaiting() override {
        checkCursor(screen_);
        return next_ < keys_.size() && !keys_[next_].afterPause;
    }
    void discardWaiting() override {
        while (keyWaiting()) ++next_;
    }

  private:
    std::vector<TypedKey> keys_;
    const davururi::Screen& screen_;
    std::size_t next_ = 0;
};

class DiscardedOutput final : public davururi::ByteSink {
  public:
    void write(std::string_view) override {}
};

// One editing session: the console, the reader and the keys of one input.
struct Session {
    Session(std::string_view scene, std::string_view typed)
        : options(static_cast<std::uint8_t>(scene[3])),
          writer(screen, (options & OPTION_OUTPUT_REDIRECTED) != 0 ? &output : nullptr),
          keys(decodeKeys(typed, static_cast<std::uint8_t>(scene[0])), screen),
          reader(writer, keys, sleeper,
                 (options & OPTION_BOTH_CONSOLE) != 0
                     ? davururi::ConsoleSides{davururi::ConsoleKind::ScreenAndKeyboard, true, true}
                     : davururi::ConsoleSides{davururi::ConsoleKind::ScreenOnly, false, true}) {
        if ((options & OPTION_FUNCTION_KEY_LINE) != 0) writer.toggleFunctionKeyLine();
        const int row = 1 + static_cast<std::uint8_t>(scene[1]) % davururi::TEXT_AREA_ROWS;
        const int column = 1 + static_cast<std::uint8_t>(scene[2]) % davururi::DEFERRED_WRAP_COLUMN;
        writer.placeCursor(row, column);
    }

    // Replies one after another until the run ends.
    void readReplies() {
        const bool numbersToo = (options & OPTION_NUMBERS_TOO) != 0;
        try {
            for (std::size_t reply = 0;; ++reply) {
                if (numbersToo && reply % 2 == 1) {
                    check(std::isfinite(reader.readNumber()));
                } else {
                    checkAnswer(reader.readAnswer());
                }
                checkCursor(screen);
            }
        } catch (const davururi::RunEnded&) {
            checkCursor(screen);
        }
    }

    std::uint8_t options;
    davururi::NoScreenObserver display;
    davururi::Screen screen{display};
    DiscardedOutput discarded;
    davururi::RedirectedOutput output{discarded};
    davururi::ConsoleWriter writer;
    DecodedKeys keys;
    davururi::NoSleep sleeper;
    davururi::ReplyReader reader;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < SCENE_BYTES) {
        return 0;
    }
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    Session session(input.substr(0, SCENE_BYTES), input.substr(SCENE_BYTES));
    session.readReplies();
    return 0;
}
