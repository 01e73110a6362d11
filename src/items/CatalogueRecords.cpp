// Registers the catalogue records that content names by their class.
#include "items/CharacterSkin.h"
#include "items/PlayerPets.h"

UV_REGISTER_ASSET(PlayerPets);
UV_REGISTER_ASSET(CharacterSkin);
