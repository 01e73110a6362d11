#!/usr/bin/env python3
"""Writes a boss arena as a Tiled map (Python 3 standard library only).

    python3 tools/maps/make_boss_arena.py [--arena N] [--out DIR]

Arena 1 (the default, content/maps/boss1) is the first biome's, arena 2 (content/maps/boss2,
written by make_boss_arena2.py) the second biome's. An arena is a walled hall of W x H tiles (16
pixels each): the player comes in at the bottom, the boss waits in the upper half, pillars give
cover from its shots. The second arena stands in the Crystal Depths: crystal clusters for pillars,
two pools of water (holes) on the flanks, and a walled nook in the top-left corner, entered from its
right, where the arena's secret cache stands. Nothing in it is random. Its object layer Markers
holds the spawn point and the floor's own area (which makes it the player's current floor); the
boss, the start of the fight and the way out are objects of the scene (scenes/Biome_Boss_1.json,
Biome_Boss_2.json), placed by the coordinates of this script's table WHERE (WHERE2).
Every floor cell is checked to be reachable from the spawn point.
"""
import argparse
import os

import tiled

W, H = 30, 20
TILE = tiled.TILE
# Tile ids of the tile sheet (sprites/tiles.png, tiles2.png; first gid 1), as in make_floors.py.
FLOOR, CRACKS, PEBBLES, WALL, WALL_TOP, HOLE, HOLE_EDGE, MARKED = range(1, 9)
SPAWN = (15, H - 3)
PILLARS = [(6, 5), (22, 5), (6, 12), (22, 12)]
TEMPLATES = {"floor_area": "templates/world/FloorArea"}
# Where the scene's objects stand, in world units (x right, y up from the map's bottom-left corner).
WHERE = {"spawn": (15.5, 2.5), "boss": (15.5, 13.5), "start_line_y": 9.0, "lift": (3.5, 3.0)}
# The second arena: crystal clusters, the pools and the nook (walls along its bottom and right side,
# the way in at its top right), and where its scene objects stand.
PILLARS2 = [(4, 5), (24, 5), (10, 13), (18, 13)]
POOLS2 = [(2, 9, 3, 2), (25, 9, 3, 2)]  # x, y, w, h
NOOK2 = {"walls": [(x, 4) for x in range(1, 5)] + [(4, y) for y in range(2, 4)], "cache": (2, 2)}
WHERE2 = {"spawn": (15.5, 2.5), "boss": (15.5, 13.5), "start_line_y": 9.0, "lift": (3.5, 3.0),
          "cache": (NOOK2["cache"][0] + 0.5, H - NOOK2["cache"][1] - 0.5)}


def layout2():
    grid = layout()
    for y in range(1, H - 1):
        for x in range(1, W - 1):
            if grid[y][x] == WALL:
                grid[y][x] = FLOOR  # the first arena's pillars go
    for px, py in PILLARS2:
        for dy in range(2):
            for dx in range(2):
                grid[py + dy][px + dx] = WALL
    for px, py, w, h in POOLS2:
        for dy in range(h):
            for dx in range(w):
                grid[py + dy][px + dx] = HOLE
    for x, y in NOOK2["walls"]:
        grid[y][x] = WALL
    return grid


def layout():
    grid = [[FLOOR for _ in range(W)] for _ in range(H)]
    for y in range(H):
        for x in range(W):
            if x == 0 or y == 0 or x == W - 1 or y == H - 1:
                grid[y][x] = WALL
    for px, py in PILLARS:
        for dy in range(2):
            for dx in range(2):
                grid[py + dy][px + dx] = WALL
    # A ring of marked floor around the boss's spot, and some wear on the ground.
    bx, by = 15, H - 14
    for y in range(1, H - 1):
        for x in range(1, W - 1):
            if grid[y][x] != FLOOR:
                continue
            d = abs(x + 0.5 - bx) + abs(y + 0.5 - by)
            if 4.5 <= d < 5.5:
                grid[y][x] = MARKED
            elif (x * 7 + y * 13) % 17 == 0:
                grid[y][x] = CRACKS
            elif (x * 11 + y * 5) % 19 == 0:
                grid[y][x] = PEBBLES
    return grid


def walkable(v):
    return v in (FLOOR, CRACKS, PEBBLES, MARKED)


# Per arena: its layout, the folder it is written to and its tile sheet.
ARENAS = {1: (layout, "boss1", "tiles.png"), 2: (layout2, "boss2", "tiles2.png")}


def main(default_arena=1):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--arena", type=int, choices=sorted(ARENAS), default=default_arena)
    parser.add_argument("--out", help="folder to write the arena to (default: content/maps/boss<N>)")
    args = parser.parse_args()
    make, folder, tileset = ARENAS[args.arena]
    out = os.path.normpath(args.out or os.path.join(here, "..", "..", "content", "maps", folder))
    os.makedirs(out, exist_ok=True)
    grid = make()
    seen = tiled.reachable_cells(grid, SPAWN, walkable)
    if len(seen) != sum(1 for row in grid for v in row if walkable(v)):
        raise SystemExit("Arena: not every floor cell is reachable")
    walk = [v if walkable(v) else 0 for row in grid for v in row]
    walls = [v if v == WALL else 0 for row in grid for v in row]
    holes = [v if v == HOLE else 0 for row in grid for v in row]
    layers = [
        tiled.tile_layer(1, "Walk", W, H, walk, [("sortingLayer", "string", "Floor"), ("tag", "string", "Tiles/Walk")]),
    ]
    if any(holes):
        layers.append(tiled.tile_layer(len(layers) + 1, "Holes", W, H, holes,
                                       [("collider", "string", "solid"), ("physicsLayer", "int", 9),
                                        ("sortingLayer", "string", "Floor"), ("tag", "string", "Tiles/Hole")]))
    layers.append(tiled.tile_layer(len(layers) + 1, "Walls", W, H, walls,
                                   [("physicsLayer", "int", 8), ("sortingLayer", "string", "Floor"),
                                    ("tag", "string", "Tiles/Walls")]))
    sx, sy = SPAWN[0] * TILE + TILE / 2, SPAWN[1] * TILE + TILE / 2
    objects = [
        {"id": 1, "name": "SpawnPoint", "type": "", "x": sx, "y": sy, "width": 0, "height": 0, "rotation": 0,
         "visible": True, "point": True},
        {"id": 2, "name": "FloorArea", "type": "Floor/Area", "x": 0, "y": 0, "width": W * TILE, "height": H * TILE,
         "rotation": 0, "visible": True,
         "properties": [{"name": "template", "type": "string", "value": TEMPLATES["floor_area"]},
                        {"name": "BoxCollider.size", "type": "class", "value": {"x": W, "y": H}}]},
    ]
    layers.append(tiled.object_layer(len(layers) + 1, "Markers", objects))
    path = os.path.join(out, "Arena.tmj")
    tiled.write_map(path, W, H, layers, len(layers) + 1, 3, tileset)
    print(path)


if __name__ == "__main__":
    main()
