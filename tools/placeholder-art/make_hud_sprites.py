#!/usr/bin/env python3
"""Regenerates the placeholder HUD sheet content/sprites/hud.png (Python 3 standard library only).

    python3 tools/placeholder-art/make_hud_sprites.py [--out DIR]

Drawn from code, pixel by pixel, with hard edges: the sheet is scaled up with nearest-pixel
filtering (a 16-pixel heart shows at 50 canvas units), so every pixel stays a crisp square.
Sheet hud.png, 64 x 48, cells counted from the top-left corner:
  row 0 (y 0):   full heart (x 0), pale "lost" heart (x 16), empty heart outline (x 32),
                 gold coin (x 48)                                     16 x 16 each
  row 1 (y 16):  galactic coin (x 0), bullet (x 16)                   16 x 16 each
                 magazine mark (x 32)                                  8 x 16
  row 2 (y 32):  bar frame (x 0)                                      60 x 5
"""
import os
import sys

sys.dont_write_bytecode = True  # leave no cache folder beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sprites import OUTLINE, TRANSPARENT, Image, write_sheets  # noqa: E402

# The heart's shape inside its 16 x 16 cell; the outline is added around it.
HEART = (
    "................",
    "................",
    "...###....###...",
    "..#####..#####..",
    ".##############.",
    ".##############.",
    ".##############.",
    ".##############.",
    "..############..",
    "...##########...",
    "....########....",
    ".....######.....",
    "......####......",
    ".......##.......",
    "................",
    "................",
)


def heart(img, ox, oy, fill, shade, shine):
    """A heart with a shaded lower right and a highlight on its upper left lobe."""
    for y, line in enumerate(HEART):
        for x, mark in enumerate(line):
            if mark != "#":
                continue
            edge = HEART[y][x + 1] != "#" or HEART[y + 1][x] != "#"
            img.set(ox + x, oy + y, shade if edge and (x >= 8 or y >= 9) else fill)
    for x, y in ((3, 4), (4, 4), (3, 5)):
        img.set(ox + x, oy + y, shine)
    img.outline(ox, oy, 16, 16)


def empty_heart(img, ox, oy):
    """The container of a heart: its outline around a dark, see-through inside."""
    for y, line in enumerate(HEART):
        for x, mark in enumerate(line):
            if mark == "#":
                img.set(ox + x, oy + y, (40, 30, 46, 150))
    img.outline(ox, oy, 16, 16)


def coin(img, ox, oy, face, rim, shine, emblem):
    for y in range(16):
        for x in range(16):
            d = ((x - 7.5) ** 2 + (y - 7.5) ** 2) ** 0.5
            if d < 4.7:
                img.set(ox + x, oy + y, face)
            elif d < 6.1:
                img.set(ox + x, oy + y, rim)
    emblem(img, ox, oy)
    for x, y in ((5, 4), (4, 5)):
        img.set(ox + x, oy + y, shine)
    img.outline(ox, oy, 16, 16)


def gold_emblem(img, ox, oy):
    """A raised bar across the coin's face."""
    dark = (176, 122, 28, 255)
    img.rect(ox + 7, oy + 5, 2, 6, dark)


def galactic_emblem(img, ox, oy):
    """A four-pointed star."""
    star = (250, 246, 255, 255)
    for x, y in ((7, 4), (8, 4), (7, 5), (8, 5), (5, 7), (6, 7), (9, 7), (10, 7), (5, 8), (6, 8), (9, 8), (10, 8),
                 (7, 6), (8, 6), (7, 7), (8, 7), (7, 8), (8, 8), (7, 9), (8, 9), (7, 10), (8, 10), (7, 11), (8, 11)):
        img.set(ox + x, oy + y, star)


def bullet(img, ox, oy):
    """A cartridge standing upright: copper tip, brass case, darker rim."""
    tip, tip_shade = (214, 120, 64, 255), (168, 86, 44, 255)
    case, case_shade, rim = (226, 184, 78, 255), (178, 136, 48, 255), (140, 102, 36, 255)
    img.rect(ox + 7, oy + 2, 2, 1, tip)
    img.rect(ox + 6, oy + 3, 4, 3, tip)
    img.rect(ox + 9, oy + 3, 1, 3, tip_shade)
    img.rect(ox + 6, oy + 6, 4, 7, case)
    img.rect(ox + 9, oy + 6, 1, 7, case_shade)
    img.rect(ox + 5, oy + 13, 6, 1, rim)
    img.outline(ox, oy, 16, 16)


def mark(img, ox, oy):
    """One round of the magazine: a light bar with rounded ends, 8 x 16."""
    body, shade = (250, 230, 150, 255), (214, 188, 98, 255)
    img.rect(ox + 2, oy + 2, 4, 12, body)
    img.rect(ox + 5, oy + 2, 1, 12, shade)
    for x, y in ((2, 2), (5, 2), (2, 13), (5, 13)):
        img.set(ox + x, oy + y, TRANSPARENT)
    img.outline(ox, oy, 8, 16)


def bar_frame(img, ox, oy):
    """A thin light border around a dark inside, 60 x 5 (shown at about 220 x 18)."""
    border, inside = (150, 140, 164, 255), (22, 18, 28, 235)
    img.rect(ox, oy, 60, 5, border)
    img.rect(ox + 1, oy + 1, 58, 3, inside)


def hud():
    img = Image(64, 48)
    heart(img, 0, 0, (224, 44, 64, 255), (170, 24, 44, 255), (255, 170, 176, 255))
    heart(img, 16, 0, (250, 214, 214, 255), (222, 178, 184, 255), (255, 246, 246, 255))
    empty_heart(img, 32, 0)
    coin(img, 48, 0, (244, 204, 64, 255), (196, 144, 36, 255), (255, 244, 180, 255), gold_emblem)
    coin(img, 0, 16, (120, 84, 226, 255), (70, 48, 160, 255), (200, 184, 255, 255), galactic_emblem)
    bullet(img, 16, 16)
    mark(img, 32, 16)
    bar_frame(img, 0, 32)
    return img



if __name__ == "__main__":
    write_sheets(__doc__, (("hud.png", hud),))
