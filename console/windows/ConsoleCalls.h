#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "io/ByteSink.h"

namespace davururi {

// The renderer's sequences carried out with the console's own calls, for a console that acts
// on no virtual-terminal sequence: wine's, which passes them on to its Unix terminal but keeps
// them as text in its own buffer, and draws from that buffer over the terminal once its own
// cursor reaches the end of a row. Positions, erasing, inserting and deleting characters, the
// scrolling region and its scrolling, cursor visibility and shape, the bell and the text are
// each a call on the screen buffer, whose drawing then stays right. The cursor is kept here and
// set after every write; autowrap stays off as the console's mode has it.
class ConsoleCalls final : public ByteSink {
  public:
    // `lineFeedReturns`: a line feed returns the cursor to column 1 as well, as on a console
    // that took virtual-terminal processing only with its automatic return (ScreenDrawing).
    explicit ConsoleCalls(HANDLE screen, bool lineFeedReturns = false);
    void write(std::string_view bytes) override;

  private:
    enum class State { Text, Escape, Sequence };

    // The window's place and size, read again at every whole-screen erase (a redraw after a
    // resize starts with one).
    void readGeometry();
    void control(char c);
    void sequence(char final);
    int parameter(std::size_t index, int fallback) const;
    void flushText();
    void fill(int x, int y, int count);
    void moveRow(int y, int from, int to, int count);
    void scrollRegion();
    void setCursor();
    void showCursor(bool visible);
    void cursorSize(DWORD percent);

    HANDLE screen_;
    bool lineFeedReturns_;
    COORD origin_{};  // the window's top left in the buffer
    int width_ = 1;
    int height_ = 1;
    WORD attributes_ = 0;
    DWORD defaultCursorSize_;
    int x_ = 0;  // the cursor, from 0, in the window
    int y_ = 0;
    int regionTop_ = 0;
    int regionBottom_ = 0;
    State state_ = State::Text;
    std::string text_;
    std::string parameters_;
};

}  // namespace davururi
