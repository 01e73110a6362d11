// Secrets: found once per number, kept through a save and a fresh start, and shown as found
// whenever their object becomes active again.
#include "savegame/SecretsController.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/log.h"
#include "save_game_fixture.h"

namespace savegametest {
namespace {

using SecretsTest = SaveGameTest;

// Follows a secret's number from OnSecretFound into the static SecretsFounds list, through a save,
// and back to its object. The helper creates the object inactive so that the number and the
// listener are set before the first activation; activation fires the hook if the number is already
// listed. The counter is held by reference and must outlive the last activation. The remaining
// tests check the settings asset and how PlayerUnlocks treats duplicates.
SecretsController* PlaceSecret(uv::World& world, int32_t id, int& fired)
{
    uv::Object* object = world.CreateObjectInactive("Secret" + std::to_string(id));
    auto* secret = object->AddComponent<SecretsController>();
    secret->SecretID = id;
    secret->IfSecretFound.AddListener([&fired] { ++fired; });
    return secret;
}

TEST_F(SecretsTest, FindingASecretTwiceLogsOnceAndKeepsOneEntry)
{
    int fired = 0;
    SecretsController* secret = PlaceSecret(*world, 4, fired);
    secret->GetObject().SetActive(true);
    EXPECT_EQ(fired, 0) << "not found yet";

    uv::log::Capture log;
    secret->OnSecretFound();
    secret->OnSecretFound();
    EXPECT_EQ(log.Count("Secret found: 4"), 1);
    EXPECT_EQ(SecretsSaveManager::SecretsFounds, (std::vector<int32_t>{4}));
    EXPECT_EQ(fired, 0) << "the hook is for a later activation";
}

TEST_F(SecretsTest, AFoundSecretSavedAndLoadedInAFreshRunFiresItsHookOnActivation)
{
    int firedBefore = 0;
    SecretsController* found = PlaceSecret(*world, 7, firedBefore);
    found->GetObject().SetActive(true);
    found->OnSecretFound();
    ASSERT_TRUE(manager->SaveGameData());

    // The new run clears the list too, so the 7 met by the new object can only come from the file.
    NewRun();
    ASSERT_TRUE(SecretsSaveManager::SecretsFounds.empty());
    ASSERT_TRUE(manager->LoadGameData());

    int foundFired = 0;
    int otherFired = 0;
    SecretsController* again = PlaceSecret(*world, 7, foundFired);
    // Secret 8 was never found, so it shows that a load does not make every hook fire.
    SecretsController* other = PlaceSecret(*world, 8, otherFired);
    again->GetObject().SetActive(true);
    other->GetObject().SetActive(true);
    EXPECT_EQ(foundFired, 1);
    EXPECT_EQ(otherFired, 0);

    // Every later activation shows it again.
    again->GetObject().SetActive(false);
    again->GetObject().SetActive(true);
    EXPECT_EQ(foundFired, 2);
}

TEST_F(SecretsTest, TheSettingsAssetLoadsOnceFromItsResourcePath)
{
    const SecretsSaveManager& settings = SecretsSaveManager::current();
    EXPECT_EQ(settings.assetPath, "data/Corvanel/SaveTool/SecretsSaveManager");
    EXPECT_TRUE(settings.CurrentsID.empty());
    // A second call has to return the same object, which the compared addresses show.
    EXPECT_EQ(&SecretsSaveManager::current(), &settings);
}

TEST_F(SecretsTest, PlayerUnlocksListsEachRecordOnce)
{
    unlocks->AddSkin(skinA);
    unlocks->AddSkin(skinB);
    unlocks->AddSkin(skinA);
    unlocks->AddUlti(ultiA);
    unlocks->AddUlti(ultiA);
    unlocks->AddPlayerPets(petA);
    unlocks->AddPlayerPets(petA);
    // An empty reference must be ignored just like a repeat: the pets stay at one entry.
    unlocks->AddPlayerPets({});
    ASSERT_EQ(unlocks->UnlockedSkin.size(), 2u);
    EXPECT_EQ(unlocks->UnlockedSkin[0].get(), skinA.get());
    EXPECT_EQ(unlocks->UnlockedSkin[1].get(), skinB.get());
    EXPECT_EQ(unlocks->UnlockedUlt.size(), 1u);
    EXPECT_EQ(unlocks->UnlockedPets.size(), 1u);
}

}  // namespace
}  // namespace savegametest
