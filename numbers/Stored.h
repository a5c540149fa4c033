#pragma once

namespace davururi {

// A value as it is once stored in a variable of its type. On x87 a compiler may keep a float or
// a double in an 80-bit register without rounding it (excess precision), whatever it inlines;
// a pass through memory is a real store and rounds to nearest, ties to even.
template <typename T>
T stored(T value) {
    volatile T memory = value;
    return memory;
}

}  // namespace davururi
