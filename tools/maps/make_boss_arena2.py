#!/usr/bin/env python3
"""Writes the second biome's boss arena (content/maps/boss2) as a Tiled map (Python 3 standard
library only): make_boss_arena.py with --arena 2, whose layout2 and table WHERE2 describe it.

    python3 tools/maps/make_boss_arena2.py [--out DIR]
"""
import os
import sys

sys.dont_write_bytecode = True  # leave no cache folder beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_boss_arena  # noqa: E402

if __name__ == "__main__":
    make_boss_arena.main(default_arena=2)
