// The shopkeeper at the base: Use opens the store, the player stands still while it is open, and
// Close, Cancel (Escape) or the bag key close it and save the game; a shut store is left alone.
#include <gtest/gtest.h>

#include "StoreTestSupport.h"
#include "platform/input/input.h"
#include "progress/GameSaving.h"
#include "progress/SessionData.h"

namespace {

class StorePropTest : public StoreTest {
protected:
    StorePropTest()
    {
        // Saves are counted here through a callback that holds this fixture, which is why the
        // destructor has to remove it.
        GameSaving::SetSaver([this] { ++saves; });
        useButton = world->CreateObject("UseButton");
        // Starts hidden, so finding it active later shows that the shopkeeper turned it on.
        useButton->SetActive(false);
        pc->UseButton = useButton;
        pc->ActState(pc->_InBaseState.get());
        uv::SpawnOptions options;
        options.position = uv::Vec2{20, 0};
        prop = Spawn("templates/base/StoreProp", options);
        screen = prop->Find("StoreScreen");
        // The player was spawned far away at (-50, -50) and is brought to the shop once it exists;
        // the frames that follow let the prop notice the player.
        player->SetPosition({20, -0.9f});
        Frames(3);
    }
    ~StorePropTest() override { GameSaving::SetSaver(nullptr); }

    void PressKey(uv::input::Key key)
    {
        // Press and release fall in separate frames, so the game gets a frame with the key down
        // and one with it up.
        uv::input::InjectKey(*world, key, true);
        Frames(1);
        uv::input::InjectKey(*world, key, false);
        Frames(1);
    }
    void Use()
    {
        pc->OnUse.Invoke();
        Frames(1);
    }

    uv::Object* useButton = nullptr;
    uv::Object* prop = nullptr;
    uv::Object* screen = nullptr;
    int saves = 0;
};

TEST_F(StorePropTest, UseOpensTheStoreAndEachWayOutClosesItSavesAndGivesTheBaseWalkBack)
{
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->ActiveSelf());
    EXPECT_TRUE(useButton->ActiveSelf()) << "the shopkeeper offers the Use button";
    enum class Way { CloseButton, Escape, BagKey };
    // The rounds build on each other: each needs the store shut and the player back in the base
    // state before Use can open it again.
    for (Way way : {Way::CloseButton, Way::Escape, Way::BagKey}) {
        SCOPED_TRACE(static_cast<int>(way));
        Use();
        ASSERT_TRUE(screen->ActiveSelf());
        EXPECT_EQ(pc->ActState(), pc->_StoreState.get());
        const int before = saves;
        // Makes the player's coins differ from the session's, so the comparison after closing
        // holds only if closing copied them over.
        pm->GoldCoins += 25;  // as a sale pays
        switch (way) {
        case Way::CloseButton:
            screen->Find("Panel/Close")->GetComponent<uv::Button>()->onClick.Invoke();
            Frames(1);
            break;
        case Way::Escape: PressKey(uv::input::Key::Escape); break;
        case Way::BagKey: PressKey(uv::input::Key::P); break;
        }
        EXPECT_FALSE(screen->ActiveSelf());
        EXPECT_EQ(pc->ActState(), pc->_InBaseState.get()) << "back to the base's walk: no attacking or mining there";
        // Exactly one save per closing, so a way out that closed the store twice and saved twice
        // would fail.
        EXPECT_EQ(saves, before + 1) << "what was traded is saved";
        EXPECT_EQ(SessionData::current()->GoldCoins, pm->GoldCoins) << "with the coins the save writes";
    }
}

TEST_F(StorePropTest, MenuAndPauseLeaveAShutStoreAndThePlayerAlone)
{
    auto* shop = screen->GetComponent<StoreObject>();
    ASSERT_NE(shop, nullptr);
    Use();
    shop->CloseStore();
    Frames(1);
    // Read after the real closing, so that its save is not counted against the second call.
    const int before = saves;
    // Set by hand so that any state change made by the second CloseStore would be visible.
    pc->ActState(pc->_InBaseState.get());
    shop->CloseStore();
    EXPECT_EQ(pc->ActState(), pc->_InBaseState.get()) << "closing a shut store does not make the player walk as in the mine";
    EXPECT_EQ(saves, before);
    EXPECT_FALSE(shop->IsOpen());
}

}  // namespace
