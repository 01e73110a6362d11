// Registers the catalogue records that content names by their class.
#include "items/Ammo.h"
#include "items/BulletStats.h"
#include "items/CharacterSkin.h"
#include "items/Coins.h"
#include "items/Collectable.h"
#include "items/Consumable.h"
#include "items/Item.h"
#include "items/MeleeWeapon.h"
#include "items/OreItem.h"
#include "items/OresRock.h"
#include "items/Pickaxe.h"
#include "items/PlayerPets.h"
#include "items/RangeWeapon.h"
#include "items/Ulti.h"
#include "items/Weapon.h"

// Each kind needs a line of its own, even when its base is registered: fields is a template and so
// cannot be virtual. Reading a Coins through Item's version would visit the common fields but
// leave coinType at gold and amount at 0.
UV_REGISTER_ASSET(PlayerPets);
UV_REGISTER_ASSET(CharacterSkin);
UV_REGISTER_ASSET(Item);
UV_REGISTER_ASSET(Ammo);
UV_REGISTER_ASSET(Coins);
UV_REGISTER_ASSET(Collectable);
UV_REGISTER_ASSET(Consumable);
UV_REGISTER_ASSET(OreItem);
UV_REGISTER_ASSET(Weapon);
UV_REGISTER_ASSET(MeleeWeapon);
UV_REGISTER_ASSET(RangeWeapon);
UV_REGISTER_ASSET(Pickaxe);
UV_REGISTER_ASSET(Ulti);
UV_REGISTER_ASSET(BulletStats);
UV_REGISTER_ASSET(OresRock);
