// The pet in the world and the skin's idle variations: the pet walks after the player, idles in
// the player's reach, jumps onto a player too far away and stays idle until the player walks out;
// a skin with three idles plays each of them and no fourth.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "items/CharacterSkin.h"
#include "items/PlayerPets.h"
#include "platform/animation/animation.h"
#include "platform/navigation/navigation.h"
#include "platform/tilemap/tilemap.h"
#include "player/PetController.h"
#include "player/PlayerTestSupport.h"

class PetTest : public PlayerTest {
protected:
    PetTest()
    {
        uv::Object* room = world->CreateObjectInactive("Room");
        auto* map = room->AddComponent<uv::TiledMap>();
        map->map.map = uv::LoadTilemap("maps/test_room.tmj");
        map->objects = false;
        room->SetActive(true);
        player->SetPosition({4, 3});
        Frames(2);
        pet = pm->petController.Get() != nullptr ? pm->petController->GetComponent<PetController>() : nullptr;
    }
    std::string PetState() const { return pet->PetAnim->CurrentStateName(); }

    PetController* pet = nullptr;
};

TEST_F(PetTest, ThePetFollowsIdlesInReachAndJumpsOnAPlayerTooFarAway)
{
    ASSERT_NE(pet, nullptr);
    ASSERT_NE(pm->ActPet(), nullptr) << "the default pet is equipped";
    EXPECT_EQ(pet->GetObject().Parent(), nullptr) << "it walks on its own";
    pet->GetObject().SetPosition({9, 3});
    Frames(2);
    EXPECT_TRUE(pet->isChasing);
    const float start = pet->DistancePlayer;
    Seconds(1.5f);
    EXPECT_LT(pet->DistancePlayer, start - 1) << "it walked towards the player";
    ASSERT_TRUE([&] {
        for (int i = 0; i < 300 && pet->isChasing; ++i) Frames(1);
        return !pet->isChasing;
    }()) << "it stops when it reaches the player's hit box";
    EXPECT_EQ(PetState(), "Pet_Idle");
    EXPECT_EQ(pet->GetObject().LocalScale().x, pet->GetObject().Position().x > player->Position().x ? -1 : 1);

    // The player walks out of its reach: it follows again, facing the player.
    player->SetPosition({8, 6});
    Frames(3);
    EXPECT_TRUE(pet->isChasing);
    EXPECT_EQ(PetState(), "Pet_Move");

    // Past MaxDistance it is put on the player at once and idles until the player walks away.
    player->SetPosition({19, 10});
    pet->GetObject().SetPosition({2, 2});
    Frames(1);
    EXPECT_NEAR((pet->GetObject().Position() - player->Position()).Length(), 0, 0.05f);
    EXPECT_FALSE(pet->isChasing);
    EXPECT_EQ(PetState(), "Pet_Idle");
    Seconds(1);
    EXPECT_FALSE(pet->isChasing) << "still idle while the player stands there";
    player->SetPosition({15, 10});
    Frames(3);
    EXPECT_TRUE(pet->isChasing);
}

// Equipping the pet worn again changes nothing; another pet gives its animations to the pet's
// object, and none hides it.
TEST_F(PetTest, ThePetObjectFollowsTheEquippedPet)
{
    ASSERT_NE(pet, nullptr);
    const auto firefly = uv::resources::Load<PlayerPets>("data/items/pets/Firefly");
    const int32_t stamina = pm->MaxPlayerStamina;
    pm->ActPet(uv::AssetRef<PlayerPets>{firefly});
    pm->ActPet(uv::AssetRef<PlayerPets>{firefly});
    EXPECT_EQ(pm->MaxPlayerStamina, stamina + 10) << "its bonus once";
    EXPECT_EQ(pet->PetAnim->GetAnimationSet(), firefly->Animations.get());
    pm->ActPet({});
    EXPECT_FALSE(pet->GetObject().ActiveSelf());
    EXPECT_EQ(pm->MaxPlayerStamina, stamina);
}

// The surveyor's three idles: over many idle changes "Character_Idle_0", 1 and 2 all play, and
// never a fourth; the skin's animation set is the player's once it is put on.
TEST_F(PetTest, ASkinWithThreeIdlesPlaysEachAndNoFourth)
{
    const auto surveyor = uv::resources::Load<CharacterSkin>("data/items/skins/Surveyor");
    pm->ChangeSkin(uv::AssetRef<CharacterSkin>{surveyor});
    ASSERT_EQ(surveyor->IdleVariations, 3);
    EXPECT_EQ(pc->PlayerAnim->GetAnimationSet(), surveyor->Animations.get());
    pc->EnterMovementState();
    std::set<std::string> idles;
    for (int i = 0; i < 60 * 60; ++i) {
        Frames(1);
        const std::string& state = pc->PlayerAnim->CurrentStateName();
        if (state.rfind("Character_Idle_", 0) == 0) idles.insert(state);
    }
    EXPECT_EQ(idles, (std::set<std::string>{"Character_Idle_0", "Character_Idle_1", "Character_Idle_2"}));
}
