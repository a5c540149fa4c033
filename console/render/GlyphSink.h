#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "io/ByteSink.h"
#include "render/GlyphEncoding.h"

namespace davururi {

// The text of a run shown on a terminal a line at a time (line mode): the codes that a
// redirected standard output would receive, each sent as its glyph in the terminal's character
// set, so that no control byte that came from a reply reaches the terminal. CR, LF and BEL
// pass as they are: they are the program's own line ends and bell, and never part of a reply.
class GlyphSink final : public ByteSink {
  public:
    GlyphSink(ByteSink& terminal, GlyphEncoding glyphs)
        : terminal_(terminal), glyphs_(std::move(glyphs)) {}

    void write(std::string_view codes) override;

  private:
    ByteSink& terminal_;
    GlyphEncoding glyphs_;
    std::string out_;
};

}  // namespace davururi
