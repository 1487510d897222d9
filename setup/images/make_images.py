#!/usr/bin/env python3
"""Draws the installer's logo (bitmap 1205) and its window icon (icon 171) as 32 x 32 XPM files
in the 16 colours of the standard palette. The files are committed; run this again only to
change a picture."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
PALETTE = {
    "k": "#000000", "g": "#008000", "G": "#00FF00", "y": "#808000", "Y": "#FFFF00",
    "R": "#FF0000", "r": "#800000", "w": "#FFFFFF", "s": "#C0C0C0", "d": "#808080",
    "n": "#000080", "B": "#0000FF",
}


def canvas(fill):
    return [[fill] * 32 for _ in range(32)]


def disc(c, cx, cy, r, ch):
    for y in range(32):
        for x in range(32):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                c[y][x] = ch


def zed(c, x0, y0, size, ch):
    for i in range(size):
        c[y0][x0 + i] = c[y0 + 1][x0 + i] = ch
        c[y0 + size - 1][x0 + i] = c[y0 + size - 2][x0 + i] = ch
        x = x0 + size - 1 - i
        c[y0 + i][x] = ch
        if x > x0:
            c[y0 + i][x - 1] = ch


def logo():
    # An apple with a leaf and a white Z: the food diary.
    c = canvas("s")
    disc(c, 12, 18, 10, "R")
    disc(c, 20, 18, 10, "R")
    disc(c, 16, 20, 11, "R")
    for y in range(3, 9):
        c[y][16] = c[y][15] = "r"
    disc(c, 21, 6, 3, "G")
    c[6][21] = c[5][20] = "g"
    zed(c, 10, 13, 12, "w")
    return c


def icon():
    # A disk with the logo's Z: the installer.
    c = canvas("s")
    for y in range(2, 30):
        for x in range(2, 30):
            c[y][x] = "n"
    for y in range(3, 12):
        for x in range(8, 24):
            c[y][x] = "w"
    for y in range(4, 11):
        for x in range(19, 22):
            c[y][x] = "n"
    zed(c, 10, 15, 12, "Y")
    return c


def write(name, c):
    used = sorted({ch for row in c for ch in row})
    lines = ["/* XPM */", "static const char* %s[] = {" % name.replace(".", "_"),
             '"32 32 %d 1",' % len(used)]
    lines += ['"%s c %s",' % (ch, PALETTE[ch]) for ch in used]
    lines += ['"%s",' % "".join(row) for row in c]
    lines[-1] = lines[-1].rstrip(",")
    lines.append("};")
    with open(os.path.join(HERE, name + ".xpm"), "w") as f:
        f.write("\n".join(lines) + "\n")


write("logo1205", logo())
write("icon171", icon())
