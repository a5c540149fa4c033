#pragma once

#include <exception>

namespace davururi {

// Thrown when the run ends inside a reply (a break, or the end of a redirected standard
// input) once its last words are on the screen. The entry point restores the terminal and
// exits with status 0, as on every ending.
class RunEnded : public std::exception {
  public:
    const char* what() const noexcept override { return "run ended"; }
};

}  // namespace davururi
