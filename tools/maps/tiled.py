"""What the map scripts share: the Tiled map file (.tmj) the engine reads, with its tile layers,
object layers and the one tileset of the biome (sprites/tiles.png, or the second biome's tiles2.png, laid out
alike)."""
import json

TILE = 16


def tile_layer(lid, name, width, height, data, props):
    """A tile layer of width x height cells, `props` as (name, type, value) triples."""
    return {"id": lid, "name": name, "type": "tilelayer", "width": width, "height": height, "x": 0, "y": 0,
            "opacity": 1, "visible": True, "data": data,
            "properties": [{"name": k, "type": t, "value": v} for k, t, v in props]}


def object_layer(lid, name, objects):
    return {"id": lid, "name": name, "type": "objectgroup", "draworder": "topdown", "x": 0, "y": 0,
            "opacity": 1, "visible": True, "objects": objects}


def write_map(path, width, height, layers, next_layer_id, next_object_id, tileset="tiles.png"):
    """Writes the map as Tiled 1.10 saves it (one space of indent, a final line feed); `tileset` is the
    sheet of content/sprites/ the tile ids count in."""
    m = {"compressionlevel": -1, "width": width, "height": height, "infinite": False, "orientation": "orthogonal",
         "renderorder": "right-down", "tiledversion": "1.10.2", "version": "1.10", "type": "map",
         "tilewidth": TILE, "tileheight": TILE, "nextlayerid": next_layer_id, "nextobjectid": next_object_id,
         "layers": layers,
         "tilesets": [{"firstgid": 1, "name": "tiles", "image": "../../sprites/" + tileset, "imagewidth": 64,
                       "imageheight": 32, "tilewidth": 16, "tileheight": 16, "tilecount": 8, "columns": 4,
                       "margin": 0, "spacing": 0}]}
    with open(path, "w") as f:
        json.dump(m, f, indent=1)
        f.write("\n")


def reachable_cells(grid, start, walkable):
    """The cells reached from `start` through cells whose tile id passes `walkable`, by steps to the
    four neighbours (grid rows are lists of tile ids)."""
    seen = {start}
    todo = [start]
    while todo:
        x, y = todo.pop()
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            nx, ny = x + dx, y + dy
            if (nx, ny) not in seen and walkable(grid[ny][nx]):
                seen.add((nx, ny))
                todo.append((nx, ny))
    return seen
