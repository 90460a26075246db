#!/usr/bin/env python3
"""Draws Quorbel's icon and writes it as res/Quorbel.ico.

Two images, 32x32 and 16x16, 16 colours (4 bits per pixel) each: a folder
with a zipper down its middle and a magnifying glass over its lower right
corner. Deterministic: the same bytes on every run. Python's standard library
only.
"""
import os
import struct
import sys

# The standard 16-colour palette, as (red, green, blue).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, DARK_YELLOW, GREY, LIGHT_GREY = 0, 3, 8, 7
NAVY, YELLOW, CYAN, WHITE = 4, 11, 14, 15
CLEAR = None  # transparent (set in the AND mask)


def draw(size):
    """Returns rows (top first) of palette indices or CLEAR."""
    s = size / 32.0
    img = [[CLEAR] * size for _ in range(size)]

    def box(x0, y0, x1, y1, colour):
        for y in range(int(y0 * s), max(int(y1 * s), int(y0 * s) + 1)):
            for x in range(int(x0 * s), max(int(x1 * s), int(x0 * s) + 1)):
                if 0 <= x < size and 0 <= y < size:
                    img[y][x] = colour

    # Folder: tab, body, outline.
    box(2, 5, 13, 9, DARK_YELLOW)
    box(3, 6, 12, 9, YELLOW)
    box(1, 8, 29, 28, DARK_YELLOW)
    box(2, 9, 28, 27, YELLOW)
    # Zipper: a dark band with light teeth, every other pair of rows.
    box(7, 9, 10, 27, GREY)
    step = 2 if size >= 32 else 4
    for y in range(9, 27, step):
        box(7 if (y // step) % 2 else 8, y, 9 if (y // step) % 2 else 10, y + 1, LIGHT_GREY)
    box(7, 9, 10, 12, BLACK)  # the slider
    # Magnifier: a ring with a light lens and a handle towards the corner.
    cx, cy, r_out, r_in = 19.5 * s, 18.5 * s, 7.0 * s, 4.6 * s
    for y in range(size):
        for x in range(size):
            d2 = (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2
            if d2 <= r_in ** 2:
                img[y][x] = CYAN if (x + y) % 5 else WHITE
            elif d2 <= r_out ** 2:
                img[y][x] = NAVY
    for i in range(int(6 * s) + 1):
        for w in range(max(1, int(3 * s))):
            x = int(24 * s) + i + w
            y = int(23 * s) + i
            if x < size and y < size:
                img[y][x] = BLACK
    return img


def dib(img):
    """BITMAPINFOHEADER, palette, 4-bit colour rows and the 1-bit mask."""
    size = len(img)
    colour_row = ((size * 4 + 31) // 32) * 4
    mask_row = ((size + 31) // 32) * 4
    colour = bytearray()
    mask = bytearray()
    for row in reversed(img):  # bottom-up
        c = bytearray(colour_row)
        m = bytearray(mask_row)
        for x, p in enumerate(row):
            v = 0 if p is CLEAR else p
            c[x // 2] |= v << (4 if x % 2 == 0 else 0)
            if p is CLEAR:
                m[x // 8] |= 0x80 >> (x % 8)
        colour += c
        mask += m
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 4, 0,
                         len(colour) + len(mask), 0, 0, 0, 0)
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in PALETTE)
    return header + palette + bytes(colour) + bytes(mask)


def ico(images):
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    blobs = []
    for img in images:
        data = dib(img)
        size = len(img)
        out += struct.pack('<BBBBHHII', size, size, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
        blobs.append(data)
    return out + b''.join(blobs)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', 'res', 'Quorbel.ico')
    with open(target, 'wb') as f:
        f.write(ico([draw(32), draw(16)]))


if __name__ == '__main__':
    main()
