#!/usr/bin/env python3
"""Writes the floors of a biome as Tiled maps (Python 3 standard library only).

    python3 tools/maps/make_floors.py [--biome N] [--out DIR]

Biome 1 (the default) writes content/maps/biome1, biome 2 content/maps/biome2 (make_biome2_floors.py
runs this script for it). Every floor is laid out from its own fixed seed, so the output is the same
on every machine; edit the tables FLOORS (biome 1) and FLOORS2 (biome 2) to change a floor, the
table BIOMES to change a biome's layout rules, or open the written .tmj in Tiled and stop
regenerating it.
A floor is a walled cave of W x H tiles (16 pixels each) with pillars, hole pits and ore rocks; its
object layers say where things go (the TiledMap component spawns each object's "template"):
  Markers      the spawn point, the floor's own area (current floor), the deepest-floor marker,
               the spawn-limit area around the spawn point
  LadderRocks  candidate rocks, one of which hides the ladder (far from the spawn point)
  Rocks        the other ore rocks
  Enemies      enemies by kind
  Props        chests (a relic chest on some deeper floors), the airlock door of the landing (the
               spawn point's chamber) and, from Floor05 on, a turret trap: two fixed turrets that
               fire across an open stretch while the player is inside it
The objects of the last four layers each sit in an activation area ("wrap" layer property), which
keeps them inactive while the player's active area is on another floor.
Every floor is checked: all walkable cells are reachable from the spawn point.
"""
import argparse
import os
import random

import tiled

W, H = 34, 22
TILE = tiled.TILE
# Tile ids of the biome's tile sheet (sprites/tiles.png, tiles2.png; first gid 1): floor, floor
# with cracks, floor with pebbles, wall, wall top, hole (water in the second biome), hole edge,
# marked floor.
FLOOR, CRACKS, PEBBLES, WALL, WALL_TOP, HOLE, HOLE_EDGE, MARKED = range(1, 9)

# Templates the object layers name; one place to change when a template moves.
class ByTier:
    """A template path for each rock tier, used like a format string: rocks are named by their ore."""

    def __init__(self, pattern, names):
        self.pattern, self.names = pattern, names

    def format(self, tier):
        return self.pattern.format(ore=self.names[tier])


ORES_BY_TIER = {1: "Lowrone", 2: "Sillium", 3: "Break"}
# The second biome's deepest rocks are prismite, which only the best pickaxe mines.
ORES_BY_TIER_2 = {1: "Lowrone", 2: "Sillium", 3: "Prismite"}
TEMPLATES = {
    "rock_small": ByTier("templates/world/rocks/Small{ore}Rock", ORES_BY_TIER),
    "rock_big": ByTier("templates/world/rocks/Big{ore}Rock", ORES_BY_TIER),
    "chest": "templates/world/chests/WoodenChest",
    "enemy": "templates/enemies/{kind}",
    "floor_area": "templates/world/FloorArea",
    "last_floor": "templates/world/LastFloorMarker",
    "spawn_limit": "templates/world/SpawnLimit",
    "spawner": "templates/enemies/Spawner",
    "door": "templates/world/Door",
    "activation": "templates/world/ActivationArea",
    "turret_trap": "templates/ulti/TurretTrap",
    "relic_chest": "templates/ulti/RelicChest",
}

# Per floor: seed, rock tier, rocks, ladder candidates, enemies by kind, pillars, pits, chest, spawners, and
# the deepest-floor index its marker records (only the forced floors of the biome carry one: the
# others come at any position of a run).
FLOORS = [
    dict(name="Floor01", seed=101, tier=1, rocks=10, ladder=4, enemies=["Chaser", "Chaser"], pillars=7, pits=1, chest=False, spawners=0, traps=0, relic=False, last_floor=1),
    dict(name="Floor02", seed=202, tier=1, rocks=11, ladder=4, enemies=["Chaser", "Patroller", "Turret"], pillars=8, pits=1, chest=True, spawners=0, traps=0, relic=False, last_floor=None),
    dict(name="Floor03", seed=303, tier=1, rocks=12, ladder=5, enemies=["Patroller", "Exploder", "Chaser"], pillars=8, pits=2, chest=False, spawners=1, traps=0, relic=False, last_floor=None),
    dict(name="Floor04", seed=404, tier=2, rocks=12, ladder=5, enemies=["Turret", "Slug", "Chaser"], pillars=7, pits=2, chest=True, spawners=1, traps=0, relic=False, last_floor=None),
    dict(name="Floor05", seed=505, tier=2, rocks=13, ladder=5, enemies=["EggSac", "Patroller", "Exploder"], pillars=8, pits=2, chest=False, spawners=1, traps=1, relic=True, last_floor=5),
    dict(name="Floor06", seed=606, tier=2, rocks=13, ladder=5, enemies=["Slug", "Turret", "Chaser", "Chaser"], pillars=7, pits=3, chest=True, spawners=1, traps=1, relic=False, last_floor=None),
    dict(name="Floor07", seed=707, tier=3, rocks=14, ladder=6, enemies=["EggSac", "Exploder", "Turret", "Patroller"], pillars=7, pits=3, chest=False, spawners=2, traps=1, relic=True, last_floor=None),
    dict(name="Floor08", seed=808, tier=3, rocks=14, ladder=6, enemies=["EggSac", "Slug", "Chaser", "Exploder", "Turret"], pillars=8, pits=3, chest=True, spawners=2, traps=1, relic=False, last_floor=None),
]

# The second biome, the Crystal Depths: floors 9 to 16 of the mine (its forced floors' markers carry
# those numbers, which the base's floor buttons of the second biome compare with). Deeper rock from
# the start (tier 2, then prismite), the two kinds of the depths (Shardling, Prism) among the
# old ones, more spawners and traps.
FLOORS2 = [
    dict(name="Floor01", seed=1101, tier=2, rocks=11, ladder=4, enemies=["Shardling", "Shardling", "Chaser"], pillars=3, pits=3, chest=True, spawners=0, traps=0, relic=False, last_floor=9),
    dict(name="Floor02", seed=1202, tier=2, rocks=12, ladder=4, enemies=["Prism", "Shardling", "Patroller"], pillars=3, pits=4, chest=False, spawners=1, traps=0, relic=False, last_floor=None),
    dict(name="Floor03", seed=1303, tier=2, rocks=12, ladder=5, enemies=["Prism", "Exploder", "Shardling", "Slug"], pillars=4, pits=4, chest=True, spawners=1, traps=1, relic=False, last_floor=None),
    dict(name="Floor04", seed=1404, tier=3, rocks=13, ladder=5, enemies=["Prism", "Prism", "Shardling", "Turret"], pillars=3, pits=5, chest=False, spawners=1, traps=1, relic=True, last_floor=None),
    dict(name="Floor05", seed=1505, tier=3, rocks=13, ladder=5, enemies=["EggSac", "Shardling", "Prism", "Exploder"], pillars=4, pits=4, chest=True, spawners=1, traps=1, relic=False, last_floor=13),
    dict(name="Floor06", seed=1606, tier=3, rocks=14, ladder=5, enemies=["Shardling", "Shardling", "Prism", "Slug", "Patroller"], pillars=3, pits=5, chest=False, spawners=2, traps=1, relic=False, last_floor=None),
    dict(name="Floor07", seed=1707, tier=3, rocks=14, ladder=6, enemies=["Prism", "Prism", "EggSac", "Shardling", "Exploder"], pillars=4, pits=5, chest=True, spawners=2, traps=1, relic=True, last_floor=None),
    dict(name="Floor08", seed=1808, tier=3, rocks=15, ladder=6, enemies=["Shardling", "Shardling", "Prism", "Prism", "EggSac", "Turret"], pillars=3, pits=6, chest=True, spawners=2, traps=2, relic=False, last_floor=None),
]


class Biome:
    """A biome's floors and layout rules: how many bites of rock cut into the cave's outline and how
    long and deep they are, the sizes of pillars and pits (w and h ranges, both ends included), the
    ore of each rock tier and the tile sheet."""

    def __init__(self, folder, floors, tileset, ores, bites, bite_length, bite_depth, pillar_w, pillar_h,
                 pit_w, pit_h):
        self.folder, self.floors, self.tileset, self.ores = folder, floors, tileset, ores
        self.bites, self.bite_length, self.bite_depth = bites, bite_length, bite_depth
        self.pillar_w, self.pillar_h, self.pit_w, self.pit_h = pillar_w, pillar_h, pit_w, pit_h


BIOMES = {
    # Narrow caves: many bites into the outline, pillars everywhere, a few small pits.
    1: Biome("biome1", FLOORS, "tiles.png", ORES_BY_TIER, bites=10, bite_length=(3, 7), bite_depth=(1, 3),
             pillar_w=(2, 4), pillar_h=(2, 3), pit_w=(2, 3), pit_h=(2, 3)),
    # Wide caverns: few shallow bites and few pillars, but many broad pools of water.
    2: Biome("biome2", FLOORS2, "tiles2.png", ORES_BY_TIER_2, bites=5, bite_length=(3, 6), bite_depth=(1, 2),
             pillar_w=(2, 3), pillar_h=(2, 2), pit_w=(2, 4), pit_h=(2, 3)),
}


def carve(plan, biome=BIOMES[1]):
    rnd = random.Random(plan["seed"])
    grid = [[FLOOR for _ in range(W)] for _ in range(H)]
    for y in range(H):
        for x in range(W):
            if x == 0 or y == 0 or x == W - 1 or y == H - 1:
                grid[y][x] = WALL
    spawn = (3, H - 4)  # bottom left (rows count from the top)

    def near_spawn(x, y, r):
        return abs(x - spawn[0]) <= r and abs(y - spawn[1]) <= r

    def place_block(kind, w, h):
        for _ in range(200):
            x = rnd.randint(2, W - 2 - w)
            y = rnd.randint(2, H - 2 - h)
            if near_spawn(x, y, 5) or near_spawn(x + w - 1, y + h - 1, 5):
                continue
            cells = [(x + i, y + j) for i in range(w) for j in range(h)]
            if any(grid[cy][cx] != FLOOR for cx, cy in cells):
                continue
            # Keep a ring of floor around every block so that the cave stays connected.
            ring = [(cx, cy) for cx in range(x - 1, x + w + 1) for cy in range(y - 1, y + h + 1)
                    if (cx, cy) not in cells]
            if any(grid[cy][cx] != FLOOR and 0 < cx < W - 1 and 0 < cy < H - 1 for cx, cy in ring):
                continue
            for cx, cy in cells:
                grid[cy][cx] = kind
            if reachable(grid, spawn):
                return True
            for cx, cy in cells:
                grid[cy][cx] = FLOOR
        return False

    # The cave's outline: bites of rock into the room from every side.
    for _ in range(biome.bites):
        side = rnd.randrange(4)
        length, depth = rnd.randint(*biome.bite_length), rnd.randint(*biome.bite_depth)
        if side in (0, 1):
            x0 = rnd.randint(1, W - 1 - length)
            y0 = 1 if side == 0 else H - 1 - depth
            cells = [(x, y) for x in range(x0, x0 + length) for y in range(y0, y0 + depth)]
        else:
            y0 = rnd.randint(1, H - 1 - length)
            x0 = 1 if side == 2 else W - 1 - depth
            cells = [(x, y) for x in range(x0, x0 + depth) for y in range(y0, y0 + length)]
        if any(near_spawn(x, y, 4) for x, y in cells):
            continue
        old = [(x, y, grid[y][x]) for x, y in cells]
        for x, y in cells:
            grid[y][x] = WALL
        if not reachable(grid, spawn):
            for x, y, v in old:
                grid[y][x] = v
    for _ in range(plan["pillars"]):
        place_block(WALL, rnd.randint(*biome.pillar_w), rnd.randint(*biome.pillar_h))
    for _ in range(plan["pits"]):
        place_block(HOLE, rnd.randint(*biome.pit_w), rnd.randint(*biome.pit_h))
    # The landing: the spawn point's chamber in the corner, left through the airlock door in its
    # top wall (the door's cell stays floor: the door itself blocks it until it opens).
    door = (spawn[0], spawn[1] - 4)
    for x in range(1, spawn[0] + 5):
        grid[door[1]][x] = FLOOR if (x, door[1]) == door else WALL
    for y in range(door[1], H - 1):
        grid[y][spawn[0] + 4] = WALL
    for y in range(door[1] - 1, door[1] + 2):
        grid[y][door[0]] = FLOOR  # the way through, on both sides of the door
    if not reachable(grid, spawn):
        raise SystemExit(f"{plan['name']}: the landing cuts the cave in two")
    # Floor decoration: cracks and pebbles here and there.
    for y in range(1, H - 1):
        for x in range(1, W - 1):
            if grid[y][x] == FLOOR:
                r = rnd.random()
                grid[y][x] = CRACKS if r < 0.12 else PEBBLES if r < 0.22 else FLOOR
    return rnd, grid, spawn, door


def walkable(v):
    return v in (FLOOR, CRACKS, PEBBLES, MARKED)


def reachable(grid, start):
    seen = tiled.reachable_cells(grid, start, walkable)
    total = sum(1 for row in grid for v in row if walkable(v))
    return len(seen) == total


class Objects:
    def __init__(self):
        self.next_id = 1
        self.layers = {}

    def add(self, layer, name, x, y, tag="", template=None, props=None, w=0, h=0, point=False):
        o = {"id": self.next_id, "name": name, "type": tag, "x": x, "y": y, "width": w, "height": h,
             "rotation": 0, "visible": True}
        if point:
            o["point"] = True
        properties = [] if template is None else [{"name": "template", "type": "string", "value": template}]
        for k, (t, v) in (props or {}).items():
            properties.append({"name": k, "type": t, "value": v})
        if properties:
            o["properties"] = properties
        self.layers.setdefault(layer, []).append(o)
        self.next_id += 1


def free_cells(grid, taken, spawn, min_spawn_dist):
    cells = []
    for y in range(2, H - 2):
        for x in range(2, W - 2):
            if not walkable(grid[y][x]) or (x, y) in taken:
                continue
            # Rocks need floor all around them so that nothing gets walled in.
            if not all(walkable(grid[y + j][x + i]) for i in (-1, 0, 1) for j in (-1, 0, 1)):
                continue
            if abs(x - spawn[0]) + abs(y - spawn[1]) < min_spawn_dist:
                continue
            cells.append((x, y))
    return cells


def centre(cell):
    return cell[0] * TILE + TILE / 2, cell[1] * TILE + TILE / 2


def floor_map(index, plan, biome=BIOMES[1]):
    rnd, grid, spawn, door = carve(plan, biome)
    rock_small = ByTier(TEMPLATES["rock_small"].pattern, biome.ores)
    rock_big = ByTier(TEMPLATES["rock_big"].pattern, biome.ores)
    objs = Objects()
    taken = set()
    sx, sy = centre(spawn)
    objs.add("Markers", "SpawnPoint", sx, sy, point=True)
    # Areas of templated objects get their size through the template's collider.
    objs.add("Markers", "FloorArea", 0, 0, tag="Floor/Area", template=TEMPLATES["floor_area"],
             w=W * TILE, h=H * TILE, props={"BoxCollider.size": ("class", {"x": W, "y": H})})
    if plan["last_floor"] is not None:
        objs.add("Markers", "LastFloor", sx, sy - 3 * TILE, template=TEMPLATES["last_floor"],
                 props={"SetLastFloor.FloorIndex": ("int", plan["last_floor"])})
    objs.add("Markers", "SpawnLimit", sx - 5 * TILE, sy - 5 * TILE, tag="Spawn/Limit",
             template=TEMPLATES["spawn_limit"], w=10 * TILE, h=10 * TILE,
             props={"BoxCollider.size": ("class", {"x": 10, "y": 10})})

    # Ladder candidates: far from the spawn point, spread out.
    far = free_cells(grid, taken, spawn, (W + H) // 2)
    rnd.shuffle(far)
    ladder = []
    for c in far:
        if all(abs(c[0] - o[0]) + abs(c[1] - o[1]) >= 6 for o in ladder):
            ladder.append(c)
        if len(ladder) == plan["ladder"]:
            break
    for i, c in enumerate(ladder):
        taken.add(c)
        x, y = centre(c)
        # The ladder always hides under a rock the starting pickaxe breaks: a run never gets stuck
        # on a deep floor for want of a better pickaxe (the other rocks pay for one).
        objs.add("LadderRocks", f"LadderRock{i + 1}", x, y, template=rock_small.format(tier=1))
    # Other rocks: small ones mostly, a big one now and then, a tier lower on deeper floors too.
    cells = free_cells(grid, taken, spawn, 4)
    rnd.shuffle(cells)
    placed = 0
    for c in cells:
        if placed == plan["rocks"]:
            break
        if any(abs(c[0] - t[0]) <= 1 and abs(c[1] - t[1]) <= 1 for t in taken):
            continue
        taken.add(c)
        tier = plan["tier"] if rnd.random() < 0.75 or plan["tier"] == 1 else plan["tier"] - 1
        kind = rock_big if rnd.random() < 0.2 else rock_small
        x, y = centre(c)
        objs.add("Rocks", f"Rock{placed + 1}", x, y, template=kind.format(tier=tier))
        placed += 1
    # Enemies: away from the spawn point.
    cells = [c for c in free_cells(grid, taken, spawn, 12)]
    rnd.shuffle(cells)
    for i, kind in enumerate(plan["enemies"]):
        c = cells[i]
        taken.add(c)
        x, y = centre(c)
        objs.add("Enemies", f"{kind}{i + 1}", x, y, template=TEMPLATES["enemy"].format(kind=kind))
    if plan["chest"]:
        c = cells[len(plan["enemies"])]
        x, y = centre(c)
        objs.add("Props", "Chest", x, y, template=TEMPLATES["chest"])
    x, y = centre(door)
    objs.add("Props", "LandingDoor", x, y, template=TEMPLATES["door"])
    # Spawners: more enemies now and then, never in sight of the player (the player's spawn limit).
    for i in range(plan["spawners"]):
        x, y = centre(cells[len(plan["enemies"]) + 1 + i])
        objs.add("Enemies", f"Spawner{i + 1}", x, y, template=TEMPLATES["spawner"])
    # Turret traps and the relic chest take the next free cells, after everything above, so the
    # rest of the floor stays as it was. A trap needs an open stretch: four walkable cells to each
    # side in its row, where its turrets stand at the ends.
    rest = [c for c in cells[len(plan["enemies"]) + 1 + plan["spawners"]:]
            if not any(abs(c[0] - t[0]) <= 1 and abs(c[1] - t[1]) <= 1 for t in taken)]
    traps = 0
    for c in rest:
        if traps == plan["traps"]:
            break
        if all(0 <= c[0] + dx < W and 0 <= c[1] + dy < H and walkable(grid[c[1] + dy][c[0] + dx])
               and (c[0] + dx, c[1] + dy) not in taken for dx in range(-4, 5) for dy in range(0, 1)):
            for dx in range(-4, 5):
                taken.add((c[0] + dx, c[1]))
            x, y = centre(c)
            objs.add("Props", f"TurretTrap{traps + 1}", x, y, template=TEMPLATES["turret_trap"])
            traps += 1
    if plan["relic"]:
        c = next(c for c in rest if c not in taken)
        x, y = centre(c)
        objs.add("Props", "RelicChest", x, y, template=TEMPLATES["relic_chest"])
    return grid, objs


def write_map(path, grid, objs, tileset="tiles.png"):
    walk = [v if walkable(v) else 0 for row in grid for v in row]
    holes = [v if v == HOLE else 0 for row in grid for v in row]
    walls = [v if v == WALL else 0 for row in grid for v in row]
    layers = [
        tiled.tile_layer(1, "Walk", W, H, walk, [("sortingLayer", "string", "Floor"),
                                                 ("tag", "string", "Tiles/Walk")]),
        tiled.tile_layer(2, "Holes", W, H, holes, [("collider", "string", "solid"), ("physicsLayer", "int", 9),
                                                   ("sortingLayer", "string", "Floor"), ("tag", "string", "Tiles/Hole")]),
        tiled.tile_layer(3, "Walls", W, H, walls, [("physicsLayer", "int", 8), ("sortingLayer", "string", "Floor"),
                                                   ("tag", "string", "Tiles/Walls")]),
    ]
    lid = 4
    for name in ("Markers", "LadderRocks", "Rocks", "Enemies", "Props"):
        layer = tiled.object_layer(lid, name, objs.layers.get(name, []))
        if name != "Markers":
            layer["properties"] = [{"name": "wrap", "type": "string", "value": TEMPLATES["activation"]}]
        layers.append(layer)
        lid += 1
    tiled.write_map(path, W, H, layers, lid, objs.next_id, tileset)


def main(default_biome=1):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--biome", type=int, choices=sorted(BIOMES), default=default_biome)
    parser.add_argument("--out", help="folder to write the floors to (default: content/maps/biome<N>)")
    args = parser.parse_args()
    biome = BIOMES[args.biome]
    out = os.path.normpath(args.out or os.path.join(here, "..", "..", "content", "maps", biome.folder))
    os.makedirs(out, exist_ok=True)
    for i, plan in enumerate(biome.floors):
        grid, objs = floor_map(i, plan, biome)
        if not reachable(grid, (3, H - 4)):
            raise SystemExit(f"{plan['name']}: not every walkable cell is reachable")
        path = os.path.join(out, plan["name"] + ".tmj")
        write_map(path, grid, objs, biome.tileset)
        print(path)


if __name__ == "__main__":
    main()
