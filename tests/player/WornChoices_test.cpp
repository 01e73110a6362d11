// The skin, pet and ability chosen earlier (kept by PlayerUnlocks, as a loaded save leaves them)
// are what a newly made player wears: none of them is written over by putting on another first.
#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "items/CharacterSkin.h"
#include "items/PlayerPets.h"
#include "items/PlayerUnlocks.h"
#include "items/Ulti.h"
#include "player/PlayerUltiController.h"

TEST_F(PlayerTest, ANewPlayerWearsTheChosenSkinPetAndAbility)
{
    auto* unlocks = Spawn("templates/items/PlayerUnlocks")->GetComponent<PlayerUnlocks>();
    const uv::AssetRef<CharacterSkin> skin{uv::resources::Load<CharacterSkin>("data/items/skins/Surveyor")};
    const uv::AssetRef<PlayerPets> pet{uv::resources::Load<PlayerPets>("data/items/pets/Firefly")};
    const uv::AssetRef<Ulti> ability{uv::resources::Load<Ulti>("data/items/ultis/StoneSkin")};
    unlocks->AddSkin(skin);
    unlocks->AddPlayerPets(pet);
    unlocks->AddUlti(ability);
    unlocks->EquippedSkin = skin;
    unlocks->EquippedPet = pet;
    unlocks->EquippedUlt = ability;

    // The next scene's player.
    world->Destroy(player);
    Frames(1);
    uv::Object* next = Spawn("templates/player/Player");
    Frames(1);
    auto* nextPm = next->GetComponent<PlayerManager>();
    auto* controller = next->GetComponent<PlayerUltiController>();
    ASSERT_NE(nextPm, nullptr);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(nextPm->ActSkin.get(), skin.get());
    EXPECT_EQ(nextPm->ActPet(), pet.get());
    EXPECT_EQ(controller->EquippedUlti(), ability.get());
    EXPECT_TRUE(controller->IsReady());
    EXPECT_EQ(unlocks->EquippedUlt.get(), ability.get());
    EXPECT_EQ(unlocks->EquippedPet.get(), pet.get());
}
