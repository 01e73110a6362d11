// A screen or a cinematic that opens during a dash: the dash still ends its own work (velocity,
// layers, damage areas, protection, cooldown) but does not take the player out of what replaced it.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "PlayerTestSupport.h"
#include "platform/core/log.h"

namespace {

TEST_F(PlayerTest, AStateEnteredDuringADashOutlastsTheDash)
{
    struct Case {
        const char* name;
        std::function<void()> open;
        IPlayerState* expected;
    };
    const std::vector<Case> cases = {
        {"store", [&] { pm->OpenStore(true); }, pc->_StoreState.get()},
        {"cinematic", [&] { pc->EnterCinematicMode(); }, pc->_CinematicState.get()},
        {"inventory", [&] { pm->OpenMenu(); }, pc->_inventoryState.get()},
    };
    uv::Object* hitBox = player->Find("HitBox");
    uv::Object* pickaxeArea = player->Find("DashMinningArea");
    ASSERT_NE(hitBox, nullptr);
    ASSERT_NE(pickaxeArea, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pc->EnterMovementState();
        Seconds(1);  // earlier cooldowns and protection are over
        pc->ActToolType = AttackType::Pickaxe;
        pc->EnterDashState();
        ASSERT_EQ(pc->ActState(), pc->_playerDash.get());
        Seconds(0.05f);
        c.open();
        ASSERT_EQ(pc->ActState(), c.expected);

        uv::log::Capture capture;
        Seconds(0.5f);  // the dash (DashTime 0.18) and its protection are over
        EXPECT_EQ(pc->ActState(), c.expected) << "still " << pc->CurrentStateName();
        EXPECT_TRUE(capture.Contains("may not switch")) << "the refused switch is logged";
        EXPECT_EQ(player->Layer(), 22) << "the dash's own end ran";
        EXPECT_EQ(hitBox->Layer(), 20);
        EXPECT_FALSE(pickaxeArea->ActiveSelf());
        EXPECT_TRUE(pm->CanReciveDamage);
        EXPECT_TRUE(pc->CanDash);
        if (pm->isInventory) pm->OpenMenu();
    }
}

TEST_F(PlayerTest, ClosingTheStoreOpenedDuringADashWalksOn)
{
    pc->EnterMovementState();
    pc->EnterDashState();
    Seconds(0.05f);
    pm->OpenStore(true);
    Seconds(0.05f);
    pm->OpenStore(false);
    ASSERT_EQ(pc->ActState(), pc->_playerMovementState.get());
    Seconds(0.5f);
    EXPECT_EQ(pc->ActState(), pc->_playerMovementState.get());
    EXPECT_EQ(pc->Machine().Previous(), PlayerStateId::Store);
}

TEST_F(PlayerTest, ClosingTheInventoryOpenedDuringADashDoesNotDashAgain)
{
    pc->EnterMovementState();
    pc->EnterDashState();
    Seconds(0.05f);
    pm->OpenMenu();
    ASSERT_EQ(pc->ActState(), pc->_inventoryState.get());
    Seconds(0.5f);
    pm->OpenMenu();
    EXPECT_EQ(pc->ActState(), pc->_playerMovementState.get()) << "back to walking, not into a second dash";
}

}  // namespace
