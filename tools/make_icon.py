#!/usr/bin/env python3
"""Writes the application icon: one 32x32 image at 8 bits per pixel.

A swarm of green flies gathering on black. The output is the same bytes on
every run, so the committed icon can be made again and compared:

    python3 tools/make_icon.py screensaver/Pelko.ico
"""

import math
import struct
import sys

SIZE = 32
COLOURS = 256


def palette():
    # Index i is green of brightness i, index 0 the black background.
    return [(0, i, 0) for i in range(COLOURS)]


def pixels():
    image = [[0] * SIZE for _ in range(SIZE)]
    seed = 1
    def rand():
        nonlocal seed
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        return seed / 0x7FFFFFFF

    # Flies scattered around a centre, thicker near it and brighter there.
    for _ in range(140):
        angle = rand() * 2 * math.pi
        radius = 11 * rand() ** 1.6
        x = int(16 + radius * math.cos(angle))
        y = int(16 + radius * math.sin(angle))
        if 0 <= x < SIZE and 0 <= y < SIZE:
            image[y][x] = max(image[y][x], 255 - int(radius * 12))
    # A few stragglers on their way in.
    for _ in range(14):
        x = int(rand() * SIZE)
        y = int(rand() * SIZE)
        image[y][x] = max(image[y][x], 110)
    return image


def icon():
    rows = pixels()
    colour_table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette())
    # Bitmap rows run bottom-up; 32 pixels make whole 32-bit rows in both masks.
    xor_mask = b"".join(bytes(rows[y]) for y in reversed(range(SIZE)))
    and_mask = bytes(SIZE // 8 * SIZE)  # all opaque
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 8, 0,
                         len(xor_mask) + len(and_mask), 0, 0, 0, 0)
    image = header + colour_table + xor_mask + and_mask
    directory = struct.pack("<HHH", 0, 1, 1)
    # A colour count of 0 in the entry stands for 256.
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 8, len(image),
                        len(directory) + 16)
    return directory + entry + image


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_icon.py OUTPUT.ico")
    with open(sys.argv[1], "wb") as output:
        output.write(icon())


if __name__ == "__main__":
    main()
