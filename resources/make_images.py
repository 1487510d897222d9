#!/usr/bin/env python3
"""Draws the outline bitmaps and the two drag cursors as XPM files in images/.

The files are committed; run this again only to change a picture.
Cursor colours: '#' black, '.' white, 'x' inverted screen, ' ' transparent.
"""
import math
import os

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "images")

# The sixteen colours of the standard palette.
PALETTE = {
    "k": "#000000", "r": "#800000", "g": "#008000", "y": "#808000",
    "n": "#000080", "p": "#800080", "t": "#008080", "s": "#C0C0C0",
    "d": "#808080", "R": "#FF0000", "G": "#00FF00", "Y": "#FFFF00",
    "B": "#0000FF", "P": "#FF00FF", "T": "#00FFFF", "w": "#FFFFFF",
}


def canvas(w, h, fill):
    return [[fill] * w for _ in range(h)]


def rect(c, x0, y0, x1, y1, ch):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            c[y][x] = ch


def frame(c, x0, y0, x1, y1, ch):
    for x in range(x0, x1 + 1):
        c[y0][x] = ch
        c[y1][x] = ch
    for y in range(y0, y1 + 1):
        c[y][x0] = ch
        c[y][x1] = ch


def write_xpm(name, c, colours):
    h, w = len(c), len(c[0])
    used = sorted({ch for row in c for ch in row})
    lines = ["/* XPM */", "static const char* %s[] = {" % name.lower(),
             '"%d %d %d 1",' % (w, h, len(used))]
    for ch in used:
        lines.append('"%s c %s",' % (ch, colours[ch]))
    for i, row in enumerate(c):
        lines.append('"%s"%s' % ("".join(row), "," if i + 1 < h else ""))
    lines.append("};")
    with open(os.path.join(HERE, name + ".xpm"), "w") as f:
        f.write("\n".join(lines) + "\n")


def closed_folder():
    c = canvas(20, 20, "w")
    rect(c, 2, 4, 8, 6, "y")        # tab
    rect(c, 1, 6, 18, 16, "y")      # body
    rect(c, 2, 7, 17, 15, "Y")
    frame(c, 1, 6, 18, 16, "k")
    for x in range(2, 9):
        c[4][x] = "k"
    c[5][1] = "k"
    c[5][9] = "k"
    for x in range(2, 18):
        c[17][x] = "d"              # shadow
    for y in range(7, 18):
        c[y][19] = "d"
    return c


def open_folder():
    c = canvas(20, 20, "w")
    rect(c, 1, 4, 7, 6, "y")
    rect(c, 1, 6, 15, 16, "y")      # back of the folder
    frame(c, 1, 6, 15, 16, "k")
    for x in range(1, 8):
        c[4][x] = "k"
    c[5][8] = "k"
    rect(c, 3, 7, 13, 9, "w")       # a sheet sticking out
    # the front flap, tilted open
    for i, y in enumerate(range(10, 17)):
        x0 = 4 - i // 2 if i < 8 else 1
        x0 = max(1, 5 - i)
        x1 = 19 - i // 2
        for x in range(x0, x1 + 1):
            c[y][x] = "Y"
        c[y][x0] = "k"
        c[y][x1] = "k"
    for x in range(5, 20):
        c[10][x] = "k"
    for x in range(1, 17):
        c[16][x] = "k"
    return c


def page():
    c = canvas(20, 20, "w")
    frame(c, 4, 1, 15, 18, "k")
    # folded top-right corner
    for i in range(4):
        for x in range(12 + i, 16):
            c[1 + i][x] = "w"
        c[1 + i][12 + i] = "k"
        c[1 + i][12] = "k"
    for x in range(12, 16):
        c[4][x] = "k"
    for y in range(1, 5):
        c[y][11] = "w"
    for x in range(4, 12):
        c[1][x] = "k"
    # lines of text
    for y in (7, 9, 11, 13, 15):
        for x in range(6, 14 if y != 15 else 11):
            c[y][x] = "n"
    for y in range(2, 19):
        c[y][16] = "d" if y > 4 else c[y][16]
    for x in range(5, 17):
        c[19][x] = "d"
    return c


CURSOR_COLOURS = {"#": "#000000", ".": "#FFFFFF", "x": "#FF00FF", " ": "None"}


def drag_cursor():
    c = canvas(32, 32, " ")
    # the page, behind the arrow
    x0, y0, x1, y1 = 10, 13, 27, 31
    rect(c, x0, y0, x1, y1, ".")
    frame(c, x0, y0, x1, y1, "#")
    fold = 5
    for i in range(fold + 1):
        for x in range(x1 - fold + i + 1, x1 + 1):
            c[y0 + i][x] = " "
        c[y0 + i][x1 - fold + i] = "#"
        c[y0 + i][x1 - fold] = "#"
    for x in range(x1 - fold, x1 + 1):
        c[y0 + fold][x] = "#"
    for y in (19, 22, 25, 28):
        for x in range(x0 + 3, x1 - 3):
            c[y][x] = "#"
    # the arrow pointer, tip at the hot spot (5, 9)
    tx, ty = 5, 9
    body = 12
    for i in range(body):
        for x in range(tx, tx + i + 1):
            c[ty + i][x] = "."
        c[ty + i][tx] = "#"
        c[ty + i][tx + i] = "#"
    for x in range(tx, tx + body):
        c[ty + body - 1][x] = "#"
    # the stem
    for i in range(6):
        y = ty + body - 4 + i
        for x in range(tx + 4 + i // 2, tx + 7 + i // 2):
            c[y][x] = "."
        c[y][tx + 3 + i // 2] = "#"
        c[y][tx + 7 + i // 2] = "#"
    for x in range(tx + 6, tx + 11):
        c[ty + body + 2][x] = "#"
    return c


def no_drop_cursor():
    c = canvas(32, 32, " ")
    cx = cy = 15.5
    outer, inner = 14.5, 10.5
    for y in range(32):
        for x in range(32):
            r = math.hypot(x - cx, y - cy)
            if inner <= r <= outer:
                c[y][x] = "#"
            elif inner - 1.2 <= r < inner:
                c[y][x] = "x"
            elif r < inner - 1.2:
                # the bar, from upper left to lower right
                d = abs((x - cx) - (y - cy)) / math.sqrt(2)
                if d <= 2.6:
                    c[y][x] = "#"
                elif d <= 3.6:
                    c[y][x] = "x"
    return c


def main():
    os.makedirs(HERE, exist_ok=True)
    write_xpm("OLCLOSE", closed_folder(), PALETTE)
    write_xpm("OLOPEN", open_folder(), PALETTE)
    write_xpm("OLNODE", page(), PALETTE)
    write_xpm("CURSOR1", drag_cursor(), CURSOR_COLOURS)
    write_xpm("CURSOR2", no_drop_cursor(), CURSOR_COLOURS)


if __name__ == "__main__":
    main()
