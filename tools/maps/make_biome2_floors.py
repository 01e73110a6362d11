#!/usr/bin/env python3
"""Writes the floors of the second biome, the Crystal Depths, as Tiled maps (Python 3 standard
library only): make_floors.py with --biome 2, whose tables FLOORS2 and BIOMES hold the floors and
the layout rules.

    python3 tools/maps/make_biome2_floors.py [--out DIR]
"""
import os
import sys

sys.dont_write_bytecode = True  # leave no cache folder beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_floors  # noqa: E402

if __name__ == "__main__":
    make_floors.main(default_biome=2)
