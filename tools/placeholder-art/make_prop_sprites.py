#!/usr/bin/env python3
"""Regenerates the placeholder sheet of the mine's props, content/sprites/props.png (Python 3 standard library only).

    python3 tools/placeholder-art/make_prop_sprites.py [--out DIR]

Drawn from code, pixel by pixel, with the image helpers of make_sprites.py beside this script, so the
output is the same on every machine. 128 x 64, 16 x 16 cells counted from the top-left corner:
  row 0: the ladder (x 0); door frames 0 (closed) to 5 (open) (x 16 to 96)
  row 1: compass idle (x 0); far signal, 2 frames (x 16, 32); middle signal, 2 frames (x 48, 64);
         close signal, 2 frames (x 80, 96)
  row 2: compass pointing to the ladder: right, up-right, up, up-left, left, down-left, down,
         down-right (x 0 to 112)
  row 3: floor transition, black at opacity 0, 1/4, 1/2, 3/4 and 1 (x 0 to 64)
"""
import math
import os
import sys

sys.dont_write_bytecode = True  # leave no cache folder beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sprites import OUTLINE, Image, write_sheets  # noqa: E402

CELL = 16
WOOD, WOOD_LIGHT, WOOD_DARK = (150, 102, 58, 255), (196, 146, 92, 255), (98, 62, 34, 255)
STEEL, STEEL_LIGHT, STEEL_DARK = (150, 160, 176, 255), (210, 218, 230, 255), (84, 92, 108, 255)
HAZARD = (236, 190, 52, 255)
BRASS, BRASS_DARK = (204, 160, 70, 255), (132, 96, 34, 255)
FACE, FACE_DIM = (40, 44, 60, 255), (30, 32, 42, 255)
# Signal colours: far (amber), middle (orange), close (red); the found needle is green.
SIGNALS = ((240, 200, 80, 255), (244, 140, 50, 255), (236, 64, 52, 255))
NEEDLE = (110, 230, 120, 255)


def disc(img, cx, cy, r, c):
    for y in range(int(cy - r) - 1, int(cy + r) + 2):
        for x in range(int(cx - r) - 1, int(cx + r) + 2):
            if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                img.set(x, y, c)


def line(img, x0, y0, x1, y1, c):
    steps = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(steps + 1):
        img.set(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), c)


def ladder(img, ox, oy):
    # A hole in the floor with the top of a wooden ladder in it.
    disc(img, ox + 8, oy + 8, 7, (20, 16, 24, 255))
    for x in (4, 11):
        img.rect(ox + x, oy + 2, 1, 12, WOOD_DARK)
        img.rect(ox + x + 1 - (x == 11) * 2, oy + 2, 1, 12, WOOD)
    for y in range(3, 14, 3):
        img.rect(ox + 5, oy + y, 6, 1, WOOD_LIGHT)
    img.outline(ox, oy, CELL, CELL)


def door(img, ox, oy, frame):
    # Two steel leaves that slide apart: frame 0 shut, frame 5 open.
    img.rect(ox, oy + 1, CELL, 14, (28, 24, 34, 255))
    gap = frame * 7 // 5
    for side in (-1, 1):
        width = 8 - gap
        if width <= 0:
            continue
        left = ox + (0 if side < 0 else 8 + gap)
        img.rect(left, oy + 2, width, 12, STEEL)
        img.rect(left, oy + 2, width, 1, STEEL_LIGHT)
        img.rect(left, oy + 13, width, 1, STEEL_DARK)
        for y in range(4, 13, 3):
            img.rect(left + (1 if side < 0 else 0), oy + y, max(width - 1, 1), 1, HAZARD)
    img.rect(ox, oy, CELL, 1, STEEL_DARK)
    img.rect(ox, oy + 15, CELL, 1, STEEL_DARK)


def compass_face(img, ox, oy, dim=False):
    disc(img, ox + 8, oy + 8, 7.5, BRASS_DARK)
    disc(img, ox + 8, oy + 8, 6.5, BRASS)
    disc(img, ox + 8, oy + 8, 5.5, FACE_DIM if dim else FACE)


def compass_signal(img, ox, oy, level, pulse):
    compass_face(img, ox, oy)
    colour = SIGNALS[level]
    # Rings of the signal: more rings the closer the ladder; the second frame adds one.
    radii = [1.5 + 2 * r for r in range(min(level + 1 + pulse, 3))]
    for y in range(CELL):
        for x in range(CELL):
            d = math.hypot(x + 0.5 - 8, y + 0.5 - 8)
            if d <= 5.5 and any(abs(d - r) < 0.5 for r in radii):
                img.set(ox + x, oy + y, colour)
    img.rect(ox + 7, oy + 7, 2, 2, colour)


def compass_direction(img, ox, oy, index):
    compass_face(img, ox, oy)
    angle = math.radians(index * 45)
    # Screen y runs down, headings run counter-clockwise from the right: a bright needle towards
    # the heading, a dark tail behind it.
    for i in range(6):
        x = ox + 8 + i * math.cos(angle)
        y = oy + 8 - i * math.sin(angle)
        img.set(int(x), int(y), NEEDLE if i < 5 else (220, 255, 220, 255))
    for i in range(1, 4):
        img.set(int(ox + 8 - i * math.cos(angle)), int(oy + 8 + i * math.sin(angle)), (70, 90, 80, 255))


def props():
    img = Image(128, 64)
    ladder(img, 0, 0)
    for frame in range(6):
        door(img, 16 + frame * CELL, 0, frame)
    compass_face(img, 0, CELL, dim=True)
    for level in range(3):
        for pulse in range(2):
            compass_signal(img, 16 + (level * 2 + pulse) * CELL, CELL, level, pulse)
    for index in range(8):
        compass_direction(img, index * CELL, 2 * CELL, index)
    for step in range(5):
        img.rect(step * CELL, 3 * CELL, CELL, CELL, (0, 0, 0, min(255, step * 64)))
    return img



if __name__ == "__main__":
    write_sheets(__doc__, (("props.png", props),))
