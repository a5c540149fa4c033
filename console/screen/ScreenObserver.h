#pragma once

#include <cstdint>

namespace davururi {

class Screen;

enum class CursorShape : std::uint8_t {
    Hidden,
    Underline,      // overwrite mode: a line at the foot of the cell
    LowerHalfBlock  // insert mode: the lower half of the cell, to tell the modes apart
};

// What the screen model's changes are mirrored on: a real terminal, or nothing. The model
// reports each change as it happens; flush() marks the end of one writer operation, when
// everything reported so far must be visible. The cursor's place and shape are not reported:
// an observer that shows them reads them from the model it is handed at flush.
class ScreenObserver {
  public:
    virtual ~ScreenObserver() = default;
    virtual void cellChanged(int row, int column, std::uint8_t code) = 0;
    // Rows 2 to 24 moved up to rows 1 to 23 and row 24 became blank; row 25 stayed.
    virtual void textAreaScrolled() = 0;
    virtual void textAreaCleared() = 0;
    virtual void bell() = 0;
    virtual void flush(const Screen& screen) = 0;
};

// The display of a run that has no console to show the screen on.
class NoScreenObserver final : public ScreenObserver {
  public:
    void cellChanged(int, int, std::uint8_t) override {}
    void textAreaScrolled() override {}
    void textAreaCleared() override {}
    void bell() override {}
    void flush(const Screen&) override {}
};

}  // namespace davururi
