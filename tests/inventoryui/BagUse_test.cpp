// Using a consumable from the bag (the Use button, the Use key, the gamepad over the focused slot):
// a potion heals up to the maximum and takes one unit, the last unit empties the slot, a potion at
// full health is refused and kept; lasting effects go after their duration in game seconds; and
// the bag saves when it is closed at the base, never in a biome.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "inventoryui/BagTestSupport.h"
#include "items/Consumable.h"
#include "progress/SessionData.h"
#include "progress/GameSaving.h"

namespace {

using uv::input::GamepadButton;
using uv::input::Key;

const char* const kPotion = "data/items/consumables/HealthPotion";  // heals one heart
const char* const kTonic = "data/items/consumables/StaminaTonic";   // +20 max stamina, +1 regeneration

enum class Via { UseButton, UseKey, GamepadNorth };

struct UseCase {
    const char* name;
    Via via;
    int32_t health;
    int32_t units;
    int32_t healthAfter;
    int32_t unitsAfter;  // 0: the slot is empty
    const char* line;    // what the panel says
};

class BagUse : public PlayerBagTest, public ::testing::WithParamInterface<UseCase> {};

TEST_P(BagUse, HealsAndTakesOneUnitOrIsRefused)
{
    const UseCase& c = GetParam();
    ASSERT_EQ(pm->MaxPlayerHealth, 10);
    pm->ActPlayerHealth(c.health);
    manager->inventory[4] = std::make_shared<InventoryItem>(Load(kPotion), 4, c.units);
    Open();
    InventorySlot* slot = Slot(SlotType::General, 4);
    ASSERT_TRUE(uv::ui::SetFocus(*world, slot));
    Frames(1);
    ASSERT_EQ(screen->actItem.get(), Load(kPotion).get());  // the panel follows the focus
    switch (c.via) {
        case Via::UseButton: {
            uv::Object* button = screen->ConsumableStats->Find("Use");
            ASSERT_NE(button, nullptr);
            Click(*button);
            break;
        }
        case Via::UseKey: Press(Key::I); break;
        case Via::GamepadNorth:
            uv::input::InjectGamepadAdded(*world, 0);
            Frames(1);
            Press(GamepadButton::North);
            break;
    }

    EXPECT_EQ(pm->ActPlayerHealth(), c.healthAfter);
    if (c.unitsAfter == 0) {
        EXPECT_TRUE(IsEmptySlot(manager->inventory[4]));
        EXPECT_FALSE(slot->HasItem());
        EXPECT_FALSE(screen->InfoPanel->ActiveInHierarchy());
    } else {
        ASSERT_FALSE(IsEmptySlot(manager->inventory[4]));
        EXPECT_EQ(manager->inventory[4]->stack, c.unitsAfter);
        EXPECT_EQ(slot->ActItem(), manager->inventory[4]);
        EXPECT_EQ(slot->StackText->text, std::to_string(c.unitsAfter));
    }
    EXPECT_EQ(screen->UseMessage->text, c.line);
    EXPECT_FLOAT_EQ(screen->HealthMask->fillAmount, static_cast<float>(c.healthAfter) / 10.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Bag, BagUse,
    ::testing::Values(UseCase{"LowHealthByTheButton", Via::UseButton, 4, 3, 6, 2, ""},
                      UseCase{"LastUnitByTheKeyEmptiesTheSlot", Via::UseKey, 4, 1, 6, 0, ""},
                      UseCase{"UpToTheMaximumByTheGamepad", Via::GamepadNorth, 9, 2, 10, 1, ""},
                      UseCase{"FullHealthIsRefusedAndKept", Via::UseKey, 10, 2, 10, 2, "Health is full"}),
    [](const auto& c) { return std::string(c.param.name); });

// The autoplay bot's way: Start opens the bag, the d-pad moves the focus from the first slot to the
// potion (slot 7: one row down, one to the right), the north face button uses it, Start closes.
TEST_F(PlayerBagTest, GamepadOpensMovesToThePotionAndUsesIt)
{
    pm->ActPlayerHealth(2);
    manager->inventory[7] = std::make_shared<InventoryItem>(Load(kPotion), 7, 2);
    uv::input::InjectGamepadAdded(*world, 0);
    Frames(1);
    Press(GamepadButton::Start);
    auto screens = world->FindAll<InventoryUIController>();
    ASSERT_EQ(screens.size(), 1u);
    screen = screens[0];
    ASSERT_EQ(uv::ui::Focused(*world), Slot(SlotType::General, 0));
    Press(GamepadButton::DpadDown);
    Press(GamepadButton::DpadRight);
    ASSERT_EQ(uv::ui::Focused(*world), Slot(SlotType::General, 7));
    Press(GamepadButton::North);
    EXPECT_EQ(pm->ActPlayerHealth(), 4);
    EXPECT_EQ(manager->inventory[7]->stack, 1);
    Press(GamepadButton::Start);
    EXPECT_FALSE(pm->isInventory);
}

// Lasting effects stay for the consumable's Duration in game seconds; 0 keeps them.
TEST_F(PlayerBagTest, LastingEffectsGoAfterTheirDuration)
{
    const int32_t stamina = pm->MaxPlayerStamina;
    const int32_t regen = pm->StaminaRegenAmmount;
    const auto tonic = uv::resources::Load<Consumable>(kTonic);
    ASSERT_FLOAT_EQ(tonic->Duration, 30);
    ASSERT_TRUE(pm->UseConsumable(*tonic));
    EXPECT_EQ(pm->MaxPlayerStamina, stamina + 20);
    EXPECT_EQ(pm->StaminaRegenAmmount, regen + 1);
    Seconds(29.5f);
    EXPECT_EQ(pm->MaxPlayerStamina, stamina + 20);
    Seconds(1);
    EXPECT_EQ(pm->MaxPlayerStamina, stamina);
    EXPECT_EQ(pm->StaminaRegenAmmount, regen);
    EXPECT_LE(pm->ActPlayerStamina(), stamina);

    Consumable forTheScene;
    forTheScene.Effect = {{PlayerStats::DashDistance, StatsModifier::TypeModify::suma, 2}};
    forTheScene.Duration = 0;
    const float dash = pm->DashDistance;
    ASSERT_TRUE(pm->UseConsumable(forTheScene));
    Seconds(120);
    EXPECT_FLOAT_EQ(pm->DashDistance, dash + 2);

    // Nothing to apply at all: refused.
    EXPECT_FALSE(pm->UseConsumable(Consumable{}));
}

// A speed or luck potion in effect is not written into the lasting stats: they would keep it for
// good, since its end never reaches the saved values.
TEST_F(PlayerBagTest, RunningEffectsStayOutOfTheSavedStats)
{
    SessionData* session = SessionData::current();
    ASSERT_NE(session, nullptr);
    const float speed = pm->BaseMovementSpeed;
    const int32_t luck = pm->Luck;
    Consumable swift;
    swift.Effect = {{PlayerStats::MovSpeed, StatsModifier::TypeModify::suma, 3},
                    {PlayerStats::Luck, StatsModifier::TypeModify::suma, 2}};
    for (float duration : {30.0f, 0.0f}) {
        swift.Duration = duration;
        ASSERT_TRUE(pm->UseConsumable(swift));
        EXPECT_FLOAT_EQ(pm->BaseMovementSpeed, speed + 3);
        pm->SavePlayerStats();
        EXPECT_FLOAT_EQ(session->MovementSpeed, speed) << "duration " << duration;
        EXPECT_EQ(session->Luck, luck);
        if (duration > 0) {
            Seconds(31);
            EXPECT_FLOAT_EQ(pm->BaseMovementSpeed, speed);
            pm->SavePlayerStats();
            EXPECT_FLOAT_EQ(session->MovementSpeed, speed) << "after its end nothing is taken out twice";
        }
    }
}

TEST_F(PlayerBagTest, ClosingTheBagSavesAtTheBaseOnly)
{
    int saves = 0;
    GameSaving::SetSaver([&] { ++saves; });
    struct Row {
        const char* where;
        bool inBiome;
        int saves;
    };
    for (const Row& r : {Row{"base", false, 1}, Row{"biome", true, 0}}) {
        saves = 0;
        pm->inBiome = r.inBiome;
        Open();
        Frames(2);
        EXPECT_EQ(saves, 0) << r.where << ": opening saves nothing";
        Close();
        Frames(1);
        EXPECT_EQ(saves, r.saves) << r.where;
    }
    // The storage's player side is drawn by the same screen: closing the storage saves nothing.
    saves = 0;
    pm->inBiome = false;
    uv::Object* storage = uv::ui::SpawnCanvas("StorageScreen");
    ASSERT_NE(storage, nullptr);
    Frames(1);
    world->Destroy(storage);
    Frames(1);
    EXPECT_EQ(saves, 0);
    GameSaving::SetSaver(nullptr);
}

}  // namespace
