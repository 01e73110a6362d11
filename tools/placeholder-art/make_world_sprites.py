#!/usr/bin/env python3
"""Regenerates the placeholder sheet of the mine's props, content/sprites/world.png (Python 3 standard library only).

    python3 tools/placeholder-art/make_world_sprites.py [--out DIR]

Drawn from code, pixel by pixel, with the image helpers of make_sprites.py beside this script, so the
output is the same on every machine. Cells are 16 x 16, counted from the top-left corner.
  world.png   64 x 48
      row 0: wooden chest: closed, lid lifting, lid up, open and empty
      row 1: golden chest: the same four frames
      row 2: crystal chest (the second boss's loot): the same four frames
  The lid rises over frames 1 and 2 with a glow from inside; frame 2 is the moment the loot jumps
  out, frame 3 the chest left behind.
"""
import os
import sys

sys.dont_write_bytecode = True  # leave no cache folder beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sprites import OUTLINE, Image, write_sheets  # noqa: E402

CELL = 16

# Body, body shade, band, band light, lock.
CHESTS = (
    ((150, 98, 52, 255), (104, 64, 32, 255), (120, 124, 136, 255), (196, 202, 214, 255), (236, 190, 52, 255)),
    ((222, 170, 48, 255), (160, 112, 24, 255), (120, 60, 150, 255), (190, 130, 230, 255), (250, 246, 220, 255)),
    ((60, 150, 170, 255), (34, 96, 118, 255), (200, 236, 244, 255), (250, 255, 255, 255), (64, 214, 170, 255)),
)
GLOW, GLOW_LIGHT = (255, 214, 110, 255), (255, 246, 200, 255)
DARK_INSIDE = (46, 28, 20, 255)


def chest(img, ox, oy, kind, frame):
    body, shade, band, band_light, lock = CHESTS[kind]
    # The box: 12 wide, 7 high, standing on the bottom of the cell.
    img.rect(ox + 2, oy + 8, 12, 7, body)
    img.rect(ox + 2, oy + 13, 12, 2, shade)
    for x in (4, 11):
        img.rect(ox + x, oy + 8, 1, 7, band)
    # The lid: closed on top of the box, lifted by 1 and 3 pixels, then thrown back.
    lift = (0, 1, 3, 0)[frame]
    if frame < 3:
        top = oy + 4 - lift
        img.rect(ox + 2, top, 12, 4, body)
        img.rect(ox + 3, top - 1, 10, 1, body)
        img.rect(ox + 2, top + 3, 12, 1, shade)
        for x in (4, 11):
            img.rect(ox + x, top - 1, 1, 5, band)
        img.set(ox + 4, top, band_light)
        img.set(ox + 11, top, band_light)
    else:
        # Thrown back: a thin dark edge above the open box.
        img.rect(ox + 2, oy + 3, 12, 2, shade)
        img.rect(ox + 4, oy + 3, 1, 2, band)
        img.rect(ox + 11, oy + 3, 1, 2, band)
    if frame == 0:
        img.rect(ox + 7, oy + 7, 2, 3, lock)
        img.set(ox + 7, oy + 9, OUTLINE)
    else:
        # The open mouth of the box, glowing while the loot comes out.
        inside = DARK_INSIDE if frame == 3 else GLOW
        img.rect(ox + 3, oy + 6, 10, 2, inside)
        if frame in (1, 2):
            img.rect(ox + 5, oy + 7, 6, 1, GLOW_LIGHT)
        if frame == 2:
            # Sparks on both sides of the raised lid.
            for x, y in ((1, 5), (0, 2), (14, 4), (15, 1)):
                img.set(ox + x, oy + y, GLOW_LIGHT)
        img.rect(ox + 7, oy + 9, 2, 2, lock)
    img.outline(ox, oy, CELL, CELL)


def world():
    img = Image(64, 48)
    for kind in range(3):
        for frame in range(4):
            chest(img, frame * CELL, kind * CELL, kind, frame)
    return img



if __name__ == "__main__":
    write_sheets(__doc__, (("world.png", world),))
