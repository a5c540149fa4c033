#pragma once

// The calls into the page and into Node, written in JavaScript in WidgetBindings.js (a
// --js-library); `Module` there is the object the page gave the module factory for this run.
extern "C" {
// Hands bytes to the terminal widget.
void davururiWidgetWrite(const unsigned char* bytes, int length);
// Waits until the widget has key data, or `timeoutMs` passes (-1: no time-out); 1 when it has.
// Asynchronous: the module unwinds to the browser while it waits (asyncify).
int davururiWidgetWaitKeys(int timeoutMs);
// Moves at most `capacity` waiting key bytes into `bytes` and returns their number.
int davururiWidgetReadKeys(unsigned char* bytes, int capacity);
int davururiWidgetKeysWaiting();
void davururiWidgetDiscardKeys();
// Tells the page that the run is over.
void davururiWidgetRunEnded();
// Whether a descriptor is a terminal, asked of Node: emscripten's isatty says yes for every
// stream of a process.
int davururiNodeIsTerminal(int fd);
// Blocks for `ms` milliseconds without spinning; Node has no browser to yield to.
void davururiNodeSleep(int ms);
}
