#!/usr/bin/env python3
"""Draws the shell's bitmaps as PNG files in images/shell/ and lists them in shell_resources.qrc.

The control bar's buttons are named by their command numbers, the date edit's button and the
popup month's arrows by their bitmap numbers (32482 to 32485), the program icon 1001 in several
sizes and as an SVG picture for the scalable size. Shapes are drawn four times finer and
averaged, so edges are smooth on any background.
The files are committed; run this again only to change a picture.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "images", "shell")
SS = 4  # supersampling per axis


def hexrgb(s, a=255):
    s = s.lstrip("#")
    return (int(s[0:2], 16), int(s[2:4], 16), int(s[4:6], 16), a)


class Canvas:
    """A picture of w x h pixels drawn in unit coordinates (pixel 0..w), supersampled."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0, 0, 0, 0)] * (w * SS) for _ in range(h * SS)]

    def _blend(self, x, y, colour):
        r, g, b, a = colour
        if a == 0:
            return
        dr, dg, db, da = self.px[y][x]
        af = a / 255.0
        oa = af + da / 255.0 * (1 - af)
        if oa <= 0:
            self.px[y][x] = (0, 0, 0, 0)
            return
        mix = lambda s, d: int(round((s * af + d * (da / 255.0) * (1 - af)) / oa))
        self.px[y][x] = (mix(r, dr), mix(g, dg), mix(b, db), int(round(oa * 255)))

    def fill(self, inside, colour, bbox=None):
        """Paints every subpixel whose centre satisfies inside(x, y) (unit coordinates)."""
        x0, y0, x1, y1 = bbox if bbox else (0, 0, self.w, self.h)
        sx0, sy0 = max(0, int(x0 * SS) - 1), max(0, int(y0 * SS) - 1)
        sx1, sy1 = min(self.w * SS, int(math.ceil(x1 * SS)) + 1), min(self.h * SS, int(math.ceil(y1 * SS)) + 1)
        for sy in range(sy0, sy1):
            y = (sy + 0.5) / SS
            for sx in range(sx0, sx1):
                x = (sx + 0.5) / SS
                if inside(x, y):
                    self._blend(sx, sy, colour)

    def rect(self, x0, y0, x1, y1, colour, radius=0.0):
        def inside(x, y):
            if not (x0 <= x <= x1 and y0 <= y <= y1):
                return False
            if radius <= 0:
                return True
            cx = min(max(x, x0 + radius), x1 - radius)
            cy = min(max(y, y0 + radius), y1 - radius)
            return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
        self.fill(inside, colour, (x0, y0, x1, y1))

    def frame(self, x0, y0, x1, y1, width, colour, radius=0.0):
        def inside(x, y):
            def within(a0, b0, a1, b1, r):
                if not (a0 <= x <= a1 and b0 <= y <= b1):
                    return False
                if r <= 0:
                    return True
                cx = min(max(x, a0 + r), a1 - r)
                cy = min(max(y, b0 + r), b1 - r)
                return (x - cx) ** 2 + (y - cy) ** 2 <= r ** 2
            return within(x0, y0, x1, y1, radius) and not within(
                x0 + width, y0 + width, x1 - width, y1 - width, max(radius - width, 0))
        self.fill(inside, colour, (x0, y0, x1, y1))

    def ellipse(self, cx, cy, rx, ry, colour):
        self.fill(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1, colour,
                  (cx - rx, cy - ry, cx + rx, cy + ry))

    def ring(self, cx, cy, r, width, colour):
        self.fill(lambda x, y: r - width <= math.hypot(x - cx, y - cy) <= r, colour,
                  (cx - r, cy - r, cx + r, cy + r))

    def line(self, xa, ya, xb, yb, width, colour):
        dx, dy = xb - xa, yb - ya
        length2 = dx * dx + dy * dy or 1e-9

        def inside(x, y):
            t = max(0.0, min(1.0, ((x - xa) * dx + (y - ya) * dy) / length2))
            return math.hypot(x - (xa + t * dx), y - (ya + t * dy)) <= width / 2
        pad = width
        self.fill(inside, colour, (min(xa, xb) - pad, min(ya, yb) - pad, max(xa, xb) + pad,
                                   max(ya, yb) + pad))

    def polygon(self, points, colour):
        def inside(x, y):
            n, c = len(points), False
            j = n - 1
            for i in range(n):
                xi, yi = points[i]
                xj, yj = points[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    c = not c
                j = i
            return c
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.fill(inside, colour, (min(xs), min(ys), max(xs), max(ys)))

    def pixels(self):
        out = []
        for y in range(self.h):
            row = []
            for x in range(self.w):
                acc = [0.0, 0.0, 0.0, 0.0]
                for sy in range(SS):
                    for sx in range(SS):
                        r, g, b, a = self.px[y * SS + sy][x * SS + sx]
                        acc[0] += r * a
                        acc[1] += g * a
                        acc[2] += b * a
                        acc[3] += a
                n = SS * SS
                a = acc[3] / n
                if acc[3] > 0:
                    row.append((int(round(acc[0] / acc[3])), int(round(acc[1] / acc[3])),
                                int(round(acc[2] / acc[3])), int(round(a))))
                else:
                    row.append((0, 0, 0, 0))
            out.append(row)
        return out


def write_png(path, canvas):
    rows = canvas.pixels()
    raw = b"".join(b"\x00" + b"".join(struct.pack("BBBB", *p) for p in row) for row in rows)

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", canvas.w, canvas.h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


INK = hexrgb("#2b2b2b")
PAPER = hexrgb("#fdfdf8")
GREEN = hexrgb("#2e9d3f")
RED = hexrgb("#d2402f")
BLUE = hexrgb("#2f6fc0")
YELLOW = hexrgb("#f2c230")
ORANGE = hexrgb("#ee8a25")
GREY = hexrgb("#8a8f96")
LIGHT = hexrgb("#c0c0c0")
DARK = hexrgb("#808080")
WHITE = hexrgb("#ffffff")


def plus(c, cx, cy, size, colour):
    c.ellipse(cx, cy, size / 2 + 1, size / 2 + 1, WHITE)
    c.ellipse(cx, cy, size / 2, size / 2, colour)
    arm = size * 0.3
    c.line(cx - arm, cy, cx + arm, cy, 1.8, WHITE)
    c.line(cx, cy - arm, cx, cy + arm, 1.8, WHITE)


def log_page(c):
    c.rect(4, 2, 18, 22, PAPER, 1.5)
    c.frame(4, 2, 18, 22, 1.2, INK, 1.5)
    for i, y in enumerate((7, 10.5, 14, 17.5)):
        c.line(7, y, 15 if i % 2 == 0 else 13, y, 1.3, BLUE)


def add_entry():  # 118: a log page with a green plus
    c = Canvas(24, 24)
    log_page(c)
    plus(c, 17.5, 17.5, 9, GREEN)
    return c


def apple(c, cx, cy, r, colour):
    c.ellipse(cx - r * 0.38, cy, r * 0.72, r * 0.9, colour)
    c.ellipse(cx + r * 0.38, cy, r * 0.72, r * 0.9, colour)
    c.line(cx, cy - r * 0.7, cx + r * 0.15, cy - r * 1.25, 1.6, hexrgb("#6b4a2a"))
    c.ellipse(cx + r * 0.55, cy - r * 1.05, r * 0.42, r * 0.2, GREEN)
    c.ellipse(cx - r * 0.45, cy - r * 0.3, r * 0.18, r * 0.3, hexrgb("#ffffff", 150))


def insert_ingredient():  # 91: an apple with a green plus
    c = Canvas(24, 24)
    apple(c, 10.5, 12.5, 8, RED)
    plus(c, 17.5, 17.5, 9, GREEN)
    return c


def save_as_food():  # 270: a log page with an apple on it: a meal kept as a food
    c = Canvas(24, 24)
    log_page(c)
    apple(c, 16.5, 16.5, 5.5, RED)
    return c


def rda_settings():  # 117: a bar chart against a target line
    c = Canvas(24, 24)
    c.rect(3, 3, 21, 21, PAPER, 1.5)
    c.frame(3, 3, 21, 21, 1.2, INK, 1.5)
    for x, h, colour in ((6, 7, ORANGE), (10.5, 11, GREEN), (15, 5, BLUE)):
        c.rect(x, 19 - h, x + 3.2, 19, colour)
    c.line(5, 9, 19.5, 9, 1.2, RED)
    c.polygon([(19.5, 6.8), (19.5, 11.2), (21.5, 9)], RED)
    return c


def trends():  # 260: days as bars over time, with their running mean
    c = Canvas(24, 24)
    c.rect(2.5, 3, 21.5, 21, PAPER, 1.5)
    c.frame(2.5, 3, 21.5, 21, 1.2, INK, 1.5)
    for x, h in ((5, 8), (8.5, 11), (12, 6), (15.5, 10), (19, 12)):
        c.rect(x - 1.2, 19 - h, x + 1.2, 19, BLUE)
    c.line(4.5, 12, 8.5, 10, 1.3, INK)
    c.line(8.5, 10, 12, 11.5, 1.3, INK)
    c.line(12, 11.5, 15.5, 9.5, 1.3, INK)
    c.line(15.5, 9.5, 19.5, 8, 1.3, INK)
    c.line(4, 7, 20, 7, 1.0, RED)
    return c


def nutrients():  # 261: a table of nutrients, each with its bar against a target
    c = Canvas(24, 24)
    c.rect(2.5, 3, 21.5, 21, PAPER, 1.5)
    c.frame(2.5, 3, 21.5, 21, 1.2, INK, 1.5)
    for y, w, colour in ((6.5, 11, GREEN), (10.5, 7, BLUE), (14.5, 13.5, RED), (18, 9, BLUE)):
        c.rect(5, y - 1.2, 5 + w, y + 1.2, colour)
    c.line(15.5, 5, 15.5, 19.5, 1.0, INK)
    return c


def vitae_codes():  # 50: a capsule and a tablet
    c = Canvas(24, 24)
    # capsule, tilted
    ang = math.radians(-40)
    cx, cy, half, r = 10.5, 11, 6.5, 3.6
    ux, uy = math.cos(ang), math.sin(ang)
    c.line(cx - ux * half, cy - uy * half, cx, cy, 2 * r, ORANGE)
    c.line(cx, cy, cx + ux * half, cy + uy * half, 2 * r, YELLOW)
    c.line(cx - uy * r * 0.9, cy + ux * r * 0.9, cx + uy * r * 0.9, cy - ux * r * 0.9, 0.9, INK)
    c.ellipse(cx - ux * 3.5 - 1, cy - uy * 3.5 - 1, 1.2, 0.8, hexrgb("#ffffff", 170))
    # tablet
    c.ellipse(17, 18, 4.5, 4.5, WHITE)
    c.ring(17, 18, 4.5, 1.1, GREY)
    c.line(14.5, 18, 19.5, 18, 1.0, GREY)
    return c


def cat_codes():  # 51: labelled category tags
    c = Canvas(24, 24)
    for y, colour, w in ((3.5, RED, 14), (9.5, GREEN, 17), (15.5, BLUE, 12)):
        c.polygon([(3, y + 2.5), (6, y), (3 + w, y), (3 + w, y + 5), (6, y + 5)], colour)
        c.ellipse(6.3, y + 2.5, 1.1, 1.1, WHITE)
        c.line(9, y + 2.5, 1 + w, y + 2.5, 1.1, hexrgb("#ffffff", 200))
    return c


def magnifier(c, cx, cy, r):
    c.line(cx + r * 0.7, cy + r * 0.7, cx + r * 1.75, cy + r * 1.75, 3.2, hexrgb("#5a3d22"))
    c.ellipse(cx, cy, r, r, hexrgb("#cfe6ff", 220))
    c.ring(cx, cy, r, 1.7, INK)
    c.ellipse(cx - r * 0.35, cy - r * 0.35, r * 0.28, r * 0.2, WHITE)


def find_ingredient():  # 92: a magnifying glass
    c = Canvas(24, 24)
    magnifier(c, 9.5, 9.5, 6.5)
    return c


def find_next():  # 90: a magnifying glass with an arrow on
    c = Canvas(24, 24)
    magnifier(c, 8, 8, 5.5)
    c.line(12.5, 18.5, 18.5, 18.5, 2.2, GREEN)
    c.polygon([(17.5, 14.5), (22.5, 18.5), (17.5, 22.5)], GREEN)
    return c


def open_log():  # 101: an open folder with a page in it
    c = Canvas(24, 24)
    c.polygon([(2, 5), (8, 5), (10, 7), (20, 7), (20, 20), (2, 20)], hexrgb("#c9962b"))
    c.rect(5, 4, 17, 14, PAPER)
    c.frame(5, 4, 17, 14, 0.9, GREY)
    for y in (7, 9.5):
        c.line(7, y, 15, y, 1.0, BLUE)
    c.polygon([(4.5, 10), (23, 10), (20, 20.5), (1.5, 20.5)], YELLOW)
    c.line(4.5, 10, 23, 10, 1.0, hexrgb("#9c7417"))
    c.line(1.5, 20.5, 20, 20.5, 1.0, hexrgb("#9c7417"))
    return c


def sort_foods():  # 80: bars of falling length with a down arrow
    c = Canvas(24, 24)
    for i, w in enumerate((13, 10.5, 8, 5.5)):
        y = 4 + i * 4.6
        c.rect(10, y, 10 + w, y + 2.8, (BLUE, GREEN, ORANGE, RED)[i], 0.8)
    c.line(5, 3.5, 5, 17, 2.2, INK)
    c.polygon([(1.2, 15.5), (8.8, 15.5), (5, 21.5)], INK)
    return c


def print_button():  # 83: a printer with a sheet
    c = Canvas(24, 24)
    c.rect(6, 2.5, 18, 10, PAPER)
    c.frame(6, 2.5, 18, 10, 1.0, INK)
    c.rect(2, 9, 22, 18, hexrgb("#6f7680"), 2)
    c.frame(2, 9, 22, 18, 1.0, INK, 2)
    c.ellipse(18.5, 12, 1.1, 1.1, GREEN)
    c.rect(6, 15, 18, 22, PAPER)
    c.frame(6, 15, 18, 22, 1.0, INK)
    for y in (17.5, 19.7):
        c.line(8, y, 16, y, 0.9, BLUE)
    return c


def calendar_button(pressed):  # 32482 up, 32483 pressed: a small month page on a button face
    w, h = 16, 20
    c = Canvas(w, h)
    c.rect(0, 0, w, h, LIGHT)
    hi, lo = (DARK, WHITE) if pressed else (WHITE, DARK)
    c.rect(0, 0, w, 1, hi)
    c.rect(0, 0, 1, h, hi)
    c.rect(0, h - 1, w, h, lo)
    c.rect(w - 1, 0, w, h, lo)
    off = 1 if pressed else 0
    x0, y0 = 3 + off, 5 + off
    c.rect(x0, y0, x0 + 10, y0 + 10, WHITE)
    c.rect(x0, y0, x0 + 10, y0 + 2.6, RED)
    c.frame(x0, y0, x0 + 10, y0 + 10, 0.8, INK)
    for row in range(3):
        for col in range(3):
            c.rect(x0 + 1.6 + col * 2.6, y0 + 3.8 + row * 2, x0 + 2.9 + col * 2.6,
                   y0 + 4.9 + row * 2, INK)
    return c


def arrow(left):  # 32484 previous, 32485 next
    c = Canvas(12, 12)
    pts = [(8.5, 1.5), (8.5, 10.5), (2.5, 6)] if left else [(3.5, 1.5), (3.5, 10.5), (9.5, 6)]
    c.polygon(pts, INK)
    return c


def program_icon(size):  # 1001: a striped apple on a green disc
    c = Canvas(size, size)
    s = size / 48.0
    c.ellipse(24 * s, 24 * s, 23 * s, 23 * s, hexrgb("#2e8b45"))
    c.ring(24 * s, 24 * s, 23 * s, max(1.0, 1.5 * s), hexrgb("#1d5e2d"))
    apple_r = 13 * s
    cx, cy = 24 * s, 26 * s
    c.ellipse(cx - apple_r * 0.38, cy, apple_r * 0.72, apple_r * 0.9, WHITE)
    c.ellipse(cx + apple_r * 0.38, cy, apple_r * 0.72, apple_r * 0.9, WHITE)
    # the stripes that give the program its name
    def striped(x, y):
        inside = (((x - (cx - apple_r * 0.38)) / (apple_r * 0.72)) ** 2 +
                  ((y - cy) / (apple_r * 0.9)) ** 2 <= 1 or
                  ((x - (cx + apple_r * 0.38)) / (apple_r * 0.72)) ** 2 +
                  ((y - cy) / (apple_r * 0.9)) ** 2 <= 1)
        if not inside:
            return False
        band = (x + 0.55 * y) / (5.2 * s)
        return int(math.floor(band)) % 2 == 0
    c.fill(striped, INK)
    c.line(cx, cy - apple_r * 0.7, cx + 2 * s, cy - apple_r * 1.3, max(1.2, 2.4 * s),
           hexrgb("#6b4a2a"))
    c.ellipse(cx + 6 * s, cy - apple_r * 1.15, 5 * s, 2.4 * s, hexrgb("#9be36f"))
    return c


def clip_half_plane(points, a, b, c):
    """The part of the polygon where a x + b y <= c (one step of Sutherland-Hodgman)."""
    out = []
    for k, (x0, y0) in enumerate(points):
        x1, y1 = points[(k + 1) % len(points)]
        d0, d1 = a * x0 + b * y0 - c, a * x1 + b * y1 - c
        if d0 <= 0:
            out.append((x0, y0))
        if (d0 < 0 < d1) or (d1 < 0 < d0):
            t = d0 / (d0 - d1)
            out.append((x0 + t * (x1 - x0), y0 + t * (y1 - y0)))
    return out


def program_icon_svg():  # 1001 as program_icon draws it, in 48 units, for the scalable size
    apple_r, cx, cy = 13.0, 24.0, 26.0
    lobes = [(cx - apple_r * 0.38, cy), (cx + apple_r * 0.38, cy)]
    rx, ry = apple_r * 0.72, apple_r * 0.9

    # The outline of the two lobes together, seen from the apple's centre along 720 rays.
    def reach(angle):
        dx, dy = math.cos(angle), math.sin(angle)
        best = 0.0
        for lx, ly in lobes:
            # the farther crossing of the ray cx + t dx, cy + t dy with the lobe
            qa = (dx / rx) ** 2 + (dy / ry) ** 2
            qb = 2 * ((cx - lx) * dx / rx ** 2 + (cy - ly) * dy / ry ** 2)
            qc = ((cx - lx) / rx) ** 2 + ((cy - ly) / ry) ** 2 - 1
            best = max(best, (-qb + math.sqrt(qb * qb - 4 * qa * qc)) / (2 * qa))
        return cx + best * dx, cy + best * dy
    outline = [reach(2 * math.pi * k / 720) for k in range(720)]
    # The stripes: where floor((x + 0.55 y) / 5.2) is even.
    stripes = []
    for k in range(0, 14, 2):
        band = clip_half_plane(outline, 1, 0.55, (k + 1) * 5.2)
        band = clip_half_plane(band, -1, -0.55, -k * 5.2)
        if len(band) >= 3:
            stripes.append('<polygon points="%s"/>' %
                           " ".join("%.2f,%.2f" % point for point in band))
    ellipses = "".join('<ellipse cx="%.2f" cy="%.2f" rx="%.2f" ry="%.2f"/>' % (x, y, rx, ry)
                       for x, y in lobes)
    return "\n".join([
        '<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">',
        '<circle cx="24" cy="24" r="23" fill="#2e8b45" stroke="none"/>',
        '<circle cx="24" cy="24" r="22.25" fill="none" stroke="#1d5e2d" stroke-width="1.5"/>',
        '<g fill="#ffffff" stroke="none">%s</g>' % ellipses,
        '<g fill="#2b2b2b" stroke="none">%s</g>' % "".join(stripes),
        '<line x1="%.2f" y1="%.2f" x2="%.2f" y2="%.2f" stroke="#6b4a2a" stroke-width="2.4" '
        'stroke-linecap="round"/>' % (cx, cy - apple_r * 0.7, cx + 2, cy - apple_r * 1.3),
        '<ellipse cx="%.2f" cy="%.2f" rx="5" ry="2.4" fill="#9be36f" stroke="none"/>' % (cx + 6,
                                                                          cy - apple_r * 1.15),
        '</svg>', ''])


def main():
    os.makedirs(OUT, exist_ok=True)
    pictures = {
        "118": add_entry(), "91": insert_ingredient(), "117": rda_settings(),
        "50": vitae_codes(), "51": cat_codes(), "92": find_ingredient(), "90": find_next(),
        "101": open_log(), "80": sort_foods(), "83": print_button(),
        "260": trends(), "261": nutrients(), "270": save_as_food(),
        "32482": calendar_button(False), "32483": calendar_button(True),
        "32484": arrow(True), "32485": arrow(False),
    }
    for size in (16, 24, 32, 48, 64, 128):
        pictures["1001-%d" % size] = program_icon(size)
    for name, canvas in pictures.items():
        write_png(os.path.join(OUT, name + ".png"), canvas)
    with open(os.path.join(OUT, "1001.svg"), "w") as f:
        f.write(program_icon_svg())
    files = sorted([name + ".png" for name in pictures] + ["1001.svg"])
    lines = ['<!DOCTYPE RCC>', '<RCC version="1.0">', '    <qresource prefix="/zeba/shell">']
    for name in files:
        lines.append('        <file alias="%s">images/shell/%s</file>' % (name, name))
    lines += ['    </qresource>', '</RCC>']
    with open(os.path.join(HERE, "shell_resources.qrc"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
