#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "io/RedirectedOutput.h"
#include "numbers/NumericPicture.h"
#include "screen/FunctionKeyLine.h"
#include "screen/Screen.h"

namespace davururi {

// Puts everything the program shows: on the console screen, or as bytes on a redirected
// standard output. Every operation has its whole effect when it returns.
class ConsoleWriter {
  public:
    // With a RedirectedOutput, ordinary output goes to it; clears and cursor operations still
    // reach the screen.
    explicit ConsoleWriter(Screen& screen, RedirectedOutput* redirectedOutput = nullptr);

    void clearScreen();
    void writeText(std::string_view text);
    void writeTextLine(std::string_view text);
    void endLine();
    // Line mode: the terminal's own echo of the reply, which bypasses the writer, has ended
    // the line; output goes on at column 1 without a line end of the writer's.
    void lineEndedByTerminalEcho();
    void tab(std::int16_t n);
    void writeNumberLine(const NumericPicture& picture, float value);
    void writeChar(std::uint8_t code);
    // Characters one by one as writeChar writes them, as one operation: without the fit rule
    // of writeText, which starts a text that does not fit the row on the next.
    void writeWithoutFitRule(std::string_view text);
    // The column the next character goes to: the screen's, or the output column when
    // standard output is redirected.
    int column() const;
    void moveCursorLeft();
    void placeCursor(int row, int column);
    void setCursorShape(CursorShape shape);
    void beep();

    // Ctrl-T: switches the function-key line and redraws row 25.
    void toggleFunctionKeyLine();

    bool outputRedirected() const { return output_ != nullptr; }

    // The echo of the reply being edited: on the console screen even when standard output is
    // redirected, which receives the accepted line once instead.
    void writeCharOnScreen(std::uint8_t code);
    void endLineOnScreen();
    const Screen& screen() const { return screen_; }

    // One operation: the screen's changes and the standard output's bytes are each sent once,
    // when the outermost operation ends. Every writer call is one; a caller groups several
    // calls into one write with an operation of its own.
    class Operation {
      public:
        explicit Operation(ConsoleWriter& writer) : writer_(writer) { ++writer_.depth_; }
        ~Operation();
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;

      private:
        ConsoleWriter& writer_;
    };

  private:
    void putChar(std::uint8_t code);
    void breakLine();

    Screen& screen_;
    RedirectedOutput* output_;
    FunctionKeyLine functionKeys_;
    int depth_ = 0;
};

}  // namespace davururi
