#include "reply/ReplyReader.h"

#include <chrono>
#include <optional>
#include <string>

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

struct ReplyReader::Edit {
    ConsoleWriter& writer;
    ReplyEditor editor;
    ReplyEcho echo;
    std::size_t shownLength = 0;
    std::string group;

    Edit(ConsoleWriter& out, bool echoed) : writer(out), echo(echoed ? &out : nullptr) {}

    const std::string& line() const { return editor.line(); }
    void show(EditChange change) {
        echo.show(editor.line(), shownLength, change, editor.position());
        shownLength = editor.line().size();
        if (change.beep) writer.beep();
    }
    void placeGroup() {
        if (group.empty()) return;
        show(editor.place(group));
        group.clear();
    }
    // No key is waiting: a group still waiting goes in, and the cursor shows the mode.
    void prepareToWait() {
        placeGroup();
        echo.showCursor(editor.insertMode() ? CursorShape::LowerHalfBlock : CursorShape::Underline);
    }
};

std::string ReplyReader::readLine() {
    writer_.writeWithoutFitRule(PROMPT);
    Edit edit(writer_, sides_.screenShown());
    // Whether a key is waiting is asked here, for keys typed ahead, and once after each key.
    if (!keys_.keyWaiting()) edit.prepareToWait();
    for (;;) {
        switch (readBurst(edit)) {
            case BurstEnd::Waiting:
                break;
            case BurstEnd::Accepted:
                return edit.line();
            case BurstEnd::Break:
                breakRun(edit.line(), edit.echo);
            case BurstEnd::InputEnded:
                inputEnded(edit.line(), edit.echo);
        }
    }
}

// A burst of keys: the next key, and those already waiting behind it. Its changes, and the
// cursor shown after them, reach the screen as one write, opened once its first key has come
// and closed when no further key is waiting, before the reader waits again: a key typed alone
// is one write, and so is a paste. Within the burst, waiting characters are still placed at
// most WAITING_GROUP_SIZE at a time, each group deciding what it places and what it refuses.
ReplyReader::BurstEnd ReplyReader::readBurst(Edit& edit) {
    std::optional<Key> key = keys_.readKey();
    const ConsoleWriter::Operation write(writer_);
    for (;; key = keys_.readKey()) {
        if (!key) {
            edit.placeGroup();
            return BurstEnd::InputEnded;
        }
        const KeyMeaning meaning = keyMeaning(*key);
        const bool keyBehind = keys_.keyWaiting();
        if (meaning.waitingGroup == WaitingGroupRule::Joins && keyBehind) {
            edit.group.push_back(static_cast<char>(key->code));
            if (edit.group.size() == WAITING_GROUP_SIZE) edit.placeGroup();
            continue;
        }
        if (meaning.waitingGroup != WaitingGroupRule::Untouched) edit.placeGroup();
        edit.show(edit.editor.apply(meaning, key->code));
        switch (meaning.reader) {
            case ReaderStep::None:
                break;
            case ReaderStep::AcceptLine:
                acceptLine(edit.line(), edit.echo);
                return BurstEnd::Accepted;
            case ReaderStep::BreakRun:
                return BurstEnd::Break;  // what follows waits, and must be seen before it does
            case ReaderStep::SwitchFunctionKeyLine:
                writer_.toggleFunctionKeyLine();
                break;
        }
        if (!keyBehind) {
            edit.prepareToWait();
            return BurstEnd::Waiting;
        }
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
