// Test-only tcsetattr, preloaded into the program (LD_PRELOAD): right after the real call has
// put the terminal into raw mode (DAVURURI_RAISE_AFTER=raw) or back into its normal mode
// (=cooked), the process receives SIGTERM, so that a signal in the tightest spot of taking or
// giving back the terminal happens on every run.
#include <dlfcn.h>
#include <termios.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

using Tcsetattr = int (*)(int, int, const termios*);

bool raiseWanted(const termios* modes) {
    const char* when = std::getenv("DAVURURI_RAISE_AFTER");
    if (when == nullptr || modes == nullptr) return false;
    const bool raw = (modes->c_lflag & ICANON) == 0;
    return std::strcmp(when, raw ? "raw" : "cooked") == 0;
}

}  // namespace

extern "C" int tcsetattr(int fd, int action, const termios* modes) {
    static const auto real = reinterpret_cast<Tcsetattr>(dlsym(RTLD_NEXT, "tcsetattr"));
    const int result = real(fd, action, modes);
    if (raiseWanted(modes)) std::raise(SIGTERM);
    return result;
}
