#!/usr/bin/env python3
"""Draws the program's pictures: a drive with a chain link in front of it.

Writes into resources/:
  main.ico     32 x 32, 32 bits per pixel with transparency (the main window's icon)
  picture.bmp  96 x 96, 32 bits per pixel, colours premultiplied by alpha (the main window's
               picture box, in the form AlphaBlend draws, so that the program decodes nothing)
  about.ico    64 x 64, 24 bits per pixel, no transparency (the about window's icon)

Only the standard library is used (struct), so any python3 runs it. The output is the same on
every run, so the committed files change only when this script does.
"""
import math
import os
import struct

SUPERSAMPLE = 6  # samples per pixel along each axis, for smooth edges


# ---- shapes, in unit coordinates (0..1, y downwards) ----

def rounded_rect_distance(x, y, left, top, right, bottom, radius):
    """Signed distance to a rounded rectangle: negative inside."""
    cx, cy = (left + right) / 2, (top + bottom) / 2
    hx, hy = (right - left) / 2 - radius, (bottom - top) / 2 - radius
    dx, dy = abs(x - cx) - hx, abs(y - cy) - hy
    outside = math.hypot(max(dx, 0.0), max(dy, 0.0))
    inside = min(max(dx, dy), 0.0)
    return outside + inside - radius


def capsule_distance(x, y, cx, cy, angle, half_length, radius):
    """Signed distance to a capsule (a stadium) centred at cx, cy along the angle."""
    ux, uy = math.cos(angle), math.sin(angle)
    px, py = x - cx, y - cy
    along = max(-half_length, min(half_length, px * ux + py * uy))
    return math.hypot(px - along * ux, py - along * uy) - radius


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


BODY_TOP = (112, 146, 190)
BODY_BOTTOM = (50, 72, 108)
BODY_EDGE = (30, 44, 68)
PANEL = (34, 50, 78)
LED = (70, 215, 95)
LINK = (245, 150, 40)
LINK_EDGE = (150, 80, 10)
LINK_SHINE = (255, 205, 130)

DRIVE = (0.05, 0.10, 0.86, 0.55, 0.09)  # left, top, right, bottom, corner radius
LINK_ANGLE = math.radians(-32)
LINK_HALF = 0.10
LINK_RADIUS = 0.095
LINK_WIDTH = 0.066
LINK_CENTRES = ((0.45, 0.695), (0.725, 0.525))


def ring_colour(distance):
    """Colour of a point at this distance from a ring's centre line, or None off the ring."""
    if abs(distance) > LINK_WIDTH / 2:
        return None
    edge = abs(distance) / (LINK_WIDTH / 2)
    if edge > 0.68:
        return LINK_EDGE
    if distance < -LINK_WIDTH * 0.12:
        return mix(LINK, LINK_SHINE, 0.55)
    return LINK


def sample(x, y):
    """The colour (r, g, b) at a point, or None where the picture is transparent."""
    colour = None
    left, top, right, bottom, radius = DRIVE
    d = rounded_rect_distance(x, y, left, top, right, bottom, radius)
    if d <= 0:
        t = (y - top) / (bottom - top)
        colour = mix(BODY_TOP, BODY_BOTTOM, t)
        if d > -0.028:
            colour = BODY_EDGE
        elif y < top + 0.07 and d < -0.05:
            colour = mix(colour, (255, 255, 255), 0.18)  # light on the top edge
        # the front panel: a slot and the activity light
        if abs(y - 0.40) < 0.024 and 0.30 < x < 0.64:
            colour = PANEL
        if math.hypot(x - 0.18, y - 0.40) < 0.045:
            colour = LED

    # Two interlocking rings: the second lies over the first on one side of the link's axis
    # and under it on the other.
    (ax, ay), (bx, by) = LINK_CENTRES
    da = capsule_distance(x, y, ax, ay, LINK_ANGLE, LINK_HALF, LINK_RADIUS)
    db = capsule_distance(x, y, bx, by, LINK_ANGLE, LINK_HALF, LINK_RADIUS)
    ca, cb = ring_colour(da), ring_colour(db)
    ux, uy = math.cos(LINK_ANGLE), math.sin(LINK_ANGLE)
    side = (x - (ax + bx) / 2) * -uy + (y - (ay + by) / 2) * ux
    if side > 0:
        for ring in (cb, ca):
            if ring is not None:
                colour = ring
                break
    else:
        for ring in (ca, cb):
            if ring is not None:
                colour = ring
                break
    return colour


def render(size, background=None):
    """Rows of (r, g, b, a) tuples; with a background colour every pixel is opaque."""
    rows = []
    n = SUPERSAMPLE
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(n):
                for sx in range(n):
                    x = (px + (sx + 0.5) / n) / size
                    y = (py + (sy + 0.5) / n) / size
                    c = sample(x, y)
                    if c is None and background is not None:
                        c = background(x, y)
                    if c is not None:
                        r += c[0]
                        g += c[1]
                        b += c[2]
                        a += 1
            if a == 0:
                row.append((0, 0, 0, 0))
            else:
                # colours averaged over the covered samples; coverage becomes alpha
                row.append((round(r / a), round(g / a), round(b / a), round(255 * a / (n * n))))
        rows.append(row)
    return rows


def tile(x, y):
    """Background of the opaque icon: light blue to white, top to bottom."""
    return mix((207, 226, 243), (250, 252, 255), y)


# ---- file formats ----

def bmp(rows):
    """A 32-bit bitmap file (bottom-up, BI_RGB): blue, green, red, alpha, each colour premultiplied
    by alpha and rounded to the nearest."""
    height, width = len(rows), len(rows[0])
    pixels = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            pixels += bytes(((b * a + 127) // 255, (g * a + 127) // 255, (r * a + 127) // 255, a))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 32, 0, len(pixels), 0, 0, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + bytes(pixels)


def ico(rows, bits):
    """An icon file with one image of 24 or 32 bits per pixel (bottom-up DIB plus AND mask)."""
    size = len(rows)
    pixels = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for r, g, b, a in row:
            line += bytes((b, g, r, a)) if bits == 32 else bytes((b, g, r))
        while len(line) % 4:
            line.append(0)
        pixels += line
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray((size + 31) // 32 * 4)
        for x, p in enumerate(row):
            if bits == 32 and p[3] == 0:
                line[x // 8] |= 0x80 >> (x % 8)  # transparent for systems that ignore alpha
        mask += line
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bits, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    image = info + bytes(pixels) + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, bits, len(image), 6 + 16)
    return directory + entry + image


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
    os.makedirs(out, exist_ok=True)
    files = {
        "main.ico": ico(render(32), 32),
        "picture.bmp": bmp(render(96)),
        "about.ico": ico(render(64, tile), 24),
    }
    for name, data in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
        print(name, len(data), "bytes")


if __name__ == "__main__":
    main()
