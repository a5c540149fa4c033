#pragma once

#include <atomic>
#include <optional>

#include "io/ByteSink.h"
#include "io/ByteSource.h"
#include "io/Sleeper.h"
#include "keys/KeyboardBytes.h"
#include "keys/KeyboardEncoding.h"
#include "platform/ConsoleChoice.h"
#include "render/GlyphEncoding.h"
#include "render/TerminalRestore.h"
#include "render/TerminalSize.h"
#include "render/TerminalVocabulary.h"

namespace davururi {

// What happens to the console while the program waits, served by the program that app/ puts
// together on a platform.
class ConsoleEvents {
  public:
    virtual ~ConsoleEvents() = default;
    // The console may have changed size (ScreenParts::size has the size now): at a new size
    // everything is drawn again.
    virtual void redraw() = 0;
    // The program goes on after a stop from outside; the platform has taken the console back.
    // The keys decoded before the stop go, as the console's own input did; then a redraw.
    virtual void continued() = 0;
};

// The screen of a console, on a platform whose choice has one.
class ScreenParts {
  public:
    virtual ByteSink& bytes() = 0;
    // The console's size now: after a resize, the new one.
    virtual TerminalSize size() const = 0;
    // What the console acts on (its terminal database entry, its output processing, its
    // cursor shapes): the renderer sends nothing else.
    virtual TerminalVocabulary vocabulary() const = 0;

  protected:
    ~ScreenParts() = default;
};

// The keyboard of a console, on a platform whose choice reads the replies from it.
struct KeyboardParts {
    KeyboardBytes& bytes;
    KeyboardEncoding encoding;
};

// The parts one platform provides (a POSIX terminal, the page's widget, Node's streams, the
// Windows console), from which app/ puts the program together the same way everywhere.
//
// A platform finds its facts and makes its choice with chooseConsole when it is made, and
// takes the console as that choice says: raw mode for a keyboard, the screen's modes, the
// console's interrupt key in line mode. It gives the console back as it was found on every
// way out: at the end (giveConsoleBack, and its destructor), and on those it watches for
// itself (a fatal signal, a hang-up, a crash).
//
// What only some platforms have is none here, and a platform overrides only what it has; the
// program asks for each part once, and only for those its choice uses.
class Platform {
  public:
    // Gives the console back if that has not been done.
    virtual ~Platform() = default;

    virtual const ConsoleChoice& choice() const = 0;

    // The console's screen, when the choice has one.
    virtual ScreenParts* screen() { return nullptr; }
    // The console's character set, for the screen's glyphs and for the text of line mode.
    virtual GlyphEncoding glyphs() const { return {}; }
    // The row where the console's cursor goes when the run is cut short, kept up to date by
    // the renderer, for a way out that cannot ask it (a signal handler).
    virtual void watchExitRow(const std::atomic<ExitRow>&) {}

    // The keyboard, when the replies come from it (ReplyInput::Keyboard).
    virtual std::optional<KeyboardParts> keyboard() { return std::nullopt; }
    // Standard input's bytes otherwise: redirected, or the console's lines in line mode.
    virtual ByteSource* inputBytes() { return nullptr; }

    // Standard output's bytes, when the text goes there as bytes (ConsoleSides::textAsBytes).
    virtual ByteSink* outputBytes() { return nullptr; }
    // Why writing standard output failed (an errno), 0 when it did not; a closed pipe is no
    // failure.
    virtual int outputError() const { return 0; }
    // Whether a write to standard output has failed, a closed pipe's included: what it receives
    // is lost from then on.
    virtual bool outputRefused() const { return false; }

    // Lets time pass, serving the console's events meanwhile.
    virtual Sleeper& idle() = 0;
    // Where the console's events go from now on; they wait until this is called.
    virtual void serveEvents(ConsoleEvents&) {}
    // Gives the console back as it was found, the cursor below the last row written; once
    // given back, nothing more is drawn, and a second call does nothing. The program calls it
    // before its screen is gone, whichever way its run ended.
    virtual void giveConsoleBack() = 0;
};

}  // namespace davururi
