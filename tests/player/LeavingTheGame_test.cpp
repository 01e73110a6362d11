// Leaving a scene or the game without losing what the player earned: a death saves and ends the
// run, the death screen's control empties the bag and goes to the base, the pause menu's two ways
// out, the hand-over of the player at a scene change, and the pause when the window loses focus.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PlayerTestSupport.h"
#include "flow/ChangeScene.h"
#include "flow/PauseManager.h"
#include "flow/SceneController.h"
#include "items/InventoryManager.h"
#include "items/Item.h"
#include "platform/content/resources.h"
#include "platform/input/input.h"
#include "progress/GameSaving.h"
#include "progress/MineProgressState.h"
#include "progress/SessionData.h"

namespace {

/// What the game asked the save manager to do, and what the session held at each save.
struct SaveLog {
    std::vector<bool> resumableAtSave;
    std::vector<int> coinsAtSave;
};

class LeavingTest : public PlayerTest {
protected:
    LeavingTest()
    {
        uv::Object* mineObject = world->CreateObject("MineProgressState");
        mine = mineObject->AddComponent<MineProgressState>();
        mine->UseMineProgress = true;
        uv::Object* controllerObject = world->CreateObject("SceneController");
        controller = controllerObject->AddComponent<SceneController>();
        GameSaving::SetSaver([this] {
            log.resumableAtSave.push_back(MineProgressState::current()->UseMineProgress);
            log.coinsAtSave.push_back(SessionData::current()->GoldCoins);
        });
        Frames(1);
    }
    ~LeavingTest() override { GameSaving::SetSaver(nullptr); }

    void PressKey(uv::input::Key key)
    {
        uv::input::InjectKey(*world, key, true);
        Frames(1);
        uv::input::InjectKey(*world, key, false);
        Frames(1);
    }

    /// Ore in general slot 0 and a sword in the first weapon slot, as a run would have them.
    static void FillBag()
    {
        InventoryManager& inventory = *InventoryManager::current();
        ASSERT_FALSE(inventory.WeaponInventory.empty());
        inventory.inventory[0] =
            std::make_shared<InventoryItem>(uv::AssetRef<Item>{uv::resources::Load<Item>("data/items/ores/Lowrone")}, 0, 3);
        inventory.WeaponInventory[0] =
            std::make_shared<InventoryItem>(uv::AssetRef<Item>{uv::resources::Load<Item>("data/items/weapons/melee/RustySword")}, 0, 1);
    }

    MineProgressState* mine = nullptr;
    SceneController* controller = nullptr;
    SaveLog log;
};

}  // namespace

TEST_F(LeavingTest, ADeathKeepsTheCoinsEndsTheRunAndSavesBeforeTheDeathScreen)
{
    pc->EnterMovementState();
    pm->GoldCoins = 42;
    pm->ApplyDamage(pm->ActPlayerHealth());

    ASSERT_FALSE(log.resumableAtSave.empty()) << "the death saves";
    EXPECT_FALSE(log.resumableAtSave.front()) << "the run is no longer resumable in the file";
    EXPECT_EQ(log.coinsAtSave.front(), 42) << "the coins of the death are in the session when it saves";
    EXPECT_FALSE(mine->UseMineProgress);
    EXPECT_FALSE(pm->DeathCanvas->ActiveSelf());
}

TEST_F(LeavingTest, TheDeathScreenControlEmptiesTheBagSavesAndGoesToTheBaseOnce)
{
    FillBag();
    pc->EnterMovementState();
    pm->ApplyDamage(pm->ActPlayerHealth());
    Seconds(3.1f);
    ASSERT_TRUE(pm->DeathCanvas->ActiveSelf());
    const size_t savesBefore = log.coinsAtSave.size();

    // Enter is the menu's Submit; the scene change hands the player over once.
    PressKey(uv::input::Key::Enter);
    PressKey(uv::input::Key::Enter);

    InventoryManager& inventory = *InventoryManager::current();
    EXPECT_EQ(inventory.inventory[0], nullptr) << "the general slots are emptied";
    EXPECT_NE(inventory.WeaponInventory[0], nullptr) << "the weapon slots keep theirs";
    EXPECT_EQ(log.coinsAtSave.size(), savesBefore + 1) << "one save after emptying the bag";
    EXPECT_EQ(controller->I_GoToScene, static_cast<int>(ScenesIndex::MainBase));
    EXPECT_EQ(PlayerManager::current(), nullptr) << "the next scene's player becomes current";
    EXPECT_EQ(pc->ActState(), nullptr) << "the player left its state";
}

TEST_F(LeavingTest, ThePauseMenusWaysOutSaveAndChooseTheirScene)
{
    struct Row {
        const char* what;
        void (PauseManager::*button)();
        ScenesIndex scene;
        bool resumable;  // the run's mark after leaving
    };
    const std::vector<Row> rows = {
        {"Return to base gives the run up", &PauseManager::ReturnToBase, ScenesIndex::MainBase, false},
        {"Quit to menu keeps the run to resume", &PauseManager::QuitToMenu, ScenesIndex::MainMenu, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // A fresh player after the first: the one before was handed over by its scene change.
        PlayerManager* manager = PlayerManager::current() != nullptr
                                     ? pm
                                     : Spawn("templates/player/Player")->GetComponent<PlayerManager>();
        Frames(1);
        ASSERT_EQ(PlayerManager::current(), manager);
        manager->PC->EnterMovementState();
        mine->UseMineProgress = true;
        manager->GoldCoins = 17;
        PressKey(uv::input::Key::Escape);
        ASSERT_TRUE(manager->isPause);
        ASSERT_EQ(world->time().timeScale, 0);
        const size_t savesBefore = log.coinsAtSave.size();

        auto* menu = world->FindAll<PauseManager>(false).front();
        (menu->*r.button)();

        EXPECT_EQ(world->time().timeScale, 1) << "game time runs again";
        EXPECT_EQ(log.coinsAtSave.size(), savesBefore + 1);
        EXPECT_EQ(log.coinsAtSave.back(), 17) << "the purse is in the session when the game saves";
        EXPECT_EQ(mine->UseMineProgress, r.resumable);
        EXPECT_EQ(controller->I_GoToScene, static_cast<int>(r.scene));
        EXPECT_EQ(PlayerManager::current(), nullptr);
    }
}

TEST_F(LeavingTest, TheWindowLosingFocusPausesOnlyAPlayerInPlay)
{
    pc->EnterMovementState();
    EXPECT_TRUE(PlayerManager::PauseIfPlaying());
    EXPECT_TRUE(pm->isPause);
    EXPECT_EQ(world->time().timeScale, 0);
    EXPECT_FALSE(PlayerManager::PauseIfPlaying()) << "already paused";
    pm->OpenPause();
    ASSERT_FALSE(pm->isPause);

    pm->ApplyDamage(pm->ActPlayerHealth());
    EXPECT_FALSE(PlayerManager::PauseIfPlaying()) << "the dead are not paused";
    EXPECT_FALSE(pm->isPause);
}

TEST_F(LeavingTest, LeavingTheGameFromTheDeathScreenLosesTheBagAsTheControlWould)
{
    FillBag();
    pc->EnterMovementState();
    pm->ApplyDamage(pm->ActPlayerHealth());
    const size_t savesBefore = log.coinsAtSave.size();

    PlayerManager::SaveBeforeLeaving();

    EXPECT_EQ(InventoryManager::current()->inventory[0], nullptr);
    EXPECT_EQ(log.coinsAtSave.size(), savesBefore + 1);
    EXPECT_FALSE(log.resumableAtSave.back());
}
