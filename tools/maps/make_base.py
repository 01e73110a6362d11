#!/usr/bin/env python3
"""Writes the main base as a Tiled map (Python 3 standard library only).

    python3 tools/maps/make_base.py [--out DIR]

The base is one walled hall of W x H tiles (16 pixels each) with the same tiles as the floors of the
mine (sprites/tiles.png): a marked path from where the player arrives up to the lift, the store on
the left, the storage on the right, and a few pillars. The output is the same on every run; edit
the tables below to change it. Its object layers (the TiledMap component spawns each object's
"template"):
  Markers  the point SpawnPoint, where scenes/MainBase.json places the player
  Props    the lift, the store and the storage
Every floor cell is checked to be reachable from the spawn point, and every prop's front with it.
"""
import argparse
import os

import tiled

W, H = 30, 20
TILE = tiled.TILE
# Tile ids of sprites/tiles.png (first gid 1), as in make_floors.py.
FLOOR, CRACKS, PEBBLES, WALL, WALL_TOP, HOLE, HOLE_EDGE, MARKED = range(1, 9)

TEMPLATES = {
    "lift": "templates/base/Lift",
    "store": "templates/base/StoreProp",
    "storage": "templates/base/StorageProp",
}

# Cells as (column, row) counted from the top-left corner, as in Tiled.
SPAWN = (15, 15)
# Each prop: its centre in tiles from the top-left corner, and the cell in front of it where the
# player stands to use it. The lift is two tiles wide and fills the back of its alcove.
PROPS = [
    ("Lift", "lift", (16.0, 2.5), (15, 4)),
    ("Store", "store", (5.5, 9.5), (5, 10)),
    ("Storage", "storage", (24.5, 9.5), (24, 10)),
]
# Pillars: (column, row, width, height).
PILLARS = [(3, 3, 2, 2), (25, 3, 2, 2), (3, 15, 2, 2), (25, 15, 2, 2), (10, 6, 1, 3), (19, 6, 1, 3)]
# Alcove of the lift: wall on both sides of it in the top rows.
LIFT_ALCOVE = [(13, 1, 2, 2), (17, 1, 2, 2)]
# Floor decoration: (column, row) -> tile.
DECOR = {(7, 12): CRACKS, (8, 4): PEBBLES, (22, 13): CRACKS, (21, 5): PEBBLES, (12, 16): PEBBLES,
         (18, 11): CRACKS, (4, 11): PEBBLES, (26, 11): CRACKS}


def build():
    grid = [[FLOOR for _ in range(W)] for _ in range(H)]
    for y in range(H):
        for x in range(W):
            if x == 0 or y == 0 or x == W - 1 or y == H - 1:
                grid[y][x] = WALL
    for x0, y0, w, h in PILLARS + LIFT_ALCOVE:
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                grid[y][x] = WALL
    for cell, tile in DECOR.items():
        grid[cell[1]][cell[0]] = tile
    # The marked way from the arrival up to the lift's front.
    for y in range(PROPS[0][3][1], SPAWN[1] + 1):
        grid[y][SPAWN[0]] = MARKED
    return grid


def walkable(v):
    return v in (FLOOR, CRACKS, PEBBLES, MARKED)


def check(grid):
    seen = tiled.reachable_cells(grid, SPAWN, walkable)
    total = sum(1 for row in grid for v in row if walkable(v))
    if len(seen) != total:
        raise SystemExit("base: not every floor cell is reachable from the spawn point")
    for name, _, (x, y), front in PROPS:
        if not walkable(grid[int(y)][int(x)]) or front not in seen:
            raise SystemExit(f"base: {name} stands in a wall or cannot be reached from the front")


def centre(cell):
    return cell[0] * TILE + TILE / 2, cell[1] * TILE + TILE / 2


def world(cell):
    """The world point (units, y up) of a cell's centre, for placing things in the scene."""
    return cell[0] + 0.5, H - cell[1] - 0.5


def world_at(tiles):
    """The world point of a place given in tiles from the top-left corner."""
    return tiles[0], H - tiles[1]


def write_map(path, grid):
    walk = [v if walkable(v) else 0 for row in grid for v in row]
    walls = [v if v == WALL else 0 for row in grid for v in row]
    next_id = 1
    markers, props = [], []
    sx, sy = centre(SPAWN)
    markers.append({"id": next_id, "name": "SpawnPoint", "type": "", "x": sx, "y": sy, "width": 0, "height": 0,
                    "rotation": 0, "visible": True, "point": True})
    next_id += 1
    for name, kind, (tx, ty), _ in PROPS:
        x, y = tx * TILE, ty * TILE
        props.append({"id": next_id, "name": name, "type": "", "x": x, "y": y, "width": 0, "height": 0,
                      "rotation": 0, "visible": True,
                      "properties": [{"name": "template", "type": "string", "value": TEMPLATES[kind]}]})
        next_id += 1
    layers = [
        tiled.tile_layer(1, "Walk", W, H, walk, [("sortingLayer", "string", "Floor"),
                                                 ("tag", "string", "Tiles/Walk")]),
        tiled.tile_layer(2, "Walls", W, H, walls, [("physicsLayer", "int", 8), ("sortingLayer", "string", "Floor"),
                                                   ("tag", "string", "Tiles/Walls")]),
        tiled.object_layer(3, "Markers", markers),
        tiled.object_layer(4, "Props", props),
    ]
    tiled.write_map(path, W, H, layers, 5, next_id)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "content", "maps", "base"))
    out = os.path.normpath(parser.parse_args().out)
    os.makedirs(out, exist_ok=True)
    grid = build()
    check(grid)
    path = os.path.join(out, "MainBase.tmj")
    write_map(path, grid)
    print(path)
    print("spawn point at", world(SPAWN), "; " + ", ".join(f"{n} at {world_at(c)}" for n, _, c, _ in PROPS))


if __name__ == "__main__":
    main()
