#pragma once
// The shipped input asset checked as the game reads it: it reads, and it has every map, action and
// control scheme the game's InputMapping names. A broken one stops the start like any other broken
// content file (a broken rebinding of the player's over it only falls back to the shipped keys).
#include <string>

/// Throws ContentError naming the file and the place when content/input/InputMapping.json is
/// missing, broken or lacks something the game binds to.
void CheckInputMappingAsset();
