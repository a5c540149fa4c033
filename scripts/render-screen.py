"""Renders a terminal's rows of text as a PNG: light grey on black in DejaVu Sans Mono, one
cell per character, with an underline cursor.

Usage: render-screen.py ROWS.txt CURSOR_ROW CURSOR_COLUMN OUTPUT.png  (the cursor from 0, 0)
"""

import sys

from PIL import Image, ImageDraw, ImageFont

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
FONT_SIZE = 16
COLUMNS, ROWS = 80, 25
# The colours of a PC text screen: light grey on black.
FOREGROUND, BACKGROUND = (170, 170, 170), (0, 0, 0)
# A margin around the screen, as a terminal window has, in pixels.
MARGIN = 10


def main() -> None:
    rows_path, cursor_row, cursor_column, output = sys.argv[1:]
    with open(rows_path, encoding="utf-8") as rows_file:
        rows = rows_file.read().split("\n")[:ROWS]
    font = ImageFont.truetype(FONT, FONT_SIZE)
    cell_width = round(font.getlength("M"))
    ascent, descent = font.getmetrics()
    cell_height = ascent + descent
    image = Image.new("RGB", (2 * MARGIN + COLUMNS * cell_width, 2 * MARGIN + ROWS * cell_height),
                      BACKGROUND)
    draw = ImageDraw.Draw(image)
    for row, text in enumerate(rows):
        for column, character in enumerate(text[:COLUMNS]):
            if character != " ":
                draw.text((MARGIN + column * cell_width, MARGIN + row * cell_height), character,
                          font=font, fill=FOREGROUND)
    x = MARGIN + int(cursor_column) * cell_width
    y = MARGIN + (int(cursor_row) + 1) * cell_height - 3
    draw.rectangle((x, y, x + cell_width - 1, y + 1), fill=FOREGROUND)
    image.save(output, optimize=True)


if __name__ == "__main__":
    main()
