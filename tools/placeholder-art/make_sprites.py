#!/usr/bin/env python3
"""Regenerates the placeholder sprite sheets of content/sprites/ (Python 3 standard library only).

    python3 tools/placeholder-art/make_sprites.py [--out DIR]

Every sheet is drawn from code, pixel by pixel, so the output is the same on every machine.
Sheets (16 pixels per unit, 16 x 16 cells, counted from the top-left corner):
  tiles.png   64 x 32   row 0: floor, floor with cracks, floor with pebbles, wall
                        row 1: wall top, hole, hole edge (floor above), marked floor
  tiles2.png  64 x 32   the second biome (the Crystal Depths), the same cells: slate floor, cracked
                        slate, slate with crystal shards, crystal wall; wall top, dark water,
                        water's edge, marked floor
  player.png  64 x 96   rows: facing down, facing up, facing right; columns: stand, walk 1..3
                        row 3: stretching (idle), hurt, lying dead, shrunk (falling)
                        row 4 (facing right): arms raised (wind-up), arms forward (swing),
                               arms down on bent knees (the pickaxe's hit), arm thrust (sword hit)
                        row 5: pickaxe swing arc, sword slash arc, bullet impact (burst, ring)
  marker.png  16 x 16   a ringed diamond, for spawn points and trigger areas
"""
import argparse
import math
import os
import struct
import zlib

TRANSPARENT = (0, 0, 0, 0)
OUTLINE = (24, 18, 30, 255)


class Image:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[TRANSPARENT] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def get(self, x, y):
        return self.px[y][x] if 0 <= x < self.w and 0 <= y < self.h else TRANSPARENT

    def rect(self, x, y, w, h, c):
        for j in range(y, y + h):
            for i in range(x, x + w):
                self.set(i, j, c)

    def outline(self, x0, y0, w, h, c=OUTLINE):
        """Draws `c` on every transparent pixel of the cell that touches an opaque one."""
        marks = []
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                if self.get(x, y)[3] != 0:
                    continue
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    nx, ny = x + dx, y + dy
                    inside = x0 <= nx < x0 + w and y0 <= ny < y0 + h
                    if inside and self.get(nx, ny)[3] != 0 and self.get(nx, ny) != c:
                        marks.append((x, y))
                        break
        for x, y in marks:
            self.set(x, y, c)

    def png(self):
        raw = bytearray()
        for row in self.px:
            raw.append(0)  # filter: none
            for r, g, b, a in row:
                raw += bytes((r, g, b, a))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)  # 8-bit RGBA
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
                + chunk(b"IEND", b""))


def noise(x, y, seed):
    """A small fixed hash in 0..255, for texture that repeats exactly."""
    v = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    v = ((v ^ (v >> 13)) * 1274126177) & 0xFFFFFFFF
    return (v ^ (v >> 16)) & 0xFF


STONE = ((92, 78, 70, 255), (74, 62, 56, 255), (110, 96, 86, 255))
SLATE = ((58, 70, 88, 255), (44, 54, 70, 255), (76, 90, 110, 255))


def floor(img, ox, oy, seed, palette=STONE):
    base, dark, light = palette
    for y in range(16):
        for x in range(16):
            n = noise(x, y, seed)
            img.set(ox + x, oy + y, dark if n < 40 else light if n > 225 else base)
    # Flagstone seams.
    for x in range(16):
        img.set(ox + x, oy + 15, dark)
    for y in range(16):
        img.set(ox + 15, oy + y, dark)


def tiles():
    img = Image(64, 32)
    floor(img, 0, 0, 1)
    floor(img, 16, 0, 2)
    for x, y in ((3, 4), (4, 5), (5, 5), (6, 6), (7, 6), (8, 7), (8, 8), (9, 9), (10, 9), (6, 7), (5, 8)):
        img.set(16 + x, y, (54, 44, 40, 255))
    floor(img, 32, 0, 3)
    for x, y in ((3, 3), (11, 5), (6, 10), (12, 12), (2, 12)):
        img.rect(32 + x, y, 2, 2, (130, 118, 104, 255))
        img.set(32 + x + 1, y + 1, (66, 56, 50, 255))
    # Wall face: bricks.
    mortar, brick, shade = (40, 32, 44, 255), (84, 70, 98, 255), (66, 54, 80, 255)
    img.rect(48, 0, 16, 16, mortar)
    for row in range(4):
        off = 0 if row % 2 == 0 else 4
        for col in range(-1, 3):
            bx = 48 + off + col * 8
            for y in range(row * 4, row * 4 + 3):
                for x in range(bx, bx + 7):
                    if 48 <= x < 64:
                        img.set(x, y, shade if y == row * 4 + 2 else brick)
    # Wall top.
    img.rect(0, 16, 16, 16, (112, 98, 128, 255))
    img.rect(0, 28, 16, 4, (84, 70, 98, 255))
    for y in range(16, 28):
        for x in range(16):
            if noise(x, y, 4) > 230:
                img.set(x, y, (132, 118, 148, 255))
    # Hole: dark pit with a rim.
    img.rect(16, 16, 16, 16, (8, 6, 12, 255))
    for x in range(16):
        img.set(16 + x, 16, (30, 24, 34, 255))
    # Hole edge: floor on top, the drop below.
    floor(img, 32, 16, 5)
    img.rect(32, 24, 16, 8, (8, 6, 12, 255))
    img.rect(32, 22, 16, 2, (52, 42, 38, 255))
    # Marked floor: a floor tile with a painted cross, to see tile flips and positions.
    floor(img, 48, 16, 6)
    for i in range(4, 12):
        img.set(48 + i, 16 + 7, (200, 60, 60, 255))
    img.rect(48 + 4, 16 + 3, 2, 2, (200, 60, 60, 255))
    return img


def tiles2():
    """The Crystal Depths: blue slate, walls of dark crystal, pools of deep water for holes."""
    img = Image(64, 32)
    floor(img, 0, 0, 11, SLATE)
    floor(img, 16, 0, 12, SLATE)
    for x, y in ((2, 9), (3, 8), (4, 8), (5, 7), (6, 7), (7, 6), (8, 6), (9, 5), (10, 5), (11, 4), (7, 7), (8, 8)):
        img.set(16 + x, y, (30, 36, 50, 255))
    floor(img, 32, 0, 13, SLATE)
    # Crystal shards in the slate: a light tip over a coloured body.
    for x, y in ((3, 4), (11, 3), (7, 10), (12, 11), (2, 12)):
        img.rect(32 + x, y + 1, 2, 2, (96, 200, 214, 255))
        img.set(32 + x, y, (200, 246, 250, 255))
    # Wall face: tall facets of crystal over dark rock.
    rock, facet, light = (26, 30, 48, 255), (52, 96, 132, 255), (110, 180, 210, 255)
    img.rect(48, 0, 16, 16, rock)
    for i, (fx, fh) in enumerate(((1, 12), (5, 15), (9, 10), (12, 14))):
        for y in range(16 - fh, 16):
            for x in range(fx, fx + 3):
                if 48 + x < 64:
                    img.set(48 + x, y, light if x == fx and y < 16 - fh + 3 else facet)
    # Wall top: rock crust with glints.
    img.rect(0, 16, 16, 16, (40, 48, 76, 255))
    img.rect(0, 28, 16, 4, (26, 30, 48, 255))
    for y in range(16, 28):
        for x in range(16):
            if noise(x, y, 14) > 228:
                img.set(x, y, (120, 200, 226, 255))
    # Water: deep blue with ripple lines.
    img.rect(16, 16, 16, 16, (14, 30, 62, 255))
    for x, y in ((2, 20), (3, 20), (4, 20), (9, 24), (10, 24), (11, 24), (12, 24), (4, 28), (5, 28)):
        img.set(16 + x, y, (60, 110, 170, 255))
    for x in range(16):
        img.set(16 + x, 16, (36, 64, 104, 255))
    # Water's edge: slate on top, the water below.
    floor(img, 32, 16, 15, SLATE)
    img.rect(32, 24, 16, 8, (14, 30, 62, 255))
    img.rect(32, 22, 16, 2, (36, 64, 104, 255))
    # Marked floor.
    floor(img, 48, 16, 16, SLATE)
    for i in range(4, 12):
        img.set(48 + i, 16 + 7, (120, 220, 230, 255))
    img.rect(48 + 4, 16 + 3, 2, 2, (120, 220, 230, 255))
    return img


def character(img, ox, oy, facing, step):
    """A miner with a lamp helmet, 16 x 16, feet on the bottom row."""
    skin, hair = (236, 188, 150, 255), (90, 56, 36, 255)
    helmet, lamp = (224, 176, 48, 255), (255, 248, 190, 255)
    tunic, tunic_dark = (60, 120, 178, 255), (44, 92, 140, 255)
    trousers, boots = (78, 66, 60, 255), (48, 36, 32, 255)
    bob = 1 if step in (1, 3) else 0
    y0 = oy + bob
    # Head and helmet.
    img.rect(ox + 5, y0 + 2, 6, 5, skin)
    img.rect(ox + 4, y0 + 1, 8, 2, helmet)
    img.rect(ox + 5, y0 + 0, 6, 1, helmet)
    if facing == "down":
        img.rect(ox + 7, y0 + 1, 2, 1, lamp)
        img.set(ox + 6, y0 + 4, OUTLINE)
        img.set(ox + 9, y0 + 4, OUTLINE)
    elif facing == "up":
        img.rect(ox + 5, y0 + 3, 6, 4, hair)
    else:  # right
        img.set(ox + 11, y0 + 1, lamp)
        img.set(ox + 9, y0 + 4, OUTLINE)
        img.rect(ox + 5, y0 + 3, 2, 3, hair)
    # Body.
    img.rect(ox + 4, y0 + 7, 8, 5, tunic)
    img.rect(ox + 4, y0 + 11, 8, 1, tunic_dark)
    # Arms swing with the step.
    swing = {0: 0, 1: 1, 2: 0, 3: -1}[step]
    if facing == "right":
        img.rect(ox + 7 + swing, y0 + 8, 2, 3, skin)
    else:
        img.rect(ox + 3, y0 + 8 + max(0, swing), 1, 3, skin)
        img.rect(ox + 12, y0 + 8 + max(0, -swing), 1, 3, skin)
    # Legs: stand, left forward, pass, right forward.
    legs_top = oy + 12
    if step == 0 or step == 2:
        img.rect(ox + 5, legs_top, 2, 3, trousers)
        img.rect(ox + 9, legs_top, 2, 3, trousers)
        img.rect(ox + 5, oy + 15, 2, 1, boots)
        img.rect(ox + 9, oy + 15, 2, 1, boots)
    else:
        front, back = (4, 10) if step == 1 else (10, 4)
        if facing == "right":
            front, back = (9, 5) if step == 1 else (6, 8)
        img.rect(ox + front, legs_top, 2, 3, trousers)
        img.rect(ox + front, oy + 15, 2, 1, boots)
        img.rect(ox + back, legs_top, 2, 2, trousers)
        img.rect(ox + back, oy + 14, 2, 1, boots)
    img.outline(ox, oy, 16, 16)


def posed(img, ox, oy, arm, crouch=0):
    """The miner facing right with its arm moved: `arm` is a list of (x, y, w, h) skin rectangles."""
    skin, tunic = (236, 188, 150, 255), (60, 120, 178, 255)
    stand = Image(16, 16)
    character(stand, 0, 0, "right", 0)
    for y in range(16):
        for x in range(16):
            c = stand.get(x, y)
            # Bent knees: the body above the legs sinks by `crouch` pixels, the legs stay.
            if c[3] and c != OUTLINE:
                ty = y + crouch if y < 12 else y
                img.set(ox + x, oy + ty, c)
    img.rect(ox + 7, oy + 8 + crouch, 2, 3, tunic)  # the arm at rest goes
    for x, y, w, h in arm:
        img.rect(ox + x, oy + y + crouch, w, h, skin)
    img.outline(ox, oy, 16, 16)


def arc(img, ox, oy, cx, cy, r0, r1, a0, a1, c):
    """A band between radii r0 and r1 from angle a0 to a1 (degrees, 0 to the right, y up)."""
    for y in range(16):
        for x in range(16):
            dx, dy = x + 0.5 - cx, cy - (y + 0.5)
            r = math.hypot(dx, dy)
            a = math.degrees(math.atan2(dy, dx))
            if r0 <= r <= r1 and a0 <= a <= a1:
                # Brighter towards the leading edge (the end of the sweep).
                t = (a - a0) / (a1 - a0)
                img.set(ox + x, oy + y, (c[0], c[1], c[2], int(60 + 170 * t)))


def effects(img, oy):
    arc(img, 0, oy, 4, 9, 5.0, 7.0, -70, 80, (240, 236, 214))
    arc(img, 16, oy, 2, 8, 8.5, 11.0, -60, 60, (214, 236, 255))
    burst, core = (255, 214, 96, 255), (255, 250, 220, 255)
    for y in range(16):
        for x in range(16):
            dx, dy = x - 7.5, y - 7.5
            d = math.hypot(dx, dy)
            if d < 1.6 or (d < 4.5 and (abs(dx) < 0.6 or abs(dy) < 0.6 or abs(abs(dx) - abs(dy)) < 0.6)):
                img.set(32 + x, oy + y, core if d < 1.6 else burst)
            if 4.2 <= d < 5.6:
                img.set(48 + x, oy + y, (255, 214, 96, 150))


def player():
    img = Image(64, 96)
    for row, facing in enumerate(("down", "up", "right")):
        for step in range(4):
            character(img, step * 16, row * 16, facing, step)
    skin = (236, 188, 150, 255)
    # Stretching: standing, both arms raised above the helmet.
    character(img, 0, 48, "down", 0)
    img.rect(3, 48 + 8, 1, 3, TRANSPARENT)
    img.rect(12, 48 + 8, 1, 3, TRANSPARENT)
    img.rect(3, 48 + 1, 1, 6, skin)
    img.rect(12, 48 + 1, 1, 6, skin)
    # Hurt: the standing miner in red.
    character(img, 16, 48, "down", 0)
    for y in range(48, 64):
        for x in range(16, 32):
            r, g, b, a = img.get(x, y)
            if a:
                img.set(x, y, (min(255, r // 2 + 150), g // 3, b // 3, a))
    # Dead: the standing miner turned on its side, lying on the bottom rows.
    stand = Image(16, 16)
    character(stand, 0, 0, "down", 0)
    for y in range(16):
        for x in range(16):
            c = stand.get(x, y)
            if c[3]:
                img.set(32 + 15 - y, 48 + 4 + x // 2 + 4, c)
    # Falling: half size, in the middle of the cell.
    for y in range(0, 16, 2):
        for x in range(0, 16, 2):
            c = stand.get(x, y)
            if c[3]:
                img.set(48 + 4 + x // 2, 48 + 4 + y // 2, c)
    # Swings, facing right.
    posed(img, 0, 64, [(4, 2, 2, 7)])                # wind-up: the arm up behind the helmet
    posed(img, 16, 64, [(9, 6, 2, 2), (11, 4, 2, 3)])  # swing: up and forward
    posed(img, 32, 64, [(9, 9, 3, 2), (11, 10, 2, 3)], crouch=1)  # hit: down in front, knees bent
    posed(img, 48, 64, [(9, 8, 5, 2)])               # thrust: straight out at the shoulder
    effects(img, 80)
    return img


def marker():
    img = Image(16, 16)
    ring, core = (250, 210, 80, 255), (255, 120, 60, 255)
    for y in range(16):
        for x in range(16):
            d = abs(x - 7.5) + abs(y - 7.5)
            if 6 <= d < 7.5:
                img.set(x, y, ring)
            elif d < 3.5:
                img.set(x, y, core)
    img.outline(0, 0, 16, 16)
    return img


def write_sheets(doc, sheets):
    """The command line every sheet script shares: `--out DIR` (default content/sprites), then each
    (file name, maker) of `sheets` drawn and written there."""
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=doc.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "content", "sprites"),
                        help="folder to write the sheets to (default: content/sprites)")
    out = os.path.normpath(parser.parse_args().out)
    os.makedirs(out, exist_ok=True)
    for name, make in sheets:
        path = os.path.join(out, name)
        with open(path, "wb") as f:
            f.write(make().png())
        print(path)


if __name__ == "__main__":
    write_sheets(__doc__, (("tiles.png", tiles), ("tiles2.png", tiles2), ("player.png", player), ("marker.png", marker)))
