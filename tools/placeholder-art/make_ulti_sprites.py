#!/usr/bin/env python3
"""Regenerates the placeholder sheets of the abilities, the pets and the second skin.

    python3 tools/placeholder-art/make_ulti_sprites.py [--out DIR]

Drawn from code, pixel by pixel, with the image helpers of make_sprites.py beside this script, so the
output is the same on every machine. 16 x 16 cells, counted from the top-left corner; 16 pixels per
unit.
  ulti.png       96 x 32  row 0: the player's turret, the mine's fixed turret, a bomb, a bomb with its
                                  fuse lit, the blast ring, the acid pool
                          row 1: relics: a skin (a coat), a pet (a paw), an ability (a star)
  pets.png       64 x 32  rows: the mole, the firefly; columns: idle 1, idle 2, moving 1, moving 2
  surveyor.png 64 x 112 the miner's sheet (player.png) in the surveyor's colours (red helmet,
                          green tunic), with row 6: a third idle pose (the lamp held up)
"""
import math
import os
import sys

sys.dont_write_bytecode = True  # leave no cache folder beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sprites import OUTLINE, TRANSPARENT, Image, player, write_sheets  # noqa: E402


def disc(img, ox, oy, cx, cy, r, c):
    for y in range(16):
        for x in range(16):
            if math.hypot(x + 0.5 - cx, y + 0.5 - cy) <= r:
                img.set(ox + x, oy + y, c)


def turret(img, ox, oy, body, barrel):
    img.rect(ox + 3, oy + 10, 10, 5, (70, 70, 80, 255))
    disc(img, ox, oy, 8, 9, 4.5, body)
    img.rect(ox + 8, oy + 8, 7, 3, barrel)
    img.outline(ox, oy, 16, 16)


def bomb(img, ox, oy, lit):
    disc(img, ox, oy, 8, 10, 5, (40, 40, 52, 255))
    img.rect(ox + 6, oy + 7, 2, 2, (120, 120, 140, 255))
    img.rect(ox + 8, oy + 2, 1, 4, (150, 110, 60, 255))
    if lit:
        img.rect(ox + 7, oy + 0, 3, 3, (255, 200, 60, 255))
        img.set(ox + 8, oy + 1, (255, 255, 220, 255))
    img.outline(ox, oy, 16, 16)


def ring(img, ox, oy):
    for y in range(16):
        for x in range(16):
            d = math.hypot(x + 0.5 - 8, y + 0.5 - 8)
            if 5.5 <= d < 8:
                img.set(ox + x, oy + y, (255, 170, 60, int(255 - (d - 5.5) * 60)))
            elif d < 5.5:
                img.set(ox + x, oy + y, (255, 230, 150, 90))


def pool(img, ox, oy):
    for y in range(16):
        for x in range(16):
            d = math.hypot((x + 0.5 - 8) / 7.5, (y + 0.5 - 9) / 5)
            if d < 1:
                img.set(ox + x, oy + y, (110, 220, 90, 200 if d < 0.7 else 140))


def ulti():
    img = Image(96, 32)
    turret(img, 0, 0, (70, 130, 200, 255), (200, 220, 240, 255))
    turret(img, 16, 0, (170, 60, 50, 255), (90, 40, 36, 255))
    bomb(img, 32, 0, False)
    bomb(img, 48, 0, True)
    ring(img, 64, 0)
    pool(img, 80, 0)
    gold = (250, 210, 80, 255)
    # Relics: a coat, a paw, a star, each on a golden disc.
    for i in range(3):
        disc(img, i * 16, 16, 8, 8, 7, gold)
    img.rect(4, 20, 8, 8, (60, 150, 90, 255))
    img.rect(3, 20, 2, 5, (60, 150, 90, 255))
    img.rect(11, 20, 2, 5, (60, 150, 90, 255))
    disc(img, 16, 16, 8, 10, 3, (120, 80, 60, 255))
    for cx, cy in ((5, 6), (8, 5), (11, 6)):
        disc(img, 16, 16, cx, cy, 1.3, (120, 80, 60, 255))
    for y in range(16):
        for x in range(16):
            a = math.atan2(y + 0.5 - 8, x + 0.5 - 8)
            r = math.hypot(x + 0.5 - 8, y + 0.5 - 8)
            if r < 3 + 2.5 * (0.5 + 0.5 * math.cos(5 * a)):
                img.set(32 + x, 16 + y, (170, 90, 210, 255))
    for i in range(3):
        img.outline(i * 16, 16, 16, 16)
    return img


def mole(img, ox, oy, frame, moving):
    fur, nose, claw = (120, 86, 66, 255), (240, 150, 160, 255), (235, 225, 200, 255)
    bob = 1 if frame else 0
    img.rect(ox + 3, oy + 8 + bob, 10, 6, fur)
    img.rect(ox + 4, oy + 7 + bob, 8, 1, fur)
    img.rect(ox + 12, oy + 10 + bob, 2, 2, nose)
    img.set(ox + 10, oy + 9 + bob, OUTLINE)
    step = (frame * 2) if moving else 0
    img.rect(ox + 4 + step, oy + 14, 2, 1, claw)
    img.rect(ox + 9 - step, oy + 14, 2, 1, claw)
    img.outline(ox, oy, 16, 16)


def firefly(img, ox, oy, frame, moving):
    body, glow, wing = (60, 50, 40, 255), (250, 240, 120, 255), (220, 235, 255, 170)
    lift = (2 if frame else 0) if moving else (1 if frame else 0)
    disc(img, ox, oy, 8, 7 - lift, 5, (250, 240, 120, 60))
    img.rect(ox + 6, oy + 6 - lift, 4, 3, body)
    img.rect(ox + 6, oy + 9 - lift, 4, 3, glow)
    img.rect(ox + 3, oy + 4 - lift - frame, 3, 2, wing)
    img.rect(ox + 10, oy + 4 - lift - frame, 3, 2, wing)
    img.outline(ox, oy, 16, 16)


def pets():
    img = Image(64, 32)
    for row, draw in enumerate((mole, firefly)):
        for col in range(4):
            draw(img, col * 16, row * 16, col % 2, col >= 2)
    return img


def surveyor():
    base = player()
    img = Image(64, 112)
    helmet, tunic, tunic_dark = (224, 176, 48, 255), (60, 120, 178, 255), (44, 92, 140, 255)
    swap = {helmet: (200, 60, 50, 255), tunic: (70, 150, 80, 255), tunic_dark: (50, 110, 60, 255)}
    for y in range(96):
        for x in range(64):
            c = base.get(x, y)
            img.set(x, y, swap.get(c, c))
    # Row 6: standing, the lamp held up in the right hand.
    for y in range(16):
        for x in range(16):
            c = img.get(x, y)
            if c[3] and c != OUTLINE:
                img.set(x, 96 + y, c)
    img.rect(12, 96 + 8, 1, 3, TRANSPARENT)
    img.rect(12, 96 + 3, 1, 5, (236, 188, 150, 255))
    img.rect(12, 96 + 1, 3, 2, (255, 248, 190, 255))
    img.outline(0, 96, 16, 16)
    return img


if __name__ == "__main__":
    write_sheets(__doc__, (("ulti.png", ulti), ("pets.png", pets), ("surveyor.png", surveyor)))
