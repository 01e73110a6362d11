// The dash: the impulse along the aim, the dash layer for the player's two objects, the dash damage
// area of the tool in hand, the protection until a moment after the end, and the cooldown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerTestSupport.h"

namespace {

TEST_F(PlayerTest, ADashMovesAlongTheAimOnTheDashLayerWithTheAreaOfTheToolInHand)
{
    struct Case {
        AttackType tool;
        bool pickaxeArea, meleeArea;
    };
    const std::vector<Case> cases = {
        {AttackType::Range, false, false}, {AttackType::Pickaxe, true, false}, {AttackType::Melee, false, true}};
    uv::Object* hitBox = player->Find("HitBox");
    uv::Object* pickaxeArea = player->Find("DashMinningArea");
    uv::Object* meleeArea = player->Find("DashAtckArea");
    ASSERT_NE(hitBox, nullptr);
    for (const Case& c : cases) {
        const std::string what = std::to_string(static_cast<int>(c.tool));
        pc->EnterMovementState();
        Seconds(1);  // earlier cooldowns and protection are over
        pc->ActToolType = c.tool;
        pc->lookdir = 90;  // up
        const uv::Vec2 start = player->Position();
        pc->EnterDashState();
        EXPECT_FALSE(pc->CanDash) << what;
        EXPECT_FALSE(pm->CanReciveDamage) << what;
        EXPECT_EQ(pickaxeArea->ActiveSelf(), c.pickaxeArea) << what;
        EXPECT_EQ(meleeArea->ActiveSelf(), c.meleeArea) << what;
        Seconds(0.1f);
        EXPECT_EQ(player->Layer(), 16) << what;
        EXPECT_EQ(hitBox->Layer(), 16) << what;
        EXPECT_GT(player->Position().y - start.y, 0.2f) << what << ": pushed upwards";
        EXPECT_NEAR(player->Position().x, start.x, 0.05f) << what;
        Seconds(0.15f);  // DashTime 0.18 has passed
        EXPECT_EQ(pc->ActState(), pc->_playerMovementState.get()) << what;
        EXPECT_EQ(player->Layer(), 22) << what;
        EXPECT_EQ(hitBox->Layer(), 20) << what;
        EXPECT_FALSE(pickaxeArea->ActiveSelf()) << what;
        EXPECT_FALSE(meleeArea->ActiveSelf()) << what;
        Seconds(0.1f);
        EXPECT_TRUE(pm->CanReciveDamage) << what << ": protection ends a moment after the dash";
        Seconds(0.2f);
        EXPECT_TRUE(pc->CanDash) << what << ": the cooldown counted from the start is over";
    }
}

TEST_F(PlayerTest, TouchingAHoleDuringADashStartsNoFall)
{
    pc->EnterMovementState();
    pc->EnterDashState();
    pm->FallMovement();
    EXPECT_EQ(pc->ActState(), pc->_playerDash.get());
    EXPECT_FALSE(pm->IsDeath);
}

}  // namespace
