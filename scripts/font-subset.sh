#!/bin/sh
# Remakes the page's font, web/DejaVuSansMono-cp437.ttf: DejaVu Sans Mono cut down to the
# glyphs the program can show, which are the code page 437 glyphs of its own table (each code's
# glyph in UTF-8, as the renderer sends it to the widget), and the replacement character, which
# the widget shows for bytes it cannot decode. The list comes from the table itself, through a
# one-off program built here; harfbuzz's hb-subset cuts the font, without its hinting
# instructions (two fifths of the subset's size: 34 KB with them, 21 KB without), with all of its
# names, the licence among them, which must go with every copy. The native suite checks that the
# font holds exactly these glyphs (PageFontTest).
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup.sh --no-install-recommends g++ fonts-dejavu-core libharfbuzz-bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/glyphs.cpp" <<'PROGRAM'
#include <cstdio>

#include "keys/Cp437.h"

int main() {
    for (unsigned code = 0; code < 256; ++code) {
        const char32_t c = davururi::glyphOf(static_cast<std::uint8_t>(code));
        std::printf("%X\n", static_cast<unsigned>(c));
    }
    std::printf("FFFD\n");
}
PROGRAM
g++ -std=c++20 -Iconsole -o "$work/glyphs" "$work/glyphs.cpp" console/keys/Cp437.cpp
"$work/glyphs" | sort -u > "$work/unicodes"
hb-subset --font-file=/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf \
    --unicodes-file="$work/unicodes" --no-hinting --name-IDs='*' --output-file=web/DejaVuSansMono-cp437.ttf
echo "web/DejaVuSansMono-cp437.ttf: $(wc -l < "$work/unicodes") characters, $(wc -c < web/DejaVuSansMono-cp437.ttf) bytes"
