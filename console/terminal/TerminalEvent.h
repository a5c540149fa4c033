#pragma once

namespace davururi {

// What woke the event loop: sent by the signal handlers through a pipe, handled in the loop.
enum class TerminalEvent : char {
    Resized = 'W',
    Continued = 'C',
    Interrupted = 'I',  // the interrupt key (SIGINT) of a terminal in line mode
};

}  // namespace davururi
