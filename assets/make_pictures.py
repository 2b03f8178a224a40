#!/usr/bin/env python3
"""Draws the ball pictures, the toolbar icons and the logo as PNG files (standard library only).

Run from this folder: python3 make_pictures.py. The PNGs are committed beside this script.
"""
import math
import struct
import zlib

SS = 4  # supersampling per axis


class Image:
    def __init__(self, w, h, bg):
        self.w, self.h = w, h
        self.px = [[bg for _ in range(w)] for _ in range(h)]

    def cover(self, inside, colour):
        """Blends colour into every pixel by the share of its sub-samples for which inside(x, y)."""
        for y in range(self.h):
            for x in range(self.w):
                n = 0
                for sy in range(SS):
                    for sx in range(SS):
                        if inside(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS):
                            n += 1
                if n:
                    self.blend(x, y, colour, n / (SS * SS))

    def blend(self, x, y, colour, a):
        old = self.px[y][x]
        self.px[y][x] = tuple(round(o * (1 - a) + c * a) for o, c in zip(old, colour))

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
        raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in self.px)
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        with open(name, "wb") as f:
            f.write(png)


def ball(name, base):
    # Light background, drawn transparently on the board; the ball is shaded with its highlight
    # at the upper left.
    bg = (236, 236, 220)
    img = Image(50, 50, bg)
    cx = cy = 25.0
    r = 23.5
    hx, hy = 17.0, 16.0
    for y in range(50):
        for x in range(50):
            n = 0
            acc = [0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    px, py = x + (sx + 0.5) / SS, y + (sy + 0.5) / SS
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


def open_icon():
    img = Image(68, 40, WINDOW)
    folder(img, 6, 4)
    arrow(img, 34, 22, 30, GREEN)
    img.save("open.png")


def save_icon():
    img = Image(68, 40, WINDOW)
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


def hof_icon():
    img = Image(62, 40, WINDOW)
    grey = (150, 150, 160)
    img.rect(22, 22, 40, 38, grey)   # first place, middle
    img.rect(4, 28, 22, 38, (170, 170, 180))
    img.rect(40, 31, 58, 38, (185, 185, 195))
    figure(img, 31, 22, (240, 130, 20))   # orange on top
    figure(img, 13, 28, (220, 30, 30))
    figure(img, 49, 31, (30, 60, 220))
    img.save("hof.png")


def help_icon():
    img = Image(65, 40, WINDOW)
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


def logo():
    img = Image(79, 19, WINDOW)
    img.rect(0, 0, 79, 19, (30, 60, 130))
    for i in range(5):
        img.circle(10 + i * 14.5, 9.5, 5.5, (255, 210, 40) if i % 2 == 0 else (230, 60, 50))
    img.save("logo.png")


if __name__ == "__main__":
    ball("redball.png", (220, 20, 20))
    ball("blueball.png", (20, 40, 220))
    open_icon()
    save_icon()
    hof_icon()
    help_icon()
    logo()
