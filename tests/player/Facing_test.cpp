// Facing with the gun: where the player and the gun pivot turn while an enemy is aimed at, the walk
// played backwards ("IsReverse") in the movement state, and the attacking state's own window.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "PlayerTestSupport.h"
#include "items/InventoryManager.h"
#include "items/RangeWeapon.h"
#include "platform/animation/animation.h"
#include "platform/content/resources.h"
#include "player/Attacking.h"
#include "vocabulary/IEnemyEntity.h"
#include "vocabulary/IEnemyFloor.h"

using uv::Vec2;
using uv::input::Key;

namespace {

class AimedEnemy : public IEnemyEntity {
public:
    uv::ObjectRef Target() const override { return target; }
    void Target(uv::ObjectRef t) override { target = t; }
    bool IsTarget() const override { return isTarget; }
    void IsTarget(bool v) override { isTarget = v; }
    bool isDeath() const override { return false; }
    void isDeath(bool) override {}
    uv::ObjectRef EnemyObject() const override { return target; }
    void EnemyObject(uv::ObjectRef body) override { target = body; }
    void ResetEnemy() override {}

    uv::ObjectRef target;
    bool isTarget = false;
};

/// A floor whose closest enemy is whatever the case sets (none: no target).
class OneEnemyFloor : public IEnemyFloor {
public:
    IEnemyEntity* ClosestEnemyController(Vec2, float) override { return enemy; }
    IEnemyEntity* enemy = nullptr;
};

bool StartsWith(const std::string& s, const std::string& prefix)
{
    return s.rfind(prefix, 0) == 0;
}

class FacingTest : public PlayerTest {
protected:
    FacingTest()
    {
        uv::input::InjectGamepadAdded(*world, 0);
        anim = player->GetComponent<uv::Animator>();
        gun = pc->_playerAttacking->GunPivot.Get();
        enemy.target = world->CreateObject("Enemy");
        pc->actLEM = &floor;
        pc->EnterMovementState();
        Frames(1);
    }
    ~FacingTest() override
    {
        // The floor and the enemy go before the player does.
        pc->actLEM = nullptr;
        pc->closestEnemyController = nullptr;
    }

    /// A gun in the hand without its visual and the enemy already targeted: nothing recomputes the
    /// aim (the aim step needs the gun's muzzle), so it stays at `lookdir`.
    void AimWithoutGunVisual(float lookdir)
    {
        ASSERT_EQ(pc->_playerAttacking->ShootingPoint.Get(), nullptr);
        pc->ActToolType = AttackType::Range;
        floor.enemy = &enemy;
        pc->closestEnemyController = &enemy;
        pc->lookdir = lookdir;
    }
    void EquipPistol()
    {
        InventoryManager::current()->AddWeapon(
            {uv::resources::Load<RangeWeapon>("data/items/weapons/range/Pistol")});
        pc->UpdateActWeapon();
        ASSERT_EQ(pc->ActToolType, AttackType::Range);
        ASSERT_NE(pc->_playerAttacking->ShootingPoint.Get(), nullptr);
    }
    void Press(Key key, bool down) { uv::input::InjectKey(*world, key, down); }
    bool Reverse() const { return anim->GetBool("IsReverse"); }
    /// The gun pivot turns with the player: upright when the player faces right, flipped on both
    /// axes when it faces left.
    static Vec2 GunScaleFor(float playerScaleX) { return playerScaleX > 0 ? Vec2{1, 1} : Vec2{-1, -1}; }

    uv::Animator* anim = nullptr;
    uv::Object* gun = nullptr;
    AimedEnemy enemy;
    OneEnemyFloor floor;
};

}  // namespace

TEST_F(FacingTest, AimingTurnsThePlayerAndTheGunAndMovingAwayFromTheAimWalksBackwards)
{
    struct Case {
        float lookdir;
        std::optional<Key> key;  // none: standing still
        float scaleX;
        bool reverse;
    };
    // The window that faces right is -96..95 degrees, both ends included.
    const std::vector<Case> cases = {
        {0, Key::D, 1, false},    {0, Key::A, 1, true},           {95, Key::A, 1, true},
        {95, Key::D, 1, false},   {-96, Key::A, 1, true},         {-96, Key::D, 1, false},
        {96, Key::A, -1, false},  {96, Key::D, -1, true},         {-97, Key::D, -1, true},
        {-97, Key::A, -1, false}, {95.5f, Key::D, -1, true},      {-96.5f, Key::A, -1, false},
        {180, Key::W, -1, false}, {180, std::nullopt, -1, false}, {-90, std::nullopt, 1, false},
    };
    ASSERT_NE(gun, nullptr);
    for (const Case& c : cases) {
        const std::string what = "lookdir " + std::to_string(c.lookdir) + " key " +
                                 (c.key ? std::to_string(static_cast<int>(*c.key)) : std::string("none"));
        AimWithoutGunVisual(c.lookdir);
        if (c.key) Press(*c.key, true);
        Frames(3);
        EXPECT_EQ(pc->closestEnemyController, &enemy) << what;
        ExpectVec(player->LocalScale(), {c.scaleX, 1}, what.c_str());
        ExpectVec(gun->LocalScale(), GunScaleFor(c.scaleX), what.c_str());
        EXPECT_NEAR(gun->Rotation(), c.lookdir, 1e-3f) << what;
        EXPECT_EQ(Reverse(), c.reverse) << what;
        // While it is set, the walk shown is a reversed walk clip; otherwise the forward one.
        const std::string clip = anim->CurrentClipName();
        if (c.reverse)
            EXPECT_TRUE(StartsWith(clip, "Character_CaminataReversa_")) << what << ": " << clip;
        else if (c.key)
            EXPECT_TRUE(StartsWith(clip, "Character_Caminata_")) << what << ": " << clip;
        else
            EXPECT_TRUE(StartsWith(clip, "Character_Idle_")) << what << ": " << clip;
        if (c.key) Press(*c.key, false);
        Frames(2);
        EXPECT_FALSE(Reverse()) << what << ", stopped";
    }
}

TEST_F(FacingTest, LosingTheTargetEndsTheBackwardsWalkAndThePlayerFacesTheMovementAgain)
{
    AimWithoutGunVisual(0);
    Press(Key::A, true);
    Frames(3);
    ASSERT_TRUE(Reverse());
    ASSERT_EQ(player->LocalScale().x, 1);

    floor.enemy = nullptr;
    Frames(1);
    EXPECT_EQ(pc->closestEnemyController, nullptr);
    EXPECT_FALSE(Reverse());
    EXPECT_EQ(player->LocalScale().x, -1);  // faces where it walks
    Frames(2);
    ExpectVec(gun->LocalScale(), {-1, -1}, "gun follows the player");
    const std::string clip = anim->CurrentClipName();
    EXPECT_TRUE(StartsWith(clip, "Character_Caminata_")) << clip;
}

TEST_F(FacingTest, IsReverseStaysOffWhileTheClipPlayingIsNotAWalk)
{
    struct Case {
        const char* what;
        std::function<void()> start;
        std::function<void()> stop;
        const char* clip;
    };
    const std::vector<Case> cases = {
        {"running", [&] { pc->isRunning = true; }, [&] { pc->isRunning = false; }, "Character_Corre_0"},
        {"a swing",
         [&] {
             pc->ActAction = pc->StartStateRoutine([](uv::Animator* a) -> uv::Routine {
                 a->Play("Character_AtacandoEspada_0", true);
                 co_await uv::WaitForSeconds{10};
             }(anim));
         },
         [&] {
             pc->StopStateRoutine(pc->ActAction);
             pc->ActAction = {};
         },
         "Character_AtacandoEspada_0"},
    };
    for (const Case& c : cases) {
        // Walking away from the aim first: the walk plays backwards.
        AimWithoutGunVisual(0);
        Press(Key::A, true);
        Frames(3);
        ASSERT_TRUE(Reverse()) << c.what;
        c.start();
        Frames(2);
        EXPECT_EQ(anim->CurrentClipName(), c.clip) << c.what;
        EXPECT_FALSE(Reverse()) << c.what;
        EXPECT_EQ(player->LocalScale().x, 1) << c.what;  // still facing the aim
        c.stop();
        Press(Key::A, false);
        Frames(2);
    }
}

TEST_F(FacingTest, PuttingTheGunAwayOrLeavingTheStateEndsTheBackwardsWalk)
{
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"melee in hand", [&] { pc->ActToolType = AttackType::Melee; }},
        {"dash", [&] { pc->EnterDashState(); }},
    };
    for (const Case& c : cases) {
        pc->EnterMovementState();
        AimWithoutGunVisual(0);
        Press(Key::A, true);
        Frames(3);
        ASSERT_TRUE(Reverse()) << c.what;
        c.change();
        Frames(1);
        EXPECT_FALSE(Reverse()) << c.what;
        EXPECT_FALSE(StartsWith(anim->CurrentClipName(), "Character_CaminataReversa_")) << c.what;
        Press(Key::A, false);
        Seconds(0.5f);  // the dash ends back in the movement state
    }
}

TEST_F(FacingTest, AnEnemyBehindTheGunTurnsThePlayerAndTheAttackingWalkPlaysForwards)
{
    EquipPistol();
    // The enemy is to the left, a little above: the aim points outside both facing windows.
    enemy.target->SetPosition(player->Position() + Vec2{-4, 0.5f});
    floor.enemy = &enemy;
    Press(Key::D, true);
    Frames(3);
    EXPECT_GT(pc->lookdir, 170);
    ExpectVec(player->LocalScale(), {-1, 1}, "faces the enemy");
    ExpectVec(gun->LocalScale(), {-1, -1}, "gun faces the enemy");
    EXPECT_TRUE(Reverse());
    EXPECT_TRUE(StartsWith(anim->CurrentClipName(), "Character_CaminataReversa_")) << anim->CurrentClipName();

    // Holding Attack while walking: the attacking state plays its walk from start to end.
    Press(Key::K, true);
    Frames(1);
    ASSERT_EQ(pc->ActState(), pc->_playerAttacking.get());
    Frames(2);
    EXPECT_FALSE(Reverse());
    EXPECT_EQ(anim->CurrentStateName(), "Character_Caminata_0");
    const float before = anim->NormalizedTime();
    Frames(5);
    EXPECT_EQ(anim->CurrentStateName(), "Character_Caminata_0");
    EXPECT_GT(anim->NormalizedTime(), before);
    ExpectVec(player->LocalScale(), {-1, 1}, "attacking, faces the enemy");
    Press(Key::K, false);
    Press(Key::D, false);
    Frames(2);
}

TEST_F(FacingTest, TheAttackingStateFacesTheAimInsideNinetyDegrees)
{
    EquipPistol();
    floor.enemy = &enemy;
    pc->EnterAttackingState();
    ASSERT_EQ(pc->ActState(), pc->_playerAttacking.get());
    Attacking& state = *pc->_playerAttacking;
    struct Case {
        float lookdir;
        float scaleX;
    };
    // The frame step alone, so that no aim step moves lookdir off the case's value.
    const std::vector<Case> cases = {{0, 1},   {90, 1},   {-90, 1},  {90.5f, -1}, {-90.5f, -1},
                                     {95, -1}, {-96, -1}, {180, -1}, {45, 1}};
    for (const Case& c : cases) {
        pc->lookdir = c.lookdir;
        state.FrameUpdate();
        const std::string what = "lookdir " + std::to_string(c.lookdir);
        ExpectVec(player->LocalScale(), {c.scaleX, 1}, what.c_str());
        ExpectVec(gun->LocalScale(), GunScaleFor(c.scaleX), what.c_str());
        EXPECT_NEAR(gun->Rotation(), c.lookdir, 1e-3f) << what;
    }

    // Without a target the player faces the movement and the gun follows the player.
    floor.enemy = nullptr;
    for (float x : {-1.0f, 1.0f}) {
        pc->MovementDirection = {x, 0};
        state.FrameUpdate();
        state.FrameUpdate();
        const std::string what = "no target, moving " + std::to_string(x);
        ExpectVec(player->LocalScale(), {x, 1}, what.c_str());
        ExpectVec(gun->LocalScale(), GunScaleFor(x), what.c_str());
    }
}

using PlayerAnimations = WorldTest;

TEST_F(PlayerAnimations, EveryWalkHasAReversedClipThatIsItsFramesBackwards)
{
    const auto set = uv::AnimationSet::Load("anim/player/Player");
    const int reverse = set->FindParameter("IsReverse");
    ASSERT_GE(reverse, 0);
    EXPECT_EQ(set->parameters[static_cast<size_t>(reverse)].type, uv::ParameterType::Bool);
    int walks = 0;
    for (const uv::AnimationState& walk : set->states) {
        if (!StartsWith(walk.name, "Character_Caminata_")) continue;
        ++walks;
        const std::string backName =
            "Character_CaminataReversa_" + walk.name.substr(std::string("Character_Caminata_").size());
        const int back = set->FindState(backName);
        ASSERT_GE(back, 0) << backName;
        const uv::AnimationClip& b = set->states[static_cast<size_t>(back)].clip;
        const std::vector<uv::Sprite> reversed(walk.clip.frames.rbegin(), walk.clip.frames.rend());
        EXPECT_EQ(b.frames, reversed) << backName;
        EXPECT_FLOAT_EQ(b.frameDuration, walk.clip.frameDuration) << backName;
        EXPECT_EQ(b.loop, walk.clip.loop) << backName;
    }
    EXPECT_GE(walks, 2);
}
