#!/usr/bin/env python3
"""Regenerates the placeholder enemy sheet content/sprites/enemies.png (Python 3 standard library only).

    python3 tools/placeholder-art/make_enemy_sprites.py [--out DIR]

Drawn from code, pixel by pixel, with the image helpers of make_sprites.py beside this script, so the
output is the same on every machine. 16 x 16 cells, counted from the top-left corner; 16 pixels per
unit. Every kind has its own outline and colour, so that it reads at phone size.
  enemies.png   128 x 160
      rows 0-6, one kind each: chaser (red horned beetle), turret (steel-blue tower with a barrel),
             patroller (green shield bearer), trail layer (purple slug), exploder (orange bomb with
             a fuse), spawner (mustard egg sac), blob (small teal drop)
      columns: 0-1 idle, 2-3 walk, 4-5 attack (the exploder: swelling and glowing), 6-7 death
      row 7: trail puddle, spawn ball (flying, landing), enemy bullet, target marker, crystal shard
             (the prism's bullet)
      rows 8-9, the second biome's kinds, columns as above: shardling (a pale crystal spider),
             prism (a violet crystal pillar with a glowing eye)
"""
import os
import sys

sys.dont_write_bytecode = True  # leave no cache folder beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sprites import OUTLINE, Image, write_sheets  # noqa: E402

CELL = 16
IDLE, WALK, ATTACK, DEATH = 0, 2, 4, 6


def shade(c, f):
    return tuple(max(0, min(255, int(v * f))) for v in c[:3]) + (c[3],)


def ellipse(img, cx, cy, rx, ry, c):
    for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
        for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
            if rx > 0 and ry > 0 and ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1:
                img.set(x, y, c)


def lit_ellipse(img, cx, cy, rx, ry, base):
    """An ellipse lit from the top left: light rim, base, dark lower right."""
    light, dark = shade(base, 1.35), shade(base, 0.65)
    for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
        for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
            if rx <= 0 or ry <= 0:
                continue
            dx, dy = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
            if dx * dx + dy * dy > 1:
                continue
            img.set(x, y, light if dx + dy < -0.9 else dark if dx + dy > 0.7 else base)


def eye(img, x, y, c=(250, 250, 250, 255), pupil=OUTLINE):
    img.set(x, y, c)
    img.set(x, y + 1, pupil)


def finish(img, ox, oy, dead):
    if dead:
        # Greyed, with crosses for eyes drawn by the kind: a corpse reads apart from the living.
        for y in range(oy, oy + CELL):
            for x in range(ox, ox + CELL):
                r, g, b, a = img.get(x, y)
                if a:
                    m = (r + g + b) // 3
                    img.set(x, y, ((r + m) // 2, (g + m) // 2, (b + m) // 2, a))
    img.outline(ox, oy, CELL, CELL)


def chaser(img, ox, oy, kind, i):
    red = (200, 52, 44, 255)
    dead = kind == DEATH
    bob = i if kind in (IDLE, WALK) else 0
    lunge = 2 if kind == ATTACK and i == 1 else 0
    cy = oy + 10 - bob + (2 if dead else 0)
    cx = ox + 8 + lunge
    lit_ellipse(img, cx, cy, 6, 4 if not dead else 2.5, red)
    # Horns.
    for k in range(3):
        img.set(cx - 4 - k // 2, cy - 4 - k, (236, 224, 200, 255))
        img.set(cx + 3 + k // 2, cy - 4 - k, (236, 224, 200, 255))
    # Legs, alternating while walking.
    for n, lx in enumerate((-4, -1, 2, 5)):
        up = 1 if kind == WALK and (n + i) % 2 else 0
        img.set(cx + lx, cy + 4 - up, OUTLINE)
    if dead:
        img.set(cx - 2, cy - 1, OUTLINE)
        img.set(cx + 2, cy - 1, OUTLINE)
    else:
        eye(img, cx - 2, cy - 2)
        eye(img, cx + 2, cy - 2)
    finish(img, ox, oy, dead)


def turret(img, ox, oy, kind, i):
    steel = (84, 120, 170, 255)
    dead = kind == DEATH
    img.rect(ox + 3, oy + 10, 10, 5, shade(steel, 0.75))
    img.rect(ox + 4, oy + 9, 8, 1, shade(steel, 1.2))
    if not dead or i == 0:
        lit_ellipse(img, ox + 8, oy + 7, 4.5, 4.5 - (1 if dead else 0), steel)
        recoil = 1 if kind == ATTACK and i == 1 else 0
        img.rect(ox + 11 - recoil, oy + 6, 4, 2, shade(steel, 0.5))
        glow = (255, 90, 60, 255) if kind == ATTACK else (255, 210, 90, 255)
        if not dead:
            img.rect(ox + 7, oy + 6 - (i if kind == IDLE else 0), 2, 2, glow)
    else:
        # The dome knocked off beside the base.
        lit_ellipse(img, ox + 4, oy + 12, 3.5, 2, steel)
    finish(img, ox, oy, dead)


def patroller(img, ox, oy, kind, i):
    green = (60, 150, 72, 255)
    dead = kind == DEATH
    if dead:
        lit_ellipse(img, ox + 8, oy + 12, 6, 2.5, green)
        img.rect(ox + 2, oy + 11 + i, 4, 3, (176, 150, 90, 255))
        finish(img, ox, oy, True)
        return
    step = i if kind == WALK else 0
    img.rect(ox + 5, oy + 3, 6, 10, green)
    img.rect(ox + 6, oy + 4, 2, 8, shade(green, 1.3))
    lit_ellipse(img, ox + 8, oy + 3, 3, 2.5, shade(green, 1.1))
    eye(img, ox + 7, oy + 2)
    eye(img, ox + 9, oy + 2)
    img.rect(ox + 5 + step, oy + 13, 2, 2, OUTLINE)
    img.rect(ox + 9 - step, oy + 13, 2, 2, OUTLINE)
    # A tall shield held forward; thrust out on the attack.
    push = 2 if kind == ATTACK and i == 1 else 0
    img.rect(ox + 10 + push, oy + 4, 3, 9, (176, 150, 90, 255))
    img.rect(ox + 11 + push, oy + 6, 1, 5, (226, 200, 130, 255))
    finish(img, ox, oy, False)


def trail_layer(img, ox, oy, kind, i):
    purple = (130, 64, 176, 255)
    dead = kind == DEATH
    stretch = i if kind == WALK else 0
    h = 2.5 if dead else 3.5
    lit_ellipse(img, ox + 8, oy + 12, 7 - stretch, h, purple)
    lit_ellipse(img, ox + 11 - stretch, oy + 9 + (2 if dead else 0), 3, 3, shade(purple, 1.1))
    # Feelers.
    if not dead:
        img.set(ox + 12 - stretch, oy + 5, OUTLINE)
        img.set(ox + 14 - stretch, oy + 5, OUTLINE)
        img.set(ox + 12 - stretch, oy + 6, purple)
        img.set(ox + 14 - stretch, oy + 6, purple)
        eye(img, ox + 11 - stretch, oy + 8)
    # Slime drops behind it.
    ooze = (200, 120, 240, 255)
    img.set(ox + 1 + i, oy + 14, ooze)
    img.set(ox + 3, oy + 15, ooze)
    if kind == ATTACK:
        lit_ellipse(img, ox + 13, oy + 11, 2 + i, 2 + i, ooze)
    finish(img, ox, oy, dead)


def exploder(img, ox, oy, kind, i):
    orange = (232, 128, 36, 255)
    dead = kind == DEATH
    if dead:
        # Scattered shell pieces.
        for px, py in ((3, 12), (8, 13), (12, 11), (6, 10)):
            img.rect(ox + px, oy + py + i, 2, 2, orange)
        finish(img, ox, oy, True)
        return
    r = 5 + (i + 1 if kind == ATTACK else 0) * 0.7
    body = (255, 220, 120, 255) if kind == ATTACK and i == 1 else orange
    bob = i if kind in (IDLE, WALK) else 0
    lit_ellipse(img, ox + 8, oy + 10 - bob, r, r, body)
    # Fuse with a spark.
    img.set(ox + 8, oy + 4 - bob, OUTLINE)
    img.set(ox + 9, oy + 3 - bob, OUTLINE)
    img.set(ox + 10, oy + 2 - bob, (255, 240, 120, 255) if i == 0 else (255, 120, 40, 255))
    eye(img, ox + 6, oy + 9 - bob)
    eye(img, ox + 10, oy + 9 - bob)
    finish(img, ox, oy, False)


def spawner(img, ox, oy, kind, i):
    mustard = (204, 170, 52, 255)
    dead = kind == DEATH
    swell = (i + 1) if kind == ATTACK else 0
    if dead:
        lit_ellipse(img, ox + 8, oy + 12, 7, 2.5, mustard)
        for bx in (4, 8, 12):
            img.set(ox + bx, oy + 10 + i, shade(mustard, 0.5))
        finish(img, ox, oy, True)
        return
    lit_ellipse(img, ox + 8, oy + 9, 5.5 + swell * 0.5, 6 + swell * 0.5 - (i if kind == IDLE else 0) * 0.5, mustard)
    # Eggs showing through the sac.
    egg = (120, 200, 190, 255)
    for ex, ey in ((6, 8), (10, 9), (8, 12)):
        img.set(ox + ex, oy + ey, egg)
        img.set(ox + ex + 1, oy + ey, egg)
    img.rect(ox + 5, oy + 14, 6, 1, shade(mustard, 0.6))
    finish(img, ox, oy, False)


def blob(img, ox, oy, kind, i):
    teal = (48, 178, 170, 255)
    dead = kind == DEATH
    if dead:
        lit_ellipse(img, ox + 8, oy + 13, 5, 1.5 + i * 0.5, teal)
        finish(img, ox, oy, True)
        return
    squash = i if kind == WALK else 0
    jump = 2 if kind == ATTACK and i == 1 else 0
    lit_ellipse(img, ox + 8, oy + 11 - jump, 4 + squash, 3.5 - squash * 0.5, teal)
    img.set(ox + 8, oy + 7 - jump, teal)
    eye(img, ox + 7, oy + 10 - jump)
    eye(img, ox + 9, oy + 10 - jump)
    finish(img, ox, oy, False)


def props(img, oy):
    # 0: trail puddle.
    lit_ellipse(img, 8, oy + 9, 7, 4, (150, 80, 200, 220))
    lit_ellipse(img, 6, oy + 8, 2, 1, (220, 170, 250, 230))
    img.outline(0, oy, CELL, CELL)
    # 1-2: spawn ball flying, and squashed on landing.
    lit_ellipse(img, 24, oy + 8, 4, 4, (204, 170, 52, 255))
    img.set(22, oy + 6, (255, 240, 200, 255))
    img.outline(16, oy, CELL, CELL)
    lit_ellipse(img, 40, oy + 11, 6, 3, (204, 170, 52, 255))
    img.outline(32, oy, CELL, CELL)
    # 3: enemy bullet, a glowing red pellet.
    lit_ellipse(img, 56, oy + 8, 3, 3, (250, 70, 60, 255))
    img.set(55, oy + 7, (255, 220, 200, 255))
    img.outline(48, oy, CELL, CELL)
    # 4: target marker, four corner brackets.
    mark = (255, 236, 90, 255)
    for cx, cy, sx, sy in ((65, oy + 1, 1, 1), (78, oy + 1, -1, 1), (65, oy + 14, 1, -1), (78, oy + 14, -1, -1)):
        for k in range(4):
            img.set(cx + sx * k, cy, mark)
            img.set(cx, cy + sy * k, mark)


def crystal_shot(img, ox, oy):
    """The prism's bullet: a bright sea-green splinter."""
    core, light = (90, 230, 190, 255), (220, 255, 244, 255)
    for k in range(-3, 4):
        img.set(ox + 8 + k, oy + 8 - k // 2, core)
        img.set(ox + 8 + k, oy + 9 - k // 2, core)
    img.set(ox + 10, oy + 7, light)
    img.set(ox + 11, oy + 6, light)
    img.outline(ox, oy, CELL, CELL)


def shardling(img, ox, oy, kind, i):
    """A fast crystal spider: a pale faceted body on eight thin legs."""
    ice = (176, 214, 236, 255)
    dead = kind == DEATH
    bob = i if kind in (IDLE, WALK) else 0
    lunge = 2 if kind == ATTACK and i == 1 else 0
    cy = oy + 9 - bob + (3 if dead else 0)
    cx = ox + 8 + lunge
    # Legs first, so the body covers their roots; they splay out while walking.
    for n, (lx, ly) in enumerate(((-6, -2), (-6, 1), (-5, 3), (-4, 4), (6, -2), (6, 1), (5, 3), (4, 4))):
        spread = 1 if kind == WALK and (n + i) % 2 else 0
        if dead:
            ly = 1
        x = cx + lx + (spread if lx > 0 else -spread)
        img.set(x, cy + ly, OUTLINE)
        img.set((x + cx) // 2, cy + ly // 2, OUTLINE)
    lit_ellipse(img, cx, cy, 4, 3 if not dead else 2, ice)
    # Crystal spikes on the back.
    for k, dx in enumerate((-2, 0, 2)):
        for h in range(2 + (k % 2)):
            img.set(cx + dx, cy - 3 - h, (120, 200, 240, 255) if h else (236, 250, 255, 255))
    if dead:
        img.set(cx - 1, cy, OUTLINE)
        img.set(cx + 1, cy, OUTLINE)
    else:
        red = (230, 40, 80, 255)
        img.set(cx - 1, cy, red)
        img.set(cx + 1, cy, red)
    finish(img, ox, oy, dead)


def prism(img, ox, oy, kind, i):
    """A crystal pillar that shoots splinters: a violet column with a glowing eye."""
    violet = (132, 84, 200, 255)
    dead = kind == DEATH
    img.rect(ox + 4, oy + 12, 8, 3, shade(violet, 0.6))
    if not dead or i == 0:
        height = 9 + (1 if kind == IDLE and i else 0) + (1 if kind == ATTACK else 0)
        top = oy + 12 - height
        for y in range(top, oy + 12):
            w = 2 + min(3, (y - top))
            for x in range(ox + 8 - w, ox + 8 + w):
                img.set(x, y, shade(violet, 1.35) if x < ox + 8 - w + 2 else violet)
        glow = (90, 250, 200, 255) if kind == ATTACK else (250, 220, 120, 255)
        img.rect(ox + 7, top + 4, 2, 2, glow)
        if kind == ATTACK and i == 1:
            for x, y in ((3, 2), (12, 2), (2, 7), (13, 7)):
                img.set(ox + x, oy + y, (200, 255, 236, 255))
    else:
        # Shattered: shards lying round the base.
        for x, y in ((3, 11), (6, 10), (10, 11), (12, 9)):
            img.rect(ox + x, oy + y, 2, 2, violet)
    finish(img, ox, oy, dead)


KINDS = (chaser, turret, patroller, trail_layer, exploder, spawner, blob)
# The second biome's kinds, drawn below the props row.
KINDS_2 = (shardling, prism)


def sheet():
    img = Image(8 * CELL, 10 * CELL)
    for row, draw in enumerate(KINDS):
        for kind in (IDLE, WALK, ATTACK, DEATH):
            for i in range(2):
                draw(img, (kind + i) * CELL, row * CELL, kind, i)
    props(img, 7 * CELL)
    crystal_shot(img, 5 * CELL, 7 * CELL)
    for row, draw in enumerate(KINDS_2, start=8):
        for kind in (IDLE, WALK, ATTACK, DEATH):
            for i in range(2):
                draw(img, (kind + i) * CELL, row * CELL, kind, i)
    return img



if __name__ == "__main__":
    write_sheets(__doc__, (("enemies.png", sheet),))
