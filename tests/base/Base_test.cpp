// The base's own pieces: its start, the storage prop, and the hotkeys that hide the interface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseTestSupport.h"
#include "base/MainBaseManager.h"
#include "base/TurnOffUIController.h"
#include "platform/input/input.h"
#include "player/PlayerHud.h"

namespace {

// Checks what happens to the player, the layout and the run to resume when the base starts, when
// its storage is used and when the interface is hidden. Each fixture first puts the player and the
// session into a known state, then a component is added or an event fired, and the shared state is
// read back through the player controller, UIManager and InputManager. The start and hotkey tests
// also add a second copy of a component, which has to withdraw without acting.
class BaseStartTest : public BaseTest {
protected:
    BaseStartTest()
    {
        SpawnPlayer();
        Frames(1);
        // Back from a mine run: in a biome, walking, with its touch controls and a run to resume.
        pm->inBiome = true;
        pc->EnterMovementState();
        Ui().Load(UIManager::ON_SCREEN_JOYSTICK);
        mine->UseMineProgress = true;
    }
};

TEST_F(BaseStartTest, TheBaseTakesThePlayerOutOfTheMineAndForgetsTheRunItLeft)
{
    // The object is already active, so adding the component runs its start at once; that is why
    // the checks follow without a frame in between.
    auto* manager = world->CreateObject("MainBaseManager")->AddComponent<MainBaseManager>();
    EXPECT_EQ(MainBaseManager::current(), manager);
    EXPECT_EQ(pc->ActState(), pc->_InBaseState.get());
    EXPECT_FALSE(pm->inBiome);
    EXPECT_FALSE(mine->UseMineProgress) << "returning to the base clears the run to resume";
    EXPECT_EQ(Ui().CanvasName, UIManager::ONLY_JOYSTICK);
}

TEST_F(BaseStartTest, ASecondManagerRemovesItselfAndLeavesThePlayerAlone)
{
    auto* first = world->CreateObject("MainBaseManager")->AddComponent<MainBaseManager>();
    // Sets back the two values the first manager has just changed. If the second manager ran the
    // same start before removing itself, the player would leave the walking state and the flag
    // would be cleared, and the last two checks would fail.
    pc->EnterMovementState();
    mine->UseMineProgress = true;
    uv::Object* other = world->CreateObject("Another");
    other->AddComponent<MainBaseManager>();
    Frames(1);
    EXPECT_EQ(MainBaseManager::current(), first);
    EXPECT_EQ(other->GetComponent<MainBaseManager>(), nullptr) << "only the component goes";
    EXPECT_EQ(pc->ActState(), pc->_playerMovementState.get());
    EXPECT_TRUE(mine->UseMineProgress);
}

class BasePropsTest : public BaseTest {
protected:
    BasePropsTest()
    {
        SpawnPlayer();
        Frames(1);
        // No MainBaseManager exists in this fixture, so the base state is entered by hand. It is
        // the state the storage has to give back on closing.
        pc->ActState(pc->_InBaseState.get());
    }
};

TEST_F(BasePropsTest, TheStorageOpensItsScreenInTheStoreStateAndCloseGivesTheWalkBack)
{
    uv::SpawnOptions options;
    options.position = uv::Vec2{20, 0};
    uv::Object* prop = Spawn("templates/base/StorageProp", options);
    uv::Object* screen = prop->Find("StorageScreen");
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->ActiveSelf());
    // Same x as the prop and 0.9 below it, close enough to be offered the Use button; the frames
    // give the prop time to notice the player.
    player->SetPosition({20, -0.9f});
    Frames(3);
    EXPECT_TRUE(useButton->ActiveSelf()) << "the prop offers the Use button";
    // The event is fired directly because the test's UseButton is a bare object with nothing on it
    // to click.
    pc->OnUse.Invoke();
    Frames(1);
    EXPECT_TRUE(screen->ActiveSelf());
    EXPECT_EQ(pc->ActState(), pc->_StoreState.get());
    EXPECT_FALSE(prop->Find("Message")->ActiveSelf()) << "no 'opens soon' line any more";
    uv::Object* close = screen->Find("Panel/Close");
    ASSERT_NE(close, nullptr);
    close->GetComponent<uv::Button>()->onClick.Invoke();
    Frames(1);
    EXPECT_FALSE(screen->ActiveSelf());
    EXPECT_EQ(pc->ActState(), pc->_InBaseState.get()) << "the base's own walk is given back, with no attack or mining";
}

class HotkeysTest : public BaseTest {
protected:
    HotkeysTest()
    {
        SpawnPlayer();
        Frames(1);
        Ui().Load(UIManager::ONLY_JOYSTICK);
        hotkeys = world->CreateObject("TurnOffUI")->AddComponent<TurnOffUIController>();
        // Touch is turned on so that hiding the controls has something to switch off and restoring
        // them something to bring back. The BaseTest destructor resets this static, which would
        // otherwise leak into later tests.
        InputManager::IsTouch = true;
        hud = pm->Hud()->HUDCanvas.Get();
    }
    // The state expected after one key press. `prev` is the layout the controller remembers for
    // the way back, and `loadNewUI` tells whether UIManager accepts another layout.
    struct Expect {
        uv::input::Key key;
        const char* canvas;
        bool loadNewUI;
        const char* prev;
        bool hud, touch;
    };
    // Steps run in order on one world, so each row builds on what the rows before it left. A press
    // includes the release, with a frame after each.
    void Run(const std::vector<Expect>& steps)
    {
        int n = 0;
        for (const Expect& e : steps) {
            SCOPED_TRACE("step " + std::to_string(++n));
            PressKey(e.key);
            EXPECT_EQ(Ui().CanvasName, e.canvas);
            EXPECT_EQ(Ui().LoadNewUI, e.loadNewUI);
            EXPECT_EQ(hotkeys->PrevControls, e.prev);
            EXPECT_EQ(hud->ActiveSelf(), e.hud);
            EXPECT_EQ(InputManager::IsTouch, e.touch);
        }
    }
    TurnOffUIController* hotkeys = nullptr;
    uv::Object* hud = nullptr;
};

using uv::input::Key;

TEST_F(HotkeysTest, F1HidesTheControlsAndBlocksOtherLayoutsUntilPressedAgain)
{
    ASSERT_NE(hud, nullptr);
    Run({{Key::F1, "CleanUI", false, "OnlyJoystick", true, false}});
    EXPECT_TRUE(hotkeys->OffControls);
    // With LoadNewUI off, this request is dropped and not queued: the next F1 brings back
    // OnlyJoystick, not the pause menu.
    Ui().Load(UIManager::PAUSE_MENU);
    EXPECT_EQ(Ui().CanvasName, "CleanUI") << "no layout shows while the controls are off";
    Run({{Key::F1, "OnlyJoystick", true, "", true, true}});
    EXPECT_FALSE(hotkeys->OffControls);
}

TEST_F(HotkeysTest, F2HidesTheWholeInterfaceWithTheHud)
{
    // Differs from F1 in the HUD alone: the layout and touch change the same way, but the HUD goes
    // off too.
    Run({{Key::F2, "CleanUI", false, "OnlyJoystick", false, false},
         {Key::F2, "OnlyJoystick", true, "", true, true}});
}

TEST_F(HotkeysTest, BothKeysTogetherBringBackTheFirstLayoutOnce)
{
    // F2 arrives while CleanUI is already up, so it must keep OnlyJoystick as the remembered
    // layout; storing CleanUI would lose the way back. The second F1 restores the layout while the
    // HUD stays hidden, and the last F2 brings back the HUD and clears what was remembered.
    Run({{Key::F1, "CleanUI", false, "OnlyJoystick", true, false},
         {Key::F2, "CleanUI", false, "OnlyJoystick", false, false},
         {Key::F1, "OnlyJoystick", true, "OnlyJoystick", false, true},
         {Key::F2, "OnlyJoystick", true, "", true, true}});
}

TEST_F(HotkeysTest, ASecondControllerRemovesItselfSoEachPressTogglesOnce)
{
    EXPECT_EQ(TurnOffUIController::current(), hotkeys);
    uv::Object* again = world->CreateObject("TurnOffUI");
    again->AddComponent<TurnOffUIController>();
    Frames(1);
    EXPECT_EQ(TurnOffUIController::current(), hotkeys);
    // Two live controllers would both answer this press, the second undoing the first, and the
    // canvas would be OnlyJoystick again instead of CleanUI.
    Run({{Key::F1, "CleanUI", false, "OnlyJoystick", true, false}});
    EXPECT_TRUE(hotkeys->OffControls) << "one toggle per press";
}

}  // namespace
