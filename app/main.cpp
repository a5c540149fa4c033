// Davururi: a fuel-economy calculator for text terminals. Command-line arguments are ignored,
// and every ending exits with status 0.
#include "calculator/RunDriver.h"
#include "reply/RunEnded.h"
#include "terminal/PosixConsole.h"

int main() {
    davururi::PosixConsole console;
    try {
        davururi::RunDriver driver(console.writer(), console.reader(), console.sleeper());
        driver.run();
    } catch (const davururi::RunEnded&) {
        // A break or the end of input: the last words are already on the screen.
    }
    return 0;
}
