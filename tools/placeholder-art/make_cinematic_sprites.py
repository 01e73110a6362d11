#!/usr/bin/env python3
"""Regenerates the placeholder sheet of the cinematics, content/sprites/cinematics.png (Python 3
standard library only).

    python3 tools/placeholder-art/make_cinematic_sprites.py [--out DIR]

Drawn from code, pixel by pixel, with the image helpers of make_sprites.py beside this script, so the
output is the same on every machine. 256 x 48, counted from the top-left corner:
  row 0 (32 x 32 cells): the dialog portraits, two frames each (mouth shut, mouth open): the
         shopkeeper (x 0, 32), the foreman (x 64, 96), the Lode Warden (x 128, 160), the miner
         (x 192, 224)
  row 1 (16 x 16 cells, y 32): the characters walking the base, two frames each: the shopkeeper
         (x 0, 16), the foreman (x 32, 48)
"""
import os
import sys

sys.dont_write_bytecode = True  # leave no cache folder beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sprites import Image, write_sheets  # noqa: E402

PORTRAIT = 32
CELL = 16
SKIN, SKIN_DARK = (232, 184, 140, 255), (186, 134, 96, 255)
EYE, MOUTH, TEETH = (34, 30, 40, 255), (120, 40, 46, 255), (240, 232, 220, 255)
BACKDROP = (44, 48, 66, 255)
# Each speaker: hair or hat, clothes, and whether a beard covers the chin.
SPEAKERS = {
    "shopkeeper": {"hat": (70, 120, 84, 255), "hat_band": (230, 196, 80, 255), "clothes": (150, 92, 52, 255), "beard": None},
    "foreman": {"hat": (236, 190, 52, 255), "hat_band": (250, 246, 220, 255), "clothes": (70, 86, 120, 255),
                "beard": (200, 200, 206, 255)},
    "miner": {"hat": (200, 90, 54, 255), "hat_band": (255, 236, 150, 255), "clothes": (96, 110, 70, 255), "beard": None},
}
ROCK, ROCK_LIGHT, ROCK_DARK = (112, 96, 122, 255), (150, 134, 160, 255), (70, 60, 82, 255)
GLOW, GLOW_CORE = (255, 120, 60, 255), (255, 230, 140, 255)


def disc(img, cx, cy, r, c):
    for y in range(int(cy - r) - 1, int(cy + r) + 2):
        for x in range(int(cx - r) - 1, int(cx + r) + 2):
            if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                img.set(x, y, c)


def person_portrait(img, ox, oy, look, talking):
    img.rect(ox, oy, PORTRAIT, PORTRAIT, BACKDROP)
    img.rect(ox + 4, oy + 25, 24, 7, look["clothes"])
    disc(img, ox + 16, oy + 16, 9, SKIN)
    img.rect(ox + 7, oy + 17, 2, 3, SKIN_DARK)
    img.rect(ox + 23, oy + 17, 2, 3, SKIN_DARK)
    # A helmet or cap over the top of the head, with its band and lamp.
    img.rect(ox + 6, oy + 6, 20, 5, look["hat"])
    img.rect(ox + 5, oy + 10, 22, 2, look["hat"])
    img.rect(ox + 6, oy + 9, 20, 1, look["hat_band"])
    img.rect(ox + 14, oy + 6, 4, 3, look["hat_band"])
    img.rect(ox + 11, oy + 14, 2, 3, EYE)
    img.rect(ox + 19, oy + 14, 2, 3, EYE)
    if look["beard"] is not None:
        for y in range(20, 27):
            half = 8 - (y - 20) // 2
            img.rect(ox + 16 - half, oy + y, 2 * half, 1, look["beard"])
    if talking:
        img.rect(ox + 13, oy + 20, 6, 3, MOUTH)
        img.rect(ox + 13, oy + 20, 6, 1, TEETH)
    else:
        img.rect(ox + 13, oy + 21, 6, 1, MOUTH)


def warden_portrait(img, ox, oy, talking):
    img.rect(ox, oy, PORTRAIT, PORTRAIT, (30, 22, 30, 255))
    # A head of stacked rock with glowing eyes and a jaw that drops when it speaks.
    img.rect(ox + 5, oy + 4, 22, 16, ROCK)
    img.rect(ox + 5, oy + 4, 22, 2, ROCK_LIGHT)
    img.rect(ox + 3, oy + 8, 2, 8, ROCK_DARK)
    img.rect(ox + 27, oy + 8, 2, 8, ROCK_DARK)
    for x, y in ((9, 6), (20, 8), (14, 16)):
        img.rect(ox + x, oy + y, 3, 1, ROCK_DARK)
    for x in (9, 19):
        img.rect(ox + x, oy + 10, 4, 3, GLOW)
        img.rect(ox + x + 1, oy + 11, 2, 1, GLOW_CORE)
    jaw = 24 if talking else 21
    img.rect(ox + 7, oy + jaw, 18, 6, ROCK)
    img.rect(ox + 7, oy + jaw + 5, 18, 1, ROCK_DARK)
    if talking:
        img.rect(ox + 9, oy + 20, 14, 4, (80, 20, 20, 255))
        img.rect(ox + 11, oy + 21, 10, 1, GLOW)


def person_sprite(img, ox, oy, look, step):
    # A small figure seen from the front; the second frame lifts one foot.
    img.rect(ox + 5, oy + 1, 6, 3, look["hat"])
    img.rect(ox + 5, oy + 3, 6, 1, look["hat_band"])
    img.rect(ox + 5, oy + 4, 6, 4, SKIN)
    img.set(ox + 6, oy + 5, EYE)
    img.set(ox + 9, oy + 5, EYE)
    if look["beard"] is not None:
        img.rect(ox + 5, oy + 7, 6, 2, look["beard"])
    img.rect(ox + 4, oy + 8, 8, 5, look["clothes"])
    img.rect(ox + 3, oy + 9, 1, 3, SKIN)
    img.rect(ox + 12, oy + 9, 1, 3, SKIN)
    img.rect(ox + 5, oy + 13 - (step == 1), 2, 2, EYE)
    img.rect(ox + 9, oy + 13, 2, 2, EYE)
    img.outline(ox, oy, CELL, CELL)


def cinematics():
    img = Image(256, 48)
    for i, key in enumerate(("shopkeeper", "foreman")):
        for frame in range(2):
            person_portrait(img, (2 * i + frame) * PORTRAIT, 0, SPEAKERS[key], frame == 1)
            person_sprite(img, (2 * i + frame) * CELL, PORTRAIT, SPEAKERS[key], frame)
    for frame in range(2):
        warden_portrait(img, (4 + frame) * PORTRAIT, 0, frame == 1)
        person_portrait(img, (6 + frame) * PORTRAIT, 0, SPEAKERS["miner"], frame == 1)
    return img


if __name__ == "__main__":
    write_sheets(__doc__, (("cinematics.png", cinematics),))
