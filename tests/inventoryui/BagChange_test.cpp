// The bag's Change button: with two skins, two pets and two abilities unlocked, choosing a picture
// and pressing Change puts on the next unlocked one of that kind, round again to the first, the
// picture and the panel show it, and the save's Unlocked record takes what is worn.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "inventoryui/BagTestSupport.h"
#include "items/CharacterSkin.h"
#include "items/ItemDataBase.h"
#include "items/PlayerPets.h"
#include "items/PlayerUnlocks.h"
#include "items/Ulti.h"
#include "localization/Text.h"
#include "savegame/SaveGameManager.h"
#include "savegame/UnlockedSaveData.h"

namespace {

class BagChangeTest : public PlayerBagTest {
protected:
    BagChangeTest()
    {
        unlocks = Spawn("templates/items/PlayerUnlocks")->GetComponent<PlayerUnlocks>();
        saver = Spawn("templates/savegame/SaveGameManager")->GetComponent<SaveGameManager>();
        Frames(1);
    }

    UnlockedSaveData Saved() const
    {
        UnlockedSaveData data;
        saver->GetUnlockedData(data);
        return data;
    }

    /// The Change button beside the skin, pet or ability panel.
    uv::Object& ChangeButton() const
    {
        uv::Object* button = screen->GetObject().Find("Panel/Info/SkinInfo/Change");
        EXPECT_NE(button, nullptr);
        return *button;
    }

    PlayerUnlocks* unlocks = nullptr;
    SaveGameManager* saver = nullptr;
};

struct LookCase {
    const char* name;
    /// The picture of the kind on the bag.
    const uv::Ref<uv::Image> InventoryUIController::*picture;
    int32_t shownLook;
    /// Wears the first record of the kind and unlocks a second after it; returns the two.
    std::function<std::vector<const void*>(PlayerManager&, PlayerUnlocks&)> unlockTwo;
    /// What the player wears now; a record's name as the panel shows it, its id and picture.
    std::function<const void*(const PlayerManager&)> worn;
    std::function<std::string(const void*)> recordName;
    std::function<int32_t(const void*)> catalogueId;
    std::function<uv::Sprite(const void*)> sprite;
    int32_t UnlockedSaveData::*savedId;
};

void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

template <class T>
const T* As(const void* record)
{
    return static_cast<const T*>(record);
}

const std::vector<LookCase>& Cases()
{
    static const std::vector<LookCase> cases = {
        {"Skin", &InventoryUIController::PlayerSkin, 0,
         [](PlayerManager& pm, PlayerUnlocks& u) {
             const uv::AssetRef<CharacterSkin> miner{uv::resources::Load<CharacterSkin>("data/items/skins/Miner")};
             const uv::AssetRef<CharacterSkin> surveyor{uv::resources::Load<CharacterSkin>("data/items/skins/Surveyor")};
             pm.ChangeSkin(miner);
             u.AddSkin(surveyor);
             return std::vector<const void*>{miner.get(), surveyor.get()};
         },
         [](const PlayerManager& pm) -> const void* { return pm.ActSkin.get(); },
         [](const void* r) { return Corvanel::Localization::Text(As<CharacterSkin>(r)->Name); },
         [](const void* r) { return ItemDataBase::current()->GetId(As<CharacterSkin>(r)); },
         [](const void* r) { return As<CharacterSkin>(r)->Sprite; }, &UnlockedSaveData::ActSkinID},
        {"Pet", &InventoryUIController::PlayerPet, 1,
         [](PlayerManager& pm, PlayerUnlocks& u) {
             const uv::AssetRef<PlayerPets> mole{uv::resources::Load<PlayerPets>("data/items/pets/Mole")};
             const uv::AssetRef<PlayerPets> firefly{uv::resources::Load<PlayerPets>("data/items/pets/Firefly")};
             u.AddPlayerPets(mole);
             pm.ActPet(mole);
             u.AddPlayerPets(firefly);
             return std::vector<const void*>{mole.get(), firefly.get()};
         },
         [](const PlayerManager& pm) -> const void* { return pm.ActPet(); },
         [](const void* r) { return Corvanel::Localization::Text(As<PlayerPets>(r)->Name); },
         [](const void* r) { return ItemDataBase::current()->GetId(As<PlayerPets>(r)); },
         [](const void* r) { return As<PlayerPets>(r)->Sprite; }, &UnlockedSaveData::ActPetID},
        {"Ability", &InventoryUIController::PlayerUlti, 2,
         [](PlayerManager& pm, PlayerUnlocks& u) {
             const uv::AssetRef<Ulti> turrets{uv::resources::Load<Ulti>("data/items/ultis/DropTurret")};
             const uv::AssetRef<Ulti> adrenaline{uv::resources::Load<Ulti>("data/items/ultis/Adrenaline")};
             pm.ActUlti(turrets);
             u.AddUlti(adrenaline);
             return std::vector<const void*>{turrets.get(), adrenaline.get()};
         },
         [](const PlayerManager& pm) -> const void* { return pm.ActUlti(); },
         [](const void* r) { return Corvanel::Localization::Text(As<Ulti>(r)->Name); },
         [](const void* r) { return ItemDataBase::current()->GetId(As<Ulti>(r)); },
         [](const void* r) { return As<Ulti>(r)->Sprite; }, &UnlockedSaveData::ActUltiID},
    };
    return cases;
}

class BagChangeKinds : public BagChangeTest, public ::testing::WithParamInterface<LookCase> {
};

TEST_P(BagChangeKinds, ChangeWearsTheNextUnlockedWrapsAndTheSaveTakesIt)
{
    const LookCase& c = GetParam();
    // Every kind has both records unlocked, so a Change of one kind cannot lean on the others.
    std::vector<const void*> records;
    for (const LookCase& kind : Cases()) {
        auto two = kind.unlockTwo(*pm, *unlocks);
        if (kind.shownLook == c.shownLook) records = two;
    }
    ASSERT_EQ(records.size(), 2u);
    ASSERT_EQ(c.worn(*pm), records[0]);
    const int32_t firstId = c.catalogueId(records[0]);
    const int32_t secondId = c.catalogueId(records[1]);
    ASSERT_GT(firstId, 0);
    ASSERT_GT(secondId, 0);
    ASSERT_NE(firstId, secondId);
    EXPECT_EQ(Saved().*c.savedId, firstId);

    Open();
    Click((screen->*c.picture)->GetObject());
    ASSERT_EQ(screen->ShownLook(), c.shownLook);
    EXPECT_EQ(screen->ItemName->text, c.recordName(records[0]));

    // Two presses: the second record, then round to the first.
    for (size_t press = 1; press <= 2; ++press) {
        const void* expected = records[press % 2];
        Click(ChangeButton());
        const std::string how = std::string(c.name) + " press " + std::to_string(press);
        EXPECT_EQ(c.worn(*pm), expected) << how;
        EXPECT_EQ(screen->ShownLook(), c.shownLook) << how;
        EXPECT_EQ(screen->ItemName->text, c.recordName(expected)) << how;
        EXPECT_EQ((screen->*c.picture)->sprite, c.sprite(expected)) << how;
        const UnlockedSaveData saved = Saved();
        EXPECT_EQ(saved.*c.savedId, c.catalogueId(expected)) << how;
        // The other kinds stay as they were.
        for (const LookCase& other : Cases()) {
            if (other.shownLook == c.shownLook) continue;
            EXPECT_EQ(saved.*other.savedId, other.catalogueId(other.worn(*pm))) << how << " " << other.name;
        }
    }
    // The choice outlasts the bag: opened again, it shows the worn record.
    Click(ChangeButton());
    EXPECT_EQ(c.worn(*pm), records[1]);
    Close();
    Open();
    EXPECT_EQ(c.worn(*pm), records[1]);
    EXPECT_EQ((screen->*c.picture)->sprite, c.sprite(records[1]));
    EXPECT_EQ(Saved().*c.savedId, secondId);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BagChangeKinds, ::testing::ValuesIn(Cases()),
                         [](const auto& kind) { return std::string(kind.param.name); });

// With a single record of the kind unlocked, Change keeps it and the panel says so.
TEST_F(BagChangeTest, NothingElseUnlockedKeepsTheWornAbility)
{
    const uv::AssetRef<Ulti> turrets{uv::resources::Load<Ulti>("data/items/ultis/DropTurret")};
    pm->ActUlti(turrets);
    ASSERT_EQ(unlocks->UnlockedUlt.size(), 1u);
    Open();
    Click(screen->PlayerUlti->GetObject());
    Click(ChangeButton());
    EXPECT_EQ(pm->ActUlti(), turrets.get());
    EXPECT_EQ(Saved().ActUltiID, ItemDataBase::current()->GetId(turrets.get()));
}

}  // namespace
