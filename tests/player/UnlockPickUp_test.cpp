// A relic picked up in the mine: what it holds joins the unlocks, and its line names it in the
// player's language; one already unlocked says so.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "items/CharacterSkin.h"
#include "items/PlayerPets.h"
#include "items/PlayerUnlocks.h"
#include "items/Ulti.h"
#include "localization/LocalizationManager.h"
#include "platform/content/resources.h"
#include "player/UnlockPickUp.h"
#include "support/world_fixture.h"

namespace {

// One kind of relic with the lines expected for it. The test body is the same for all kinds;
// whatever depends on the kind sits in the two functions.
struct RelicCase {
    const char* name;
    /// Puts the record into the relic; tells whether the unlocks hold it.
    std::function<void(UnlockPickUp&)> fill;
    // Gets the relic as well, so that it looks up the very record that fill put in.
    std::function<bool(const PlayerUnlocks&, const UnlockPickUp&)> unlocked;
    // The full line for a new unlock; the next field is the one for a record already held.
    const char* first;
    const char* again;
};

class UnlockPickUpTest : public WorldTest, public ::testing::WithParamInterface<RelicCase> {};

TEST_P(UnlockPickUpTest, UnlocksAndSaysWhatInThePlayersLanguage)
{
    const RelicCase& c = GetParam();
    Spawn("templates/flow/GameManager");
    Spawn("templates/items/PlayerUnlocks");
    auto* languages = Corvanel::Localization::LocalizationManager::current();
    ASSERT_NE(languages, nullptr);
    // The expected lines are in Spanish, so this language has to be loaded before Unlock builds
    // its text.
    ASSERT_TRUE(languages->LoadLanguage(1));
    const PlayerUnlocks* unlocks = PlayerUnlocks::current();
    ASSERT_NE(unlocks, nullptr);

    auto* first = world->CreateObject("Relic")->AddComponent<UnlockPickUp>();
    c.fill(*first);
    // Filling the relic must not unlock anything yet; only Unlock does.
    EXPECT_FALSE(c.unlocked(*unlocks, *first));
    EXPECT_EQ(first->Unlock(), c.first);
    EXPECT_TRUE(c.unlocked(*unlocks, *first));
    // A fresh relic with the same record: the second line must come from what the unlocks hold,
    // not from a mark on the first relic.
    auto* second = world->CreateObject("Relic")->AddComponent<UnlockPickUp>();
    c.fill(*second);
    EXPECT_EQ(second->Unlock(), c.again);

    // Nothing in it: nothing to say.
    EXPECT_EQ(world->CreateObject("Empty relic")->AddComponent<UnlockPickUp>()->Unlock(), "");
}

// Each row becomes its own test, named by its name field. GoogleTest needs these names to be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Relics, UnlockPickUpTest,
    ::testing::Values(
        RelicCase{"Skin",
                  [](UnlockPickUp& r) { r.Skin = {uv::resources::Load<CharacterSkin>("data/items/skins/Surveyor")}; },
                  [](const PlayerUnlocks& u, const UnlockPickUp& r) { return u.HasSkin(r.Skin.get()); },
                  "Desbloqueado: Topógrafo (póntelo en la mochila)", "Ya lo tenías: Topógrafo"},
        RelicCase{"Ability",
                  [](UnlockPickUp& r) { r.Ability = {uv::resources::Load<Ulti>("data/items/ultis/BombRain")}; },
                  [](const PlayerUnlocks& u, const UnlockPickUp& r) { return u.HasUlti(r.Ability.get()); },
                  "Desbloqueado: Lluvia de bombas (póntelo en la mochila)", "Ya lo tenías: Lluvia de bombas"},
        RelicCase{"Pet",
                  [](UnlockPickUp& r) { r.Pet = {uv::resources::Load<PlayerPets>("data/items/pets/Firefly")}; },
                  [](const PlayerUnlocks& u, const UnlockPickUp& r) { return u.HasPet(r.Pet.get()); },
                  "Desbloqueado: Luciérnaga (póntelo en la mochila)", "Ya lo tenías: Luciérnaga"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
