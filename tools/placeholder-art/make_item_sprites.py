#!/usr/bin/env python3
"""Regenerates the placeholder item and ore-rock sheets of content/sprites/ (Python 3 standard library only).

    python3 tools/placeholder-art/make_item_sprites.py [--out DIR]

Drawn from code, pixel by pixel, with the image helpers of make_sprites.py beside this script, so the
output is the same on every machine. Cells are counted from the top-left corner.
  items.png   128 x 64   16 x 16 cells
      row 0: ore Lowrone, ore Sillium, ore Break, gold coin, five gold coins, gold pile,
             galactic coin, placeholder (nothing)
      row 1: small ammo pack, big ammo crate, health potion, stamina potion, ancient gear,
             glow shard, lift key, default pet (mole)
      row 2: pickaxe tier 1, pickaxe tier 2, pickaxe tier 3, rusty sword, crystal blade,
             pistol, rifle, pistol bullet
      row 3: rifle bullet, lantern pet (firefly), ultimate: spawn (turret), ultimate: stat change
             (up arrow), ultimate: invincibility (shield), ultimate: bombs, ore Prismite, empty
  rocks.png   160 x 192
      rows 0-2 (16 x 16 cells): small rock of tier 1, 2, 3; columns: damage stage 0 (intact) to 3
      rows 3-5 (32 x 32 cells, from y = 48): big rock of tier 1, 2, 3; columns: stage 0 to 4
      y = 144 (16 x 16 cells): small prismite rock (tier 3, the second biome); stages 0 to 3
      y = 160 (32 x 32 cells): big prismite rock; stages 0 to 4
"""
import math
import os
import sys

sys.dont_write_bytecode = True  # leave no cache folder beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sprites import OUTLINE, Image, noise, write_sheets  # noqa: E402

CELL = 16

# Ore colours by tier: base, light, dark.
ORES = (
    ((214, 120, 52, 255), (250, 178, 96, 255), (150, 74, 30, 255)),   # Lowrone: copper orange
    ((70, 170, 220, 255), (160, 230, 255, 255), (36, 100, 160, 255)),  # Sillium: ice blue
    ((178, 56, 140, 255), (240, 120, 200, 255), (104, 28, 84, 255)),   # Break: magenta
    ((64, 214, 170, 255), (180, 255, 226, 255), (24, 130, 110, 255)),  # Prismite: sea green
)
GOLD, GOLD_LIGHT, GOLD_DARK = (236, 190, 52, 255), (255, 236, 140, 255), (170, 118, 24, 255)
WOOD, WOOD_DARK = (146, 98, 56, 255), (100, 64, 36, 255)
STEEL, STEEL_LIGHT, STEEL_DARK = (168, 176, 188, 255), (226, 232, 240, 255), (104, 110, 124, 255)
WHITE = (250, 250, 250, 255)


def disc(img, cx, cy, r, c):
    for y in range(int(cy - r) - 1, int(cy + r) + 2):
        for x in range(int(cx - r) - 1, int(cx + r) + 2):
            if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                img.set(x, y, c)


def ellipse(img, cx, cy, rx, ry, c):
    for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
        for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
            if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1:
                img.set(x, y, c)


def line(img, x0, y0, x1, y1, c, width=1):
    steps = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(steps + 1):
        x = round(x0 + (x1 - x0) * i / steps)
        y = round(y0 + (y1 - y0) * i / steps)
        img.rect(x, y, width, width, c)


# ---- items.png -------------------------------------------------------------------------------

def ore(img, ox, oy, tier):
    base, light, dark = ORES[tier]
    # An uneven nugget: an ellipse with a bumpy rim.
    for y in range(16):
        for x in range(16):
            dx, dy = (x + 0.5 - 8) / 6.0, (y + 0.5 - 9) / 5.0
            bump = (noise(x, y, 11 + tier) / 255.0) * 0.25
            if dx * dx + dy * dy <= 1 - bump:
                shade = light if dx + dy < -0.6 else dark if dx + dy > 0.7 else base
                img.set(ox + x, oy + y, shade)
    # Facets and a sparkle.
    line(img, ox + 5, oy + 8, ox + 9, oy + 12, dark)
    line(img, ox + 9, oy + 6, ox + 11, oy + 10, dark)
    img.set(ox + 5, oy + 6, WHITE)
    img.set(ox + 6, oy + 5, WHITE)
    img.outline(ox, oy, 16, 16)


def coin(img, ox, oy, cx, cy, r=4.5, base=GOLD, light=GOLD_LIGHT, dark=GOLD_DARK):
    disc(img, ox + cx, oy + cy, r, dark)
    disc(img, ox + cx - 0.5, oy + cy - 0.5, r - 1, base)
    img.rect(ox + int(cx) - 1, oy + int(cy) - 2, 1, 4, light)


def gold_coin(img, ox, oy):
    coin(img, ox, oy, 8, 8, 5.5)
    img.outline(ox, oy, 16, 16)


def gold_five(img, ox, oy):
    for cx, cy in ((5, 10), (11, 10), (8, 6)):
        coin(img, ox, oy, cx, cy, 3.8)
    img.outline(ox, oy, 16, 16)


def gold_pile(img, ox, oy):
    ellipse(img, ox + 8, oy + 12, 7, 3.5, GOLD_DARK)
    ellipse(img, ox + 8, oy + 11, 6, 3, GOLD)
    for cx, cy in ((4, 8), (12, 8), (8, 6), (6, 4), (10, 4)):
        coin(img, ox, oy, cx, cy, 2.8)
    img.outline(ox, oy, 16, 16)


def galactic_coin(img, ox, oy):
    coin(img, ox, oy, 8, 8, 6, (120, 80, 220, 255), (200, 180, 255, 255), (64, 36, 140, 255))
    # A four-pointed star.
    star = (120, 255, 230, 255)
    line(img, ox + 8, oy + 4, ox + 8, oy + 11, star)
    line(img, ox + 5, oy + 7, ox + 11, oy + 7, star)
    img.rect(ox + 7, oy + 6, 3, 3, star)
    img.outline(ox, oy, 16, 16)


def placeholder(img, ox, oy):
    grey = (130, 130, 140, 255)
    for i in range(2, 14, 2):
        img.set(ox + i, oy + 2, grey)
        img.set(ox + i, oy + 13, grey)
        img.set(ox + 2, oy + i, grey)
        img.set(ox + 13, oy + i, grey)
    for x, y in ((6, 5), (7, 4), (8, 4), (9, 5), (9, 6), (8, 7), (7, 8), (7, 9), (7, 11)):
        img.set(ox + x, oy + y, grey)


def ammo_small(img, ox, oy):
    box, box_dark = (86, 110, 60, 255), (58, 76, 40, 255)
    img.rect(ox + 3, oy + 8, 10, 6, box)
    img.rect(ox + 3, oy + 12, 10, 2, box_dark)
    for x in (5, 9):
        img.rect(ox + x, oy + 4, 2, 4, GOLD)
        img.rect(ox + x, oy + 3, 2, 1, STEEL)
    img.outline(ox, oy, 16, 16)


def ammo_big(img, ox, oy):
    box, box_dark = (86, 110, 60, 255), (58, 76, 40, 255)
    img.rect(ox + 1, oy + 7, 14, 8, box)
    img.rect(ox + 1, oy + 13, 14, 2, box_dark)
    img.rect(ox + 6, oy + 9, 4, 2, GOLD)  # the crate's label
    for x in (2, 5, 8, 11):
        img.rect(ox + x, oy + 2, 2, 5, GOLD)
        img.rect(ox + x, oy + 1, 2, 1, STEEL)
    img.outline(ox, oy, 16, 16)


def potion(img, ox, oy, liquid, liquid_light):
    glass = (200, 220, 230, 255)
    img.rect(ox + 6, oy + 1, 4, 2, WOOD)  # cork
    img.rect(ox + 6, oy + 3, 4, 3, glass)
    disc(img, ox + 8, oy + 10, 5, glass)
    disc(img, ox + 8, oy + 10.5, 4, liquid)
    img.rect(ox + 5, oy + 8, 2, 2, liquid_light)
    img.outline(ox, oy, 16, 16)


def gear(img, ox, oy):
    bronze, dark = (196, 150, 80, 255), (120, 86, 40, 255)
    for k in range(8):
        a = k * math.pi / 4
        img.rect(ox + round(7 + 6 * math.cos(a)), oy + round(7 + 6 * math.sin(a)), 2, 2, bronze)
    disc(img, ox + 8, oy + 8, 5, bronze)
    disc(img, ox + 8, oy + 8, 2, dark)
    img.outline(ox, oy, 16, 16)


def shard(img, ox, oy):
    green, light, dark = (80, 220, 120, 255), (190, 255, 210, 255), (30, 140, 70, 255)
    for y in range(1, 15):
        half = 5 - abs(y - 8) * 5 // 7
        for x in range(8 - half, 8 + half + 1):
            img.set(ox + x, oy + y, light if x < 8 and y < 8 else dark if x > 8 else green)
    img.outline(ox, oy, 16, 16)


def key(img, ox, oy):
    disc(img, ox + 5, oy + 5, 4, GOLD)
    disc(img, ox + 5, oy + 5, 1.6, (0, 0, 0, 0))
    line(img, ox + 7, oy + 7, ox + 13, oy + 13, GOLD, 2)
    img.rect(ox + 10, oy + 12, 2, 2, GOLD_DARK)
    img.rect(ox + 12, oy + 10, 2, 2, GOLD_DARK)
    img.outline(ox, oy, 16, 16)


def mole(img, ox, oy):
    fur, nose = (120, 96, 84, 255), (236, 140, 150, 255)
    ellipse(img, ox + 8, oy + 10, 6, 5, fur)
    img.set(ox + 6, oy + 8, OUTLINE)
    img.set(ox + 10, oy + 8, OUTLINE)
    img.rect(ox + 7, oy + 10, 2, 2, nose)
    img.rect(ox + 3, oy + 13, 3, 2, nose)
    img.rect(ox + 10, oy + 13, 3, 2, nose)
    img.outline(ox, oy, 16, 16)


def firefly(img, ox, oy):
    wing, body, glow = (200, 230, 255, 255), (70, 60, 90, 255), (255, 240, 120, 255)
    ellipse(img, ox + 5, oy + 5, 3, 2.5, wing)
    ellipse(img, ox + 11, oy + 5, 3, 2.5, wing)
    ellipse(img, ox + 8, oy + 8, 2.5, 3, body)
    disc(img, ox + 8, oy + 12.5, 2.8, glow)
    img.outline(ox, oy, 16, 16)


def pickaxe(img, ox, oy, head, head_light):
    line(img, ox + 3, oy + 13, ox + 10, oy + 6, WOOD, 2)
    line(img, ox + 3, oy + 14, ox + 4, oy + 13, WOOD_DARK, 1)
    # The head: a curved bar across the top of the handle.
    for i, (x, y) in enumerate(((2, 5), (3, 4), (4, 3), (5, 2), (6, 2), (7, 2), (8, 2), (9, 3),
                                (10, 3), (11, 4), (12, 5), (13, 7), (14, 9))):
        img.rect(ox + x, oy + y, 1 if i in (0, 12) else 2, 2, head)
    img.rect(ox + 6, oy + 2, 3, 1, head_light)
    img.outline(ox, oy, 16, 16)


def sword(img, ox, oy, blade, blade_light):
    line(img, ox + 6, oy + 9, ox + 13, oy + 2, blade, 2)
    line(img, ox + 7, oy + 8, ox + 13, oy + 2, blade_light, 1)
    line(img, ox + 3, oy + 8, ox + 7, oy + 12, GOLD_DARK, 1)  # cross-guard
    line(img, ox + 2, oy + 13, ox + 5, oy + 10, WOOD, 2)  # grip
    img.rect(ox + 1, oy + 14, 2, 1, GOLD)
    img.outline(ox, oy, 16, 16)


def pistol(img, ox, oy):
    img.rect(ox + 2, oy + 5, 11, 3, STEEL)
    img.rect(ox + 2, oy + 5, 11, 1, STEEL_LIGHT)
    img.rect(ox + 3, oy + 8, 3, 5, WOOD)
    img.rect(ox + 7, oy + 8, 2, 2, STEEL_DARK)  # trigger guard
    img.outline(ox, oy, 16, 16)


def rifle(img, ox, oy):
    img.rect(ox + 1, oy + 6, 14, 2, STEEL)
    img.rect(ox + 10, oy + 5, 5, 1, STEEL_LIGHT)
    img.rect(ox + 1, oy + 8, 5, 3, WOOD)
    img.rect(ox + 6, oy + 8, 2, 3, STEEL_DARK)
    img.rect(ox + 5, oy + 4, 4, 2, STEEL_DARK)  # sight
    img.outline(ox, oy, 16, 16)


def bullet(img, ox, oy, length, thick):
    y = 8 - thick // 2
    img.rect(ox + 8 - length // 2, oy + y, length, thick, GOLD)
    img.rect(ox + 8 + length // 2, oy + y + 1 if thick > 2 else oy + y, 1, max(1, thick - 2), GOLD_LIGHT)
    img.rect(ox + 8 - length // 2, oy + y, 1, thick, GOLD_DARK)
    img.outline(ox, oy, 16, 16)


def turret_icon(img, ox, oy):
    img.rect(ox + 4, oy + 10, 8, 4, STEEL_DARK)
    disc(img, ox + 8, oy + 8, 3.5, STEEL)
    img.rect(ox + 9, oy + 7, 6, 2, STEEL_LIGHT)
    img.outline(ox, oy, 16, 16)


def arrow_icon(img, ox, oy):
    green = (90, 220, 110, 255)
    for y in range(2, 8):
        half = y - 2
        img.rect(ox + 8 - half, oy + y, 2 * half + 1, 1, green)
    img.rect(ox + 6, oy + 8, 5, 6, green)
    img.outline(ox, oy, 16, 16)


def shield_icon(img, ox, oy):
    blue, light = (70, 130, 230, 255), (180, 210, 255, 255)
    for y in range(2, 15):
        half = 6 if y < 9 else 6 - (y - 8)
        img.rect(ox + 8 - half, oy + y, 2 * half, 1, blue)
    img.rect(ox + 7, oy + 3, 2, 9, light)
    img.outline(ox, oy, 16, 16)


def bomb_icon(img, ox, oy):
    body, shine = (56, 56, 70, 255), (140, 140, 160, 255)
    disc(img, ox + 7, oy + 10, 5, body)
    img.rect(ox + 5, oy + 7, 2, 2, shine)
    line(img, ox + 10, oy + 5, ox + 12, oy + 3, WOOD, 1)
    img.rect(ox + 12, oy + 1, 2, 2, (255, 160, 40, 255))
    img.outline(ox, oy, 16, 16)


def items():
    img = Image(128, 64)
    rows = (
        (lambda i, x, y: ore(i, x, y, 0), lambda i, x, y: ore(i, x, y, 1), lambda i, x, y: ore(i, x, y, 2),
         gold_coin, gold_five, gold_pile, galactic_coin, placeholder),
        (ammo_small, ammo_big,
         lambda i, x, y: potion(i, x, y, (220, 50, 60, 255), (255, 150, 150, 255)),
         lambda i, x, y: potion(i, x, y, (80, 200, 90, 255), (180, 255, 170, 255)),
         gear, shard, key, mole),
        (lambda i, x, y: pickaxe(i, x, y, (130, 120, 110, 255), (180, 170, 160, 255)),
         lambda i, x, y: pickaxe(i, x, y, STEEL, STEEL_LIGHT),
         lambda i, x, y: pickaxe(i, x, y, ORES[1][0], ORES[1][1]),
         lambda i, x, y: sword(i, x, y, (170, 130, 100, 255), (210, 180, 150, 255)),
         lambda i, x, y: sword(i, x, y, ORES[1][0], ORES[1][1]),
         pistol, rifle, lambda i, x, y: bullet(i, x, y, 6, 2)),
        (lambda i, x, y: bullet(i, x, y, 10, 4), firefly, turret_icon, arrow_icon, shield_icon, bomb_icon,
         lambda i, x, y: ore(i, x, y, 3)),
    )
    for row, cells in enumerate(rows):
        for col, draw in enumerate(cells):
            draw(img, col * CELL, row * CELL)
    return img


# ---- rocks.png -------------------------------------------------------------------------------

ROCKS = (
    ((120, 100, 86, 255), (150, 128, 110, 255), (84, 70, 60, 255)),    # tier 1: brown stone
    ((104, 112, 128, 255), (136, 146, 164, 255), (70, 76, 90, 255)),   # tier 2: slate
    ((70, 60, 84, 255), (100, 88, 118, 255), (44, 36, 54, 255)),       # tier 3: dark basalt
    ((40, 70, 88, 255), (70, 120, 140, 255), (22, 40, 54, 255)),       # prismite: deep blue crystal rock
)


def rock(img, ox, oy, size, tier, stage, stages):
    """A boulder of `size` pixels; each damage stage adds cracks and knocks a chunk off the top."""
    base, light, dark = ROCKS[tier]
    vein = ORES[tier][0]
    s = size / 16.0
    cx, cy = size / 2, size * 0.58
    rx, ry = size * 0.44, size * 0.38
    bite = stage / stages  # how much of the top is gone
    for y in range(size):
        for x in range(size):
            dx, dy = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
            rim = (noise(x, y, 30 + tier) / 255.0) * 0.18
            if dx * dx + dy * dy > 1 - rim:
                continue
            jag = (noise(x // max(1, size // 8), 0, 40 + stage) / 255.0 - 0.5) * 0.5
            if stage > 0 and dy < -1 + bite * 1.2 + jag:
                continue  # the top is knocked off, along a jagged edge
            shade = light if dx + dy < -0.5 else dark if dx + dy > 0.8 else base
            img.set(ox + x, oy + y, shade)
    # Ore veins that stay visible until the rock breaks.
    for vx, vy in ((0.35, 0.55), (0.62, 0.68), (0.5, 0.8)):
        px, py = ox + int(vx * size), oy + int(vy * size)
        if img.get(px, py)[3] != 0:
            img.rect(px, py, max(1, int(2 * s)), max(1, int(2 * s)), vein)
    # Cracks, one more per stage.
    cracks = ((0.5, 0.3, 0.38, 0.6), (0.3, 0.45, 0.5, 0.75), (0.7, 0.4, 0.58, 0.7), (0.45, 0.6, 0.7, 0.9))
    for k in range(stage):
        x0, y0, x1, y1 = (int(v * size) for v in cracks[k % len(cracks)])
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            px, py = ox + round(x0 + (x1 - x0) * i / steps), oy + round(y0 + (y1 - y0) * i / steps)
            if img.get(px, py)[3] != 0:  # cracks only on the stone itself
                img.set(px, py, OUTLINE)
    img.outline(ox, oy, size, size)


def rocks():
    img = Image(160, 192)
    for tier in range(3):
        for stage in range(4):
            rock(img, stage * 16, tier * 16, 16, tier, stage, 3)
        for stage in range(5):
            rock(img, stage * 32, 48 + tier * 32, 32, tier, stage, 4)
    for stage in range(4):
        rock(img, stage * 16, 144, 16, 3, stage, 3)
    for stage in range(5):
        rock(img, stage * 32, 160, 32, 3, stage, 4)
    return img



if __name__ == "__main__":
    write_sheets(__doc__, (("items.png", items), ("rocks.png", rocks)))
