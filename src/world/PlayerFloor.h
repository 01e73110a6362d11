#pragma once
// The floor the player is on: set when the player enters a floor's own area and when the biome
// puts the player on a floor; the player's targeting asks it for the closest enemy.
class FloorsManager;

/// Makes `floor` the player's current floor (none: no floor).
void SetPlayerFloor(FloorsManager* floor);
/// The player's current floor, or none (also once that floor is gone).
FloorsManager* PlayerFloor();
