#!/usr/bin/env python3
"""Draws the demo game's pictures: the title background, the two standing pictures, the mask of
the soft wipe and the firefly sprite.

Everything is drawn from shapes with signed distances, so edges are smooth; the files are PNG
written with the standard library only. Run from anywhere:

    python3 tools/demo/make_pictures.py

It rewrites games/demo/title.png (800 x 600, RGB) and games/demo/aoi.png, games/demo/ren.png
(RGBA, drawn with the ":a;" tag so the engine splits them into colour and mask), games/demo/wipe.png
(800 x 600 grey: the order in which a mask wipe brings pixels in, dark first) and
games/demo/firefly.png (four 32 x 32 RGBA cells side by side, the glow from faint to bright).
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "games", "demo")


def write_png(path, width, height, rows, channels):
    """rows: list of bytearrays, each width * channels bytes, top row first."""
    kind = {3: 2, 4: 6}[channels]
    raw = bytearray()
    prev = bytearray(width * channels)
    for row in rows:
        # Filter "Up" where it helps: the pictures have long vertical runs of equal bytes.
        up = bytearray((row[i] - prev[i]) & 255 for i in range(len(row)))
        if sum(1 for b in up if b) < sum(1 for b in row if b):
            raw.append(2)
            raw += up
        else:
            raw.append(0)
            raw += row
        prev = row

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, kind, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    data += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def clamp01(v):
    return 0.0 if v < 0 else 1.0 if v > 1 else v


def coverage(distance):
    """A signed distance in pixels (negative inside) to the part of the pixel that is inside."""
    return clamp01(0.5 - distance)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def ellipse(x, y, cx, cy, rx, ry):
    # A good approximation of the distance near the edge.
    dx, dy = (x - cx) / rx, (y - cy) / ry
    d = math.hypot(dx, dy)
    if d == 0:
        return -min(rx, ry)
    return (d - 1) * min(rx, ry)


def box(x, y, x1, y1, x2, y2, radius=0.0):
    cx, cy = (x1 + x2) / 2, (y1 + y2) / 2
    hx, hy = (x2 - x1) / 2 - radius, (y2 - y1) / 2 - radius
    qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
    outside = math.hypot(max(qx, 0), max(qy, 0))
    return outside + min(max(qx, qy), 0) - radius


def trapezoid(x, y, top, bottom, cx, half_top, half_bottom):
    """A trapezoid between rows top and bottom, centred on cx."""
    if y < top:
        t = 0.0
    elif y > bottom:
        t = 1.0
    else:
        t = (y - top) / (bottom - top)
    half = half_top + (half_bottom - half_top) * t
    slope = math.hypot(1, (half_bottom - half_top) / (bottom - top))
    side = (abs(x - cx) - half) / slope
    return max(side, top - y, y - bottom)


def title_background():
    w, h = 800, 600
    sky_top, sky_low = (18, 22, 58), (120, 86, 140)
    moon = (400, 118, 56)
    stars = [(53, 61), (140, 120), (211, 40), (305, 95), (620, 150), (452, 40), (508, 70), (700, 60),
             (760, 200), (90, 210), (260, 190), (560, 230), (730, 120), (30, 130), (350, 160)]
    rows = []
    for y in range(h):
        row = bytearray()
        t = y / (h - 1)
        base = mix(sky_top, sky_low, t ** 1.4)
        for x in range(w):
            c = base
            # The moon with a soft glow.
            d = circle(x, y, *moon)
            if d < 60:
                glow = clamp01(1 - (d + 0) / 60) ** 2 * 0.35 if d > 0 else 0
                c = mix(c, (250, 240, 200), glow)
            c = mix(c, (250, 244, 214), coverage(d))
            for sx, sy in stars:
                s = circle(x, y, sx, sy, 1.2)
                if s < 1:
                    c = mix(c, (255, 255, 255), coverage(s) * 0.9)
            # Far hills, near hills, then the path of light from the moon on the near slope.
            far = 400 + 28 * math.sin(x / 97.0) + 14 * math.sin(x / 41.0 + 1.3)
            c = mix(c, (58, 52, 104), coverage(far - y))
            near = 470 + 36 * math.sin(x / 150.0 + 2.1) + 10 * math.sin(x / 53.0)
            c = mix(c, (30, 30, 64), coverage(near - y))
            row += bytes(int(round(v)) for v in c)
        rows.append(row)
    write_png(os.path.join(OUT, "title.png"), w, h, rows, 3)


def figure(name, hair, dress, skin, long_hair):
    """A standing figure on a clear background, 260 x 520, feet at the bottom."""
    w, h = 260, 520
    cx = w / 2
    rows = []
    outline = (40, 32, 48)
    for y in range(h):
        row = bytearray()
        for x in range(w):
            layers = []  # (distance, colour), drawn in order
            # Hair behind the head.
            if long_hair:
                layers.append((box(x, y, cx - 62, 58, cx + 62, 260, 40), hair))
            else:
                layers.append((ellipse(x, y, cx, 108, 64, 70), hair))
            # Body: skirt or coat, torso, arms, legs.
            layers.append((box(x, y, cx - 20, 420, cx - 6, 516, 6), skin))
            layers.append((box(x, y, cx + 6, 420, cx + 20, 516, 6), skin))
            layers.append((trapezoid(x, y, 190, 440, cx, 38, 92), dress))
            layers.append((box(x, y, cx - 70, 200, cx - 46, 360, 12), dress))
            layers.append((box(x, y, cx + 46, 200, cx + 70, 360, 12), dress))
            layers.append((circle(x, y, cx - 58, 368, 12), skin))
            layers.append((circle(x, y, cx + 58, 368, 12), skin))
            layers.append((box(x, y, cx - 14, 160, cx + 14, 200, 4), skin))
            # Head, fringe, eyes.
            layers.append((ellipse(x, y, cx, 118, 52, 60), skin))
            layers.append((ellipse(x, y, cx, 78, 56, 30), hair))
            layers.append((ellipse(x, y, cx - 20, 126, 6, 9), outline))
            layers.append((ellipse(x, y, cx + 20, 126, 6, 9), outline))
            layers.append((box(x, y, cx - 10, 156, cx + 10, 159, 1.5), (190, 90, 100)))
            colour = (0.0, 0.0, 0.0)
            alpha = 0.0
            for d, c in layers:
                a = coverage(d)
                if a <= 0:
                    continue
                # A thin dark rim where the shape meets what lies under it.
                rim = coverage(abs(d + 1.5) - 1.0) * 0.6
                c = mix(c, outline, rim)
                # "Over": the new shape on top of what is drawn so far.
                new_alpha = a + alpha * (1 - a)
                colour = tuple((c[i] * a + colour[i] * alpha * (1 - a)) / new_alpha for i in range(3))
                alpha = new_alpha
            row += bytes(int(round(v)) for v in colour) + bytes([int(round(alpha * 255))])
        rows.append(row)
    write_png(os.path.join(OUT, name), w, h, rows, 4)


def wipe_mask():
    """A soft diagonal front from the left, with a gentle wave along it."""
    w, h = 800, 600
    rows = []
    for y in range(h):
        row = bytearray()
        for x in range(w):
            t = (x + 0.35 * y) / (w + 0.35 * h) + 0.02 * math.sin(y / 23.0)
            v = int(round(255 * clamp01(t)))
            row += bytes([v, v, v])
        rows.append(row)
    write_png(os.path.join(OUT, "wipe.png"), w, h, rows, 3)


def firefly():
    """Four cells of a glowing dot, each brighter than the one before."""
    side, cells = 32, 4
    glow = (200, 255, 140)
    rows = []
    for y in range(side):
        row = bytearray()
        for cell in range(cells):
            brightness = 0.4 + 0.2 * cell
            for x in range(side):
                d = math.hypot(x + 0.5 - side / 2, y + 0.5 - side / 2)
                core = coverage(d - 3.0)
                halo = clamp01(1 - d / (side / 2)) ** 2
                a = clamp01(max(core, 0.7 * halo) * brightness)
                colour = mix(glow, (255, 255, 235), core)
                row += bytes(int(round(v)) for v in colour) + bytes([int(round(a * 255))])
        rows.append(row)
    write_png(os.path.join(OUT, "firefly.png"), side * cells, side, rows, 4)


if __name__ == "__main__":
    title_background()
    wipe_mask()
    firefly()
    figure("aoi.png", hair=(52, 70, 150), dress=(230, 236, 244), skin=(250, 224, 206), long_hair=True)
    figure("ren.png", hair=(96, 58, 40), dress=(70, 96, 84), skin=(244, 214, 190), long_hair=False)
