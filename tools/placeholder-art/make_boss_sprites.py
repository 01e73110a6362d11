#!/usr/bin/env python3
"""Regenerates the placeholder sheets of the bosses, content/sprites/boss.png and boss2.png (Python 3 standard library only).

    python3 tools/placeholder-art/make_boss_sprites.py [--out DIR]

Drawn from code, pixel by pixel, with the image helpers of make_sprites.py beside this script, so the
output is the same on every machine. The boss is the Lode Warden, a hulking rock golem with a
glowing ore core: amber in the first phase, red in the second. 256 x 96:
  rows 0-1, 32 x 32 cells counted from the top-left corner (row 0 first phase, row 1 second phase):
      column 0-1 idle (the core breathing), 2 wind-up (arms raised, core bright), 3 firing (core
      white-hot, mouth open), 4 roar (arms wide), 5 belly open (the spawn attack), 6 aiming to the
      right (the shotgun, flipped for the left), 7 cracked; row 1 column 7: the rubble left at death
  row 2, 16 x 16 cells at y 64: the laser beam (x 0), the beam warming up (x 16), the way back,
      a lift cage (x 32), the rubble's ore glint (x 48)
boss2.png (256 x 64) is the second biome's boss, the Shard Colossus: the same body of blue crystal
rock with a sea-green core in the first phase and a violet-white one in the second, rows 0-1 as in
boss.png (its arena shares boss.png's row 2).
"""
import os
import sys

sys.dont_write_bytecode = True  # leave no cache folder beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sprites import OUTLINE, Image, noise, write_sheets  # noqa: E402

BIG = 32
CELL = 16
ROCK = (104, 96, 118, 255)
ROCK_LIGHT = (150, 142, 164, 255)
ROCK_DARK = (62, 56, 74, 255)
CORES = ((250, 186, 60, 255), (236, 58, 48, 255))
# The Shard Colossus: rock, light, dark, and its two cores.
CRYSTAL = ((70, 104, 150, 255), (130, 180, 220, 255), (34, 52, 84, 255))
CRYSTAL_CORES = ((64, 230, 176, 255), (214, 150, 255, 255))
WHITE_HOT = (255, 246, 214, 255)
IDLE0, IDLE1, WINDUP, FIRE, ROAR, BELLY, AIM, CRACKED = range(8)


def shade(c, f):
    return tuple(max(0, min(255, int(v * f))) for v in c[:3]) + (c[3],)


def blob(img, cx, cy, rx, ry, seed, rock=(ROCK, ROCK_LIGHT, ROCK_DARK)):
    """A lumpy rock mass lit from the top left (`rock`: base, light and dark colours)."""
    base, light, dark = rock
    for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
        for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
            dx, dy = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
            d = dx * dx + dy * dy
            if d > 1 - (noise(x, y, seed) % 3) * 0.06:
                continue
            c = light if dx + dy < -0.8 else dark if dx + dy > 0.6 else base
            if noise(x, y, seed + 1) % 11 == 0:
                c = shade(c, 0.82)
            img.set(x, y, c)


def core(img, cx, cy, r, colour):
    for y in range(int(cy - r) - 1, int(cy + r) + 2):
        for x in range(int(cx - r) - 1, int(cx + r) + 2):
            d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
            if d <= r:
                img.set(x, y, WHITE_HOT if d < r * 0.4 else colour)


def warden(img, ox, oy, pose, phase, rock=(ROCK, ROCK_LIGHT, ROCK_DARK), cores=CORES):
    colour = cores[phase]
    bob = 1 if pose == IDLE1 else 0
    top = oy + 6 + bob
    # Legs.
    img.rect(ox + 9, oy + 25, 5, 6, rock[2])
    img.rect(ox + 18, oy + 25, 5, 6, rock[2])
    # Body and head.
    blob(img, ox + 16, top + 11, 10, 10, 7 + phase, rock)
    blob(img, ox + 16, top + 1, 5, 4, 9, rock)
    # Arms: down at rest, raised for a wind-up, wide for the roar, one forward to aim.
    arms = {
        WINDUP: ((-11, -6), (11, -6)),
        FIRE: ((-11, -4), (11, -4)),
        ROAR: ((-13, 0), (13, 0)),
        AIM: ((-9, 6), (13, 2)),
    }.get(pose, ((-11, 5), (11, 5)))
    for ax, ay in arms:
        blob(img, ox + 16 + ax, top + 10 + ay, 3.5, 5, 21 + ax, rock)
    if pose == AIM:
        img.rect(ox + 28, top + 11, 4, 3, colour)
    # The core, and the eyes.
    r = {WINDUP: 4.5, FIRE: 5, ROAR: 4, BELLY: 5.5}.get(pose, 3.5 + 0.5 * bob)
    core(img, ox + 16, top + 12, r, WHITE_HOT if pose == FIRE else colour)
    if pose == BELLY:
        img.rect(ox + 12, top + 16, 8, 3, rock[2])
        for ex in (13, 16, 19):
            img.set(ox + ex, top + 17, (120, 200, 190, 255))
    eye = WHITE_HOT if pose in (FIRE, ROAR) else colour
    img.set(ox + 14, top, eye)
    img.set(ox + 18, top, eye)
    if pose in (FIRE, ROAR):
        img.rect(ox + 15, top + 3, 3, 1, OUTLINE)
    if pose == CRACKED:
        for k in range(8):
            img.set(ox + 10 + k, top + 4 + k, OUTLINE)
            img.set(ox + 22 - k // 2, top + 6 + k, OUTLINE)
    # Second phase: glowing seams in the rock.
    if phase == 1:
        for k in range(5):
            img.set(ox + 8 + k, top + 14 - k, shade(colour, 0.9))
            img.set(ox + 24 - k, top + 15 - k, shade(colour, 0.9))
    img.outline(ox, oy, BIG, BIG)


def rubble(img, ox, oy, rock=(ROCK, ROCK_LIGHT, ROCK_DARK), cores=CORES):
    for i, (cx, cy, r) in enumerate(((9, 26, 5), (17, 27, 6), (24, 26, 4), (14, 22, 4), (21, 22, 3))):
        blob(img, ox + cx, oy + cy, r, r * 0.7, 40 + i, rock)
    core(img, ox + 17, oy + 25, 1.5, shade(cores[0], 0.7))
    img.outline(ox, oy, BIG, BIG)


def small(img, oy):
    # 0: the beam, bright in the middle; 1: the beam warming up, thin and dim.
    for x in range(CELL):
        for y in range(5, 11):
            edge = y in (5, 10)
            img.set(x, oy + y, (255, 120, 80, 255) if edge else (255, 236, 200, 255))
            if 6 <= y <= 9:
                img.set(16 + x, oy + y, (200, 80, 60, 150) if y in (6, 9) else (240, 150, 120, 170))
    # 2: the lift cage back up.
    steel, light = (150, 160, 176, 255), (210, 218, 230, 255)
    img.rect(32 + 1, oy + 1, 14, 14, (40, 44, 60, 255))
    for x in (1, 5, 10, 14):
        img.rect(32 + x, oy + 1, 1, 14, steel)
    img.rect(32 + 1, oy + 1, 14, 2, light)
    img.rect(32 + 1, oy + 13, 14, 2, (236, 190, 52, 255))
    img.outline(32, oy, CELL, CELL)
    # 3: an ore glint.
    core(img, 56, oy + 8, 3, CORES[0])
    img.outline(48, oy, CELL, CELL)


def sheet():
    img = Image(8 * BIG, 2 * BIG + CELL)
    for phase in (0, 1):
        for pose in range(8):
            if phase == 1 and pose == CRACKED:
                rubble(img, pose * BIG, BIG)
            else:
                warden(img, pose * BIG, phase * BIG, pose, phase)
    small(img, 2 * BIG)
    return img


def sheet2():
    img = Image(8 * BIG, 2 * BIG)
    for phase in (0, 1):
        for pose in range(8):
            if phase == 1 and pose == CRACKED:
                rubble(img, pose * BIG, BIG, CRYSTAL, CRYSTAL_CORES)
            else:
                warden(img, pose * BIG, phase * BIG, pose, phase, CRYSTAL, CRYSTAL_CORES)
                if pose != CRACKED:
                    crystal_spikes(img, pose * BIG, phase * BIG, pose == IDLE1)
    return img


def crystal_spikes(img, ox, oy, bob):
    """Crystals growing out of the Colossus's shoulders and head."""
    top = oy + 6 + (1 if bob else 0)
    for sx, h in ((9, 5), (12, 4), (20, 4), (23, 5), (16, 3)):
        for k in range(h):
            y = top + (1 if sx == 16 else 6) - k - (4 if sx == 16 else 0)
            img.set(ox + sx, y, CRYSTAL[1] if k < h - 1 else (236, 250, 255, 255))
    img.outline(ox, oy, BIG, BIG)


if __name__ == "__main__":
    write_sheets(__doc__, (("boss.png", sheet), ("boss2.png", sheet2)))
