#pragma once

#include "browser/StandardStreams.h"
#include "platform/Platform.h"

namespace davururi {

// Node, which is for redirected use only: replies from standard input, the screen's text to
// standard output, both as raw bytes. Node has no screen to draw on, so a terminal on either
// side is refused (see redirected) before anything is read or written.
class NodePlatform final : public Platform {
  public:
    // Whether standard input and standard output are both redirected, asked of Node.
    static bool redirected();

    NodePlatform();
    NodePlatform(const NodePlatform&) = delete;
    NodePlatform& operator=(const NodePlatform&) = delete;

    const ConsoleChoice& choice() const override { return choice_; }
    ByteSource* inputBytes() override { return &inputBytes_; }
    ByteSink* outputBytes() override { return &gatheredOutput_; }
    // The first failed write to standard output but a closed pipe's (errno), or 0.
    int outputError() const override { return outputSink_.error(); }
    bool outputRefused() const override { return outputSink_.refused(); }
    // Nothing is watched (no terminal, no signals): no events to serve.
    Sleeper& idle() override { return sleeper_; }
    // The end of the run: what standard output has gathered is written.
    void giveConsoleBack() override { gatheredOutput_.send(); }

  private:
    ConsoleChoice choice_;
    StandardOutputSink outputSink_;
    // Written before every wait (a read of standard input, a pause) and at the end. A signal
    // runs no code of the module before Node dies of it: what is gathered then is lost.
    GatheredOutput gatheredOutput_{outputSink_};
    StandardInputBytes inputBytes_{gatheredOutput_};
    BlockingSleeper sleeper_{gatheredOutput_};
};

}  // namespace davururi
