#!/usr/bin/env python3
"""Draws the program icon (a small bowl holding three program tiles) at 16,
20, 24, 32, 40, 48 and 256 pixels, the sizes Windows asks for at 100 % to
250 % and in large views, and writes it as a Windows .ico: 32-bit images, the
256-pixel one compressed as PNG.

Usage: make_program_icon.py OUTPUT.ico
"""
import struct
import sys
import zlib

SAMPLES = 4  # supersampling per axis

BOWL = (38, 72, 168)
BOWL_SHADE = (24, 46, 112)
RIM = (236, 226, 196)
TILES = [
    ((0.13, 0.20, 0.39, 0.50), (222, 60, 52)),
    ((0.37, 0.08, 0.63, 0.44), (64, 176, 72)),
    ((0.61, 0.20, 0.87, 0.50), (246, 170, 32)),
]


def in_rounded_rect(x, y, rect, radius):
    left, top, right, bottom = rect
    if not (left <= x <= right and top <= y <= bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def in_ellipse(x, y, cx, cy, rx, ry):
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def colour_at(x, y):
    """The colour of the picture at (x, y) in the unit square, or None."""
    # Bowl: the lower half of an ellipse with a light rim and a foot.
    if y >= 0.50 and in_ellipse(x, y, 0.5, 0.50, 0.47, 0.40):
        if y <= 0.58:
            return RIM
        return BOWL_SHADE if x > 0.5 + 0.30 * (y - 0.5) + 0.12 else BOWL
    if 0.36 <= x <= 0.64 and 0.86 <= y <= 0.96:
        return BOWL_SHADE
    for rect, colour in reversed(TILES):
        left, top, right, bottom = rect
        if in_rounded_rect(x, y, rect, 0.05):
            border = 0.035
            inner = (left + border, top + border, right - border, bottom - border)
            if in_rounded_rect(x, y, inner, 0.03):
                return colour
            return tuple(c // 2 for c in colour)
    return None


def render(size):
    """Rows of (b, g, r, a) from top to bottom."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0, 0, 0]
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / size
                    y = (py + (sy + 0.5) / SAMPLES) / size
                    colour = colour_at(x, y)
                    if colour:
                        hits += 1
                        for i in range(3):
                            acc[i] += colour[i]
            if hits:
                r, g, b = (acc[i] // hits for i in range(3))
                alpha = (255 * hits) // (SAMPLES * SAMPLES)
                row.append((b, g, r, alpha))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def icon_image(size):
    rows = render(size)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b''.join(bytes(p) for row in reversed(rows) for p in row)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, p in enumerate(row):
            if p[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + pixels + bytes(mask)


def png_image(size):
    """The picture as a PNG file (8-bit RGBA), as icons hold their largest frame."""
    rows = render(size)
    raw = b''.join(b'\x00' + b''.join(bytes((r, g, b, a)) for (b, g, r, a) in row) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def main():
    sizes = [16, 20, 24, 32, 40, 48, 256]
    images = [png_image(s) if s >= 256 else icon_image(s) for s in sizes]
    out = struct.pack('<HHH', 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for size, image in zip(sizes, images):
        out += struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    out += b''.join(images)
    with open(sys.argv[1], 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main()
