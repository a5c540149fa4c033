/*
 * Sends ordinary output to the redirected output when there is one and otherwise to the screen,
 * while clears, cursor moves and the reply's echo reach the screen in both cases. Public calls
 * that draw or write hold an Operation, and nested ones only raise a shared depth count, so a call
 * built from others still flushes once. putChar and breakLine open none and rely on their
 * caller's.
 */
#include "screen/ConsoleWriter.h"

#include <algorithm>

namespace davururi {

ConsoleWriter::ConsoleWriter(Screen& screen, RedirectedOutput* redirectedOutput)
    : screen_(screen), output_(redirectedOutput) {}

ConsoleWriter::Operation::~Operation() {
    // An inner operation only lowers the count; the one that brings it to 0 flushes both sides.
    if (--writer_.depth_ != 0) return;
    writer_.screen_.flush();
    if (writer_.output_ != nullptr) writer_.output_->flush();
}

void ConsoleWriter::putChar(std::uint8_t code) {
    if (output_ != nullptr) {
        output_->writeChar(code);
    } else {
        screen_.writeChar(code);
    }
}

void ConsoleWriter::breakLine() {
    if (output_ != nullptr) {
        output_->endLine();
    } else {
        screen_.endLine();
    }
}

void ConsoleWriter::clearScreen() {
    Operation op(*this);
    // Clearing leaves row 25 alone, so the function-key row is written separately.
    screen_.clearTextArea();
    screen_.writeBottomRow(functionKeys_.rowText());
}

void ConsoleWriter::writeText(std::string_view text) {
    Operation op(*this);
    // At column 71 the room is 81 - 71 = 10: ten characters still fit, eleven start on a new line.
    // At column 1 a break would gain nothing, so an overlong text starts there.
    const int room = DEFERRED_WRAP_COLUMN - column();
    if (static_cast<int>(text.size()) > room && column() != 1) breakLine();
    for (const char c : text) putChar(static_cast<std::uint8_t>(c));
}

void ConsoleWriter::writeTextLine(std::string_view text) {
    Operation op(*this);
    writeText(text);
    breakLine();
}

void ConsoleWriter::endLine() {
    Operation op(*this);
    breakLine();
}

void ConsoleWriter::lineEndedByTerminalEcho() {
    if (output_ != nullptr) output_->lineEndedElsewhere();
}

void ConsoleWriter::tab(std::int16_t n) {
    Operation op(*this);
    // Columns beyond the width wrap round and those below 1 count as 1: 85 gives 84 % 80 + 1 = 5,
    // and 0 gives 1.
    const int target = (std::max<int>(n, 1) - 1) % SCREEN_WIDTH + 1;
    // A target already passed is reached on the next line; from column 10, a tab to 5 breaks the
    // line and writes four blanks.
    if (target < column()) breakLine();
    while (column() < target) putChar(BLANK);
}

void ConsoleWriter::writeNumberLine(const NumericPicture& picture, float value) {
    Operation op(*this);
    writeWithoutFitRule(formatNumber(picture, value));
    breakLine();
}

void ConsoleWriter::writeChar(std::uint8_t code) {
    Operation op(*this);
    putChar(code);
}

void ConsoleWriter::writeWithoutFitRule(std::string_view text) {
    Operation op(*this);
    for (const char c : text) putChar(static_cast<std::uint8_t>(c));
}

int ConsoleWriter::column() const {
    return output_ != nullptr ? output_->column() : screen_.cursorColumn();
}

void ConsoleWriter::moveCursorLeft() {
    Operation op(*this);
    screen_.moveCursorLeft();
}

void ConsoleWriter::placeCursor(int row, int column) {
    Operation op(*this);
    screen_.placeCursor(row, column);
}

void ConsoleWriter::setCursorShape(CursorShape shape) {
    Operation op(*this);
    screen_.setCursorShape(shape);
}

void ConsoleWriter::beep() {
    Operation op(*this);
    if (output_ != nullptr) {
        output_->bell();
    } else {
        screen_.bell();
    }
}

void ConsoleWriter::writeCharOnScreen(std::uint8_t code) {
    Operation op(*this);
    screen_.writeChar(code);
}

void ConsoleWriter::endLineOnScreen() {
    Operation op(*this);
    screen_.endLine();
}

void ConsoleWriter::toggleFunctionKeyLine() {
    Operation op(*this);
    functionKeys_.on = !functionKeys_.on;
    screen_.writeBottomRow(functionKeys_.rowText());
}

}  // namespace davururi
