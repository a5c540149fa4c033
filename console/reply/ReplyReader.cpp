#include "reply/ReplyReader.h"

#include <chrono>
#include <optional>

#include "reply/ReplyConversion.h"
#include "reply/ReplyEditor.h"
#include "reply/RunEnded.h"

namespace davururi {

namespace {

constexpr std::string_view PROMPT = "? ";
constexpr std::string_view REDO_MESSAGE = "Redo from start";
constexpr std::string_view BREAK_MESSAGE = "*Break*";
constexpr std::string_view RETURN_MESSAGE = "Hit any key to return to system";
constexpr std::string_view END_OF_INPUT_REPORT =
    "Input past end of file in module VORTELAN at address ";
// The report names a code address; this program has no such thing, so the address is fixed.
constexpr std::string_view END_OF_INPUT_ADDRESS = "0000:0000";
// After a break, the wait before the key that returns to the system is awaited: half a second,
// so that a key still held down when the break came is discarded rather than taken as that
// key. The reader's own wait, not one of the calculator's pauses.
constexpr std::chrono::microseconds BREAK_DELAY{500'000};
// Characters that arrive while further keys are waiting are placed at most this many at a time.
constexpr std::size_t WAITING_GROUP_SIZE = 16;

}  // namespace

ReplyReader::ReplyReader(ConsoleWriter& writer, KeySource& keys, Sleeper& sleeper,
                         ConsoleSides sides)
    : writer_(writer), keys_(keys), sleeper_(sleeper), sides_(sides) {}

template <typename Convert>
auto ReplyReader::readConverted(Convert convert) {
    for (;;) {
        auto converted = convert(readLine());
        if (converted.ok()) return *std::move(converted.value);
        writer_.endLine();
        if (const char* message = failureMessage(converted.failure)) writer_.writeTextLine(message);
        writer_.writeTextLine(REDO_MESSAGE);
    }
}

float ReplyReader::readNumber() {
    return readConverted(convertNumberReply);
}

std::string ReplyReader::readAnswer() {
    return readConverted(convertAnswerReply);
}

std::string ReplyReader::readLine() {
    writer_.writeWithoutFitRule(PROMPT);
    ReplyEditor editor;
    ReplyEcho echo(sides_.screenShown() ? &writer_ : nullptr);
    std::size_t shownLength = 0;
    std::string group;

    auto show = [&](EditChange change) {
        echo.show(editor.line(), shownLength, change, editor.position());
        shownLength = editor.line().size();
        if (change.beep) writer_.beep();
    };
    auto placeGroup = [&] {
        if (group.empty()) return;
        show(editor.place(group));
        group.clear();
    };
    // No key is waiting: a group still waiting goes in, and the cursor shows the mode.
    auto prepareToWait = [&] {
        placeGroup();
        echo.showCursor(editor.insertMode() ? CursorShape::LowerHalfBlock : CursorShape::Underline);
    };

    // Whether a key is waiting is asked here, for keys typed ahead, and once after each key.
    if (!keys_.keyWaiting()) prepareToWait();
    // One key's changes, or one waiting group's, and the cursor shown after them go to the
    // screen as one operation: it ends before the reader waits for the next key.
    std::optional<ConsoleWriter::Operation> keyOperation;
    for (;;) {
        const std::optional<Key> key = keys_.readKey();
        if (!keyOperation) keyOperation.emplace(writer_);
        if (!key) {
            placeGroup();
            keyOperation.reset();
            inputEnded(editor.line(), echo);
        }
        const KeyMeaning meaning = keyMeaning(*key);
        const bool keyBehind = keys_.keyWaiting();
        if (meaning.waitingGroup == WaitingGroupRule::Joins && keyBehind) {
            group.push_back(static_cast<char>(key->code));
            if (group.size() == WAITING_GROUP_SIZE) placeGroup();
        } else {
            if (meaning.waitingGroup != WaitingGroupRule::Untouched) placeGroup();
            show(editor.apply(meaning, key->code));
            switch (meaning.reader) {
                case ReaderStep::None:
                    break;
                case ReaderStep::AcceptLine:
                    acceptLine(editor.line(), echo);
                    return editor.line();
                case ReaderStep::BreakRun:
                    keyOperation.reset();  // what follows waits, and must be seen before it does
                    breakRun(editor.line(), echo);
                case ReaderStep::SwitchFunctionKeyLine:
                    writer_.toggleFunctionKeyLine();
                    break;
            }
        }
        if (!keyBehind) prepareToWait();
        if (group.empty()) keyOperation.reset();
    }
}

// Standard output receives the prompt, the reply and the line end as one line; the echo's own
// line end goes to the screen.
void ReplyReader::acceptLine(const std::string& line, ReplyEcho& echo) {
    echo.moveToEnd(line);
    if (sides_.terminalEchoesReplies()) {
        writer_.lineEndedByTerminalEcho();
    } else if (writer_.outputRedirected()) {
        writer_.writeWithoutFitRule(line);
        writer_.endLine();
    }
    echo.endLine();
}

void ReplyReader::breakRun(const std::string& line, ReplyEcho& echo) {
    keys_.discardWaiting();
    echo.moveToEnd(line);
    // A redirected standard output has not seen the reply yet; "*Break*" follows it there too.
    if (writer_.outputRedirected() && !sides_.terminalEchoesReplies())
        writer_.writeWithoutFitRule(line);
    writer_.writeWithoutFitRule(BREAK_MESSAGE);
    // The shell's prompt then starts a line of its own.
    if (sides_.terminalEchoesReplies()) writer_.endLine();
    if (sides_.breakWaitsForKey()) {
        writer_.endLine();
        writer_.writeWithoutFitRule(RETURN_MESSAGE);
        sleeper_.sleepFor(BREAK_DELAY);
        keys_.discardWaiting();
        keys_.readKey();
        writer_.endLine();
    }
    throw RunEnded();
}

void ReplyReader::inputEnded(const std::string& line, ReplyEcho& echo) {
    echo.moveToEnd(line);
    writer_.endLine();
    writer_.writeWithoutFitRule(END_OF_INPUT_REPORT);
    writer_.writeWithoutFitRule(END_OF_INPUT_ADDRESS);
    writer_.endLine();
    throw RunEnded();
}

}  // namespace davururi
