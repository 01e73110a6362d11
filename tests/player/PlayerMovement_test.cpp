// The movement state: the input mapping, moving the body from keys, arrows and the stick, the touch
// rule, and the walk and idle animation variations.
#include "player/PlayerMovement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerTestSupport.h"
#include "platform/animation/animation.h"

using uv::Vec2;
using uv::input::GamepadStick;
using uv::input::Key;

namespace {
constexpr float kDiag = 0.70710678f;
}

TEST(PlayerMovementMapping, DeflectionOfPointSevenIsFullSpeedAndNeverMoreThanOne)
{
    struct Case {
        Vec2 raw;
        Vec2 expected;
    };
    const std::vector<Case> cases = {
        {{0.35f, 0}, {0.5f, 0}},
        {{0.7f, 0}, {1, 0}},
        {{1, 0}, {1, 0}},
        {{0, -0.35f}, {0, -0.5f}},
        {{0.7f, 0.7f}, {kDiag, kDiag}},
        {{1, 1}, {kDiag, kDiag}},
        {{-3, 0}, {-1, 0}},
        {{0.2f, 0.1f}, {0.2f / 0.7f, 0.1f / 0.7f}},
        {{0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        const std::string what = "(" + std::to_string(c.raw.x) + ", " + std::to_string(c.raw.y) + ")";
        const Vec2 got = PlayerMovement::MapMovement(c.raw);
        ExpectVec(got, c.expected, what.c_str());
        EXPECT_LE(got.Length(), 1.0f + 1e-5f) << what;
    }
}

class PlayerMovementTest : public PlayerTest {
protected:
    PlayerMovementTest()
    {
        uv::input::InjectGamepadAdded(*world, 0);
        pc->EnterMovementState();
        Frames(1);
    }
};

TEST_F(PlayerMovementTest, StickValueReachesTheDirectionThroughTheMapping)
{
    // The action's value comes after the stick's dead zone; the state maps that value.
    struct Case {
        Vec2 stick;
        bool fullSpeed;
    };
    const std::vector<Case> cases = {
        {{0.35f, 0}, false}, {{0.7f, 0}, true}, {{1, 0}, true}, {{0.7f, 0.7f}, true}, {{0, -0.3f}, false}};
    auto& move = Map().Player().Movement();
    for (const Case& c : cases) {
        uv::input::InjectStick(*world, GamepadStick::Left, c.stick);
        Frames(2);
        const Vec2 value = move.ReadValue<Vec2>();
        ASSERT_GT(value.Length(), 0.0f);
        ExpectVec(pc->MovementDirection, PlayerMovement::MapMovement(value), "mapped action value");
        if (c.fullSpeed)
            EXPECT_NEAR(pc->MovementDirection.Length(), 1.0f, 1e-4f);
        else
            EXPECT_LT(pc->MovementDirection.Length(), 1.0f);
        uv::input::InjectStick(*world, GamepadStick::Left, {});
        Frames(2);
    }
}

TEST_F(PlayerMovementTest, KeysArrowsAndLeftStickAllMoveTheBody)
{
    struct Case {
        const char* what;
        std::vector<Key> keys;
        Vec2 stick;
        Vec2 direction;
    };
    const std::vector<Case> cases = {
        {"W", {Key::W}, {}, {0, 1}},
        {"A", {Key::A}, {}, {-1, 0}},
        {"S", {Key::S}, {}, {0, -1}},
        {"D", {Key::D}, {}, {1, 0}},
        {"W+D", {Key::W, Key::D}, {}, {kDiag, kDiag}},
        {"up arrow", {Key::UpArrow}, {}, {0, 1}},
        {"left arrow", {Key::LeftArrow}, {}, {-1, 0}},
        {"down arrow", {Key::DownArrow}, {}, {0, -1}},
        {"right arrow", {Key::RightArrow}, {}, {1, 0}},
        {"left stick", {}, {0, -1}, {0, -1}},
    };
    // The game manager turns touch mode on, as on a desktop with touch mode set: the untouched
    // joystick must not hold the player still.
    ASSERT_TRUE(InputManager::IsTouch);
    const float perStep = pm->ActMovementSpeed / 100.0f;
    for (const Case& c : cases) {
        for (Key k : c.keys) uv::input::InjectKey(*world, k, true);
        if (c.stick != Vec2{}) uv::input::InjectStick(*world, GamepadStick::Left, c.stick);
        Frames(2);
        ExpectVec(pc->MovementDirection, c.direction, c.what, 2e-3f);
        const Vec2 before = player->Position();
        Seconds(0.5f);
        const Vec2 moved = player->Position() - before;
        // Every fixed step moves by direction × speed / 100.
        const float steps = 0.5f / world->time().fixedDeltaTime;
        ExpectVec(moved, c.direction * (perStep * steps), c.what, perStep * 1.5f);
        for (Key k : c.keys) uv::input::InjectKey(*world, k, false);
        uv::input::InjectStick(*world, GamepadStick::Left, {});
        Frames(2);
        ExpectVec(pc->MovementDirection, {}, c.what);
    }
}

TEST_F(PlayerMovementTest, TouchJoystickDrivesOnlyAfterItReportedAndKeysTakeMovementBack)
{
    ASSERT_TRUE(InputManager::IsTouch);
    InputManager& input = *InputManager::current();

    // Keyboard with the joystick never touched: the player walks.
    uv::input::InjectKey(*world, Key::D, true);
    Seconds(0.2f);
    ExpectVec(pc->MovementDirection, {1, 0}, "keyboard, joystick untouched");
    EXPECT_GT(player->Position().x, 0.1f);

    // The joystick reports: it drives the player every fixed step, over the held key.
    input.ReportTouchMove({0, 0.35f});
    ExpectVec(pc->TouchMove, {0, 0.35f}, "touch value stored");
    Seconds(0.1f);
    ExpectVec(pc->MovementDirection, {0, 0.5f}, "joystick drives");

    // A fresh keyboard input hands movement back to the action map.
    uv::input::InjectKey(*world, Key::W, true);
    Seconds(0.1f);
    ExpectVec(pc->MovementDirection, {kDiag, kDiag}, "keys again");

    // Without touch mode the joystick's value is ignored.
    InputManager::IsTouch = false;
    input.ReportTouchMove({-1, 0});
    Seconds(0.1f);
    ExpectVec(pc->MovementDirection, {kDiag, kDiag}, "touch mode off");
}

TEST_F(PlayerMovementTest, ReleasingTheStickStopsAndStartsAnIdleVariationNextFrame)
{
    auto* anim = player->GetComponent<uv::Animator>();
    auto* state = pc->_playerMovementState.get();
    uv::input::InjectStick(*world, GamepadStick::Left, {1, 0});
    Frames(3);
    EXPECT_EQ(anim->CurrentStateName(), "Character_Caminata_0");
    EXPECT_FALSE(state->canWalkChange);
    EXPECT_TRUE(state->canIdleChange);
    EXPECT_FALSE(static_cast<bool>(state->idle));

    uv::input::InjectStick(*world, GamepadStick::Left, {});
    Frames(1);  // the canceled callback arrives with this frame's input
    ExpectVec(pc->MovementDirection, {}, "released");
    Frames(1);
    EXPECT_EQ(anim->CurrentStateName(), "Character_Idle_0");
    EXPECT_FALSE(state->canIdleChange);
    EXPECT_TRUE(static_cast<bool>(state->idle));
    EXPECT_TRUE(state->canWalkChange);  // the walk variation was stopped
}

TEST_F(PlayerMovementTest, LeavingMidVariationLeavesNoVariationRunningForTheStateToComeBackTo)
{
    // Walking, out to another state and back, again and again: each return starts a new walk
    // variation, and the one of the last visit must be gone (it would write the flags of a state
    // object that mining replaces and frees).
    auto* state = pc->_playerMovementState.get();
    uv::input::InjectStick(*world, GamepadStick::Left, {1, 0});
    Frames(3);
    ASSERT_TRUE(static_cast<bool>(state->walk));
    const size_t running = world->Routines().Count();
    for (int visit = 0; visit < 3; ++visit) {
        pc->ActState(pc->_PauseState.get());
        Frames(1);
        EXPECT_FALSE(world->Routines().IsRunning(state->walk)) << "visit " << visit;
        pc->EnterMovementState();
        Frames(2);
    }
    EXPECT_EQ(world->Routines().Count(), running) << "one walk variation, not one per visit";
}

TEST_F(PlayerMovementTest, FacingFollowsTheHorizontalDirection)
{
    struct Case {
        Key key;
        float scaleX;
    };
    for (const Case& c : {Case{Key::A, -1}, Case{Key::W, -1}, Case{Key::D, 1}, Case{Key::S, 1}}) {
        uv::input::InjectKey(*world, c.key, true);
        Frames(2);
        EXPECT_EQ(player->LocalScale().x, c.scaleX) << static_cast<int>(c.key);
        uv::input::InjectKey(*world, c.key, false);
        Frames(2);
    }
}

TEST_F(PlayerMovementTest, LeavingRemovesEveryHandlerEntryAdded)
{
    auto p = Map().Player();
    const size_t moveBefore = p.Movement().started.Count();
    const size_t pauseBefore = p.Pause().started.Count();
    pc->EnterDashState();
    EXPECT_EQ(p.Movement().started.Count(), moveBefore - 1);
    EXPECT_EQ(p.Pause().started.Count(), pauseBefore - 1);
    uv::input::InjectKey(*world, Key::D, true);
    Seconds(0.1f);  // shorter than the dash
    ExpectVec(pc->MovementDirection, {}, "no movement handler while dashing");

    pc->EnterMovementState();
    EXPECT_EQ(p.Movement().started.Count(), moveBefore);
    EXPECT_TRUE(pc->_playerMovementState->canIdleChange);
    // Entry re-enables Movement, so the key already held is reported again.
    Frames(2);
    ExpectVec(pc->MovementDirection, {1, 0}, "held key reported on entry");
}

TEST_F(PlayerMovementTest, WalkAnimationSpeedFollowsDeflectionAndRunningPlaysTheRunClip)
{
    auto* anim = player->GetComponent<uv::Animator>();
    InputManager& input = *InputManager::current();
    struct Case {
        Vec2 touch;
        bool running;
        const char* clip;
        float speed;
    };
    const std::vector<Case> cases = {
        {{0.175f, 0}, false, "Character_Caminata_0", 0.5f + 0.25f / 0.7f * 0.5f},
        {{0.35f, 0}, false, "Character_Caminata_0", 0.5f + 0.5f / 0.7f * 0.5f},
        {{1, 0}, false, "Character_Caminata_0", 1},
        {{0.175f, 0}, true, "Character_Corre_0", 1},
    };
    for (const Case& c : cases) {
        pc->isRunning = c.running;
        input.ReportTouchMove(c.touch);
        Frames(3);
        EXPECT_EQ(anim->CurrentStateName(), c.clip) << c.touch.x;
        EXPECT_NEAR(anim->speed, c.speed, 1e-4f) << c.touch.x;
    }
}

TEST_F(PlayerMovementTest, ARunningActionHoldsBackWalkAndIdleVariations)
{
    auto* state = pc->_playerMovementState.get();
    state->canIdleChange = true;
    pc->StopStateRoutine(state->idle);
    pc->ActAction = pc->StartStateRoutine([]() -> uv::Routine { co_await uv::WaitForSeconds{1}; }());
    Frames(2);
    EXPECT_TRUE(state->canIdleChange);
    EXPECT_FALSE(static_cast<bool>(state->idle));

    uv::input::InjectKey(*world, Key::D, true);
    Frames(2);
    EXPECT_TRUE(state->canWalkChange);
    EXPECT_FALSE(static_cast<bool>(state->walk));

    // Once the action ends, walking picks its variation again.
    Seconds(1.1f);
    EXPECT_FALSE(static_cast<bool>(pc->ActAction));
    EXPECT_TRUE(static_cast<bool>(state->walk));
}

TEST_F(PlayerMovementTest, GunPivotTurnsToTheAimAndFlipsWithThePlayerOnlyWithAGunInHand)
{
    uv::Object* gun = world->CreateObject("Gun");
    gun->SetParent(player);
    pc->_playerMovementState->GunPivot = gun;
    struct Case {
        AttackType tool;
        Key key;
        Vec2 gunScale;
        float rotation;
    };
    const std::vector<Case> cases = {
        {AttackType::Melee, Key::A, {1, 1}, 180},  // other tools: the pivot turns but is not flipped
        {AttackType::Range, Key::A, {-1, -1}, 180},
        {AttackType::Range, Key::D, {1, 1}, 0},
        {AttackType::Range, Key::W, {1, 1}, 90},
    };
    for (const Case& c : cases) {
        pc->ActToolType = c.tool;
        uv::input::InjectKey(*world, c.key, true);
        Frames(3);
        ExpectVec(gun->LocalScale(), c.gunScale, "gun scale");
        EXPECT_NEAR(gun->Rotation(), c.rotation, 1e-3f) << static_cast<int>(c.key);
        uv::input::InjectKey(*world, c.key, false);
        Frames(2);
    }
}
