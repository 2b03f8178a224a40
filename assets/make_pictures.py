#!/usr/bin/env python3
"""Draws the ball pictures, the toolbar icons and the logo as PNG files (standard library only).

Each picture comes at three device pixel ratios: "name.png" at 1x (96 dpi), on its opaque
background, and "name@2x.png", "name@3x.png" drawn from the same shapes with two and three times
the pixels in each direction and a real alpha channel (the background left transparent).

Run from this folder: python3 make_pictures.py. The PNGs are committed beside this script.
"""
import math
import struct
import zlib

SS = 4  # supersampling per axis


class Image:
    """A picture of w x h logical pixels at `scale` device pixels per logical pixel. At scale 1
    it starts filled with the background colour; at higher scales it starts transparent and
    keeps an alpha channel. Shapes are given in logical coordinates."""

    def __init__(self, w, h, bg, scale=1):
        self.scale = scale
        self.w, self.h = w * scale, h * scale
        self.alpha = scale > 1
        fill = (0.0, 0.0, 0.0, 0.0) if self.alpha else bg
        self.px = [[fill for _ in range(self.w)] for _ in range(self.h)]

    def samples(self, x, y):
        """The logical positions of the sub-samples of device pixel (x, y)."""
        for sy in range(SS):
            for sx in range(SS):
                yield (x + (sx + 0.5) / SS) / self.scale, (y + (sy + 0.5) / SS) / self.scale

    def cover(self, inside, colour):
        """Blends colour into every pixel by the share of its sub-samples for which inside(x, y)."""
        for y in range(self.h):
            for x in range(self.w):
                n = sum(1 for p in self.samples(x, y) if inside(*p))
                if n:
                    self.blend(x, y, colour, n / (SS * SS))

    def blend(self, x, y, colour, a):
        old = self.px[y][x]
        if not self.alpha:
            self.px[y][x] = tuple(round(o * (1 - a) + c * a) for o, c in zip(old, colour))
            return
        # Source over, kept unrounded until saved.
        out = a + old[3] * (1 - a)
        rgb = tuple((c * a + o * old[3] * (1 - a)) / out for o, c in zip(old[:3], colour))
        self.px[y][x] = (*rgb, out)

    def rect(self, x0, y0, x1, y1, colour):
        self.cover(lambda x, y: x0 <= x < x1 and y0 <= y < y1, colour)

    def circle(self, cx, cy, r, colour):
        self.cover(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour)

    def polygon(self, pts, colour):
        def inside(x, y):
            c = False
            j = len(pts) - 1
            for i in range(len(pts)):
                xi, yi = pts[i]
                xj, yj = pts[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    c = not c
                j = i
            return c
        self.cover(inside, colour)

    def line(self, x0, y0, x1, y1, width, colour):
        def inside(x, y):
            dx, dy = x1 - x0, y1 - y0
            t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
            return math.hypot(x - x0 - t * dx, y - y0 - t * dy) <= width / 2
        self.cover(inside, colour)

    def save(self, name):
        if self.alpha:
            name = name.replace(".png", f"@{self.scale}x.png")
            rows = [[(*(round(c) for c in p[:3]), round(p[3] * 255)) if p[3] else (0, 0, 0, 0)
                     for p in row] for row in self.px]
        else:
            rows = self.px
        raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in rows)
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
        colour_type = 6 if self.alpha else 2
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, colour_type, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        with open(name, "wb") as f:
            f.write(png)


def ball(name, base, scale=1):
    # Light background, drawn transparently on the board; the ball is shaded with its highlight
    # at the upper left.
    bg = (236, 236, 220)
    img = Image(50, 50, bg, scale)
    cx = cy = 25.0
    r = 23.5
    hx, hy = 17.0, 16.0
    for y in range(img.h):
        for x in range(img.w):
            n = 0
            acc = [0.0, 0.0, 0.0]
            for px, py in img.samples(x, y):
                if (px - cx) ** 2 + (py - cy) ** 2 > r * r:
                    continue
                n += 1
                d = math.hypot(px - hx, py - hy) / (2 * r)
                light = max(0.0, 1.0 - d * 1.6)
                dark = 0.45 + 0.55 * (1 - d)
                for i in range(3):
                    c = base[i] * dark + 255 * light ** 2 * 0.9
                    acc[i] += min(255.0, c)
            if n:
                a = n / (SS * SS)
                col = tuple(v / n for v in acc)
                if img.alpha:
                    img.px[y][x] = (*col, a)
                else:
                    img.px[y][x] = tuple(round(b * (1 - a) + c * a) for b, c in zip(bg, col))
    img.save(name)


WINDOW = (240, 240, 240)
YELLOW = (250, 204, 40)
YELLOW_DARK = (200, 150, 20)
GREEN = (20, 150, 40)


def folder(img, x0, y0):
    img.polygon([(x0, y0 + 4), (x0 + 10, y0 + 4), (x0 + 13, y0 + 8), (x0 + 30, y0 + 8),
                 (x0 + 30, y0 + 30), (x0, y0 + 30)], YELLOW_DARK)
    img.polygon([(x0 + 1, y0 + 12), (x0 + 34, y0 + 12), (x0 + 29, y0 + 30), (x0 + 0.5, y0 + 30)], YELLOW)


def arrow(img, x0, y, length, colour):
    img.rect(x0, y - 3, x0 + length - 8, y + 3, colour)
    img.polygon([(x0 + length - 9, y - 8), (x0 + length, y), (x0 + length - 9, y + 8)], colour)


def open_icon(scale=1):
    img = Image(68, 40, WINDOW, scale)
    folder(img, 6, 4)
    arrow(img, 34, 22, 30, GREEN)
    img.save("open.png")


def save_icon(scale=1):
    img = Image(68, 40, WINDOW, scale)
    folder(img, 30, 4)
    arrow(img, 3, 22, 32, GREEN)
    img.save("save.png")


def figure(img, cx, base, colour):
    img.circle(cx, base - 15, 3, colour)
    img.rect(cx - 2.5, base - 12, cx + 2.5, base - 3, colour)
    img.line(cx - 2, base - 11, cx - 7, base - 19, 2, colour)
    img.line(cx + 2, base - 11, cx + 7, base - 19, 2, colour)
    img.line(cx - 1.5, base - 4, cx - 3, base, 2, colour)
    img.line(cx + 1.5, base - 4, cx + 3, base, 2, colour)


def hof_icon(scale=1):
    img = Image(62, 40, WINDOW, scale)
    grey = (150, 150, 160)
    img.rect(22, 22, 40, 38, grey)   # first place, middle
    img.rect(4, 28, 22, 38, (170, 170, 180))
    img.rect(40, 31, 58, 38, (185, 185, 195))
    figure(img, 31, 22, (240, 130, 20))   # orange on top
    figure(img, 13, 28, (220, 30, 30))
    figure(img, 49, 31, (30, 60, 220))
    img.save("hof.png")


def help_icon(scale=1):
    img = Image(65, 40, WINDOW, scale)
    img.rect(6, 3, 34, 37, (90, 90, 90))
    img.rect(7, 4, 33, 36, (255, 255, 255))
    for i in range(6):
        img.rect(10, 8 + i * 4.5, 30 - (i % 3) * 3, 10 + i * 4.5, (160, 160, 160))
    red = (220, 20, 20)
    # question mark: an arc, a stem and a dot
    def arc(x, y):
        d = math.hypot(x - 49, y - 13)
        ang = math.atan2(y - 13, x - 49)
        return 4 <= d <= 8.5 and not (0.6 < ang < 2.6)
    img.cover(arc, red)
    img.polygon([(51, 18), (55, 20), (51.5, 27), (47.5, 27), (47.5, 24)], red)
    img.circle(49.5, 33, 2.7, red)
    img.save("help.png")


def logo(scale=1):
    img = Image(79, 19, WINDOW, scale)
    img.rect(0, 0, 79, 19, (30, 60, 130))
    for i in range(5):
        img.circle(10 + i * 14.5, 9.5, 5.5, (255, 210, 40) if i % 2 == 0 else (230, 60, 50))
    img.save("logo.png")


if __name__ == "__main__":
    for scale in (1, 2, 3):
        ball("redball.png", (220, 20, 20), scale)
        ball("blueball.png", (20, 40, 220), scale)
        open_icon(scale)
        save_icon(scale)
        hof_icon(scale)
        help_icon(scale)
        logo(scale)
